// The checksums behind keyword dispatch, the JAM and last-read keys and the
// Squish user-name hash. All three run over 256-entry tables made at build
// time; the case folding they may apply is the code-page-437 rule.

#include "yall/checksum.h"

#include <array>

#include "yall/strutil.h"

namespace {

constexpr std::array<uint16_t, 256> make_crc16_table() {
  std::array<uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = detail::crc16_entry(i);
  return t;
}
constexpr std::array<uint32_t, 256> make_crc32_table() {
  std::array<uint32_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = detail::crc32_entry(i);
  return t;
}

constexpr auto kCrc16Table = make_crc16_table();
constexpr auto kCrc32Table = make_crc32_table();
static_assert(kCrc16Table[1] == 0x1021 && kCrc16Table[2] == 0x2042);
static_assert(kCrc32Table[1] == 0x77073096u);

inline unsigned char upper_cp437(unsigned char c) {
  return static_cast<unsigned char>(to_upper_cp437(static_cast<char>(c)));
}
inline unsigned char lower_cp437(unsigned char c) {
  return static_cast<unsigned char>(to_lower_cp437(static_cast<char>(c)));
}

}  // namespace

uint16_t strcrc16(const char* text, bool upper, uint16_t start) {
  uint16_t crc = start;
  if (!text) return crc;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char b = upper ? upper_cp437(*p) : *p;
    crc = static_cast<uint16_t>(kCrc16Table[crc >> 8] ^ static_cast<uint16_t>(crc << 8) ^ b);
  }
  return crc;
}

uint32_t strcrc32(const char* text, bool upper, uint32_t start) {
  uint32_t crc = start;
  if (!text) return crc;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char b = upper ? upper_cp437(*p) : *p;
    crc = kCrc32Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

uint32_t crc32_bytes(const void* data, size_t size, uint32_t start) {
  uint32_t crc = start;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) crc = kCrc32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// The top nibble is folded in but never cleared: the Squish format's own
// hash does it this way, and the stored hashes must match it.
uint32_t strhash_squish(const char* text, bool lower) {
  uint32_t h = 0;
  if (!text) return h;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char c = lower ? lower_cp437(*p) : *p;
    h = (h << 4) + c;
    uint32_t top = h & 0xF0000000u;
    if (top) {
      h |= top >> 24;
      h |= top;
    }
  }
  return h & 0x7FFFFFFFu;
}
