// Code page 437 to and from UTF-8.

#include "yall/platform/oem_text.h"

#include <cstdint>

#include "yall/platform/terminal_map.h"

namespace platform {

namespace {

// c must lie below 0x10000, as three bytes are the longest form written. U+00E9 takes the second
// branch and becomes C3 A9 (0xC0 | 3, then 0x80 | 0x29).
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one well-formed UTF-8 sequence at text[i] (overlong forms and
// surrogates are not well-formed). Returns its length, 0 when there is none.
size_t decode_utf8(std::string_view text, size_t i, char32_t& c) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  size_t len;
  char32_t min;
  // C0 and C1 could only begin overlong forms, and F5 and above only values past 0x10FFFF, so they
  // fail here together with stray continuation bytes.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, c = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, c = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, c = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // min catches the overlong forms the lead byte lets through: E0 80 80 decodes to 0, below 0x800.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

char32_t oem_to_unicode(unsigned char c) { return c < 0x80 ? c : cp437_to_unicode(c); }

std::string oem_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) append_utf8(out, oem_to_unicode(static_cast<unsigned char>(ch)));
  return out;
}

std::string utf8_to_oem(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    // Length 0 stands for ASCII and for a malformed byte alike. Both are copied and skipped
    // singly, so decoding tries again at the very next byte.
    size_t len = b < 0x80 ? 0 : decode_utf8(text, i, c);
    if (len == 0) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    i += len;
    char code = '?';
    for (unsigned k = 0; k < 128; ++k)
      if (cp437_to_unicode(static_cast<uint8_t>(0x80 + k)) == c) {
        code = static_cast<char>(0x80 + k);
        break;
      }
    out += code;
  }
  return out;
}

}  // namespace platform
