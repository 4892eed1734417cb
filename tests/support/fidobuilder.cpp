// *.MSG files for tests.

#include "support/fidobuilder.h"

#include <cstring>

namespace fidofixture {

namespace {

// Cutting first and padding second makes each call add exactly n bytes, which keeps the following
// fields at their offsets.
void put_field(std::string& s, const std::string& text, size_t n) {
  std::string f = text.substr(0, n);
  f.resize(n, '\0');
  s += f;
}

void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// strnlen stops at the field's end, since a text that fills its field has no zero byte.
std::string field(const std::string& b, size_t at, size_t n) {
  std::string f = b.substr(at, n);
  return f.substr(0, strnlen(f.data(), f.size()));
}

uint16_t get16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

// The stamp shares the zone words, so this replaces both zones: 0x18825822 puts 0x5822 in
// dest_zone and 0x1882 in orig_zone.
void Message::set_opus_written(uint32_t stamp) {
  dest_zone = static_cast<uint16_t>(stamp);
  orig_zone = static_cast<uint16_t>(stamp >> 16);
}

void Message::set_opus_arrived(uint32_t stamp) {
  dest_point = static_cast<uint16_t>(stamp);
  orig_point = static_cast<uint16_t>(stamp >> 16);
}

std::string Bytes(const Message& m) {
  std::string s;
  put_field(s, m.from, 36);
  put_field(s, m.to, 36);
  put_field(s, m.subject, 72);
  put_field(s, m.date, 20);
  // The list is in file order. The texts take 164 bytes and these thirteen words 26, which makes
  // kHeaderSize.
  for (uint16_t v : {m.times_read, m.dest_node, m.orig_node, m.cost, m.orig_net, m.dest_net, m.dest_zone,
                     m.orig_zone, m.dest_point, m.orig_point, m.reply_to, m.attribute, m.next_reply})
    put16(s, v);
  s += m.text;
  if (m.terminate) s += '\0';
  return s;
}

Message Parse(const std::string& bytes) {
  std::string b = bytes;
  if (b.size() < kHeaderSize) b.resize(kHeaderSize, '\0');
  Message m;
  m.from = field(b, 0, 36);
  m.to = field(b, 36, 36);
  m.subject = field(b, 72, 72);
  m.date = field(b, 144, 20);
  // Must keep the order of the list in Bytes.
  uint16_t* words[] = {&m.times_read, &m.dest_node,  &m.orig_node,  &m.cost,     &m.orig_net,
                       &m.dest_net,   &m.dest_zone,  &m.orig_zone,  &m.dest_point, &m.orig_point,
                       &m.reply_to,   &m.attribute,  &m.next_reply};
  size_t at = 164;
  for (uint16_t* w : words) {
    *w = get16(b, at);
    at += 2;
  }
  // Taken from the unpadded input, so a short file yields an empty text.
  m.text = bytes.size() > kHeaderSize ? bytes.substr(kHeaderSize) : std::string();
  // A terminator in the file is already part of text; leaving this true would make Bytes add
  // another.
  m.terminate = false;
  return m;
}

uint32_t DosStamp(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return date | time << 16;
}

}  // namespace fidofixture
