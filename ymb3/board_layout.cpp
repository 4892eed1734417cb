// The record codecs of the Hudson and Yelvbase bases, one table row each.

#include "ymb3/board_layout.h"

#include <cstring>

#include "yall/le_bytes.h"
#include "ymb3/msgbase.h"

//                                word        ext    boards width board attr header info  user_forms size_warning
const BoardLayout kHudsonLayout = {"Hudson", "bbs", 200, 2, 1, 1, 187, 406, true, true};
// The sizes have to agree with the offset methods of the layout. With width 4 and two-byte
// attributes and board, the subject starts at 125 and takes 1 + 72 bytes, which gives 198, and the
// info record is 3 * 4 + 500 * 2 = 1012. Changing one width moves every later field, so
// header_size and info_size must change with it.
const BoardLayout kYelvbaseLayout = {"Yelvbase", "dat", 500, 4, 2, 2, 198, 1012, false, false};

// Any width other than 1 or 2 reads four bytes. The result is zero-extended, so a deleted two-byte
// number arrives as 0xFFFF, not as 0xFFFFFFFF; compare with deleted() of the layout.
uint32_t board_get(uint32_t width, const uint8_t* p) {
  switch (width) {
    case 1: return p[0];
    case 2: return get_le16(p);
    default: return get_le32(p);
  }
}

// High bits that do not fit are dropped without notice: 300 stored in one byte becomes 44. Range
// checks are up to the caller.
void board_put(uint32_t width, uint8_t* p, uint32_t v) {
  switch (width) {
    case 1: p[0] = static_cast<uint8_t>(v); break;
    case 2: put_le16(p, static_cast<uint16_t>(v)); break;
    default: put_le32(p, v); break;
  }
}

namespace {

// A length-prefixed field of `chars` characters into a terminated copy.
void get_text(const uint8_t* p, uint32_t chars, char* out) {
  // The length byte can say up to 255 whatever the field's size, so it is capped before the copy:
  // a length of 200 in a name field copies 35 characters. The output needs room for chars + 1
  // bytes.
  uint32_t n = p[0] < chars ? p[0] : chars;
  std::memcpy(out, p + 1, n);
  out[n] = '\0';
}

// A terminated text into a length-prefixed field, cut and zero-padded.
void put_text(uint8_t* p, uint32_t chars, const char* text) {
  size_t n = std::strlen(text);
  if (n > chars) n = chars;
  // The whole field is cleared first, so no remains of a longer earlier text stay behind a shorter
  // one. A text that fills the field is stored without a terminator.
  std::memset(p, 0, chars + 1);
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, text, n);
}

}  // namespace

void board_decode_header(const BoardLayout& l, const uint8_t* buf, BoardHeader& h) {
  const uint32_t w = l.width;
  h.msgno = board_get(w, buf + l.o_msgno());
  h.reply = board_get(w, buf + l.o_reply());
  h.see = board_get(w, buf + l.o_see());
  h.timesread = get_le16(buf + l.o_timesread());
  h.startrec = board_get(w, buf + l.o_startrec());
  h.numrecs = get_le16(buf + l.o_numrecs());
  h.dest_net = get_le16(buf + l.o_dest_net());
  // Net and node lie side by side, so one offset method serves the pair.
  h.dest_node = get_le16(buf + l.o_dest_net() + 2);
  h.orig_net = get_le16(buf + l.o_orig_net());
  h.orig_node = get_le16(buf + l.o_orig_net() + 2);
  h.dest_zone = buf[l.o_dest_zone()];
  h.orig_zone = buf[l.o_orig_zone()];
  h.cost = get_le16(buf + l.o_cost());
  h.msgattr = board_get(l.attr_width, buf + l.o_msgattr());
  h.netattr = board_get(l.attr_width, buf + l.o_netattr());
  h.board = board_get(l.board_width, buf + l.o_board());
  get_text(buf + l.o_time(), kBoardTimeChars, h.time);
  get_text(buf + l.o_date(), kBoardDateChars, h.date);
  get_text(buf + l.o_to(), kBoardNameChars, h.to);
  get_text(buf + l.o_by(), kBoardNameChars, h.by);
  get_text(buf + l.o_subject(), kBoardSubjectChars, h.subject);
}

// The record is built from h alone; nothing that buf held before survives. A caller that changes a
// stored header must therefore decode all of it first.
void board_encode_header(const BoardLayout& l, const BoardHeader& h, uint8_t* buf) {
  const uint32_t w = l.width;
  std::memset(buf, 0, l.header_size);
  board_put(w, buf + l.o_msgno(), h.msgno);
  board_put(w, buf + l.o_reply(), h.reply);
  board_put(w, buf + l.o_see(), h.see);
  put_le16(buf + l.o_timesread(), static_cast<uint16_t>(h.timesread));
  board_put(w, buf + l.o_startrec(), h.startrec);
  put_le16(buf + l.o_numrecs(), static_cast<uint16_t>(h.numrecs));
  put_le16(buf + l.o_dest_net(), static_cast<uint16_t>(h.dest_net));
  put_le16(buf + l.o_dest_net() + 2, static_cast<uint16_t>(h.dest_node));
  put_le16(buf + l.o_orig_net(), static_cast<uint16_t>(h.orig_net));
  put_le16(buf + l.o_orig_net() + 2, static_cast<uint16_t>(h.orig_node));
  buf[l.o_dest_zone()] = static_cast<uint8_t>(h.dest_zone);
  buf[l.o_orig_zone()] = static_cast<uint8_t>(h.orig_zone);
  put_le16(buf + l.o_cost(), static_cast<uint16_t>(h.cost));
  // The wider attribute fields keep the byte's bits in their low byte.
  board_put(l.attr_width, buf + l.o_msgattr(), h.msgattr & 0xFF);
  board_put(l.attr_width, buf + l.o_netattr(), h.netattr & 0xFF);
  // One byte is enough for the 200 Hudson boards; 500 boards need two.
  board_put(l.board_width, buf + l.o_board(), h.board);
  put_text(buf + l.o_time(), kBoardTimeChars, h.time);
  put_text(buf + l.o_date(), kBoardDateChars, h.date);
  put_text(buf + l.o_to(), kBoardNameChars, h.to);
  put_text(buf + l.o_by(), kBoardNameChars, h.by);
  put_text(buf + l.o_subject(), kBoardSubjectChars, h.subject);
}

// The board follows the number directly, so a record takes 3 bytes in the Hudson base and 6 in the
// Yelvbase one. Neither value is checked here.
void board_decode_index(const BoardLayout& l, const uint8_t* buf, BoardIndexEntry& e) {
  e.msgno = board_get(l.width, buf);
  e.board = board_get(l.board_width, buf + l.width);
}

// A msgno of 0xFFFFFFFF is stored as the deleted mark in both formats, since the cut to two bytes
// leaves 0xFFFF.
void board_encode_index(const BoardLayout& l, const BoardIndexEntry& e, uint8_t* buf) {
  board_put(l.width, buf, e.msgno);
  board_put(l.board_width, buf + l.width, e.board);
}

// Fills all 36 bytes: "Ann" gives the length 3, three letters and 32 zeros.
void board_encode_toidx(const char* name, uint8_t* buf) { put_text(buf, kBoardNameChars, name); }

void board_decode_toidx(const uint8_t* buf, char* name) { get_text(buf, kBoardNameChars, name); }

// ---- attributes -------------------------------------------------------------------

namespace {

// One table drives both directions of the map, so a row added here is read and written alike.
struct AttrBit {
  bool net_byte;  // NetAttr, else MsgAttr
  uint32_t bit;
  msg_attr attr;
};

// The bits that map one to one; UNS and SNT follow their own rules.
const AttrBit kAttrBits[] = {
    {false, 0x01, kAttrDel}, {false, 0x08, kAttrPvt}, {false, 0x10, kAttrRcv}, {false, 0x40, kAttrLoc},
    {false, 0x80, kAttrGrp}, {true, 0x01, kAttrKs},   {true, 0x04, kAttrAtt},  {true, 0x08, kAttrCra},
    {true, 0x10, kAttrRrq},  {true, 0x20, kAttrArq},  {true, 0x40, kAttrRrc},  {true, 0x80, kAttrFrq},
};

bool is_local_area(uint32_t area_type) { return !(area_type & (kAreaNet | kAreaEcho)); }

}  // namespace

void board_attr_to_set(uint32_t msgattr, uint32_t netattr, uint32_t area_type, msg_attribute_set& set) {
  for (const AttrBit& b : kAttrBits)
    if ((b.net_byte ? netattr : msgattr) & b.bit) set.set(b.attr);
  const bool sent_bit = (netattr & kBoardNetSent) != 0;
  // The sent bit wins over a pending bit, so a message that carries both is read as sent and not
  // as unsent.
  const bool uns = !sent_bit && (msgattr & (kBoardAttrNetPending | kBoardAttrEchoPending));
  if (uns) set.set(kAttrUns);
  // A stored sent bit is read back as sent, so that a message keeps the
  // state it was saved with; a local message that is neither unsent nor
  // received counts as sent too, except in a local area, which sends
  // nothing.
  bool snt = sent_bit && !uns;
  // This must follow the table loop, whose results it reads. In an echo area msgattr 0x40 with
  // netattr 0 gives local and sent; in a local area it gives local alone.
  if (!is_local_area(area_type) && set.has(kAttrLoc) && !uns && !set.has(kAttrRcv)) snt = true;
  if (snt) set.set(kAttrSnt);
}

void board_attr_from_set(const msg_attribute_set& set, uint32_t area_type, uint32_t& msgattr, uint32_t& netattr) {
  msgattr = 0;
  netattr = 0;
  for (const AttrBit& b : kAttrBits)
    if (set.has(b.attr)) (b.net_byte ? netattr : msgattr) |= b.bit;
  // The net branch comes first, so an area with both type bits is treated as netmail. A local
  // unsent message becomes 0x46 in a net area, 0x60 in an echo area and 0x40 in a local one.
  if (area_type & kAreaNet) {
    msgattr |= kBoardAttrNetMail;
    if (set.has(kAttrUns)) msgattr |= kBoardAttrNetPending;
  } else if (set.has(kAttrUns) && (area_type & kAreaEcho)) {
    msgattr |= kBoardAttrEchoPending;
  }
  if (set.has(kAttrSnt)) netattr |= kBoardNetSent;
}
