/*
 * Packs message headers into 186-byte little-endian records and unpacks them again. HeaderBytes
 * and ParseHeader each spell out the offsets, so a field moved in one must move in the other.
 * Board::add fixes a message's place in the text before it packs the header, so records and texts
 * both follow the order of the calls.
 */
#include "support/ezycombuilder.h"

#include <cstring>

namespace ezycomfixture {

namespace {

void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, static_cast<uint16_t>(v));
  put16(s, at + 2, static_cast<uint16_t>(v >> 16));
}
uint16_t get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
uint32_t get32(const std::string& s, size_t at) { return get16(s, at) | static_cast<uint32_t>(get16(s, at + 2)) << 16; }
// field counts characters without the length byte: 35 at offset 41 covers bytes 41 to 76, and the
// next field starts at 77.
void put_pascal(std::string& s, size_t at, size_t field, const std::string& text) {
  const size_t n = text.size() < field ? text.size() : field;
  s[at] = static_cast<char>(n);
  s.replace(at + 1, n, text.substr(0, n));
}
// A length byte above the field's size is clamped, so 200 in a 35-character field reads 35
// characters and not the neighbouring fields.
std::string get_pascal(const std::string& s, size_t at, size_t field) {
  size_t n = static_cast<uint8_t>(s[at]);
  return s.substr(at + 1, n < field ? n : field);
}

}  // namespace

std::string HeaderBytes(const Header& h) {
  std::string s(186, '\0');
  put16(s, 0, h.reply_to);
  put16(s, 2, h.reply_first);
  put32(s, 4, h.txtstart);
  put32(s, 8, h.txtlength);
  for (int i = 0; i < 4; ++i) {
    put16(s, 12 + 2 * i, h.dest[i]);
    put16(s, 20 + 2 * i, h.orig[i]);
  }
  put16(s, 28, h.cost);
  s[30] = static_cast<char>(h.msgattr);
  s[31] = static_cast<char>(h.netattr);
  s[32] = static_cast<char>(h.extattr);
  put32(s, 33, h.posted);
  put32(s, 37, h.received);
  put_pascal(s, 41, 35, h.to);
  put_pascal(s, 77, 35, h.by);
  put_pascal(s, 113, 72, h.subject);
  return s;
}

Header ParseHeader(const std::string& bytes, size_t record) {
  Header h;
  // A record cut short is padded with zeros below; a start beyond the end of bytes makes substr
  // throw.
  std::string s = bytes.substr(record * 186, 186);
  s.resize(186, '\0');
  h.reply_to = get16(s, 0);
  h.reply_first = get16(s, 2);
  h.txtstart = get32(s, 4);
  h.txtlength = get32(s, 8);
  for (int i = 0; i < 4; ++i) {
    h.dest[i] = get16(s, 12 + 2 * i);
    h.orig[i] = get16(s, 20 + 2 * i);
  }
  h.cost = get16(s, 28);
  h.msgattr = static_cast<uint8_t>(s[30]);
  h.netattr = static_cast<uint8_t>(s[31]);
  h.extattr = static_cast<uint8_t>(s[32]);
  h.posted = get32(s, 33);
  h.received = get32(s, 37);
  h.to = get_pascal(s, 41, 35);
  h.by = get_pascal(s, 77, 35);
  h.subject = get_pascal(s, 113, 72);
  return h;
}

Board& Board::add(Header h, const std::string& text) {
  // The start is taken before the text is appended. Adding "ab" and then "c" gives start 0, length
  // 3 and start 3, length 2.
  h.txtstart = static_cast<uint32_t>(txt.size());
  h.txtlength = static_cast<uint32_t>(text.size() + 1);
  txt += text;
  txt += '\0';
  hdr += HeaderBytes(h);
  return *this;
}

uint32_t Stamp(int year, int month, int day, int hour, int minute, int second) {
  // 2 January 2024, 03:04:05 gives date 0x5822 and time 0x1882, so 0x18825822; halving the seconds
  // loses the odd one.
  const uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  const uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return time | date << 16;
}

}  // namespace ezycomfixture
