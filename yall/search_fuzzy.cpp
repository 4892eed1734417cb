// Approximate substring search (Sellers): a column of edit distances per text
// position, where row i is the cheapest way to end pattern[0..i) at this
// position, and row 0 is always 0 so that an occurrence may start anywhere.
// A second pair of rows follows each cell's start, as an offset back from
// the current position, so that a match can report where it began.

#include <cstring>
#include <new>

#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ysearch.h"

namespace {

// Case folds by the code-page-437 pairs as well as ASCII.
unsigned char lower(unsigned char c) { return static_cast<unsigned char>(to_lower_cp437(static_cast<char>(c))); }

int32_t min3(int32_t a, int32_t b, int32_t c) {
  int32_t m = a < b ? a : b;
  return m < c ? m : c;
}

}  // namespace

fuzzy_searcher::~fuzzy_searcher() { delete[] rows_; }

void fuzzy_searcher::prepare(const char* pattern, int k, bool case_sensitive) {
  pattern_ = pattern ? pattern : "";
  size_t len = std::strlen(pattern_);
  if (len > 0x3FFFFFFF) len = 0x3FFFFFFF;
  m_ = static_cast<int32_t>(len);
  k_ = k < 0 ? 0 : k;
  case_sensitive_ = case_sensitive;
  delete[] rows_;
  rows_ = YREQUIRE(new (std::nothrow) int32_t[4 * (static_cast<size_t>(m_) + 1)]);
  text_ = nullptr;
  position_ = 0;
  match_start_ = match_end_ = nullptr;
  differences_ = -1;
}

bool fuzzy_searcher::find_first(const char* text) {
  match_start_ = match_end_ = nullptr;
  differences_ = -1;
  text_ = text ? text : "";
  position_ = 0;
  if (!rows_) return false;
  if (m_ == 0) {
    // Nothing to compare: the empty occurrence at the start, once.
    match_start_ = match_end_ = text_;
    differences_ = 0;
    position_ = -1;
    return true;
  }
  // Row pair 0 becomes the previous one at the first swap.
  current_ = 0;
  int32_t* dist = rows_;
  int32_t* start = rows_ + 2 * (static_cast<size_t>(m_) + 1);
  for (int32_t i = 0; i <= m_; ++i) {
    dist[i] = i;
    start[i] = 1;
  }
  return find_next();
}

bool fuzzy_searcher::find_next() {
  match_start_ = match_end_ = nullptr;
  differences_ = -1;
  if (!rows_ || !text_ || m_ == 0 || position_ < 0) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern_);
  const size_t w = static_cast<size_t>(m_) + 1;

  for (; text_[position_]; ++position_) {
    current_ ^= 1;
    int32_t* prev = rows_ + (current_ ^ 1) * w;
    int32_t* cur = rows_ + current_ * w;
    int32_t* prev_start = rows_ + (2 + (current_ ^ 1)) * w;
    int32_t* cur_start = rows_ + (2 + current_) * w;

    unsigned char c = static_cast<unsigned char>(text_[position_]);
    if (!case_sensitive_) c = lower(c);
    cur[0] = 0;
    cur_start[1] = 0;
    for (int32_t i = 0; i < m_; ++i) {
      unsigned char pc = p[i];
      if (!case_sensitive_) pc = lower(pc);
      cur[i + 1] = min3(cur[i] + 1, prev[i] + (pc == c ? 0 : 1), prev[i + 1] + 1);
    }
    for (int32_t i = 2; i <= m_; ++i) {
      if (prev[i - 1] >= cur[i] && cur[i - 1] < cur[i])
        cur_start[i] = cur_start[i - 1];
      else if (prev[i - 1] >= cur[i] && prev[i] < cur[i])
        cur_start[i] = prev_start[i] - 1;
      else
        cur_start[i] = prev_start[i - 1] - 1;
    }
    if (cur[m_] <= k_) {
      int32_t first = position_ + cur_start[m_];
      match_start_ = text_ + (first < 0 ? 0 : first);
      match_end_ = text_ + position_;
      differences_ = cur[m_];
      ++position_;
      return true;
    }
  }
  return false;
}
