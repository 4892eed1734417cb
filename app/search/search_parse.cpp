// The search-specification parser: the option prefixes as a table of flag
// characters, then the terms with their quotes, escapes and operators.

#include <cstring>
#include <string>

#include "app/search/search_spec.h"

namespace {

// A where-to-look prefix and the term's look byte it sets.
struct OptionFlag {
  char prefix;
  int look;
};

// The negated and case flags are settings of the library's ysearch, not
// look bytes: they have prefixes of their own.
constexpr char kNegatePrefix = '!';
constexpr char kCasePrefix = '=';

constexpr OptionFlag kLookFlags[] = {
    {'<', kLookFrom},   {'>', kLookTo},        {':', kLookSubject}, {'#', kLookBody},    {'.', kLookTagline},
    {'_', kLookTearline}, {'*', kLookOrigin}, {'@', kLookSignature}, {'%', kLookKludges},
};

// The methods after "?".
struct MethodLetter {
  char letter;
  search_method method;
};
constexpr MethodLetter kMethods[] = {
    {'r', kSearchRegex}, {'w', kSearchWildcard}, {'f', kSearchApproximate}, {'p', kSearchPlain}};

// Null for a character that is no look prefix.
const OptionFlag* look_flag(char c) {
  for (const OptionFlag& f : kLookFlags)
    if (f.prefix == c) return &f;
  return nullptr;
}

bool is_flag(char c) { return c == kNegatePrefix || c == kCasePrefix || look_flag(c); }

// The flag's new value from its old one and the character after it.
bool flag_value(bool old, char after) {
  // "^" flips the value the term already has. Since terms start as copies of the global options, a
  // global "<" followed by "<^" on a term turns From off for that term.
  if (after == '^') return !old;
  if (after == '\'') return false;
  return true;
}

bool flag_of(const search_item& term, char c) {
  if (c == kNegatePrefix) return term.reverse();
  if (c == kCasePrefix) return term.case_sensitive();
  // The lookup is not checked for null here or in set_flag, so c must have passed is_flag.
  return term.look[look_flag(c)->look] != 0;
}

void set_flag(search_item& term, char c, bool on) {
  if (c == kNegatePrefix)
    term.set_reverse(on);
  else if (c == kCasePrefix)
    term.set_case_sensitive(on);
  else
    term.look[look_flag(c)->look] = on ? 1 : 0;
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

const char* skip_blanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

}  // namespace

// Changes only what the prefixes name and returns the first character that is no option, where the
// term's text begins.
const char* ParseSearchOptions(search_item& term, const char* text) {
  const char* p = text;
  for (;;) {
    const char c = *p;
    if (is_flag(c)) {
      const char after = p[1];
      set_flag(term, c, flag_value(flag_of(term, c), after));
      p += (after == '^' || after == '\'') ? 2 : 1;
    } else if (c == '^' || c == '\'') {
      // Without a flag before it, either mark is skipped.
      ++p;
    } else if (c == '?') {
      if (!p[1]) return p + 1;  // a "?" at the very end ends the options
      const char letter = lower_ascii(p[1]);
      // Both characters are consumed before the lookup, so an unknown letter changes nothing and
      // does not reach the pattern.
      p += 2;
      for (const MethodLetter& m : kMethods) {
        if (m.letter != letter) continue;
        term.set_method(m.method);
        if (m.method == kSearchApproximate && *p >= '0' && *p <= '9') {
          int32_t degree = 0;
          while (*p >= '0' && *p <= '9') {
            // "?f2abc" gives degree 2 and leaves "abc". The limit stops the number at six digits,
            // far from overflow; further digits are still consumed.
            if (degree < 100000) degree = degree * 10 + (*p - '0');
            ++p;
          }
          term.set_degree(degree);
        }
      }
    } else {
      return p;
    }
  }
}

void yelvar_search_manager::parse_spec(const char* spec, int default_fields) {
  while (item_count > 0) items[--item_count].~search_item();
  // prepare_finders compares only the number of terms, so finders kept from an earlier
  // specification with as many terms would go on searching for the old patterns.
  results_.clear();
  finders_.clear();
  raw_finders_.clear();
  raw_usable_ = -1;
  negated_whole = 0;
  direction = 1;
  const char* p = spec ? spec : "";
  if (*p == '-' || *p == '+') direction = *p++ == '-' ? -1 : 1;

  search_item global;
  p = ParseSearchOptions(global, p);
  // A "!" among the leading options negates the whole result and is cleared here, so that the
  // terms do not inherit it. In "a&!b" it belongs to b alone.
  if (global.reverse()) {
    global.set_reverse(false);
    negated_whole = 1;
  }
  // The defaults apply only when no header field was chosen: "<abc" looks at From alone, even when
  // the default includes the body.
  if ((default_fields == kSearchFieldsHeader || default_fields == kSearchFieldsHeaderAndText) &&
      !global.look[kLookFrom] && !global.look[kLookTo] && !global.look[kLookSubject]) {
    global.look[kLookFrom] = global.look[kLookTo] = global.look[kLookSubject] = 1;
    if (default_fields == kSearchFieldsHeaderAndText) global.look[kLookBody] = 1;
  }

  search_item term = global;
  p = ParseSearchOptions(term, skip_blanks(p));
  std::string text;
  // Characters beyond kSearchTermMax are dropped without an error.
  auto take = [&](char c) {
    if (text.size() < static_cast<size_t>(kSearchTermMax)) text += c;
  };
  // An empty term adds no item, so "a&&b" gives two terms. With more set, the next term starts
  // afresh from the global options.
  auto end_term = [&](bool more) {
    if (!text.empty()) {
      term.set_pattern(text.c_str());
      *add_item() = term;
    }
    text.clear();
    if (more) {
      term = global;
      p = ParseSearchOptions(term, skip_blanks(p));
    }
  };
  while (*p) {
    const char c = *p++;
    if (c == '"' || c == '\'') {
      // Operators and blanks are plain text in quotes, and the quoted part joins the term around
      // it: ab"c d" becomes "abc d".
      while (*p && *p != c) {
        if (*p == '\\') {
          if (!*++p) break;  // a "\" at the very end is dropped
        }
        take(*p++);
      }
      if (*p == c) ++p;
    } else if (c == '&' || c == '|') {
      // The operator is stored with the term before it, where decide_step reads it.
      term.logic = c == '&' ? 0 : 1;
      end_term(true);
    } else if (c == ' ') {
      // Blanks outside quotes vanish: foo bar searches for "foobar".
      continue;
    } else if (c == '\\') {
      if (*p) take(*p++);
    } else {
      take(c);
    }
  }
  // The last term has no operator after it and is added here.
  end_term(false);
}
