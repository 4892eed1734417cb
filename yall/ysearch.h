#pragma once
// The text matchers of the program and the search pattern object built on
// them. Message texts, headers, area names and file names are searched with
//  - bmh_searcher: exact substring search (Boyer-Moore-Horspool);
//  - fuzzy_searcher: substring search allowing up to k differences
//    (insertions, deletions, substitutions; Sellers' edit-distance method);
//  - regex_matcher: POSIX regular expressions (glibc's regcomp/regexec);
//  - wildcard_match: a full wildcard matcher with sets and escapes;
//  - simple_wildcard_match: "*" and "?" only, for area masks, group
//    patterns, user-base names and area-scan patterns.
// ysearch holds one pattern with its method and options and builds the
// engine for its method on first use; search_item adds the logic and the
// where-to-look flags of one term of the message search. How terms combine
// is the caller's business.
//
// Texts are single-byte code-page texts; every matcher takes one byte as one
// character. "Ignoring case" is the ASCII rule (A-Z against a-z), as in
// yall/strutil.h.
//
// The empty pattern: the substring engines (exact, approximate, regular
// expression) find it in every text, the empty one included; the wildcard
// matchers compare whole texts, so it matches only the empty text.

#include <cstdint>

#include "yall/ystring.h"

// ---- exact search ------------------------------------------------------------

class bmh_searcher {
 public:
  bmh_searcher() = default;
  ~bmh_searcher();
  bmh_searcher(const bmh_searcher&) = delete;
  bmh_searcher& operator=(const bmh_searcher&) = delete;

  // Takes a copy of the pattern (null is the empty pattern).
  void prepare(const char* pattern, bool ignore_case);
  // True when the prepared pattern occurs in text (null is the empty text).
  // False before any prepare.
  bool find(const char* text) const;

 private:
  int32_t skip_[256] = {};
  int32_t mismatch_shift_ = 0;
  int32_t length_ = -1;  // -1: not prepared
  char* pattern_ = nullptr;
  uint8_t ignore_case_ = 0;
};

// ---- approximate search --------------------------------------------------------

class fuzzy_searcher {
 public:
  fuzzy_searcher() = default;
  ~fuzzy_searcher();
  fuzzy_searcher(const fuzzy_searcher&) = delete;
  fuzzy_searcher& operator=(const fuzzy_searcher&) = delete;

  // The pattern is not copied and must live as long as the searches; k is the
  // maximum number of differences (a negative k is taken as 0).
  void prepare(const char* pattern, int k, bool case_sensitive);
  // True when text holds an occurrence with at most k differences. The first
  // text position at which such an occurrence ends wins; no better one ending
  // later is looked for. The text must live until the last find_next.
  bool find_first(const char* text);
  // The next end position, going on after the last one found.
  bool find_next();

  // The last match: its first and last character (inclusive) and its count
  // of differences. Start null and differences -1 when there is none. The
  // empty pattern's match is empty and has start = end = the text's start.
  const char* match_start() const { return match_start_; }
  const char* match_end() const { return match_end_; }
  int differences() const { return differences_; }

 private:
  const char* pattern_ = nullptr;
  int32_t m_ = 0;
  int32_t k_ = 0;
  // Four rows of m + 1: distance at the previous and the current text
  // position, then the start offsets of the previous and the current.
  int32_t* rows_ = nullptr;
  const char* text_ = nullptr;
  int32_t position_ = 0;
  uint8_t case_sensitive_ = 0;
  uint8_t current_ = 0;  // which distance/start pair is the current one
  const char* match_start_ = nullptr;
  const char* match_end_ = nullptr;
  int32_t differences_ = -1;
};

// ---- regular expressions -------------------------------------------------------

// Compile flags.
enum : int {
  kRegexExtended = 0x01,
  kRegexIgnoreCase = 0x02,
  kRegexNewline = 0x04,  // "." and sets do not match a newline; ^ and $ match at one
};
// Match flags.
enum : int {
  kRegexNotBol = 0x10,  // the text does not start a line
  kRegexNotEol = 0x20,  // the text does not end a line
};

// Compilation and matching run in the "C" locale whatever the program's
// locale is, so that every byte is one character: under a UTF-8 locale
// glibc would take the code page's letters above 127 for broken multibyte
// sequences.
class regex_matcher {
 public:
  regex_matcher() = default;
  ~regex_matcher() { release(); }
  regex_matcher(const regex_matcher&) = delete;
  regex_matcher& operator=(const regex_matcher&) = delete;

  // Compiles pattern (replacing any earlier expression); basic syntax with
  // the GNU extensions unless kRegexExtended. Sub-matches are never
  // reported. 0 on success, else regcomp's error code (and nothing is held,
  // so match gives false).
  int compile(const char* pattern, int flags);
  // True when the compiled expression matches somewhere in text.
  bool match(const char* text, int flags = 0) const;
  void release();
  bool compiled() const { return re_ != nullptr; }

 private:
  void* re_ = nullptr;  // a regex_t, kept out of this header
};

// ---- wildcards -------------------------------------------------------------------

// The whole text against the pattern: "?" any one character, "*" any run,
// "\" makes the next pattern character literal, "[...]" a set with ranges
// ("a-z"), "^" to negate it, and "]" or "-" as members right after the
// opening. Ranges compare by character code (both cases when ignoring case).
bool wildcard_match(const char* text, const char* pattern, bool ignore_case);
// The whole text against a pattern of "*" and "?", always ignoring case.
// Each "*" takes the first occurrence of the literal run that follows it
// (there is no backtracking), so "*ab" does not match "xabyab".
bool simple_wildcard_match(const char* text, const char* pattern);

// ---- the search pattern ------------------------------------------------------------

enum search_method : uint8_t {
  kSearchRegex = 0,
  kSearchWildcard = 1,
  kSearchApproximate = 2,
  kSearchPlain = 3,
};

// One pattern with its method and options. The engine for the method is made
// on the first search and kept; changing the pattern, method, case rule or
// degree drops the engines, so the next search builds them afresh. Copies
// take the texts and options, never the engines.
class ysearch {
 public:
  ysearch() = default;
  ysearch(const ysearch& other);
  ysearch& operator=(const ysearch& other);
  virtual ~ysearch();

  void set_pattern(const char* text);
  void set_method(search_method method);
  void set_case_sensitive(bool on);
  void set_reverse(bool on) { reverse_ = on; }
  // The approximate method's maximum number of differences.
  void set_degree(int32_t degree);
  // The value that search_value gives without and with the reverse flag.
  void set_values(int32_t found_value, int32_t reverse_value);
  // A second text that travels with the pattern (a replacement, a label);
  // it takes no part in matching.
  void set_second_text(const char* text) { second_text_ = text; }

  const ystring& pattern() const { return pattern_; }
  const ystring& second_text() const { return second_text_; }
  search_method method() const { return static_cast<search_method>(method_); }
  bool case_sensitive() const { return case_sensitive_; }
  bool reverse() const { return reverse_; }
  int32_t degree() const { return degree_; }
  int32_t found_value() const { return found_value_; }
  int32_t reverse_value() const { return reverse_value_; }
  // Outcome of the last search: whether the pattern was found, and the value.
  bool last_found() const { return last_found_; }
  int32_t last_value() const { return last_value_; }
  // Whether any engine has been built (false for a fresh copy).
  bool has_engine() const { return regex_ || fuzzy_ || exact_; }

  // True when the pattern matches text (null is the empty text). A regular
  // expression that does not compile matches nothing.
  bool search(const char* text);
  bool search(const ystring& text) { return search(text.text()); }
  // As search; value is the reverse value when the reverse flag is set, else
  // the found value, whether or not the pattern was found.
  bool search_value(const char* text, int32_t& value);
  bool search_value(const ystring& text, int32_t& value) { return search_value(text.text(), value); }

 private:
  void drop_engines();
  void copy_settings(const ysearch& other);

  regex_matcher* regex_ = nullptr;
  fuzzy_searcher* fuzzy_ = nullptr;
  bmh_searcher* exact_ = nullptr;
  ystring second_text_;
  ystring pattern_;
  uint8_t method_ = kSearchPlain;
  uint8_t case_sensitive_ = 0;
  uint8_t reverse_ = 0;
  int32_t degree_ = 1;
  int32_t found_value_ = 1;
  int32_t reverse_value_ = 0;
  uint8_t last_found_ = 0;
  int32_t last_value_ = 0;
};

// Where a term of the message search looks, in the order of the item's flags.
enum search_where : int {
  kLookFrom = 0,
  kLookTo,  // the recipient fields To, Cc and Bcc
  kLookSubject,
  kLookBody,
  kLookTagline,
  kLookTearline,
  kLookOrigin,
  kLookSignature,
  kLookKludges,
  kLookCount
};

// One term of the message search.
class search_item : public ysearch {
 public:
  search_item() = default;
  search_item(const search_item& other);
  // Copies the texts, method, options and the item's own bytes; the target's
  // engines are dropped and rebuilt on its first search.
  search_item& operator=(const search_item& other);
  ~search_item() override = default;

  // 1: "or" with the next item; 0: "and".
  uint8_t logic = 1;
  // One byte per search_where; non-zero: look there.
  uint8_t look[kLookCount] = {};
};
