// The clock and the conversions between seconds, broken-down times, packed
// DOS stamps and day numbers, the month-name reader and the FTS date parser.
// The texts (format_time, the DOS stamp texts, the name tables) live in
// datetime_format.cpp.

#include "yall/datetime.h"

#include "yall/platform/clock.h"
#include "yall/platform/console.h"

namespace {

constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMaxStoredSeconds = 0xFFFFFFFFLL;

// Division and remainder that round toward minus infinity, so that negative
// fields borrow from the next larger unit instead of indexing before a table.
constexpr int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

// Days from 1970-01-01 to a date (month 0-11, any day), four-year leap rule.
constexpr int64_t days_since_1970(int64_t year, int64_t month, int64_t day) {
  year += floor_div(month, 12);
  month = floor_mod(month, 12);
  const int64_t leap_days = floor_div(year - 1, 4) - floor_div(1969, 4);
  int64_t days = 365 * (year - 1970) + leap_days + kDaysBefore[month] + day - 1;
  if (month > 1 && year % 4 == 0) ++days;
  return days;
}

constexpr int64_t kSecondsOf2039 = days_since_1970(2039, 0, 1) * kSecondsPerDay;

// Digits at p as a number, which stops growing at nine digits so that it
// always fits; p moves past all of them. False when p does not start with a
// digit.
bool read_number(const char*& p, int& value) {
  if (*p < '0' || *p > '9') return false;
  int v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (v <= 99999999) v = v * 10 + (*p - '0');
  }
  value = v;
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(const char*& p) {
  while (is_blank(*p)) ++p;
}

// Past the rest of the current word and the blanks behind it.
void skip_word(const char*& p) {
  while (*p && !is_blank(*p)) ++p;
  skip_blanks(p);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The start of elapsed time and the clock it was taken from.
platform::Clock* g_elapsed_clock = nullptr;
uint64_t g_elapsed_start = 0;

// Takes the elapsed-time start when the program starts rather than at its
// first caller.
[[maybe_unused]] const uint64_t g_elapsed_at_startup = elapsed_ms();

}  // namespace

// ---- Clock ---------------------------------------------------------------

yseconds current_seconds(yseconds* out) {
  const platform::LocalTime now = platform::clock().local_now();
  const yseconds s = days_since_1970(now.year, now.month - 1, now.day) * kSecondsPerDay +
                     3600LL * now.hour + 60LL * now.minute + now.second;
  if (out) *out = s;
  return s;
}

uint64_t elapsed_ms() {
  platform::Clock& c = platform::clock();
  const uint64_t now = c.monotonic_ms();
  // A monotonic clock never steps back, so an earlier reading means another
  // clock: start again from it.
  if (&c != g_elapsed_clock || now < g_elapsed_start) {
    g_elapsed_clock = &c;
    g_elapsed_start = now;
  }
  return now - g_elapsed_start;
}

// The screen is pushed first: what a wait shows (a locked file, a notice)
// must be on the terminal while the program sleeps, not after.
void sleep_ms(uint32_t n) {
  platform::present_screen();
  platform::clock().sleep_ms(n);
}

void idle_sleep_ms(uint32_t n) {
  platform::present_screen();
  platform::clock().sleep_ms(n);
}

// ---- Seconds and broken-down times ---------------------------------------

ytm seconds_to_tm(yseconds seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds > kMaxStoredSeconds) seconds = kMaxStoredSeconds;
  ytm t;
  t.tm_sec = static_cast<int32_t>(seconds % 60);
  t.tm_min = static_cast<int32_t>(seconds / 60 % 60);
  t.tm_wday = static_cast<int32_t>((seconds / kSecondsPerDay + 4) % 7);
  int64_t hours = seconds / 3600;

  // Four-year blocks from 1970 (1970, 1971, 1972 leap, 1973), then year by year.
  constexpr int64_t kBlockHours = 1461 * 24;
  int64_t year = 1970 + 4 * (hours / kBlockHours);
  hours %= kBlockHours;
  for (;;) {
    const int64_t year_hours = (year % 4 == 0) ? 8784 : 8760;
    if (hours < year_hours) break;
    hours -= year_hours;
    ++year;
  }
  t.tm_year = static_cast<int32_t>(year - 1900);
  t.tm_hour = static_cast<int32_t>(hours % 24);
  int yday = static_cast<int>(hours / 24);
  t.tm_yday = yday;

  const bool leap = year % 4 == 0;
  if (leap && yday == 59) {
    t.tm_mon = 1;
    t.tm_mday = 29;
    return t;
  }
  if (leap && yday > 59) --yday;
  int month = 0;
  while (month < 11 && yday >= kDaysBefore[month + 1]) ++month;
  t.tm_mon = month;
  t.tm_mday = yday - kDaysBefore[month] + 1;
  return t;
}

yseconds tm_to_seconds(ytm* t) {
  if (!t) return -1;
  int64_t year = t->tm_year >= 1970 ? t->tm_year - 1900 : t->tm_year;
  if (year < 70 || year >= 139) return -1;
  year += 1900;
  // Linear carrying of seconds, minutes, hours and days gives the same total
  // as carrying unit by unit; only the month must be brought into 0-11.
  const int64_t days = days_since_1970(year, t->tm_mon, t->tm_mday);
  const yseconds s = days * kSecondsPerDay + 3600LL * t->tm_hour + 60LL * t->tm_min + t->tm_sec;
  if (s < 0 || s >= kSecondsOf2039) return -1;
  *t = seconds_to_tm(s);
  return s == 0 ? -1 : s;
}

// ---- Day numbers ---------------------------------------------------------

namespace {

bool gregorian_leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t day_number64(int64_t y, int64_t m, int64_t d) {
  int64_t n = d + (3057 * m - 3007) / 100;
  if (m > 2) {
    n -= 2;
    if (gregorian_leap(y)) ++n;
  }
  return n + 365 * y + (y - 1) / 4 + (y - 1) / 400 - (y - 1) / 100 - 693960;
}

}  // namespace

int32_t day_number(int year, int month, int day) { return static_cast<int32_t>(day_number64(year, month, day)); }

void day_number_to_date(int32_t n, int* year, int* month, int* day) {
  int64_t y = (static_cast<int64_t>(n) + 693595) * 400 / 146097;
  // The estimate can be a year off either way.
  while (day_number64(y + 1, 1, 1) <= n) ++y;
  while (day_number64(y, 1, 1) > n) --y;
  int64_t yday = n - day_number64(y, 1, 1) + 1;
  // The month formula counts February as 30 days.
  const int leap = gregorian_leap(y) ? 1 : 0;
  if (yday > 59 + leap) yday += 2 - leap;
  const int64_t m = (100 * yday + 3007) / 3057;
  if (year) *year = static_cast<int>(y);
  if (month) *month = static_cast<int>(m);
  if (day) *day = static_cast<int>(yday - (3057 * m - 3007) / 100);
}

int weekday_of(int year, int month, int day) {
  const int64_t y = month < 3 ? year - 1 : year;
  const int64_t m = month < 3 ? month + 13 : month + 1;
  const int64_t w = (day + m * 26 / 10 + y + y / 4 + y / 400 - y / 100 + 6) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

int month_from_name(const char* text) {
  if (!text || !text[0]) return 0;
  const char c0 = upper(text[0]);
  const char c1 = upper(text[1]);
  // The third letter only exists when the second does.
  const char c2 = c1 ? upper(text[2]) : '\0';
  switch (c0) {
    case 'A': return c1 == 'P' ? 4 : 8;
    case 'D': return 12;
    case 'F': return 2;
    case 'J': return c1 == 'A' ? 1 : (c2 == 'L' ? 7 : 6);
    case 'M': return c2 == 'R' ? 3 : 5;
    case 'N': return 11;
    case 'O': return 10;
    case 'S': return 9;
    default: return 0;
  }
}

// ---- Packed DOS stamps ---------------------------------------------------

yseconds dos_stamp_to_seconds(uint32_t stamp, ytm* out) {
  const int day = stamp & 0x1F;
  const int month = (stamp >> 5) & 0x0F;
  const int year = (stamp >> 9) & 0x7F;
  if (year < 5 || day == 0 || month == 0 || month > 12) return 0;
  ytm t;
  t.tm_mday = day;
  t.tm_mon = month - 1;
  t.tm_year = year + 80;
  t.tm_sec = ((stamp >> 16) & 0x1F) * 2;
  t.tm_min = (stamp >> 21) & 0x3F;
  t.tm_hour = (stamp >> 27) & 0x1F;
  const yseconds s = tm_to_seconds(&t);
  if (s <= 0) return 0;
  if (out) *out = t;
  return s;
}

uint32_t seconds_to_dos_stamp(yseconds seconds) {
  if (seconds == 0) return 0;
  const ytm t = seconds_to_tm(seconds);
  if (t.tm_year < 80) return 0;
  const uint32_t date = static_cast<uint32_t>(t.tm_mday) | static_cast<uint32_t>(t.tm_mon + 1) << 5 |
                        static_cast<uint32_t>(t.tm_year - 80) << 9;
  const uint32_t time = static_cast<uint32_t>(t.tm_sec / 2) | static_cast<uint32_t>(t.tm_min) << 5 |
                        static_cast<uint32_t>(t.tm_hour) << 11;
  return date | time << 16;
}

// ---- FTS date text -------------------------------------------------------

yseconds parse_fts_date(const char* text) {
  if (!text) return -1;
  const char* p = text;
  skip_blanks(p);
  if (*p < '0' || *p > '9') skip_word(p);  // a weekday name

  ytm t;
  int year = 0;
  if (!read_number(p, t.tm_mday)) return -1;
  skip_word(p);
  if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) return -1;
  const int month = month_from_name(p);
  if (month == 0) return -1;
  t.tm_mon = month - 1;
  skip_word(p);
  if (!read_number(p, year)) return -1;
  skip_word(p);
  if (!read_number(p, t.tm_hour)) return -1;
  if (!*p) return -1;
  ++p;  // the separator
  if (!read_number(p, t.tm_min)) return -1;
  if (*p) {
    ++p;
    read_number(p, t.tm_sec);
  }
  t.tm_year = year >= 80 ? year : 2000 + year;
  return tm_to_seconds(&t);
}
