// Helpers for mail header texts over the header character classes
// (skipping, quoting, the RFC 2047 encoded-word splitter), the C escape
// decoder and the byte-literal parser of configuration values, and the
// picture codes of input fields.

#include <cstring>

#include "yall/strutil.h"

namespace {

// Scans and rewrites texts one character at a time, with a class table lookup deciding where the
// header functions stop or escape. The writable skipping functions forward to their read-only
// forms, so each rule exists once. Quoting and unquoting mirror each other, and the encoded-word
// splitter checks the whole word before it copies a part. The escape decoder and the byte-literal
// parser share the hex helpers, and both reduce numbers to one byte as they read.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return has_header_class(c, kHdrLetter); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool is_hex(char c) { return hex_value(c) >= 0; }

// One of chars, never the terminator (strchr would find that).
bool is_one_of(char c, const char* chars) { return c != '\0' && strchr(chars, c) != nullptr; }

}  // namespace

// Code 0 lacks the space class, so the loop stops at the terminator without a test of its own.
const char* skip_header_space(const char* text) {
  while (has_header_class(*text, kHdrSpace)) ++text;
  return text;
}
char* skip_header_space(char* text) {
  // The cast to const picks the read-only overload; without it the function would call itself
  // forever.
  return const_cast<char*>(skip_header_space(static_cast<const char*>(text)));
}

// The terminator is in the word-end class too; skipping stops there.
const char* skip_delimiters(const char* text) {
  while (*text && has_header_class(*text, kHdrWordEnd)) ++text;
  return text;
}
char* skip_delimiters(char* text) { return const_cast<char*>(skip_delimiters(static_cast<const char*>(text))); }

// The terminator counts as a word end, which is what stops this loop.
const char* skip_to_delimiter(const char* text) {
  while (!has_header_class(*text, kHdrWordEnd)) ++text;
  return text;
}
char* skip_to_delimiter(char* text) {
  return const_cast<char*>(skip_to_delimiter(static_cast<const char*>(text)));
}

// A backslash steps over two characters only when one follows it, so a backslash at the very end
// cannot carry the position past the terminator.
const char* skip_quoted_string(const char* text) {
  while (*text && *text != '"') text += (*text == '\\' && text[1]) ? 2 : 1;
  return *text ? text + 1 : text;
}
char* skip_quoted_string(char* text) {
  return const_cast<char*>(skip_quoted_string(static_cast<const char*>(text)));
}

const char* last_nonblank(const char* text) {
  size_t len = strlen(text);
  while (len > 0 && has_header_class(text[len - 1], kHdrSpace)) --len;
  return len > 0 ? text + len - 1 : nullptr;
}
char* last_nonblank(char* text) { return const_cast<char*>(last_nonblank(static_cast<const char*>(text))); }

bool is_header_blank(const char* text) { return *skip_header_space(text) == '\0'; }

char* quote_header_text(char* dest, const char* text, size_t dest_size) {
  if (dest_size == 0) return dest;
  bool quoted = dest[0] == '"';
  size_t pos = quoted ? 1 : 0;
  size_t reserve = quoted ? 2 : 1;  // closing quote and terminator
  // Reached only with a quoted dest of one or two bytes, as the two quotes and the terminator need
  // three. The text is then just terminated, without a closing quote.
  if (dest_size < pos + reserve) {
    dest[dest_size - 1] = '\0';
    return dest;
  }
  // Text may fill dest up to this position. With 8 bytes and an opening quote the limit is 6: of
  // a"bcd the a, the escaped quote, b and c fill positions 1 to 5, d would need a seventh byte,
  // and the closing quote and terminator take 6 and 7.
  size_t limit = dest_size - reserve;
  for (; *text; ++text) {
    bool escape = has_header_class(*text, kHdrEscaped);
    if (pos + (escape ? 2 : 1) > limit) break;
    if (escape) dest[pos++] = '\\';
    dest[pos++] = *text;
  }
  if (quoted) dest[pos++] = '"';
  dest[pos] = '\0';
  return dest;
}
char* quote_header_text(char* dest, const char* text) { return quote_header_text(dest, text, SIZE_MAX); }

char* unquote_header_text(char* dest, const char* text) {
  const char* p = text;
  const char* end = text + strlen(text);
  if (*text == '"') {
    ++p;
    --end;
    // For a text of one lone quote the end would fall before the start; this makes the result
    // empty.
    if (end < p) end = p;
  }
  size_t out = 0;  // never ahead of p, so dest may be text
  while (p < end) {
    // Steps over the backslash so that the next character is copied untested, even another
    // backslash. A backslash with nothing behind it is dropped.
    if (*p == '\\' && ++p == end) break;
    dest[out++] = *p++;
  }
  dest[out] = '\0';
  return dest;
}

namespace {

// One part of an encoded word, from p up to the next "?": the position of
// that "?", or null when there is none or the part is empty or (for the
// charset and the encoding) holds an encoded-word special.
const char* encoded_word_part(const char* p, bool token) {
  const char* start = p;
  // The "?" test must come first, because "?" is itself an encoded-word special and would
  // otherwise fail the charset and the encoding.
  while (*p && *p != '?') {
    if (token && has_header_class(*p, kHdrEncodedSpecial)) return nullptr;
    ++p;
  }
  return *p == '?' && p != start ? p : nullptr;
}

// Has no bound of its own: the caller's check against kEncodedWordMax ensures that each part fits
// its output.
void copy_part(char* dest, const char* start, const char* end) {
  size_t n = static_cast<size_t>(end - start);
  memcpy(dest, start, n);
  dest[n] = '\0';
}

}  // namespace

const char* split_encoded_word(const char* text, char* charset, char* encoding, char* encoded) {
  charset[0] = encoding[0] = encoded[0] = '\0';
  if (text[0] != '=' || text[1] != '?') return nullptr;
  const char* charset_end = encoded_word_part(text + 2, true);
  if (charset_end == nullptr) return nullptr;
  const char* encoding_end = encoded_word_part(charset_end + 1, true);
  if (encoding_end == nullptr) return nullptr;
  const char* encoded_end = encoded_word_part(encoding_end + 1, false);
  // encoded_end points at a "?", so the byte behind it is at most the terminator and may be read.
  if (encoded_end == nullptr || encoded_end[1] != '=') return nullptr;
  // In "=?utf-8?q?hi?=" the three parts end at 7, 9 and 12, so this is position 14. Copying starts
  // only after the length check, so a null result leaves all outputs empty.
  const char* behind = encoded_end + 2;
  if (static_cast<size_t>(behind - text) > kEncodedWordMax) return nullptr;
  copy_part(charset, text + 2, charset_end);
  copy_part(encoding, charset_end + 1, encoding_end);
  copy_part(encoded, encoding_end + 1, encoded_end);
  return behind;
}
char* split_encoded_word(char* text, char* charset, char* encoding, char* encoded) {
  return const_cast<char*>(split_encoded_word(static_cast<const char*>(text), charset, encoding, encoded));
}

char* decode_c_escapes(char* text) {
  size_t in = 0;
  // Never passes in, since an escape reads at least two characters and writes at most one; that
  // allows decoding in place.
  size_t out = 0;
  while (text[in]) {
    char c = text[in++];
    if (c != '\\') {
      text[out++] = c;
      continue;
    }
    char e = text[in];
    if (e == '\0') break;
    ++in;
    unsigned value = 0;
    switch (e) {
      case '"': case '\'': case '?': case '\\': text[out++] = e; break;
      case 'a': text[out++] = 7; break;
      case 'b': text[out++] = 8; break;
      case 'f': text[out++] = 12; break;
      case 'n': text[out++] = 10; break;
      case 'r': text[out++] = 13; break;
      case 't': text[out++] = 9; break;
      case 'v': text[out++] = 11; break;
      case 'x':
        // No digit has been consumed yet, so the character behind "\x" is handled as ordinary text
        // in the next round.
        if (!is_hex(text[in])) {
          text[out++] = 'x';
          break;
        }
        while (is_hex(text[in])) value = (value * 16 + static_cast<unsigned>(hex_value(text[in++]))) & 0xFF;
        text[out++] = static_cast<char>(value);
        break;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
        // The first digit is already read, so it seeds the value: "\101" runs through 1, 8 and 65.
        // Masking at each step keeps long digit runs from overflowing.
        value = static_cast<unsigned>(e - '0');
        while (text[in] >= '0' && text[in] <= '7') value = (value * 8 + static_cast<unsigned>(text[in++] - '0')) & 0xFF;
        text[out++] = static_cast<char>(value);
        break;
      default:
        break;  // an unknown escape vanishes with its backslash
    }
  }
  text[out] = '\0';
  return text;
}

char* parse_byte_literal(char* dest, const char* text, size_t max) {
  // The length has to fit in the single byte dest[0].
  if (max > 255) max = 255;
  size_t n = 0;
  auto put = [&](unsigned value) {
    // Bytes beyond max are ignored but parsing runs on, so n stays the count of bytes stored.
    if (n < max) dest[1 + n++] = static_cast<char>(value & 0xFF);
  };
  const char* p = text;
  while (*p) {
    if (*p == '"' || *p == '\'') {
      // Only the same kind of quote closes the part; the other kind and backslashes are plain
      // characters.
      char quote = *p++;
      while (*p && *p != quote) put(static_cast<unsigned char>(*p++));
      if (*p) ++p;
    } else if (*p == '#' && is_digit(p[1])) {
      unsigned value = 0;
      // Reduced at each digit: "#300" runs through 3, 30 and 300, which leaves 44.
      for (++p; is_digit(*p); ++p) value = (value * 10 + static_cast<unsigned>(*p - '0')) & 0xFF;
      put(value);
    } else if (*p == '$') {
      ++p;
      while (is_hex(*p)) {
        unsigned value = static_cast<unsigned>(hex_value(*p++));
        // Pairs are taken from the left, so "$0A5" gives the bytes 0A and 05.
        if (is_hex(*p)) value = value * 16 + static_cast<unsigned>(hex_value(*p++));
        put(value);
      }
    } else {
      ++p;
    }
  }
  dest[0] = static_cast<char>(n);
  return dest;
}

int picture_char_ok(char c, char code) {
  bool digit = is_digit(c);
  bool blank = c == ' ';
  switch (code) {
    case '%': return digit || blank;
    // The unsigned cast lets codes 128-255 pass where char is signed and they would be negative.
    case '*': return static_cast<unsigned char>(c) >= 32 && c != 127;
    case '9': return digit || is_one_of(c, "+-.");
    case '#': return digit;
    case 'A': case 'L': case 'M': case 'U': return is_letter(c) || blank;
    case 'D': return digit || c == '-' || c == '/';
    // is_one_of refuses code 0, so the negation accepts it here and under W.
    case 'F': return !is_one_of(c, "*?;,=+<>|/[]\"");
    case 'H': return is_hex(c);
    case 'P': case 'X': return is_letter(c) || digit || blank;
    case 'T': return digit || blank || is_one_of(c, "()-");
    case '?': return 1;
    case 'W': return !is_one_of(c, ";,=+<>|/[]\"");
    case 'Y': return is_one_of(c, "YNyn");
    // Not zero, so a caller must compare with 1 rather than test for true.
    default: return -1;
  }
}
