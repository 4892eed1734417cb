#pragma once
// The records of the JAM message-base format as the driver reads and writes
// them: the base header (first 1024 bytes of .jhr), the 76-byte message
// header with its subfields, the 8-byte index entry (.jdx) and the 16-byte
// last-read record (.jlr). Every integer is little-endian; records travel
// through byte buffers field by field, never as structs laid over memory.
//
// Also here: the CRC the format keys names and identifiers with, the
// attribute mapping and the subfield identifiers.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "yall/le_bytes.h"
#include "ymb3/msgattr.h"

constexpr uint32_t kJamBaseHeaderSize = 1024;
constexpr uint32_t kJamMsgHeaderSize = 76;
constexpr uint32_t kJamIndexSize = 8;
constexpr uint32_t kJamLastReadSize = 16;
constexpr uint32_t kJamSubfieldHeaderSize = 8;
constexpr uint32_t kJamReservedSize = 996;
constexpr uint32_t kJamNoOffset = 0xFFFFFFFFu;  // index entry without a message
constexpr uint32_t kJamNoCrc = 0xFFFFFFFFu;

// Attribute bits of the message header that the driver tests by itself.
constexpr uint32_t kJamAttrRead = 0x00000008u;
constexpr uint32_t kJamAttrDeleted = 0x80000000u;
// Type bits added on writing.
constexpr uint32_t kJamTypeNet = 0x02000000u;
constexpr uint32_t kJamTypeEcho = 0x01000000u;
constexpr uint32_t kJamTypeLocal = 0x00800000u;

enum JamSubfieldId : uint16_t {
  kJamOAddress = 0,
  kJamDAddress = 1,
  kJamSenderName = 2,
  kJamReceiverName = 3,
  kJamMsgId = 4,
  kJamReplyId = 5,
  kJamSubject = 6,
  kJamPid = 7,
  kJamTrace = 8,
  kJamEnclosedFile = 9,
  kJamEnclosedFileWAlias = 10,
  kJamEnclosedFreq = 11,
  kJamEnclosedFileWCard = 12,
  kJamEnclosedIndirectFile = 13,
  kJamFtsKludge = 2000,
  kJamSeenBy2D = 2001,
  kJamPath2D = 2002,
  kJamFlags = 2003,
  kJamTzUtcInfo = 2004,
};

struct JamBaseHeader {
  uint8_t signature[4];
  uint32_t date_created;
  uint32_t mod_counter;
  uint32_t active_msgs;
  uint32_t password_crc;
  uint32_t base_msg_num;  // message number of index entry 0
  uint32_t high_water_mark;
  uint8_t reserved[kJamReservedSize];  // kept as read
};

struct JamMsgHeader {
  uint8_t signature[4];
  uint16_t revision;
  uint16_t reserved_word;
  uint32_t subfield_len;
  uint32_t times_read;
  uint32_t msgid_crc;
  uint32_t reply_crc;
  uint32_t reply_to;
  uint32_t reply_1st;
  uint32_t reply_next;
  uint32_t date_written;
  uint32_t date_received;
  uint32_t date_processed;
  uint32_t message_number;
  uint32_t attribute;
  uint32_t attribute2;
  uint32_t offset;  // of the text in .jdt
  uint32_t txt_len;
  uint32_t password_crc;
  uint32_t cost;
};

struct JamIndexEntry {
  uint32_t user_crc;
  uint32_t header_offset;
};

struct JamLastRead {
  uint32_t user_crc;
  uint32_t user_id;
  uint32_t last_read_msg;
  uint32_t high_read_msg;
};

// "JAM" and a zero byte.
inline bool jam_signature_ok(const uint8_t* p) { return p[0] == 'J' && p[1] == 'A' && p[2] == 'M' && p[3] == 0; }
void jam_put_signature(uint8_t* p);

void jam_encode_base_header(const JamBaseHeader& h, uint8_t out[kJamBaseHeaderSize]);
void jam_decode_base_header(const uint8_t in[kJamBaseHeaderSize], JamBaseHeader& h);
void jam_encode_msg_header(const JamMsgHeader& h, uint8_t out[kJamMsgHeaderSize]);

inline void jam_decode_msg_header(const uint8_t in[kJamMsgHeaderSize], JamMsgHeader& h) {
  std::memcpy(h.signature, in, 4);
  h.revision = get_le16(in + 4);
  h.reserved_word = get_le16(in + 6);
  // Field by field: a header load decodes one header per message; inline,
  // so that a load that uses a few of the fields decodes only those.
  h.subfield_len = get_le32(in + 8);
  h.times_read = get_le32(in + 12);
  h.msgid_crc = get_le32(in + 16);
  h.reply_crc = get_le32(in + 20);
  h.reply_to = get_le32(in + 24);
  h.reply_1st = get_le32(in + 28);
  h.reply_next = get_le32(in + 32);
  h.date_written = get_le32(in + 36);
  h.date_received = get_le32(in + 40);
  h.date_processed = get_le32(in + 44);
  h.message_number = get_le32(in + 48);
  h.attribute = get_le32(in + 52);
  h.attribute2 = get_le32(in + 56);
  h.offset = get_le32(in + 60);
  h.txt_len = get_le32(in + 64);
  h.password_crc = get_le32(in + 68);
  h.cost = get_le32(in + 72);
}

void jam_encode_index(const JamIndexEntry& e, uint8_t out[kJamIndexSize]);
void jam_decode_index(const uint8_t in[kJamIndexSize], JamIndexEntry& e);
void jam_encode_lastread(const JamLastRead& r, uint8_t out[kJamLastReadSize]);
void jam_decode_lastread(const uint8_t in[kJamLastReadSize], JamLastRead& r);

// The format's key of a name or identifier: the CRC-32 of the text with
// A-Z lowered (the ASCII rule, as every other JAM program lowers), start
// value 0xFFFFFFFF, no final inversion. Null counts as empty.
uint32_t jam_crc(const char* text);

// The header's Attribute of a set (the type bit for the area type added),
// and the set of an Attribute (type bits ignored). Only the mapped bits
// travel; the set's other bits are left alone by jam_attr_from_base.
uint32_t jam_attr_to_base(const msg_attribute_set& set, uint32_t area_type);
void jam_attr_from_base(uint32_t attribute, msg_attribute_set& set);
