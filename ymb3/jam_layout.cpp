// Field-by-field coding of the JAM records, the name CRC and the attribute
// mapping table.

#include "ymb3/jam_layout.h"

#include <cstring>

#include "yall/checksum.h"

// Converts the JAM records between structs and their byte layout, and the attribute set to and
// from the header's Attribute. The coders only move bytes: they check neither signature nor range,
// so callers must pass full-size buffers and validate what they read. Each encoder has to keep the
// same offsets as its decoder; the message header's decoder stands inline in jam_layout.h. Both
// attribute directions come from one table, kAttrMap, walked row by row on writing and expanded
// into a lookup table for reading.
void jam_put_signature(uint8_t* p) {
  p[0] = 'J';
  p[1] = 'A';
  p[2] = 'M';
  p[3] = 0;
}

// The reserved bytes are written back as they were read, so rewriting the header keeps what other
// programs stored there. 28 + 996 fills the 1024 bytes, leaving none of out unset.
void jam_encode_base_header(const JamBaseHeader& h, uint8_t out[kJamBaseHeaderSize]) {
  std::memcpy(out, h.signature, 4);
  put_le32(out + 4, h.date_created);
  put_le32(out + 8, h.mod_counter);
  put_le32(out + 12, h.active_msgs);
  put_le32(out + 16, h.password_crc);
  put_le32(out + 20, h.base_msg_num);
  put_le32(out + 24, h.high_water_mark);
  std::memcpy(out + 28, h.reserved, kJamReservedSize);
}

void jam_decode_base_header(const uint8_t in[kJamBaseHeaderSize], JamBaseHeader& h) {
  std::memcpy(h.signature, in, 4);
  h.date_created = get_le32(in + 4);
  h.mod_counter = get_le32(in + 8);
  h.active_msgs = get_le32(in + 12);
  h.password_crc = get_le32(in + 16);
  h.base_msg_num = get_le32(in + 20);
  h.high_water_mark = get_le32(in + 24);
  std::memcpy(h.reserved, in + 28, kJamReservedSize);
}

// The order of the array is the file layout: entry i goes to byte 8 + 4 * i. The text offset is
// entry 13 and lands at 60, where jam_decode_msg_header reads it; the 17 entries end at 76. A
// field moved here must move there too.
void jam_encode_msg_header(const JamMsgHeader& h, uint8_t out[kJamMsgHeaderSize]) {
  std::memcpy(out, h.signature, 4);
  put_le16(out + 4, h.revision);
  put_le16(out + 6, h.reserved_word);
  const uint32_t fields[] = {h.subfield_len, h.times_read,   h.msgid_crc,      h.reply_crc,  h.reply_to,
                             h.reply_1st,    h.reply_next,   h.date_written,   h.date_received,
                             h.date_processed, h.message_number, h.attribute,  h.attribute2,
                             h.offset,       h.txt_len,      h.password_crc,   h.cost};
  for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) put_le32(out + 8 + 4 * i, fields[i]);
}

void jam_encode_index(const JamIndexEntry& e, uint8_t out[kJamIndexSize]) {
  put_le32(out, e.user_crc);
  put_le32(out + 4, e.header_offset);
}

// An offset of kJamNoOffset comes through unchanged; the caller has to test for it before using it
// as a file position.
void jam_decode_index(const uint8_t in[kJamIndexSize], JamIndexEntry& e) {
  e.user_crc = get_le32(in);
  e.header_offset = get_le32(in + 4);
}

void jam_encode_lastread(const JamLastRead& r, uint8_t out[kJamLastReadSize]) {
  put_le32(out, r.user_crc);
  put_le32(out + 4, r.user_id);
  put_le32(out + 8, r.last_read_msg);
  put_le32(out + 12, r.high_read_msg);
}

void jam_decode_lastread(const uint8_t in[kJamLastReadSize], JamLastRead& r) {
  r.user_crc = get_le32(in);
  r.user_id = get_le32(in + 4);
  r.last_read_msg = get_le32(in + 8);
  r.high_read_msg = get_le32(in + 12);
}

// Null and the empty string both give kJamNoCrc, the start value.
uint32_t jam_crc(const char* text) {
  uint32_t crc = kJamNoCrc;
  if (!text) return crc;
  // Lowered in pieces, the CRC of each piece starting from the last.
  char piece[128];
  while (*text) {
    size_t n = 0;
    // Stops at 127 characters to leave room for the terminator. A text of 200 is taken as 127 and
    // 73, with the same result as in one go.
    for (; *text && n < sizeof piece - 1; ++text)
      piece[n++] = *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text + 32) : *text;
    piece[n] = 0;
    crc = strcrc32(piece, false, crc);
  }
  return crc;
}

namespace {

// One Attribute bit and the set's attribute for it. The attribute is a bit number over two 32-bit
// words.
struct AttrMapRow {
  uint32_t jam;
  msg_attr attr;
};

constexpr AttrMapRow kAttrMap[] = {
    {0x00000001u, kAttrLoc}, {0x00000002u, kAttrTrs}, {0x00000004u, kAttrPvt}, {0x00000008u, kAttrRcv},
    {0x00000010u, kAttrSnt}, {0x00000020u, kAttrKs},  {0x00000040u, kAttrAs},  {0x00000080u, kAttrHld},
    {0x00000100u, kAttrCra}, {0x00000200u, kAttrImm}, {0x00000400u, kAttrDir}, {0x00000800u, kAttrZon},
    {0x00001000u, kAttrFrq}, {0x00002000u, kAttrAtt}, {0x00004000u, kAttrTfs}, {0x00008000u, kAttrKfs},
    {0x00010000u, kAttrRrq}, {0x00020000u, kAttrCfm}, {0x00040000u, kAttrOrp}, {0x40000000u, kAttrLok},
    {0x80000000u, kAttrDel},
};

}  // namespace

// Attributes without a row in the map are dropped. Exactly one type bit is added: 0x01 in
// area_type is tested first and wins over 0x04, and with neither the message is marked local.
uint32_t jam_attr_to_base(const msg_attribute_set& set, uint32_t area_type) {
  uint32_t v = 0;
  for (const AttrMapRow& row : kAttrMap)
    if (set.has(row.attr)) v |= row.jam;
  if (area_type & 0x01)
    v |= kJamTypeNet;
  else if (area_type & 0x04)
    v |= kJamTypeEcho;
  else
    v |= kJamTypeLocal;
  return v;
}

namespace {

// The map read the other way, for the header loads: the set's bits the map
// covers, and for each byte of Attribute at each of its four places the
// set's bits its mapped bits stand for, so that a header's attributes are
// four lookups rather than a step for each bit.
struct AttrFromBase {
  uint32_t covered[2] = {};
  uint32_t by_byte[4][256][2] = {};
};

// Runs at compile time. Each row enters its set bit under every byte value that contains its
// Attribute bit: 0x00020000 is bit 1 of the byte at place 2, so the 128 values there with that bit
// set get kAttrCfm.
constexpr AttrFromBase make_attr_from_base() {
  AttrFromBase m;
  for (const AttrMapRow& row : kAttrMap) {
    // The upper part of the number picks the word and the low five bits the bit in it: 37 would be
    // bit 5 of word 1. A number of 64 or more would not fit the tables.
    m.covered[row.attr >> 5] |= 1u << (row.attr & 31);
    for (int place = 0; place < 4; ++place)
      for (uint32_t byte = 0; byte < 256; ++byte)
        if ((byte << (8 * place)) & row.jam) m.by_byte[place][byte][row.attr >> 5] |= 1u << (row.attr & 31);
  }
  return m;
}

constexpr AttrFromBase kAttrFromBase = make_attr_from_base();

}  // namespace

// Attribute 0x0000000C takes kAttrPvt and kAttrRcv from the lowest byte's entry and nothing from
// the other three.
void jam_attr_from_base(uint32_t attribute, msg_attribute_set& set) {
  const auto& t = kAttrFromBase.by_byte;
  const uint32_t(&b0)[2] = t[0][attribute & 0xFF];
  const uint32_t(&b1)[2] = t[1][(attribute >> 8) & 0xFF];
  const uint32_t(&b2)[2] = t[2][(attribute >> 16) & 0xFF];
  const uint32_t(&b3)[2] = t[3][attribute >> 24];
  // The covered bits are cleared first, so an attribute the header no longer has is switched off
  // rather than left from the set's earlier contents.
  set.word[0] = (set.word[0] & ~kAttrFromBase.covered[0]) | b0[0] | b1[0] | b2[0] | b3[0];
  set.word[1] = (set.word[1] & ~kAttrFromBase.covered[1]) | b0[1] | b1[1] | b2[1] | b3[1];
}
