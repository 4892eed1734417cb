#pragma once
// Wall-clock and elapsed time. The program asks the installed clock; tests
// install a FakeClock before the first use, whose time stands still until it
// is set or advanced, and whose sleeps advance it instead of waiting, so that
// one-second retries and idle ticks run instantly and deterministically.

#include <cstdint>

namespace platform {

// Local time broken into fields; month 1-12.
struct LocalTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time now (CLOCK_REALTIME through localtime_r).
  virtual LocalTime local_now() = 0;
  // Milliseconds from an arbitrary start (CLOCK_MONOTONIC).
  virtual uint64_t monotonic_ms() = 0;
  // The same clock read at the kernel's tick (a few milliseconds fine,
  // CLOCK_MONOTONIC_COARSE), at a fifth of the cost: for a caller that reads
  // the clock per item of a long run and only asks whether far more time
  // than a tick has passed. Without a coarse clock, monotonic_ms.
  virtual uint64_t monotonic_coarse_ms() { return monotonic_ms(); }
  virtual void sleep_ms(uint32_t ms) = 0;
  // A UTC instant (a file time) as local time.
  virtual LocalTime to_local(int64_t utc_seconds) = 0;
};

Clock& clock();
// Installs a clock (null restores the system clock). Not owned.
void set_clock(Clock* clock);

class SystemClock : public Clock {
 public:
  LocalTime local_now() override;
  uint64_t monotonic_ms() override;
  uint64_t monotonic_coarse_ms() override;
  void sleep_ms(uint32_t ms) override;
  LocalTime to_local(int64_t utc_seconds) override;
};

class FakeClock : public Clock {
 public:
  FakeClock() = default;
  explicit FakeClock(const LocalTime& t) : now_(t) {}
  void set(const LocalTime& t) { now_ = t; }
  // Moves both the wall clock and the monotonic clock forward.
  void advance_ms(uint64_t ms);
  uint64_t slept_ms() const { return slept_; }

  LocalTime local_now() override { return now_; }
  uint64_t monotonic_ms() override { return mono_; }
  void sleep_ms(uint32_t ms) override;
  // File times are taken as UTC = local: tests see the stamps they wrote.
  LocalTime to_local(int64_t utc_seconds) override;

 private:
  LocalTime now_;
  uint64_t mono_ = 1000000;
  uint64_t slept_ = 0;
};

}  // namespace platform
