#pragma once
// The WildCat! base files' records, read and written field by field: the
// index file's 6-byte head and 6-byte entries, the 348-byte message header
// of the data file with its length-prefixed strings, the header flags and
// what they mean as attributes, and the stored dates (day numbers).

#include <cstdint>
#include <string>

#include "ymb3/msgattr.h"

constexpr uint32_t kWcMagic = 0x001A1A1Bu;       // a message header
constexpr uint32_t kWcMovedMagic = 0x011A1A1Bu;  // the old place of a copy moved to the end
constexpr uint32_t kWcHeaderSize = 348;
constexpr uint32_t kWcIndexHeadSize = 6;
constexpr uint32_t kWcIndexEntrySize = 6;
constexpr uint32_t kWcMostText = 0xFFFF;  // the text length is a 16-bit field
// The most index bytes a scan reads: every 16-bit message number, twice.
constexpr int64_t kWcMostIndex = int64_t{kWcIndexHeadSize} + 2 * 65536 * int64_t{kWcIndexEntrySize};

// Header flags (offset 270) the driver gives meaning to.
constexpr uint16_t kWcFlagNew = 0x0002;      // set for every new message
constexpr uint16_t kWcFlagReplied = 0x0100;  // also set when the message has a reply
constexpr uint16_t kWcFlagDeleted = 0x0200;

struct WcIndexHead {
  uint16_t first = kWcIndexHeadSize;  // where the entries begin, as the creator wrote it
  uint16_t count = 0;                 // entries in use
  uint16_t next = 1;                  // the number the next new message gets
};
void wc_decode_head(const uint8_t* raw, WcIndexHead& h);
void wc_encode_head(const WcIndexHead& h, uint8_t* raw);

struct WcIndexEntry {
  uint16_t msgno = 0;
  uint32_t offset = 0;  // of the message header in the data file
};
void wc_decode_entry(const uint8_t* raw, WcIndexEntry& e);
void wc_encode_entry(const WcIndexEntry& e, uint8_t* raw);

struct WcHeader {
  uint32_t magic = kWcMagic;
  uint16_t msgno = 0;
  std::string from, from_title;  // str[70], str[10]
  uint32_t from_userid = 0;
  std::string to, to_title;      // str[70], str[10]
  uint32_t to_userid = 0;
  std::string subject;           // str[70]
  std::string network;           // str[8]
  uint16_t written_date = 0;     // day number - 1
  uint32_t written_time = 0;     // seconds since midnight + 1
  uint16_t read_date = 0;
  uint32_t read_time = 0;
  uint16_t flags = 0;
  uint16_t reference = 0;        // the message replied to
  uint16_t orig[4] = {};         // zone, net, node, point
  uint16_t dest[4] = {};
  uint16_t text_length = 0;
  std::string int_attach, ext_attach;  // str[12] each
  uint16_t prev_unread = 0, next_unread = 0;
  uint16_t fido_attr = 0;        // FTS-0001 attribute word
  uint32_t cost = 0;
  uint8_t reserved[20] = {};
};
// Strings longer than their field are cut; a stored length above the field
// reads as the field's width.
void wc_decode_header(const uint8_t* raw, WcHeader& h);
void wc_encode_header(const WcHeader& h, uint8_t* raw);

// The header flags of an attribute set (PVT RCV RRC DEL SNT and the word-1
// bits kept for the format), and the attributes the flags set or clear.
uint16_t wc_flags_of(const msg_attribute_set& attr);
void wc_apply_flags(uint16_t flags, msg_attribute_set& attr);

// A time (seconds since 1970) as the stored date and time fields, both 0
// for 0; and back, 0 unless both fields are non-zero and name a time the
// seconds can hold.
void wc_put_time(uint32_t seconds, uint16_t& date, uint32_t& time);
uint32_t wc_time_of(uint16_t date, uint32_t time);

// A name as written: cut to 70 characters and upper-cased by the ASCII rule
// (bytes above 0x7F stay as they are).
std::string wc_stored_name(const char* name);
