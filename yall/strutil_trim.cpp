// Trimming, skipping and cutting of texts in place, fixed widths, the two
// static word buffers and the item tokenizer.

#include <cstring>

#include "yall/strutil.h"

namespace {

// Trims, skips, pads and cuts zero-terminated texts, mostly by moving bytes within the same
// buffer. Two classes of white space are in use: is_blank takes every code from 1 to 32, is_white
// only the space and tab to carriage return. Neither includes 0, so forward skips stop at the
// terminator. first_word and last_word share one static buffer, so each call overwrites the
// previous result. The tokenizer writes terminators into the caller's text and is driven by first,
// then next until nullptr.
bool is_blank(unsigned char c) { return c >= 1 && c <= 32; }
bool is_white(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Where char is signed, bytes from 128 up would be negative and fail as table indexes or in range
// tests.
unsigned char uc(char c) { return static_cast<unsigned char>(c); }

}  // namespace

char* trim_left(char* text) {
  const char* p = skip_blanks_const(text);
  if (p != text) memmove(text, p, strlen(p) + 1);
  return text;
}

char* trim_right(char* text) {
  size_t n = strlen(text);
  while (n > 0 && is_blank(uc(text[n - 1]))) --n;
  text[n] = '\0';
  return text;
}

// Unlike trim_right, this keeps trailing control characters such as code 1.
char* trim_right_space(char* text) {
  size_t n = strlen(text);
  while (n > 0 && is_white(uc(text[n - 1]))) --n;
  text[n] = '\0';
  return text;
}

const char* skip_blanks_const(const char* text) {
  while (is_blank(uc(*text))) ++text;
  return text;
}
const char* skip_blanks(const char* text) { return skip_blanks_const(text); }
char* skip_blanks(char* text) { return const_cast<char*>(skip_blanks_const(text)); }

// Stops at codes 0 to 32 and at 127; bytes of 128 and above belong to the word.
const char* skip_word_const(const char* text) {
  while (uc(*text) > 32 && uc(*text) != 127) ++text;
  return text;
}
const char* skip_word(const char* text) { return skip_word_const(text); }
char* skip_word(char* text) { return const_cast<char*>(skip_word_const(text)); }

const char* skip_digits(const char* text) {
  while (*text >= '0' && *text <= '9') ++text;
  return text;
}
char* skip_digits(char* text) { return const_cast<char*>(skip_digits(static_cast<const char*>(text))); }

const char* skip_char(const char* text, char c) {
  // A c of 0 would match the terminator and run on past the text.
  if (c == '\0') return text;
  while (*text == c) ++text;
  return text;
}
char* skip_char(char* text, char c) { return const_cast<char*>(skip_char(static_cast<const char*>(text), c)); }

const char* skip_set(const char* text, const char* set) {
  bool in_set[256] = {};
  for (; *set; ++set) in_set[uc(*set)] = true;
  while (in_set[uc(*text)]) ++text;  // in_set[0] stays false: stops at the end
  return text;
}
char* skip_set(char* text, const char* set) {
  return const_cast<char*>(skip_set(static_cast<const char*>(text), set));
}

const char* find_char_or_end(const char* text, char c) {
  while (*text && *text != c) ++text;
  return text;
}
char* find_char_or_end(char* text, char c) {
  return const_cast<char*>(find_char_or_end(static_cast<const char*>(text), c));
}

// Returns the place where it stopped, not the start. The stop character is tested first, so it
// stays unchanged even when it equals from.
char* replace_char_until(char* text, char stop, char from, char to) {
  for (; *text && *text != stop; ++text)
    if (*text == from) *text = to;
  return text;
}

const char* end_of_text(const char* text) { return text + strlen(text); }
char* end_of_text(char* text) { return text + strlen(text); }

char* cut_at(char* position) {
  // At the end there is nothing behind to step to, so the result still points to a valid empty
  // text.
  if (*position == '\0') return position;
  *position = '\0';
  return position + 1;
}

// The buffer needs n + 1 bytes. With n = 4, "ab" gets two spaces and "abcdef" becomes "abcd".
char* set_width(char* text, size_t n) {
  size_t len = strnlen(text, n);
  if (len < n) memset(text + len, ' ', n - len);
  text[n] = '\0';
  return text;
}

// Trades trailing white space for leading spaces at the same length: "ab  " becomes "  ab". A text
// that is all white stays as it is.
char* right_justify(char* text) {
  size_t len = strlen(text);
  size_t body = len;
  while (body > 0 && is_white(uc(text[body - 1]))) --body;
  if (body == 0 || body == len) return text;
  memmove(text + (len - body), text, body);
  memset(text, ' ', len - body);
  return text;
}

char* scroll_left(char* text, size_t n) {
  size_t len = strlen(text);
  // Without the clamp, len - n would wrap; a larger n just blanks the text.
  if (n > len) n = len;
  memmove(text, text + n, len - n);
  memset(text + len - n, ' ', n);
  return text;
}

char* scroll_right(char* text, size_t n) {
  size_t len = strlen(text);
  if (n > len) n = len;
  memmove(text + n, text, len - n);
  memset(text, ' ', n);
  return text;
}

char* abbreviate_middle(char* dest, const char* text, size_t n) {
  size_t len = strlen(text);
  if (len <= n) {
    memmove(dest, text, len + 1);
    return dest;
  }
  // For n = 5, "abcdefgh" gives head 3 and tail 2, so "abcgh"; the '~' then replaces the tail's
  // first character, giving "abc~h". dest needs n + 1 bytes.
  size_t head = (n + 1) / 2;
  size_t tail = n / 2;
  memmove(dest, text, head);
  memmove(dest + head, text + len - tail, tail);
  if (tail > 0) dest[head] = '~';
  dest[n] = '\0';
  return dest;
}

char* copy_bounded(char* dest, const char* text, size_t n) {
  // n = 0 also writes the terminator: callers count on an empty result.
  size_t len = n > 0 ? strnlen(text, n - 1) : 0;
  memmove(dest, text, len);
  dest[len] = '\0';
  return dest;
}

bool is_blank_text(const char* text) {
  while (is_white(uc(*text))) ++text;
  return *text == '\0';
}

namespace {

char word_buffer[kWordBufferSize];

char* keep_word(const char* word, size_t len) {
  // Longer words are cut so that the terminator fits.
  if (len > kWordBufferSize - 1) len = kWordBufferSize - 1;
  memcpy(word_buffer, word, len);
  word_buffer[len] = '\0';
  return word_buffer;
}

}  // namespace

// Only spaces separate words here; a tab is part of the word.
char* first_word(const char* text) {
  const char* start = skip_char(text, ' ');
  return keep_word(start, strcspn(start, " "));
}

// Scans backwards, first over trailing spaces, then over the word; a text of spaces alone gives an
// empty word.
char* last_word(const char* text) {
  const char* end = end_of_text(text);
  while (end > text && end[-1] == ' ') --end;
  const char* start = end;
  while (start > text && start[-1] != ' ') --start;
  return keep_word(start, static_cast<size_t>(end - start));
}

text_tokenizer::text_tokenizer(const char* delimiters) {
  if (delimiters == nullptr) delimiters = ", \t";
  for (; *delimiters; ++delimiters) {
    unsigned char c = uc(*delimiters);
    // One bit per character: ',' is 44, so byte 5, bit 4.
    set_[c >> 3] = static_cast<unsigned char>(set_[c >> 3] | (1u << (c & 7)));
  }
}

char* text_tokenizer::first(char* text) {
  rest_ = text;
  return next();
}

// Runs of delimiters are skipped, so "a,,b" yields "a" and "b" with no empty item between.
char* text_tokenizer::next() {
  if (rest_ == nullptr) return nullptr;
  char* p = rest_;
  while (*p && is_delimiter(uc(*p))) ++p;
  if (*p == '\0') {
    rest_ = nullptr;
    return nullptr;
  }
  char* item = p;
  while (*p && !is_delimiter(uc(*p))) ++p;
  // An item that ended at the terminator leaves nothing behind it; nullptr makes the following
  // call return nullptr instead of reading past the text.
  rest_ = *p ? p + 1 : nullptr;
  *p = '\0';
  return item;
}
