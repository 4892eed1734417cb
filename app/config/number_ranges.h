#pragma once
// The numbers the numeric keywords may take. A value outside its range is
// refused at its configuration line (file, line, keyword and range named)
// and the default holds: an absurd number would otherwise reach the
// feature and damage what it builds (a margin of 5 saved every word on a
// line of its own, a time zone of 99999 wrote a Date line no reader
// parses).

#include <cstdint>
#include <span>

struct NumberRange {
  const char* keyword;
  int32_t lo, hi;
  // A second interval where the keyword has two (a margin counted from the
  // right edge, or a width of its own); equal bounds of 1 and 0 mean none.
  int32_t lo2 = 1, hi2 = 0;
  // What the error states as the range.
  const char* shown = nullptr;
};

// Every ranged keyword, one row each.
std::span<const NumberRange> NumberRanges();
// The keyword's row, or nullptr.
const NumberRange* FindNumberRange(const char* keyword);
// True when n lies in one of the row's intervals.
bool InNumberRange(const NumberRange& range, int32_t n);

// The value's leading number when it lies in the keyword's range: true with
// it in out. Outside, one configuration error and out keeps what it held.
bool CfgRangedNumber(const char* keyword, int32_t& out);
bool CfgRangedNumber(const char* keyword, uint32_t& out);
// Two numbers (a start column and a width), each in the keyword's range;
// both are kept only when both fit.
bool CfgRangedPair(const char* keyword, int32_t& first, int32_t& second);
bool CfgRangedPair(const char* keyword, uint32_t& first, uint32_t& second);
// A number already read from a sub-keyword (SEMAPHORE POLLSECONDS n):
// checked against the row of name, error as above.
bool CfgNumberFits(const char* name, int32_t n);
