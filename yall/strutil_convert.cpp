// Conversions: length-prefixed against terminated texts, numbers as text,
// capitalisation and the code-page case of whole texts, reordering of
// personal names (the user bases keep "Last, First"), the xor scrambler, the
// list lookup and the sort comparators, and the static formatter.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "yall/strutil.h"

namespace {

// Converts texts between stored and displayed forms, mostly by rewriting bytes in a buffer the
// caller supplies. The in-place functions move overlapping bytes with memmove or rotate first and
// store length bytes, separators and terminators afterwards, so nothing is overwritten before it
// has been moved. The number functions share one digit writer, and the list lookup and the
// caseless comparator share one comparison. Two functions return static buffers, so their results
// last only until the next call of the same function.
bool is_blank(char c) { return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Compares as unsigned, so codes above 127 sort behind ASCII. A text that ends first meets the
// other with code 0 and sorts first: "ab" before "ABC".
int compare_nocase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    auto ca = static_cast<unsigned char>(ascii_lower(*a));
    auto cb = static_cast<unsigned char>(ascii_lower(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace

char* pascal_to_c(char* text) { return pascal_to_c_max(text, 255); }

char* pascal_to_c_max(char* text, size_t n) {
  // Without the unsigned cast a length byte above 127 could turn negative and then into a huge
  // size.
  size_t len = std::min<size_t>(static_cast<unsigned char>(text[0]), n);
  memmove(text, text + 1, len);
  text[len] = '\0';
  return text;
}

char* copy_pascal_to_c(char* dest, const char* source, size_t n) {
  size_t len = std::min<size_t>(static_cast<unsigned char>(source[0]), n);
  memmove(dest, source + 1, len);
  dest[len] = '\0';
  return dest;
}

char* c_to_pascal(char* text) {
  size_t len = strlen(text) % 256;
  memmove(text + 1, text, len);  // overwrites at most the old terminator
  // Stored after the move, because until then this byte is still the first character.
  text[0] = static_cast<char>(len);
  return text;
}

char* copy_c_to_pascal(char* dest, const char* text) {
  size_t len = strlen(text) % 256;
  memmove(dest + 1, text, len);
  dest[0] = static_cast<char>(len);
  return dest;
}

namespace {

// Collects digits from the right, then reverses them: 1234567 is gathered as "765.432.1" and
// written as "1.234.567".
char* put_number(char* dest, uint64_t n, bool dots) {
  char digits[kNumberTextSize];
  size_t count = 0;
  size_t group = 0;
  // The body runs once even for 0, which gives "0".
  do {
    // The dot waits until a fourth digit is certain, so 123 gets no leading dot.
    if (dots && group == 3) {
      digits[count++] = '.';
      group = 0;
    }
    digits[count++] = static_cast<char>('0' + n % 10);
    ++group;
    n /= 10;
  } while (n > 0);
  for (size_t i = 0; i < count; ++i) dest[i] = digits[count - 1 - i];
  dest[count] = '\0';
  return dest;
}

}  // namespace

char* format_number_with_dots(char* dest, uint64_t n) { return put_number(dest, n, true); }
char* format_number(char* dest, uint64_t n) { return put_number(dest, n, false); }

char* number_with_dots(uint64_t n) {
  static char buffer[kNumberTextSize];
  return put_number(buffer, n, true);
}

char* capitalize_words(char* text) {
  bool word_start = true;
  for (char* p = text; *p; ++p) {
    *p = word_start ? ascii_upper(*p) : ascii_lower(*p);
    // Decides for the next character: in "jean-luc" the "-" makes the "l" a capital. The loop ends
    // before the terminator, which strchr would otherwise find.
    word_start = is_blank(*p) || strchr(",-./_", *p) != nullptr;
  }
  return text;
}

char* strupr_cp437(char* text) {
  for (char* p = text; *p; ++p) *p = to_upper_cp437(*p);
  return text;
}

char* strlwr_cp437(char* text) {
  for (char* p = text; *p; ++p) *p = to_lower_cp437(*p);
  return text;
}

// Both reorderings copy the name into dest first and then rearrange dest in
// place, which is what lets dest be the name itself.
char* name_to_last_first(char* dest, const char* name) {
  size_t len = strlen(name);
  while (len > 0 && is_blank(name[len - 1])) --len;
  memmove(dest, name, len);
  dest[len] = '\0';
  // Ends just behind the last blank, or at 0 when there is none: 7 for "John Q Public".
  size_t blank = len;
  while (blank > 0 && !is_blank(dest[blank - 1])) --blank;
  if (blank == 0) return dest;
  size_t first = blank - 1;  // "John Q" of "John Q Public"
  size_t last = len - blank;
  std::rotate(dest, dest + blank, dest + len);  // "Public" "John Q" " "
  // Opens a gap of two for the comma and the blank. With first = 6 and last = 6, "John Q" moves
  // from 6 to 8 and the terminator lands at 14, one beyond the trimmed length of 13.
  memmove(dest + last + 2, dest + last, first);
  dest[last] = ',';
  dest[last + 1] = ' ';
  dest[last + 2 + first] = '\0';
  return dest;
}

char* name_to_first_last(char* dest, const char* name) {
  size_t len = strlen(name);
  memmove(dest, name, len + 1);
  char* comma = strchr(dest, ',');
  if (comma == nullptr) return dest;
  size_t before = static_cast<size_t>(comma - dest);
  size_t after_start = before + 1;
  while (is_blank(dest[after_start])) ++after_start;
  size_t after = len - after_start;
  std::rotate(dest, dest + after_start, dest + len);  // "John Q" "Public" "," " "
  // For "Public, John Q" before and after are both 6: "Public" moves from 6 to 7 and the text ends
  // at 13. At least the comma goes and one blank comes, so the result never outgrows the name.
  memmove(dest + after + 1, dest + after, before);
  dest[after] = ' ';
  dest[after + 1 + before] = '\0';
  return dest;
}

char* xor_scramble(char* text, const char* key) {
  size_t key_len = strlen(key);
  if (key_len == 0) return text;
  for (size_t i = 0; text[i]; ++i) {
    char k = key[i % key_len];
    // The result can equal k only if the text character were 0, so a second call takes the same
    // branch at each place and restores the text.
    if (text[i] != k) text[i] = static_cast<char>(text[i] ^ k);
  }
  return text;
}

int index_in_list(const char* const* list, const char* text) {
  if (list == nullptr || *text == '\0') return 0;
  for (int i = 0; list[i] != nullptr; ++i)
    if (compare_nocase(list[i], text) == 0) return i + 1;
  return 0;
}

int compare_texts(const void* a, const void* b) {
  return strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

int compare_texts_nocase(const void* a, const void* b) {
  return compare_nocase(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

char* format_static(const char* format, ...) {
  static char buffer[kFormatStaticSize];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) buffer[0] = '\0';
  return buffer;
}

std::string vformat(const char* format, va_list args) {
  // A va_list can be walked only once, so the measuring pass uses a copy and the writing pass the
  // original.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  // One byte more than the text, since vsnprintf also writes a terminator; the resize drops it
  // again.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}
