// Exact substring search, Boyer-Moore-Horspool with a sentinel in the skip
// table: the fast loop jumps through the text on the skip table alone and
// stops only where the text holds the pattern's last character (whose skip
// is the sentinel, which makes the scan position huge).

#include <cstring>
#include <new>

#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ysearch.h"

namespace {

constexpr int64_t kSentinel = 0x7FFFFFFF;

// Case folds by the code-page-437 pairs (é and É, ö and Ö, ...) as well as
// ASCII, whatever the C library's locale says of bytes above 127.
unsigned char upper(unsigned char c) { return static_cast<unsigned char>(to_upper_cp437(static_cast<char>(c))); }
unsigned char lower(unsigned char c) { return static_cast<unsigned char>(to_lower_cp437(static_cast<char>(c))); }

}  // namespace

bmh_searcher::~bmh_searcher() { delete[] pattern_; }

void bmh_searcher::prepare(const char* pattern, bool ignore_case) {
  if (!pattern) pattern = "";
  size_t len = std::strlen(pattern);
  // Patterns come from input lines; a pattern of 2 GB is not one.
  if (len > 0x3FFFFFFF) len = 0x3FFFFFFF;
  int32_t m = static_cast<int32_t>(len);

  delete[] pattern_;
  pattern_ = YREQUIRE(new (std::nothrow) char[m + 1]);
  ignore_case_ = ignore_case;
  length_ = m;
  for (int32_t j = 0; j < m; ++j) {
    unsigned char c = static_cast<unsigned char>(pattern[j]);
    pattern_[j] = static_cast<char>(ignore_case ? upper(c) : c);
  }
  pattern_[m] = 0;
  if (m == 0) return;  // found everywhere; find never scans

  for (int32_t& s : skip_) s = m;
  for (int32_t j = 0; j < m; ++j) {
    unsigned char c = static_cast<unsigned char>(pattern_[j]);
    skip_[c] = m - j - 1;
    if (ignore_case) skip_[lower(c)] = m - j - 1;
  }
  unsigned char last = static_cast<unsigned char>(pattern_[m - 1]);
  skip_[last] = static_cast<int32_t>(kSentinel);
  if (ignore_case) skip_[lower(last)] = static_cast<int32_t>(kSentinel);

  mismatch_shift_ = m;
  for (int32_t j = 0; j < m - 1; ++j)
    if (pattern_[j] == pattern_[m - 1]) mismatch_shift_ = m - j - 1;
}

bool bmh_searcher::find(const char* text) const {
  if (length_ < 0) return false;
  if (length_ == 0) return true;
  if (!text) return false;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  const int64_t n = static_cast<int64_t>(std::strlen(text));
  const int64_t m = length_;
  if (m > n) return false;

  // k counts from the text's end: t[n + k] is the text character under the
  // pattern's last character.
  const unsigned char* end = t + n;
  int64_t k = m - n - 1;
  while (k < 0) {
    while (k < 0) k += skip_[end[k]];
    if (k < kSentinel - n) return false;
    k -= kSentinel;
    const unsigned char* at = end + k - (m - 1);  // candidate's first character
    int64_t i = m - 2;
    if (ignore_case_) {
      while (i >= 0 && upper(at[i]) == static_cast<unsigned char>(pattern_[i])) --i;
    } else {
      while (i >= 0 && at[i] == static_cast<unsigned char>(pattern_[i])) --i;
    }
    if (i < 0) return true;
    k += mismatch_shift_;
  }
  return false;
}
