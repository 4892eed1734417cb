// The WildCat! records field by field (see wcat_layout.h).

#include "ymb3/wcat_layout.h"

#include <cstring>

#include "yall/datetime.h"
#include "yall/le_bytes.h"

namespace {

// A length-prefixed string of at most n characters at p.
std::string get_str(const uint8_t* p, size_t n) {
  // The count byte is not relied on: a stored 200 in a 70-byte field is read as 70, so the copy
  // stays inside the field's n + 1 bytes.
  size_t len = p[0] < n ? p[0] : n;
  std::string s(reinterpret_cast<const char*>(p + 1), len);
  // A zero inside the stated length ends the text a reader shows.
  const size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

// Fills the whole field of n + 1 bytes: the count, at most n bytes of s, then zeros, so nothing of
// an earlier, longer string stays behind. A longer s is cut without notice, and n must stay below
// 256 to fit the count byte.
void put_str(uint8_t* p, size_t n, const std::string& s) {
  std::memset(p, 0, n + 1);
  const size_t len = s.size() < n ? s.size() : n;
  p[0] = static_cast<uint8_t>(len);
  std::memcpy(p + 1, s.data(), len);
}

// Ties one stored flag bit to its place in the attribute set; word1 counts only where attr is -1.
struct FlagRow {
  uint16_t flag;
  int attr;        // a keyword attribute, or -1
  uint32_t word1;  // else a word-1 bit without a keyword
};

// Both directions of the flag conversion walk this table, so a new row serves reading and writing
// alike. Bits 0x0080 and 0x1000 upwards have no row and are lost when flags go to attributes and
// back.
constexpr FlagRow kFlagRows[] = {
    {0x0001, kAttrPvt, 0},         {0x0002, -1, 0x00800000u}, {0x0004, kAttrRcv, 0},
    {0x0008, kAttrRrc, 0},         {0x0010, -1, 0x01000000u}, {0x0020, -1, 0x02000000u},
    {0x0040, -1, 0x04000000u},     {0x0100, -1, 0x08000000u}, {0x0200, kAttrDel, 0},
    {0x0400, -1, 0x00400000u},     {0x0800, kAttrSnt, 0},
};

}  // namespace

void wc_decode_head(const uint8_t* raw, WcIndexHead& h) {
  h.first = get_le16(raw);
  h.count = get_le16(raw + 2);
  h.next = get_le16(raw + 4);
}

void wc_encode_head(const WcIndexHead& h, uint8_t* raw) {
  put_le16(raw, h.first);
  put_le16(raw + 2, h.count);
  put_le16(raw + 4, h.next);
}

// An entry is 6 bytes with the 32-bit offset at byte 2, so it is read field by field, not laid
// over a struct.
void wc_decode_entry(const uint8_t* raw, WcIndexEntry& e) {
  e.msgno = get_le16(raw);
  e.offset = get_le32(raw + 2);
}

void wc_encode_entry(const WcIndexEntry& e, uint8_t* raw) {
  put_le16(raw, e.msgno);
  put_le32(raw + 2, e.offset);
}

// Needs a full header at p and checks nothing: magic and number are passed on as stored. A string
// field takes its width plus the count byte, so the 70-byte name at 6 ends at 76 and the next
// field starts at 77.
void wc_decode_header(const uint8_t* p, WcHeader& h) {
  h.magic = get_le32(p);
  h.msgno = get_le16(p + 4);
  h.from = get_str(p + 6, 70);
  h.from_title = get_str(p + 77, 10);
  h.from_userid = get_le32(p + 88);
  h.to = get_str(p + 92, 70);
  h.to_title = get_str(p + 163, 10);
  h.to_userid = get_le32(p + 174);
  h.subject = get_str(p + 178, 70);
  h.network = get_str(p + 249, 8);
  h.written_date = get_le16(p + 258);
  h.written_time = get_le32(p + 260);
  h.read_date = get_le16(p + 264);
  h.read_time = get_le32(p + 266);
  h.flags = get_le16(p + 270);
  h.reference = get_le16(p + 272);
  for (int i = 0; i < 4; ++i) {
    // Two runs of four 16-bit values, 274 to 281 and 282 to 289.
    h.orig[i] = get_le16(p + 274 + 2 * i);
    h.dest[i] = get_le16(p + 282 + 2 * i);
  }
  h.text_length = get_le16(p + 290);
  h.int_attach = get_str(p + 292, 12);
  h.ext_attach = get_str(p + 305, 12);
  h.prev_unread = get_le16(p + 318);
  h.next_unread = get_le16(p + 320);
  h.fido_attr = get_le16(p + 322);
  h.cost = get_le32(p + 324);
  std::memcpy(h.reserved, p + 328, sizeof h.reserved);
}

// The offsets and widths must match wc_decode_header one for one. The reserved bytes are written
// back as they were read, so a header decoded and encoded again keeps them.
void wc_encode_header(const WcHeader& h, uint8_t* p) {
  std::memset(p, 0, kWcHeaderSize);
  put_le32(p, h.magic);
  put_le16(p + 4, h.msgno);
  put_str(p + 6, 70, h.from);
  put_str(p + 77, 10, h.from_title);
  put_le32(p + 88, h.from_userid);
  put_str(p + 92, 70, h.to);
  put_str(p + 163, 10, h.to_title);
  put_le32(p + 174, h.to_userid);
  put_str(p + 178, 70, h.subject);
  put_str(p + 249, 8, h.network);
  put_le16(p + 258, h.written_date);
  put_le32(p + 260, h.written_time);
  put_le16(p + 264, h.read_date);
  put_le32(p + 266, h.read_time);
  put_le16(p + 270, h.flags);
  put_le16(p + 272, h.reference);
  for (int i = 0; i < 4; ++i) {
    put_le16(p + 274 + 2 * i, h.orig[i]);
    put_le16(p + 282 + 2 * i, h.dest[i]);
  }
  put_le16(p + 290, h.text_length);
  put_str(p + 292, 12, h.int_attach);
  put_str(p + 305, 12, h.ext_attach);
  put_le16(p + 318, h.prev_unread);
  put_le16(p + 320, h.next_unread);
  put_le16(p + 322, h.fido_attr);
  put_le32(p + 324, h.cost);
  std::memcpy(p + 328, h.reserved, sizeof h.reserved);
}

uint16_t wc_flags_of(const msg_attribute_set& attr) {
  uint16_t flags = 0;
  for (const FlagRow& r : kFlagRows) {
    const bool on = r.attr >= 0 ? attr.has(static_cast<msg_attr>(r.attr)) : (attr.word[1] & r.word1) != 0;
    if (on) flags |= r.flag;
  }
  return flags;
}

// Clears as well as sets: flags of 0x0005 turn on the rows 0x0001 and 0x0004 and turn off the
// other nine. Attributes without a row keep their value.
void wc_apply_flags(uint16_t flags, msg_attribute_set& attr) {
  for (const FlagRow& r : kFlagRows) {
    const bool on = (flags & r.flag) != 0;
    if (r.attr >= 0)
      attr.assign(static_cast<msg_attr>(r.attr), on);
    else if (on)
      attr.word[1] |= r.word1;
    else
      attr.word[1] &= ~r.word1;
  }
}

// Both outputs are zeroed first, so each early return leaves the pair that means "no time".
void wc_put_time(uint32_t seconds, uint16_t& date, uint32_t& time) {
  date = 0;
  time = 0;
  if (!seconds) return;
  const ytm t = seconds_to_tm(seconds);
  const int32_t day = day_number(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  // The stored date is the day number less one and must fit 16 bits; 0 is kept for "no date",
  // hence the lower limit of 2.
  if (day < 2 || day - 1 > 0xFFFF) return;
  date = static_cast<uint16_t>(day - 1);
  // Seconds since midnight plus one, so midnight is 1 and 13:00:00 is 46801, never 0.
  time = static_cast<uint32_t>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) + 1;
}

// The reverse of wc_put_time; 0 stands for a missing, impossible or unrepresentable time. The
// largest valid time is 86400, which is 23:59:59.
uint32_t wc_time_of(uint16_t date, uint32_t time) {
  // A time of day beyond one day is not a time this format writes.
  if (!date || !time || time > 86400) return 0;
  int year = 0, month = 0, day = 0;
  day_number_to_date(int32_t{date} + 1, &year, &month, &day);
  if (year < 1970) return 0;
  ytm t;
  t.tm_year = year;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // Takes off the one added when storing; the whole time of day goes in as seconds, 0 to 86399.
  t.tm_sec = static_cast<int32_t>(time - 1);
  const yseconds s = tm_to_seconds(&t);
  return s > 0 && s <= 0xFFFFFFFF ? static_cast<uint32_t>(s) : 0;
}

// Null gives an empty name. The cut at 70 bytes matches the width of the name fields, so put_str
// shortens the result no further.
std::string wc_stored_name(const char* name) {
  std::string s(name ? name : "");
  if (s.size() > 70) s.resize(70);
  // Only a to z change, whatever the locale; accented and other high bytes stay as they are.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
