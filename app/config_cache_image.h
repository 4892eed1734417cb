#pragma once
// The configuration record as the configuration cache stores it: the
// record image (kConfigRecordSize bytes), its 304-byte head, the records of
// the recorded source files and the records of the record's lists, each
// written field by field, little-endian.
//
// Image layout: the fields in the order of config_fields.h; numbers at their
// width; a text char[N] as its N bytes (read back with the last one made
// the terminator); a list as a zero dword where its array pointer stood,
// then its count; an address as four words; an attribute set as two
// dwords; a sound as type byte, tune dword and 260-byte file name; printer
// codes as the length byte and their 79 bytes; a source record as its DOS
// stamp, its modification time in nanoseconds and its size (eight bytes
// each, low dword first), its 260-byte path and the spare byte. The image holds no array:
// the lists follow it (WriteRecordLists gives their order), each entry in
// the same manner (the character-set entries with a zero dword where their
// file name pointer stood).
//
// Reading never trusts a count: a negative count, or one whose entries
// cannot fit in what is left of the file, is refused before anything is
// allocated. Every read returns false on a stream cut short or refused; the
// record then holds no arrays of its own (whatever was allocated is freed).

#include <cstdint>

#include "app/config/config_record.h"

class yfile;

constexpr int kCacheHeaderSize = 304;
constexpr int kCacheSourceRecordSize = 281;

// The first four fields: build date and time, record size, main source.
bool WriteCacheHeader(yfile& stream, const ConfigRecord& record);
// Reads them into record (nothing else of it changes).
bool ReadCacheHeader(yfile& stream, ConfigRecord& record);

bool WriteSourceRecord(yfile& stream, const ConfigSourceRecord& source);
bool ReadSourceRecord(yfile& stream, ConfigSourceRecord& source);
// count records into a list that is released first; false when the count
// does not fit in the stream or a record is cut short (the list stays empty).
bool ReadSourceRecords(yfile& stream, ConfigList<ConfigSourceRecord>& list, int32_t count);

// The record image; pop3_password is written zero-filled.
bool WriteRecordImage(yfile& stream, const ConfigRecord& record);
// Reads the image over record: every list gets its count and no array
// (record must own no arrays). The lists the cache never holds (the scan,
// exclude, include, e-mail, news and alias patterns) must come with count 0:
// any other count is a damaged image and refused.
bool ReadRecordImage(yfile& stream, ConfigRecord& record);

// The entries of the lists the cache holds, in cache order.
bool WriteRecordLists(yfile& stream, const ConfigRecord& record);
// Allocates each list for the count the image gave and reads its entries.
// On false every list of the record is empty (and freed).
bool ReadRecordLists(yfile& stream, ConfigRecord& record);

// The bytes left in a stream after its position; -1 when not known.
int64_t StreamBytesLeft(yfile& stream);
