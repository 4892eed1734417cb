// The configuration's switch words, the number conversions of the message
// bases and dumps, and the platform identity.

#include <bit>
#include <cinttypes>
#include <cstdio>

#include "yall/ossvc.h"
#include "yall/platform/clock.h"
#include "yall/platform/sysinfo.h"

namespace {
// Converts configuration words, digit strings and Microsoft Binary Format values to integers and
// back, and answers questions about the platform. The conversions are independent of each other,
// except that parse_switch_value hands numbers to text_to_long. Letter case is folded by ASCII
// arithmetic, so the locale has no influence. Just number_text keeps state between calls, in its
// static buffer.
char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int32_t parse_switch_value(const char* text) {
  if (!text || !*text) return 1;
  if (is_digit(text[0])) return text_to_long(text);
  switch (upper_ascii(text[0])) {
    case 'T':
    case 'Y': return 1;
    case 'O': return upper_ascii(text[1]) == 'N' ? 1 : 0;
    // "Always" and "ask" give 2, "auto" gives 3; a lone "A" also gives 3, its second character
    // being the terminator.
    case 'A': {
      char second = upper_ascii(text[1]);
      return second == 'L' || second == 'S' ? 2 : 3;
    }
    case 'M': return 4;
    default: return 0;  // N..., F... and every other word
  }
}

uint32_t percent_remaining(uint32_t total, uint32_t part) {
  if (total == 0) return 100;
  // In 64 bits: byte counts above 42 MB would overflow the product.
  uint64_t scaled = static_cast<uint64_t>(total - part) * 100u;
  uint64_t percent = scaled / total;
  // Rounds by the first decimal: total 3 and part 1 give 200 / 3 = 66 with rest 2, and 20 / 3 = 6
  // raises it to 67.
  if ((scaled % total) * 10u / total >= 5) ++percent;
  return static_cast<uint32_t>(percent);
}

int32_t next_multiple(int32_t value, int32_t step) {
  if (step <= 0) return value;
  int64_t v = static_cast<int64_t>(value) + step;
  int64_t rest = v % step;
  // The % operator keeps the sign of v, so a negative rest is shifted into 0 to step - 1. For -7
  // and step 5, v is -2, the rest becomes 3 and the result is -5.
  if (rest < 0) rest += step;
  return static_cast<int32_t>(v - rest);
}

// There is no prefix handling: "1F" gives 31, but "0x1F" stops at the x and gives 0.
uint32_t hex_to_int(const char* text) {
  while (*text >= 1 && *text <= 32) ++text;
  uint32_t n = 0;
  for (;; ++text) {
    char c = upper_ascii(*text);
    if (is_digit(c))
      n = n * 16 + static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      n = n * 16 + static_cast<uint32_t>(c - 'A' + 10);
    else
      return n;
  }
}

char* int_to_binary(char* buffer, uint32_t value, int width) {
  if (width < 0) width = 0;
  char* p = buffer;
  bool started = false;
  // Zeros are written once a 1 has appeared or the position lies within width: 5 with width 6
  // gives "000101".
  for (int bit = 31; bit >= 0; --bit) {
    if ((value >> bit) & 1u) {
      *p++ = '1';
      started = true;
    } else if (started || bit < width) {
      *p++ = '0';
    }
  }
  *p = 0;
  return buffer;
}

uint32_t mbf_to_long(uint32_t value) {
  const uint32_t exponent = value >> 24;
  if (exponent < 129) return 0;  // zero, and values below 1
  // Puts back the hidden bit over the sign bit. For 0x84200000 the exponent is 132 and the
  // mantissa 0xA00000, and shifting right by 20 gives 10.
  const uint32_t mantissa = (value & 0x7FFFFFu) | 0x800000u;
  // 2^(exponent - 129) is the weight of the hidden bit, which sits at bit 23.
  if (exponent <= 152) return mantissa >> (152 - exponent);
  if (exponent > 160) return 0xFFFFFFFFu;
  return mantissa << (exponent - 152);
}

uint32_t long_to_mbf(uint32_t value) {
  if (value == 0) return 0;
  const int top = 31 - std::countl_zero(value);
  // Moves the highest set bit to bit 23, where the mask below removes it as the hidden bit: 10 has
  // top 3 and becomes 0x84200000.
  const uint32_t aligned = top <= 23 ? value << (23 - top) : value >> (top - 23);
  return (static_cast<uint32_t>(129 + top) << 24) | (aligned & 0x7FFFFFu);
}

int32_t text_to_long(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t n = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  for (; is_digit(*text); ++text) {
    n = n * 10 + (*text - '0');
    // Holding n at the limit after each digit keeps the next multiplication within 64 bits,
    // however many digits follow.
    if (n > limit) n = limit;
  }
  return static_cast<int32_t>(negative ? -n : n);
}

char* number_text(int32_t value) {
  static char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%" PRId32, value);
  return buffer;
}

bool lookup_name_value(const char* text, const name_value* table, size_t table_bytes, int32_t* value) {
  const size_t rows = table_bytes / sizeof(name_value);
  for (size_t i = 0; i < rows; ++i) {
    const char* a = text;
    const char* b = table[i].name;
    while (*a && upper_ascii(*a) == upper_ascii(*b)) ++a, ++b;
    // Both texts must end together, so a mere prefix does not match. The first matching row wins.
    if (!*a && !*b) {
      if (value) *value = table[i].value;
      return true;
    }
  }
  return false;
}

// ---- platform identity ------------------------------------------------------

constinit const os_identity g_os_identity;

int os_identity::major_version() const { return platform::system_version().major; }
int os_identity::minor_version() const { return platform::system_version().minor; }

void os_identity::release_time_slice() { platform::clock().sleep_ms(5); }
