// The checksums behind keyword dispatch, the JAM and last-read keys and the
// Squish user-name hash. All three run over 256-entry tables made at build
// time (CRC-32 over blocks over eight of them); the case folding they may
// apply is the code-page-437 rule.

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

// Eight tables for CRC-32 over whole blocks, eight bytes a step: table k
// gives the CRC of a byte followed by k zero bytes. The configuration
// cache's check runs over the whole file at every start.
constexpr std::array<std::array<uint32_t, 256>, 8> make_crc32_slices() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (unsigned i = 0; i < 256; ++i) t[0][i] = detail::crc32_entry(i);
  for (unsigned k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr auto kCrc16Table = make_crc16_table();
constexpr auto kCrc32Table = make_crc32_table();
constexpr auto kCrc32Slices = make_crc32_slices();
static_assert(kCrc16Table[1] == 0x1021 && kCrc16Table[2] == 0x2042);
static_assert(kCrc32Table[1] == 0x77073096u);
static_assert(kCrc32Slices[0][1] == kCrc32Table[1]);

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
  const auto& t = kCrc32Slices;
  for (; size >= 8; size -= 8, p += 8) {
    const uint32_t low = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; size > 0; --size, ++p) crc = kCrc32Table[(crc ^ *p) & 0xFF] ^ (crc >> 8);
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
