// The two wildcard matchers. wildcard_match is the full one (sets, ranges,
// escapes) with backtracking over "*", bounded by the rule that once the
// text has run out no enclosing "*" tries a later position; the simple one
// serves masks of area names and user bases and never backtracks.

#include <cstring>

#include "yall/strutil.h"
#include "yall/ysearch.h"

namespace {

// Case folds by the code-page-437 pairs (é and É, ö and Ö, ...) as well as
// ASCII, whatever the C library's locale says of bytes above 127.
unsigned char upper(unsigned char c) { return static_cast<unsigned char>(to_upper_cp437(static_cast<char>(c))); }
unsigned char lower(unsigned char c) { return static_cast<unsigned char>(to_lower_cp437(static_cast<char>(c))); }

bool same_char(unsigned char a, unsigned char b, bool ignore_case) {
  return a == b || (ignore_case && lower(a) == lower(b));
}

bool in_range(unsigned char c, unsigned char lo, unsigned char hi, bool ignore_case) {
  if (c >= lo && c <= hi) return true;
  if (!ignore_case) return false;
  unsigned char l = lower(c), u = upper(c);
  return (l >= lo && l <= hi) || (u >= lo && u <= hi);
}

// Matches the set at p (just behind "[") against c; p is left behind the
// closing "]" (or at the pattern's end when it has none).
bool match_set(const unsigned char*& p, unsigned char c, bool ignore_case) {
  bool negate = false;
  if (*p == '^') {
    negate = true;
    ++p;
  }
  bool member = false;
  bool first = true;
  while (*p && (first || *p != ']')) {
    unsigned char lo = *p++;
    if (*p == '-' && p[1] && p[1] != ']') {
      unsigned char hi = p[1];
      p += 2;
      if (in_range(c, lo, hi, ignore_case)) member = true;
    } else if (same_char(c, lo, ignore_case)) {
      member = true;
    }
    first = false;
  }
  if (*p == ']') ++p;
  return member != negate;
}

// 1 match, 0 no match, -1 the text ran out before the pattern did.
int match_here(const unsigned char* t, const unsigned char* p, bool ignore_case) {
  for (; *p; ++t) {
    if (!*t && *p != '*') return -1;
    switch (*p) {
      case '?':
        ++p;
        break;
      case '\\':
        // A trailing backslash stands for itself.
        if (p[1]) ++p;
        if (!same_char(*t, *p, ignore_case)) return 0;
        ++p;
        break;
      case '[':
        ++p;
        if (!match_set(p, *t, ignore_case)) return 0;
        break;
      case '*': {
        while (*p == '*') ++p;
        if (!*p) return 1;
        for (; *t; ++t) {
          int r = match_here(t, p, ignore_case);
          if (r != 0) return r;
        }
        return -1;
      }
      default:
        if (!same_char(*t, *p, ignore_case)) return 0;
        ++p;
        break;
    }
  }
  return *t ? 0 : 1;
}

}  // namespace

bool wildcard_match(const char* text, const char* pattern, bool ignore_case) {
  if (!text) text = "";
  if (!pattern) pattern = "";
  if (std::strcmp(pattern, "*") == 0) return true;
  return match_here(reinterpret_cast<const unsigned char*>(text), reinterpret_cast<const unsigned char*>(pattern),
                    ignore_case) == 1;
}

bool simple_wildcard_match(const char* text, const char* pattern) {
  if (!text) text = "";
  if (!pattern) pattern = "";
  const char* t = text;
  const char* p = pattern;
  while (*t) {
    if (*p == '*') {
      ++p;
      if (!*p) return true;
      char segment[256];
      size_t n = 0;
      while (p[n] && p[n] != '*' && p[n] != '?' && n < sizeof segment - 1) {
        segment[n] = p[n];
        ++n;
      }
      segment[n] = 0;
      const char* at = find_nocase(segment, t);
      if (!at) return false;
      t = at + n;
      p += n;
    } else if (*p == '?') {
      ++p;
      ++t;
    } else if (*p && lower(static_cast<unsigned char>(*p)) == lower(static_cast<unsigned char>(*t))) {
      ++p;
      ++t;
    } else {
      return false;
    }
  }
  // What is left of the pattern may only be stars.
  while (*p == '*') ++p;
  return !*p;
}
