// The folded search of a term: Horspool over the code page's lower-case
// forms for plain patterns, and the high letters folded in a copy for the
// other engines.

#include "app/search/folded_find.h"

#include <cstring>

#include "yall/strutil.h"

namespace {

// Prepares a term once and then looks for it in many texts, so prepare has to come before find.
// term_finder picks the way by the term: case-sensitive terms go to the engine unchanged, plain
// ones to folded_finder, which folds while comparing, and the rest to the engine with letters
// above 127 folded in pattern and text.
inline unsigned char fold(unsigned char c) { return detail::kCp437Case.lower[c]; }

}  // namespace

void folded_finder::prepare(const char* pattern, size_t length) {
  pattern_.assign(pattern ? pattern : "", pattern ? length : 0);
  for (char& c : pattern_) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
  const size_t m = pattern_.size();
  // The shift by the text character under the pattern's last place: any
  // character folding to one of the pattern's (but its last) shifts less.
  size_t folded_skip[256];
  for (size_t& s : folded_skip) s = m ? m : 1;
  // A later place overwrites an earlier one with its smaller shift: "abcab" gives a 1, b 3, c 2
  // and all others 5.
  for (size_t i = 0; i + 1 < m; ++i) folded_skip[static_cast<unsigned char>(pattern_[i])] = m - 1 - i;
  // Indexed by the raw byte, so find need not fold before it shifts.
  for (unsigned c = 0; c < 256; ++c) skip_[c] = folded_skip[fold(static_cast<unsigned char>(c))];
}

bool folded_finder::find(const char* text, size_t length) const {
  const size_t m = pattern_.size();
  // An empty pattern is found in every text, even a null one.
  if (m == 0) return true;
  if (!text || length < m) return false;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern_.data());
  const unsigned char last = p[m - 1];
  size_t at = 0;
  while (at + m <= length) {
    const unsigned char c = t[at + m - 1];
    if (fold(c) == last) {
      size_t j = 0;
      while (j + 1 < m && fold(t[at + j]) == p[j]) ++j;
      // A pattern of one character gets here at once, its last character having matched already.
      if (j + 1 >= m) return true;
    }
    // The shift is at least 1, so the loop always advances.
    at += skip_[c];
  }
  return false;
}

bool folded_finder::find(const char* text) const { return find(text, text ? std::strlen(text) : 0); }

void FoldHighLetters(std::string& text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
}

bool HasHighUpper(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p)
    if (*p >= 0x80 && fold(*p) != *p) return true;
  return false;
}

void term_finder::prepare(const search_item& term) {
  engine_ = term;
  if (term.case_sensitive()) {
    mode_ = kEngine;
  } else if (term.method() == kSearchPlain) {
    mode_ = kPlainFolded;
    plain_.prepare(term.pattern().text(), std::strlen(term.pattern().text()));
  } else {
    mode_ = kEngineFoldHigh;
    std::string pattern = term.pattern().text();
    FoldHighLetters(pattern);
    engine_.set_pattern(pattern.c_str());
  }
}

bool term_finder::find(const char* text) {
  if (!text) text = "";
  switch (mode_) {
    case kPlainFolded:
      return plain_.find(text);
    case kEngineFoldHigh:
      // Only a text that folding would change is copied; scratch_ is kept between calls to reuse
      // its memory.
      if (HasHighUpper(text)) {
        scratch_ = text;
        FoldHighLetters(scratch_);
        return engine_.search(scratch_.c_str());
      }
      return engine_.search(text);
    case kEngine:
      break;
  }
  return engine_.search(text);
}
