// The system clock and the fake clock of the tests.

#include "yall/platform/clock.h"

#include <time.h>

namespace platform {

namespace {
// Time is read from the kernel clocks or, in the fake, from stored fields that move only when set
// or advanced. Both clocks turn broken-down time into LocalTime through the same helper. The fake
// converts its date to a day count, adds the elapsed time and converts back, keeping its monotonic
// counter in step.
SystemClock g_system_clock;
Clock* g_clock = &g_system_clock;

LocalTime from_tm(const struct tm& t, int ms) {
  LocalTime l;
  l.year = t.tm_year + 1900;
  l.month = t.tm_mon + 1;
  l.day = t.tm_mday;
  l.hour = t.tm_hour;
  l.minute = t.tm_min;
  // A leap second can be reported as 60; it is folded into 59 to keep the field within 0-59.
  l.second = t.tm_sec > 59 ? 59 : t.tm_sec;
  l.millisecond = ms;
  return l;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, which puts the leap day at the end
  // of the counting year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
  // is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

Clock& clock() { return *g_clock; }
void set_clock(Clock* c) { g_clock = c ? c : &g_system_clock; }

LocalTime SystemClock::local_now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  localtime_r(&ts.tv_sec, &t);
  return from_tm(t, static_cast<int>(ts.tv_nsec / 1000000));
}

uint64_t SystemClock::monotonic_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

uint64_t SystemClock::monotonic_coarse_ms() {
  struct timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return monotonic_ms();
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

void SystemClock::sleep_ms(uint32_t ms) {
  struct timespec ts;
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // When a signal interrupts the sleep, nanosleep stores the remaining time in ts, so the next
  // round waits only for the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

LocalTime SystemClock::to_local(int64_t utc_seconds) {
  time_t s = static_cast<time_t>(utc_seconds);
  struct tm t;
  localtime_r(&s, &t);
  return from_tm(t, 0);
}

void FakeClock::advance_ms(uint64_t ms) {
  mono_ += ms;
  // Carry the milliseconds through the wall clock, day by day if need be.
  int64_t days = days_from_civil(now_.year, now_.month, now_.day);
  // Milliseconds since midnight plus the advance: 23:59:59.500 plus 700 gives 86400200, which is
  // one more day and 200 ms.
  int64_t msec = ((now_.hour * 60LL + now_.minute) * 60 + now_.second) * 1000 + now_.millisecond + static_cast<int64_t>(ms);
  days += msec / 86400000;
  msec %= 86400000;
  int64_t secs = days * 86400 + msec / 1000;
  // The fake's to_local applies no time zone, so the fields come back unshifted; its milliseconds
  // are zero and are filled in next.
  LocalTime t = to_local(secs);
  t.millisecond = static_cast<int>(msec % 1000);
  now_ = t;
}

void FakeClock::sleep_ms(uint32_t ms) {
  slept_ += ms;
  advance_ms(ms);
}

LocalTime FakeClock::to_local(int64_t utc_seconds) {
  time_t s = static_cast<time_t>(utc_seconds);
  struct tm t;
  gmtime_r(&s, &t);
  return from_tm(t, 0);
}

}  // namespace platform
