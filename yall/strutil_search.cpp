// Searching texts (exact, ignoring case, with wildcards) and changing them
// in place: deleting, inserting and replacing, and quote stripping.
//
// The forms without a buffer size are the bounded forms with no limit, so
// that there is one body per operation.

#include <cstdint>
#include <cstring>

#include "yall/strutil.h"

namespace {

// Finds literal or wildcard needles in zero-terminated texts and edits such texts inside the
// caller's own buffer. Literal searches run through find_in, on which delete_matches and
// replace_matches build: they locate a match, shift the tail with its terminator, and go on behind
// it. The deleting, inserting and replacing functions return the text, or nullptr when nothing was
// changed. A bufsize counts the whole buffer including the terminator; kNoLimit skips that check,
// so the caller must then guarantee the room.
constexpr size_t kNoLimit = SIZE_MAX;

// Only A to Z are mapped, whatever the locale; bytes of 128 and above compare as they are.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool starts_with_nocase(const char* text, const char* prefix) {
  for (; *prefix; ++prefix, ++text)
    if (ascii_lower(*text) != ascii_lower(*prefix)) return false;  // the end of text differs too
  return true;
}

// An empty needle matches at text itself in both modes, which is why the editing functions refuse
// it before they search.
const char* find_in(const char* needle, const char* text, bool nocase) {
  if (!nocase) return strstr(text, needle);
  for (;; ++text) {
    // The match is tried before the test for the end, so an empty needle is found even in an empty
    // text.
    if (starts_with_nocase(text, needle)) return text;
    if (*text == '\0') return nullptr;
  }
}

char* find_in(const char* needle, char* text, bool nocase) {
  return const_cast<char*>(find_in(needle, static_cast<const char*>(text), nocase));
}

// The search resumes where the tail was joined, so a match formed across the joint stays: deleting
// "ab" from "aabb" leaves "ab".
char* delete_matches(const char* needle, char* text, bool nocase, bool all) {
  size_t n = strlen(needle);
  if (n == 0) return nullptr;
  bool found = false;
  char* p = text;
  while ((p = find_in(needle, p, nocase)) != nullptr) {
    memmove(p, p + n, strlen(p + n) + 1);
    found = true;
    if (!all) break;
  }
  return found ? text : nullptr;
}

// Occurrences are counted first, so that a result that would not fit is
// refused before the text is touched. Behind a replacement the text is the
// original's rest, so the count of the original's non-overlapping
// occurrences is the count of replacements.
char* replace_matches(char* text, const char* find, const char* replace, size_t bufsize, bool nocase,
                      bool all) {
  size_t flen = strlen(find);
  // An empty find would match without advancing p, and the count would never end.
  if (flen == 0) return nullptr;
  size_t rlen = strlen(replace);
  size_t count = 0;
  for (const char* p = text; (p = find_in(find, p, nocase)) != nullptr; p += flen) {
    ++count;
    if (!all) break;
  }
  if (count == 0) return nullptr;
  // Only a longer replacement can outgrow the buffer; equal or shorter ones skip the check.
  if (rlen > flen && bufsize != kNoLimit) {
    size_t len = strlen(text);
    size_t grow = rlen - flen;
    size_t room = bufsize > len ? bufsize - len - 1 : 0;
    // Dividing avoids an overflow of grow * count. With bufsize 10, "a-a-a" leaves room 4; turning
    // each "-" into "+++" grows by 2 twice, and 2 > 4 / 2 is false, so the 9 characters fit.
    if (grow > room / count) return nullptr;
  }
  char* p = text;
  while (count-- > 0) {
    p = find_in(find, p, nocase);
    // The tail must move before the replacement is written, or a longer replacement would
    // overwrite it.
    memmove(p + rlen, p + flen, strlen(p + flen) + 1);
    memcpy(p, replace, rlen);
    // Stepping over the replacement keeps it from being searched again, so replacing "a" by "aa"
    // ends.
    p += rlen;
  }
  return text;
}

}  // namespace

const char* find_text(const char* needle, const char* text) { return find_in(needle, text, false); }
char* find_text(const char* needle, char* text) { return find_in(needle, text, false); }
const char* find_nocase(const char* needle, const char* text) { return find_in(needle, text, true); }
char* find_nocase(const char* needle, char* text) { return find_in(needle, text, true); }

// Compares at most n characters ignoring case and gives -1, 0 or 1. A '*' accepts the rest of the
// text at once, and pattern characters behind it are not looked at.
int wildcard_compare_n(const char* pattern, const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char p = pattern[i];
    char t = text[i];
    if (p == '*') return 0;
    // At the end of text a '?' falls through to the ordinary comparison and differs, since it
    // needs a character to stand for.
    if (p == '?' && t != '\0') continue;
    unsigned char lp = static_cast<unsigned char>(ascii_lower(p));
    unsigned char lt = static_cast<unsigned char>(ascii_lower(t));
    if (lp != lt) return lp < lt ? -1 : 1;
    // Both texts end here; going on would read past their terminators.
    if (p == '\0') return 0;
  }
  return 0;
}

const char* find_wildcard(const char* pattern, const char* text) {
  // Leaving the pattern's terminator out of n lets a match end in mid-text: "b?d" is found in
  // "abcde" at "bcde".
  size_t n = strlen(pattern);
  for (;; ++text) {
    if (wildcard_compare_n(pattern, text, n) == 0) return text;
    if (*text == '\0') return nullptr;
  }
}
char* find_wildcard(const char* pattern, char* text) {
  return const_cast<char*>(find_wildcard(pattern, static_cast<const char*>(text)));
}

char* delete_first(const char* needle, char* text) { return delete_matches(needle, text, false, false); }
char* delete_first_nocase(const char* needle, char* text) { return delete_matches(needle, text, true, false); }
char* delete_all_nocase(const char* needle, char* text) { return delete_matches(needle, text, true, true); }

char* insert_text(const char* insert, char* text, char* position, size_t bufsize) {
  size_t len = strlen(text);
  // The addresses are compared as integers because ordering pointers into different objects is not
  // defined by the language.
  auto at = reinterpret_cast<uintptr_t>(position);
  auto start = reinterpret_cast<uintptr_t>(text);
  // A position on the terminator is accepted and appends.
  if (at < start || at > start + len) return nullptr;
  size_t ilen = strlen(insert);
  // Testing bufsize <= len first keeps the subtraction from wrapping. A bufsize of 8 with "abcd"
  // admits up to 3 characters.
  if (bufsize != kNoLimit && (bufsize <= len || ilen > bufsize - len - 1)) return nullptr;
  memmove(position + ilen, position, len - (at - start) + 1);
  memcpy(position, insert, ilen);
  return text;
}
char* insert_text(const char* insert, char* text, char* position) {
  return insert_text(insert, text, position, kNoLimit);
}

char* replace_first(char* text, const char* find, const char* replace, size_t bufsize) {
  return replace_matches(text, find, replace, bufsize, false, false);
}
char* replace_first(char* text, const char* find, const char* replace) {
  return replace_matches(text, find, replace, kNoLimit, false, false);
}
char* replace_first_nocase(char* text, const char* find, const char* replace, size_t bufsize) {
  return replace_matches(text, find, replace, bufsize, true, false);
}
char* replace_first_nocase(char* text, const char* find, const char* replace) {
  return replace_matches(text, find, replace, kNoLimit, true, false);
}
char* replace_all(char* text, const char* find, const char* replace, size_t bufsize) {
  return replace_matches(text, find, replace, bufsize, false, true);
}
char* replace_all(char* text, const char* find, const char* replace) {
  return replace_matches(text, find, replace, kNoLimit, false, true);
}
char* replace_all_nocase(char* text, const char* find, const char* replace, size_t bufsize) {
  return replace_matches(text, find, replace, bufsize, true, true);
}
char* replace_all_nocase(char* text, const char* find, const char* replace) {
  return replace_matches(text, find, replace, kNoLimit, true, true);
}

// Returns the number of characters changed. With a to of 0, "a,b,c" split at ',' becomes three
// terminated texts in one buffer, and the result is 2.
size_t replace_char(char* text, char from, char to) {
  if (from == '\0') return 0;
  // The length is taken first: a to of 0 must not hide the rest of the text.
  size_t len = strlen(text);
  size_t count = 0;
  for (size_t i = 0; i < len; ++i) {
    if (text[i] == from) {
      text[i] = to;
      ++count;
    }
  }
  return count;
}

char* strip_quotes(char* text) {
  auto is_quote = [](char c) { return c == '"' || c == '\''; };
  size_t len = strlen(text);
  // Any quote at each end will do, so the two need not be of the same kind; only the outermost
  // pair goes.
  if (len == 0 || !is_quote(text[0]) || !is_quote(text[len - 1])) return text;
  // A lone quote is both first and last character; without this case len - 2 would wrap.
  if (len == 1) {
    text[0] = '\0';
    return text;
  }
  memmove(text, text + 1, len - 2);
  text[len - 2] = '\0';
  return text;
}
