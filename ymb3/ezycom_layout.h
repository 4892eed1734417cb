#pragma once
// The Ezycom message header, read and written field by field, and the two
// attribute bytes' meanings.

#include <cstdint>

#include "ymb3/msgattr.h"

struct EzycomHeader {
  uint16_t reply_to = 0, reply_first = 0;
  uint32_t txtstart = 0, txtlength = 0;
  uint16_t dest[4] = {}, orig[4] = {};  // zone, net, node, point
  uint16_t cost = 0;
  uint8_t msgattr = 0, netattr = 0, extattr = 0;
  uint32_t posted = 0, received = 0;    // as stored: time word low, date word high
  char to[36] = {}, by[36] = {}, subject[73] = {};  // terminated texts
};

constexpr uint8_t kEzycomDeleted = 0x01;
constexpr uint8_t kEzycomNetUnsent = 0x02;
constexpr uint8_t kEzycomEchoUnsent = 0x20;
constexpr uint8_t kEzycomExtRead = 0x80;

void ezycom_decode_header(const uint8_t* raw, EzycomHeader& h);
void ezycom_encode_header(const EzycomHeader& h, uint8_t* raw);

// The attribute bytes of a record (UNS not included: which bit carries it
// depends on the area) and back.
void ezycom_attrs_to_bytes(const msg_attribute_set& a, uint8_t& msgattr, uint8_t& netattr);
void ezycom_bytes_to_attrs(uint8_t msgattr, uint8_t netattr, msg_attribute_set& a);

// The stored 32-bit stamp (time word low) as a DOS stamp with the date
// first, and back.
inline uint32_t ezycom_swap_halves(uint32_t v) { return (v >> 16) | (v << 16); }
