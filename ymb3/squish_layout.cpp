// Field-by-field coding of the Squish records, the index's name hash and
// the attribute mapping.

#include "ymb3/squish_layout.h"

#include <cstring>

#include "yall/checksum.h"
#include "yall/le_bytes.h"
#include "ymb3/msgbase.h"

// Turns each on-disk record into its struct and back through paired encode and decode functions,
// whose byte offsets must stay identical. They check nothing: bounds, links and lengths are tested
// by the area code that reads the file, and the buffer must hold the record's full size. The name
// hash feeds the index comparison for personal mail. The two attribute functions translate between
// a message's attribute set and the stored word, and do not form an exact round trip. No state is
// kept between calls.
void sq_encode_base_header(const SqBaseHeader& h, uint8_t out[kSqBaseHeaderSize]) {
  put_le16(out, h.header_length);
  put_le16(out + 2, h.reserved1);
  put_le32(out + 4, h.total_msgs);
  put_le32(out + 8, h.highest_msg);
  put_le32(out + 12, h.skip_msgs);
  put_le32(out + 16, h.high_water);
  put_le32(out + 20, h.next_msgno);
  std::memcpy(out + 24, h.base_name, kSqBaseNameSize);
  put_le32(out + 104, h.first_frame);
  put_le32(out + 108, h.last_frame);
  put_le32(out + 112, h.first_free);
  put_le32(out + 116, h.last_free);
  put_le32(out + 120, h.end_frame);
  put_le32(out + 124, h.max_msgs);
  put_le16(out + 128, h.keep_days);
  put_le16(out + 130, h.frame_header_size);
  // Fills bytes 132 to 255, so whatever was read there goes back unchanged when the header is
  // rewritten.
  std::memcpy(out + 132, h.reserved2, sizeof h.reserved2);
}

void sq_decode_base_header(const uint8_t in[kSqBaseHeaderSize], SqBaseHeader& h) {
  h.header_length = get_le16(in);
  h.reserved1 = get_le16(in + 2);
  h.total_msgs = get_le32(in + 4);
  h.highest_msg = get_le32(in + 8);
  h.skip_msgs = get_le32(in + 12);
  h.high_water = get_le32(in + 16);
  h.next_msgno = get_le32(in + 20);
  std::memcpy(h.base_name, in + 24, kSqBaseNameSize);
  h.first_frame = get_le32(in + 104);
  h.last_frame = get_le32(in + 108);
  h.first_free = get_le32(in + 112);
  h.last_free = get_le32(in + 116);
  h.end_frame = get_le32(in + 120);
  h.max_msgs = get_le32(in + 124);
  h.keep_days = get_le16(in + 128);
  h.frame_header_size = get_le16(in + 130);
  std::memcpy(h.reserved2, in + 132, sizeof h.reserved2);
}

void sq_encode_frame(const SqFrameHeader& f, uint8_t out[kSqFrameHeaderSize]) {
  put_le32(out, f.id);
  put_le32(out + 4, f.next);
  put_le32(out + 8, f.prev);
  put_le32(out + 12, f.frame_length);
  put_le32(out + 16, f.total_length);
  put_le32(out + 20, f.ctrl_length);
  put_le16(out + 24, f.type);
  put_le16(out + 26, f.reserved);
}

// The id is not compared with kSqFrameId here, so a successful decode does not prove that a frame
// starts at this offset.
void sq_decode_frame(const uint8_t in[kSqFrameHeaderSize], SqFrameHeader& f) {
  f.id = get_le32(in);
  f.next = get_le32(in + 4);
  f.prev = get_le32(in + 8);
  f.frame_length = get_le32(in + 12);
  f.total_length = get_le32(in + 16);
  f.ctrl_length = get_le32(in + 20);
  f.type = get_le16(in + 24);
  f.reserved = get_le16(in + 26);
}

namespace {

// Takes 8 bytes, which is why the two addresses of a message header sit at 148 and 156 and the
// dates start at 164.
void put_address(uint8_t* p, const SqAddress& a) {
  put_le16(p, a.zone);
  put_le16(p + 2, a.net);
  put_le16(p + 4, a.node);
  put_le16(p + 6, a.point);
}

void get_address(const uint8_t* p, SqAddress& a) {
  a.zone = get_le16(p);
  a.net = get_le16(p + 2);
  a.node = get_le16(p + 4);
  a.point = get_le16(p + 6);
}

}  // namespace

void sq_encode_msg_header(const SqMsgHeader& h, uint8_t out[kSqMsgHeaderSize]) {
  put_le32(out, h.attr);
  std::memcpy(out + 4, h.from, kSqNameSize);
  std::memcpy(out + 40, h.to, kSqNameSize);
  std::memcpy(out + 76, h.subject, kSqSubjectSize);
  put_address(out + 148, h.orig);
  put_address(out + 156, h.dest);
  put_le32(out + 164, h.date_written);
  put_le32(out + 168, h.date_arrived);
  put_le16(out + 172, h.utc_offset);
  // The two-byte offset before it puts this field at 174, not a multiple of four; a struct laid
  // over the buffer would be padded and misplace everything from here on.
  put_le32(out + 174, h.reply);
  for (int i = 0; i < kSqSeeCount; ++i) put_le32(out + 178 + 4 * i, h.see[i]);
  put_le32(out + 214, h.umsgid);
  std::memcpy(out + 218, h.date_time, kSqDateTimeSize);
}

// Names, subject and date may fill their whole width without a terminator, so a reader must bound
// them by the field size.
void sq_decode_msg_header(const uint8_t in[kSqMsgHeaderSize], SqMsgHeader& h) {
  h.attr = get_le32(in);
  std::memcpy(h.from, in + 4, kSqNameSize);
  std::memcpy(h.to, in + 40, kSqNameSize);
  std::memcpy(h.subject, in + 76, kSqSubjectSize);
  get_address(in + 148, h.orig);
  get_address(in + 156, h.dest);
  h.date_written = get_le32(in + 164);
  h.date_arrived = get_le32(in + 168);
  h.utc_offset = get_le16(in + 172);
  h.reply = get_le32(in + 174);
  for (int i = 0; i < kSqSeeCount; ++i) h.see[i] = get_le32(in + 178 + 4 * i);
  h.umsgid = get_le32(in + 214);
  std::memcpy(h.date_time, in + 218, kSqDateTimeSize);
}

void sq_encode_index(const SqIndexEntry& e, uint8_t out[kSqIndexSize]) {
  put_le32(out, e.frame_offset);
  put_le32(out + 4, e.msgno);
  put_le32(out + 8, e.hash);
}

void sq_decode_index(const uint8_t in[kSqIndexSize], SqIndexEntry& e) {
  e.frame_offset = get_le32(in);
  e.msgno = get_le32(in + 4);
  e.hash = get_le32(in + 8);
}

uint32_t sq_name_hash(const char* name) {
  // One byte more than the longest name, zeroed, so a 36-character name still ends in a zero and a
  // null name hashes as the empty string.
  char lowered[kSqNameSize + 1] = {};
  for (uint32_t i = 0; name && i < kSqNameSize && name[i]; ++i)
    lowered[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
  return strhash_squish(lowered, false);
}

uint32_t sq_attr_to_base(const msg_attribute_set& set, uint32_t timesread, bool direct) {
  // PVT .. URQ are bits 0-15 of both.
  uint32_t v = set.word[0] & 0xFFFFu;
  // A message still marked UNS is not stored as scanned, because in an echo area the missing bit
  // is what makes a local message unsent again on reading.
  if (set.has(kAttrScn) && !set.has(kAttrUns)) v |= kSqAttrScanned;
  v |= kSqAttrUmsgid;
  if (set.has(kAttrPrn)) v |= kSqAttrPrinted;
  // Only read or unread is stored: a count of 5 comes back as 1.
  if (timesread) v |= kSqAttrSeen;
  if (set.has(kAttrLok)) v |= kSqAttrLocked;
  if (direct && set.has(kAttrDir)) v |= (1u << kAttrCra) | (1u << kAttrHld);
  return v;
}

void sq_attr_from_base(uint32_t attr, uint32_t area_type, bool direct, msg_attribute_set& set, uint32_t& timesread) {
  // Goes first, since the tests of LOC, SNT, CRA and HLD below look at the bits loaded here; the
  // upper half of the word is kept.
  set.word[0] = (set.word[0] & ~0xFFFFu) | (attr & 0xFFFFu);
  set.assign(kAttrScn, attr & kSqAttrScanned);
  set.assign(kAttrPrn, attr & kSqAttrPrinted);
  set.assign(kAttrLok, attr & kSqAttrLocked);
  timesread = (attr & kSqAttrSeen) ? 1 : 0;
  bool unsent = false;
  // In an area that is neither net nor echo, UNS ends up cleared.
  if (area_type & kAreaNet)
    unsent = set.has(kAttrLoc) && !set.has(kAttrSnt);
  else if (area_type & kAreaEcho)
    unsent = set.has(kAttrLoc) && !(attr & kSqAttrScanned);
  set.assign(kAttrUns, unsent);
  // Both bits are required: CRA or HLD alone keeps its own meaning and stays as read.
  if (direct && (area_type & kAreaNet) && set.has(kAttrCra) && set.has(kAttrHld)) {
    set.clear(kAttrCra);
    set.clear(kAttrHld);
    set.set(kAttrDir);
  }
}
