#pragma once
// The program's three checksums. strcrc16 is also the keyword hash: every
// configuration keyword, key name, command name, language identifier and
// event name is known only by the strcrc16 of its upper-cased text, and
// keyword_crc() computes it at build time so that tables hold names.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace detail {
constexpr uint16_t crc16_entry(unsigned i) {
  uint16_t c = static_cast<uint16_t>(i << 8);
  for (int k = 0; k < 8; ++k) c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1));
  return c;
}
constexpr uint32_t crc32_entry(unsigned i) {
  uint32_t c = i;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
  return c;
}
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
}  // namespace detail

// One step of the keyword hash: the byte enters after the table step, into
// the low byte (this is not the CRC-16/XMODEM step).
constexpr uint16_t crc16_step(uint16_t crc, unsigned char b) {
  return static_cast<uint16_t>(detail::crc16_entry(crc >> 8) ^ static_cast<uint16_t>(crc << 8) ^ b);
}

// The keyword checksum of a name, upper-cased by the ASCII rule, start 0.
constexpr uint16_t keyword_crc(std::string_view name) {
  uint16_t crc = 0;
  for (char c : name) crc = crc16_step(crc, static_cast<unsigned char>(detail::ascii_upper(c)));
  return crc;
}

// text, upper-case flag (code-page rule), start value.
uint16_t strcrc16(const char* text, bool upper, uint16_t start);
uint32_t strcrc32(const char* text, bool upper, uint32_t start);
// The CRC-32 step over a block of bytes, no inversions: the usual CRC-32 of
// a block is ~crc32_bytes(data, size, 0xFFFFFFFF).
uint32_t crc32_bytes(const void* data, size_t size, uint32_t start);
// The user-name hash of the Squish format (31 bits).
uint32_t strhash_squish(const char* text, bool lower);
