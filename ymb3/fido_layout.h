#pragma once
// The 190-byte header of a *.MSG message file as the driver reads and
// writes it, field by field, little-endian, through a byte buffer. The two
// header variants differ only in bytes 176-183: the FTS-0001 variant keeps
// the zones and points there, the Opus variant two packed DOS stamps (date
// word first) of the times written and arrived. Both views are kept as the
// same four words here; the driver picks the one its area uses.
//
// Also here: the date text of byte 144 and the numbered file names.

#include <cstddef>
#include <cstdint>

#include "yall/datetime.h"
#include "yall/le_bytes.h"

constexpr size_t kFidoHeaderSize = 190;
constexpr size_t kFidoNameField = 36;     // sender and receiver, zero-terminated
constexpr size_t kFidoSubjectField = 72;
constexpr size_t kFidoDateField = 20;

// Offsets the driver also reaches without decoding a whole header.
constexpr size_t kFidoOffTimesRead = 164;
constexpr size_t kFidoOffReplyTo = 184;
constexpr size_t kFidoOffAttribute = 186;
constexpr size_t kFidoOffNextReply = 188;

// Attribute bit of the header that the scans test themselves.
constexpr uint16_t kFidoAttrReceived = 0x0004;

struct FidoHeader {
  char from[kFidoNameField];  // raw fields: not terminated when full
  char to[kFidoNameField];
  char subject[kFidoSubjectField];
  char date[kFidoDateField];
  uint16_t times_read = 0;
  uint16_t dest_node = 0;
  uint16_t orig_node = 0;
  uint16_t cost = 0;
  uint16_t orig_net = 0;
  uint16_t dest_net = 0;
  // FTS-0001: zones and points. Opus: dest_zone and orig_zone are the stamp
  // written (date word, time word), dest_point and orig_point the stamp
  // arrived.
  uint16_t dest_zone = 0;
  uint16_t orig_zone = 0;
  uint16_t dest_point = 0;
  uint16_t orig_point = 0;
  uint16_t reply_to = 0;
  uint16_t attribute = 0;
  uint16_t next_reply = 0;

  // The Opus stamps as library stamps (date word low, time word high).
  uint32_t opus_written() const { return dest_zone | static_cast<uint32_t>(orig_zone) << 16; }
  uint32_t opus_arrived() const { return dest_point | static_cast<uint32_t>(orig_point) << 16; }
  void set_opus_written(uint32_t stamp);
  void set_opus_arrived(uint32_t stamp);
};

void fido_decode_header(const uint8_t* buf, FidoHeader& h);
void fido_encode_header(const FidoHeader& h, uint8_t* buf);

// The text of a raw field: at most n - 1 characters (a full field has no
// terminator) up to its first zero byte, terminated in dest (n bytes).
void fido_field_text(char* dest, const char* field, size_t n);
// A text into a raw field of n bytes: at most n - 1 characters, the rest
// zero.
void fido_put_field(char* field, size_t n, const char* text);

// "%02d %3s %02d  %02d:%02d:%02d" (day, English month, two-digit year,
// hour, minute, second) into the 20-byte field, zero-padded.
void fido_date_text(char* field, yseconds written);

// The number of a message file name: digits without a leading zero, then
// ".msg" in any case, nothing more; 0 for every other name and for numbers
// that do not fit 32 bits.
uint32_t fido_number_of_name(const char* name);
