// The Ezycom header layout: 186 bytes, names as length-prefixed strings.

#include "ymb3/ezycom_layout.h"

#include <cstring>

#include "yall/le_bytes.h"

namespace {

// Translates between the 186-byte stored header record and the EzycomHeader struct, and between
// the two attribute bytes and the attribute set. The decoder and encoder use the same fixed
// offsets, so a change to one needs the same change in the other. Each name takes a length byte
// plus its field, so the three offsets follow on: 41 + 36 = 77, 77 + 36 = 113, and 113 + 73 = 186,
// the record's end.
constexpr size_t kOffTo = 41, kOffBy = 77, kOffSubject = 113;

// A stored length above the field is cut to the field, so a damaged record cannot run past out,
// which must hold field + 1 bytes.
void get_pascal(const uint8_t* p, size_t field, char* out) {
  size_t n = p[0] > field ? field : p[0];
  std::memcpy(out, p + 1, n);
  out[n] = 0;
}

// Longer text is cut to the field without notice; the bytes behind a shorter one are not touched.
void put_pascal(uint8_t* p, size_t field, const char* text) {
  size_t n = std::strlen(text);
  if (n > field) n = field;
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, text, n);
}

struct AttrBit {
  uint8_t bit;
  msg_attr attr;
};
constexpr AttrBit kMsgBits[] = {{0x01, kAttrDel}, {0x08, kAttrPvt}, {0x10, kAttrRcv}, {0x40, kAttrLoc}, {0x80, kAttrLok}};
constexpr AttrBit kNetBits[] = {{0x01, kAttrKs},  {0x02, kAttrSnt}, {0x04, kAttrAtt}, {0x08, kAttrCra},
                                {0x10, kAttrFrq}, {0x20, kAttrRrq}, {0x40, kAttrArq}, {0x80, kAttrRrc}};

}  // namespace

void ezycom_decode_header(const uint8_t* raw, EzycomHeader& h) {
  h.reply_to = get_le16(raw);
  h.reply_first = get_le16(raw + 2);
  h.txtstart = get_le32(raw + 4);
  h.txtlength = get_le32(raw + 8);
  for (int i = 0; i < 4; ++i) {
    h.dest[i] = get_le16(raw + 12 + 2 * i);
    h.orig[i] = get_le16(raw + 20 + 2 * i);
  }
  h.cost = get_le16(raw + 28);
  h.msgattr = raw[30];
  h.netattr = raw[31];
  h.extattr = raw[32];
  h.posted = get_le32(raw + 33);
  h.received = get_le32(raw + 37);
  get_pascal(raw + kOffTo, 35, h.to);
  get_pascal(raw + kOffBy, 35, h.by);
  get_pascal(raw + kOffSubject, 72, h.subject);
}

void ezycom_encode_header(const EzycomHeader& h, uint8_t* raw) {
  // Clears the padding behind short names, which put_pascal leaves as it finds it.
  std::memset(raw, 0, 186);
  put_le16(raw, h.reply_to);
  put_le16(raw + 2, h.reply_first);
  put_le32(raw + 4, h.txtstart);
  put_le32(raw + 8, h.txtlength);
  for (int i = 0; i < 4; ++i) {
    put_le16(raw + 12 + 2 * i, h.dest[i]);
    put_le16(raw + 20 + 2 * i, h.orig[i]);
  }
  put_le16(raw + 28, h.cost);
  raw[30] = h.msgattr;
  raw[31] = h.netattr;
  raw[32] = h.extattr;
  put_le32(raw + 33, h.posted);
  put_le32(raw + 37, h.received);
  put_pascal(raw + kOffTo, 35, h.to);
  put_pascal(raw + kOffBy, 35, h.by);
  put_pascal(raw + kOffSubject, 72, h.subject);
}

void ezycom_attrs_to_bytes(const msg_attribute_set& a, uint8_t& msgattr, uint8_t& netattr) {
  msgattr = netattr = 0;
  for (const AttrBit& b : kMsgBits)
    if (a.has(b.attr)) msgattr |= b.bit;
  for (const AttrBit& b : kNetBits)
    if (a.has(b.attr)) netattr |= b.bit;
}

void ezycom_bytes_to_attrs(uint8_t msgattr, uint8_t netattr, msg_attribute_set& a) {
  for (const AttrBit& b : kMsgBits) a.assign(b.attr, msgattr & b.bit);
  for (const AttrBit& b : kNetBits) a.assign(b.attr, netattr & b.bit);
  // Either unsent bit sets UNS, whatever the area's type; the way back leaves UNS out, so a writer
  // has to add the right bit itself.
  a.assign(kAttrUns, msgattr & (kEzycomNetUnsent | kEzycomEchoUnsent));
}
