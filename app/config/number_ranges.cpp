// The ranges of the numeric keywords, and the reads that hold them.
//
// Where a keyword's own description names no range, the row takes the one
// the feature can work with: screen fields within a 255-column line,
// margins wide enough for a tearline and an origin, counts and seconds
// that the clocks and buffers can hold, user numbers whose record offsets
// fit the files' 32-bit positions.

#include "app/config/number_ranges.h"

#include <strings.h>

#include <string>

#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"

namespace {

constexpr int32_t kMaxUserNumber = 999999;
constexpr int32_t kAnyCount = 2147483647;

constexpr NumberRange kRanges[] = {
    {"AREALISTWIDTH", -60, 255},
    {"DISPHDRDATE", -255, 255},
    {"DISPHDRNAME", -255, 255},
    {"DISPHDRNODE", -255, 255},
    {"EDITHEADERNAME", -255, 255},
    {"EDITHEADERNODE", -255, 255},
    {"TABWIDTH", 0, 8},
    {"EDITORSAVEINTERVAL", 0, 3600},
    {"EDITWIDTH", -60, 0, 20, 255, "-60 to 0 and 20 to 255"},
    {"EDITORRIGHTMARGIN", -60, 0, 20, 255, "-60 to 0 and 20 to 255"},
    {"EDITMAXSIZE", 4096, 16 * 1024 * 1024},
    {"EDITUNDELETE", 0, 10000},
    {"EZYCOMUSERINDEX", 0, kMaxUserNumber},
    {"USERINDEXFORMSG", 0, kMaxUserNumber},
    {"YELVBASEUSERNO", -1, kMaxUserNumber},
    {"HUDSONUSERINDEX", -1, kMaxUserNumber},
    {"PCBOARDUSERINDEX", 0, kMaxUserNumber},
    {"SQUISHUSERINDEX", -1, kMaxUserNumber},
    {"WILDCATUSERINDEX", 0, kMaxUserNumber},
    {"HUDSONSIZELIMIT", 0, kAnyCount},
    {"PRINTLINESPERPAGE", 0, 1000},
    {"PRINTLINEWIDTH", 20, 255},
    {"QUOTEWIDTH", 20, 255},
    {"VIEWERMARGIN", -20, 0, 80, 255, "-20 to 0 and 80 to 255"},
    {"INTERNETLINEWIDTH", 60, 255},
    {"SCREENCOLS", 0, 0, 80, 999, "0 and 80 to 999"},
    {"SCREENROWS", 0, 0, 10, 999, "0 and 10 to 999"},
    {"TIMEOUT", 0, 7 * 86400},
    {"TIMEZONE", -1200, 1400, 1, 0, "-1200 to 1400 (hhmm, minutes below 60)"},
    {"POLLSECONDS", 0, 3600},
    {"BLANKAFTER", 0, 86400},
};

std::string shown_range(const NumberRange& r) {
  return r.shown ? r.shown : std::to_string(r.lo) + " to " + std::to_string(r.hi);
}

// A time-zone offset is hours and minutes (-0130): the minutes stay below 60.
bool minutes_fit(const NumberRange& r, int32_t n) {
  return strcasecmp(r.keyword, "TIMEZONE") != 0 || (n < 0 ? -n : n) % 100 < 60;
}

bool refuse(const NumberRange& r, int32_t n) {
  const ConfigReaderState& s = config_reader();
  ConfigError("\n* %s: %s %ld at line %u is outside %s; the default holds.", s.file_name ? s.file_name : "",
              r.keyword, static_cast<long>(n), s.line, shown_range(r).c_str());
  return false;
}

bool check(const char* keyword, int32_t n) {
  const NumberRange* r = FindNumberRange(keyword);
  return !r || InNumberRange(*r, n) || refuse(*r, n);
}

}  // namespace

std::span<const NumberRange> NumberRanges() { return kRanges; }

const NumberRange* FindNumberRange(const char* keyword) {
  for (const NumberRange& r : kRanges)
    if (strcasecmp(r.keyword, keyword) == 0) return &r;
  return nullptr;
}

bool InNumberRange(const NumberRange& r, int32_t n) {
  const bool inside = (n >= r.lo && n <= r.hi) || (n >= r.lo2 && n <= r.hi2);
  return inside && minutes_fit(r, n);
}

bool CfgNumberFits(const char* name, int32_t n) { return check(name, n); }

bool CfgRangedNumber(const char* keyword, int32_t& out) {
  const int32_t n = CfgNumberValue();
  if (!check(keyword, n)) return false;
  out = n;
  return true;
}

bool CfgRangedNumber(const char* keyword, uint32_t& out) {
  int32_t n = static_cast<int32_t>(out);
  if (!CfgRangedNumber(keyword, n)) return false;
  out = static_cast<uint32_t>(n);
  return true;
}

bool CfgRangedPair(const char* keyword, int32_t& first, int32_t& second) {
  int32_t a = 0, b = 0;
  CfgReadTwoNumbers(a, b);
  if (!check(keyword, a) || !check(keyword, b)) return false;
  first = a;
  second = b;
  return true;
}

bool CfgRangedPair(const char* keyword, uint32_t& first, uint32_t& second) {
  int32_t a = static_cast<int32_t>(first), b = static_cast<int32_t>(second);
  if (!CfgRangedPair(keyword, a, b)) return false;
  first = static_cast<uint32_t>(a);
  second = static_cast<uint32_t>(b);
  return true;
}
