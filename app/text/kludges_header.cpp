// RFC 2047 encoded words, header fields in the local character set, RFC
// 822 dates and address splitting.

#include "app/text/kludges_header.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "app/text/charset.h"
#include "app/text/codecs.h"
#include "yall/datetime.h"
#include "yall/platform/oem_text.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

// DecodeHeaderField's working room.
constexpr size_t kFieldRoom = 500;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_trimmed(char c) { return c != '\0' && static_cast<unsigned char>(c) < 33; }

// Decimal digits at p, advancing p; growth stops far above any date field,
// so that no number overflows.
int read_number(const char*& p) {
  int n = 0;
  for (; is_digit(*p); ++p)
    if (n < 1000000) n = n * 10 + (*p - '0');
  return n;
}

// Behind the rest of the current word and the blanks after it.
const char* next_word(const char* p) { return skip_blanks(skip_word(p)); }

// The span [begin, end) into dest (kAddressPartSize bytes), trimmed of
// blanks and control characters at both ends when asked.
void copy_span(char* dest, const char* begin, const char* end, bool trim) {
  if (trim) {
    while (begin < end && is_trimmed(*begin)) ++begin;
    while (end > begin && is_trimmed(end[-1])) --end;
  }
  size_t n = static_cast<size_t>(end - begin);
  if (n >= kAddressPartSize) n = kAddressPartSize - 1;
  std::memmove(dest, begin, n);
  dest[n] = '\0';
}

bool is_encoding(const char* encoding, char letter) {
  return encoding[0] && !encoding[1] && (encoding[0] == letter || encoding[0] == letter + 32);
}

}  // namespace

char* DecodeEncodedWords(char* out, const char* text) {
  char* o = out;
  const char* p = text;
  char charset[kEncodedWordMax + 1];
  char encoding[kEncodedWordMax + 1];
  char word[kEncodedWordMax + 1];
  char decoded[kEncodedWordMax + 1];
  while (*p) {
    const char* behind = *p == '=' ? split_encoded_word(p, charset, encoding, word) : nullptr;
    const bool q = behind && is_encoding(encoding, 'Q');
    const bool b = behind && is_encoding(encoding, 'B');
    if (!q && !b) {
      *o++ = *p++;
      continue;
    }
    replace_char(word, '_', ' ');
    const char* end = q ? quoted_printable_engine().decode(decoded, word) : base64_engine().decode(decoded, word);
    size_t n = static_cast<size_t>(end - decoded);
    // A UTF-8 word becomes local characters ("?" for those the code page
    // lacks), never fewer bytes than characters: the output stays shorter.
    if (strcasecmp(charset, "utf-8") == 0 || strcasecmp(charset, "utf8") == 0) {
      const std::string local = platform::utf8_to_oem(std::string_view(decoded, n));
      n = std::min(local.size(), n);
      std::memcpy(decoded, local.data(), n);
    }
    // The word's bytes are all read, so writing over them in place is safe.
    std::memmove(o, decoded, n);
    o += n;
    p = behind;
    const char* next = p;
    while (*next == ' ' || *next == '\t') ++next;
    if (next != p && *next == '=' && split_encoded_word(next, charset, encoding, word)) p = next;
  }
  *o = '\0';
  return out;
}

namespace {

// The bytes that decoding leaves as they are when no table translates:
// printable ASCII but "=" (so no encoded word and no escape).
constexpr std::array<bool, 256> make_plain_bytes() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c <= 0x7E; ++c) plain[static_cast<size_t>(c)] = c != '=';
  return plain;
}
constexpr std::array<bool, 256> kPlainByte = make_plain_bytes();

// The length of a field that decoding and translation leave as it is:
// plain bytes only, each translated to itself, shorter than the working
// room; npos when it must take the full way. A message list decodes five
// fields per header, nearly all of them so.
size_t plain_field_length(const char* src, uint32_t level, const CharsetTable* table) {
  const auto* p = reinterpret_cast<const unsigned char*>(src);
  const bool apply = table && (level & 3) != 0;
  size_t n = 0;
  if (apply) {
    for (; kPlainByte[p[n]]; ++n)
      if (table->entries[p[n]].count != 1 || table->entries[p[n]].output[0] != p[n]) return std::string_view::npos;
  } else {
    while (kPlainByte[p[n]]) ++n;
  }
  return p[n] == 0 && n < kFieldRoom ? n : std::string_view::npos;
}

}  // namespace

char* DecodeHeaderField(char* dest, const char* src, uint32_t level, size_t size) {
  if (!src) src = "";
  const size_t plain = size ? plain_field_length(src, level, translation_state().table) : std::string_view::npos;
  if (plain != std::string_view::npos) {
    // The field may be decoded in place.
    const size_t n = plain < size - 1 ? plain : size - 1;
    if (dest != src) std::memmove(dest, src, n);
    dest[n] = '\0';
    return dest;
  }
  char field[kFieldRoom];
  copy_bounded(field, src ? src : "", sizeof field);
  DecodeEncodedWords(field, field);
  char translated[kFieldRoom];
  TranslateTextBounded(translated, sizeof translated, field, level, translation_state().table, 0, 0);
  return copy_bounded(dest, translated, size);
}

void ParseRfcDate(MsgRecord& msg, const char* text) {
  if (!text) return;
  const char* p = skip_blanks(text);
  if (!is_digit(*p)) p = next_word(p);
  if (!is_digit(*p)) return;
  const int day = read_number(p);
  p = next_word(p);
  if (!is_letter(*p)) return;
  const int month = month_from_name(p);
  if (month < 1 || month > 12) return;
  p = next_word(p);
  if (!is_digit(*p)) return;
  int year = read_number(p);
  p = next_word(p);
  if (!is_digit(*p)) return;
  const int hour = read_number(p);
  if (!*p || !is_digit(p[1])) return;
  ++p;
  const int minute = read_number(p);
  int second = 0;
  if (*p && is_digit(p[1])) {
    ++p;
    second = read_number(p);
  }
  if (year < 80) year += 100;
  ytm tm;
  tm.tm_year = year;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = 0;
  msg.written = static_cast<uint32_t>(tm_to_seconds(&tm));
}

char* SplitAddressName(char* text, char* name, char* address) {
  name[0] = '\0';
  address[0] = '\0';
  if (!text) return name;
  char* comma = nullptr;
  bool quoted = false;
  for (char* p = text; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (*p == ',' && !quoted) {
      comma = p;
      break;
    }
  }
  if (comma) *comma = '\0';
  if (char* close = std::strrchr(text, '>')) close[1] = '\0';

  const size_t length = std::strlen(text);
  const char* end = text + length;
  if (length && end[-1] == ')') {
    const char* open = nullptr;
    int depth = 0;
    for (size_t i = length; i-- > 0;) {
      if (text[i] == ')') {
        ++depth;
      } else if (text[i] == '(' && --depth == 0) {
        open = text + i;
        break;
      }
    }
    if (open) {
      copy_span(name, open + 1, end - 1, true);
      copy_span(address, text, open, true);
    } else {
      copy_span(name, text, end - 1, false);
    }
  } else if (length && end[-1] == '>') {
    const char* open = std::strrchr(text, '<');
    if (open) {
      copy_span(name, text, open, true);
      copy_span(address, open + 1, end - 1, false);
      if (!std::strchr(address, '@') && std::strchr(name, '@')) {
        char swap[kAddressPartSize];
        copy_bounded(swap, name, sizeof swap);
        copy_bounded(name, address, kAddressPartSize);
        copy_bounded(address, swap, kAddressPartSize);
      }
    } else {
      copy_span(address, text, end - 1, false);
    }
  } else {
    copy_span(address, text, end, false);
  }

  if (address[0] == '@') {
    if (char* colon = std::strchr(address, ':')) std::memmove(address, colon + 1, std::strlen(colon + 1) + 1);
  }
  const size_t n = std::strlen(name);
  if (n >= 2 && (name[0] == '"' || name[0] == '\'') && (name[n - 1] == '"' || name[n - 1] == '\'')) {
    name[n - 1] = '\0';
    std::memmove(name, name + 1, n - 1);
  }
  if (comma) *comma = ',';
  return name;
}
