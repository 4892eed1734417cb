#pragma once
// One search term's pattern ready to be looked for in many texts, with the
// case rule of code page 437 (yall/strutil.h): ASCII letters and the
// code page's letter pairs (Ü and ü, Ä and ä, ...) are equal when the term
// ignores case. The library's matchers fold ASCII only; this one
//  - searches plain patterns with a Boyer-Moore-Horspool search over
//    folded characters, without copying the text;
//  - hands the other methods (regular expression, wildcard, fuzzy) to the
//    term's own engine ignoring ASCII case, with the pattern and the text
//    folded above 127 first (escapes and classes such as "\W" are ASCII and
//    stay as they are).

#include <cstddef>
#include <string>

#include "yall/ysearch.h"

class folded_finder {
 public:
  // pattern is copied and folded.
  void prepare(const char* pattern, size_t length);
  // True when the pattern occurs in text[0 .. length), characters folded.
  bool find(const char* text, size_t length) const;
  bool find(const char* text) const;
  size_t length() const { return pattern_.size(); }

 private:
  std::string pattern_;  // folded
  size_t skip_[256] = {};
};

// A pattern of ASCII looked for in texts of ASCII, ASCII letters of either
// case equal: the quick look at raw texts (search_prefilter.cpp), which
// only ever searches texts it has found to be ASCII, sixteen places at a
// time.
class ascii_finder {
 public:
  void prepare(const char* pattern, size_t length);
  bool find(const char* text, size_t length) const;
  bool find(const char* text) const;

 private:
  std::string pattern_;  // folded
  // The first and the last character of the pattern, and 0x20 for a
  // letter among them: a byte with that bit set equals a letter in either
  // case, any other character only as it is.
  unsigned char first_ = 0, last_ = 0, first_case_ = 0, last_case_ = 0;
};

// Folds the code page's letters above 127 to lower case; ASCII stays.
void FoldHighLetters(std::string& text);
// True when text holds a byte above 127 that has a lower-case form.
bool HasHighUpper(const char* text);

class term_finder {
 public:
  term_finder() = default;
  term_finder(const term_finder& other) : engine_(other.engine_), plain_(other.plain_), mode_(other.mode_) {}
  // Takes the term's pattern, method and case rule.
  void prepare(const search_item& term);
  // True when the term's pattern is found in text (null is the empty text).
  bool find(const char* text);

 private:
  enum Mode { kEngine, kPlainFolded, kEngineFoldHigh };
  ysearch engine_;
  folded_finder plain_;
  std::string scratch_;
  Mode mode_ = kEngine;
};
