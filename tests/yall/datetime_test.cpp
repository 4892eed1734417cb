// Dates and times: the clock (through a FakeClock), seconds and broken-down
// times across the 32-bit and 2039 limits and the leap days, day numbers, DOS
// stamps, the FTS date parser and format_time with replacement names.

#include "yall/datetime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "yall/platform/clock.h"

namespace {

// Takes the calendar year and a month counted from 1: 1999, 2 becomes tm_year 99, tm_mon 1.
// Nothing is range-checked, so a test can ask for month 0 or second 60. tm_wday and tm_yday keep
// their initial 0.
ytm make_tm(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  ytm t;
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Puts all fields in one string, so that a single comparison covers the whole record. The day of
// the year counts from 0: noon on 29 February 2000 ends in "w2 y59".
std::string tm_text(const ytm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d w%d y%d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday);
  return text;
}

// A copy of text in a heap block of exactly its size, so that the sanitizer
// catches a read past the terminator.
std::unique_ptr<char[]> exact_copy(const char* text) {
  const size_t n = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[n]);
  std::memcpy(copy.get(), text, n);
  return copy;
}

// States the leap rule a second time, apart from the code under test, so that one mistake cannot
// hide in both. 1900 divides by 100 but not by 400 and gets 28 days, 2000 gets 29. m must be 1 to
// 12.
int gregorian_month_days(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// set_clock is given the address of a fixture member, so TearDown has to uninstall it before the
// fixture is destroyed.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_clock(&fake_); }
  void TearDown() override { platform::set_clock(nullptr); }
  platform::FakeClock fake_;
};

// Replacement names outlive the test that sets them. TearDown runs after a failed assertion too,
// which keeps them out of later tests.
class NamesTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_date_names(); }
};

}  // namespace

// ---- Day numbers ---------------------------------------------------------

TEST(DayNumber, KnownDays) {
  // n counts from 1 at 1 January 1900. The rows sit around the century years: 1 March 1900 is 31 +
  // 28 + 1 = 60, while the leap day of 2000 is 36524 + 31 + 29 = 36584.
  struct Case {
    const char* label;
    int y, m, d;
    int32_t n;
  } cases[] = {
      {"first day", 1900, 1, 1, 1},           {"1900 is no leap year", 1900, 2, 28, 59},
      {"1900-03-01", 1900, 3, 1, 60},         {"1999-12-31", 1999, 12, 31, 36524},
      {"2000 leap day", 2000, 2, 29, 36584},  {"2000-03-01", 2000, 3, 1, 36585},
      {"2038-01-19", 2038, 1, 19, 50423},     {"2099-12-31", 2099, 12, 31, 73049},
      {"2100 is no leap year", 2100, 3, 1, 73109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(day_number(c.y, c.m, c.d), c.n);
    int y = 0, m = 0, d = 0;
    day_number_to_date(c.n, &y, &m, &d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(DayNumber, EveryDayFrom1900To2199RoundTrips) {
  // A running count that moves one step per calendar day and owes nothing to day_number. The
  // checks are ASSERT because one slipped day could fail for the thousands after it.
  int32_t expected = 1;
  for (int y = 1900; y < 2200; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= gregorian_month_days(y, m); ++d, ++expected) {
        ASSERT_EQ(day_number(y, m, d), expected) << y << "-" << m << "-" << d;
        int yy = 0, mm = 0, dd = 0;
        day_number_to_date(expected, &yy, &mm, &dd);
        ASSERT_TRUE(yy == y && mm == m && dd == d) << expected << " gave " << yy << "-" << mm << "-" << dd;
      }
    }
  }
}

TEST(WeekdayOf, AgreesWithSecondsFrom1970To2099) {
  EXPECT_EQ(weekday_of(1970, 1, 1), 4);
  EXPECT_EQ(weekday_of(2000, 1, 1), 6);
  EXPECT_EQ(weekday_of(2000, 2, 29), 2);
  EXPECT_EQ(weekday_of(2100, 3, 1), 1);
  // Steps through the midnights from 1 January 1970 up to, but not including, 4102444800, which is
  // 1 January 2100. The weekday counts from 0 for Sunday on both sides.
  for (yseconds s = 0; s < 4102444800; s += 86400) {
    const ytm t = seconds_to_tm(s);
    ASSERT_EQ(weekday_of(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), t.tm_wday) << tm_text(t);
  }
}

TEST(MonthFromName, FirstLetters) {
  // A short text goes to one fixed month where several would fit: "J" and "Ju" give June, "M" and
  // "Ma" May, "A" August. The third letter settles it, so "Jul" is 7. 0 means no month.
  struct Case {
    const char* text;
    int month;
  } cases[] = {
      {nullptr, 0}, {"", 0},      {"1", 0},       {"Xyz", 0},  {"Jan", 1},  {"jAN", 1},  {"Feb", 2},
      {"Mar", 3},   {"Apr", 4},   {"May", 5},     {"Jun", 6},  {"Jul", 7},  {"Aug", 8},  {"Sep", 9},
      {"Oct", 10},  {"Nov", 11},  {"dec", 12},    {"July", 7}, {"JUNE", 6}, {"J", 6},    {"Ju", 6},
      {"M", 5},     {"Ma", 5},    {"A", 8},       {"ap", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    if (!c.text) {
      EXPECT_EQ(month_from_name(nullptr), c.month);
      continue;
    }
    EXPECT_EQ(month_from_name(exact_copy(c.text).get()), c.month);
  }
}

// ---- Clock ---------------------------------------------------------------

TEST_F(ClockTest, CurrentSecondsFromLocalTime) {
  // The local time is counted as if it were UTC, and milliseconds are dropped: 23:59:59.999 on 31
  // December 1999 stays at 946684799. The 2039 row shows that the clock is not held to the
  // end-of-2038 limit of tm_to_seconds.
  struct Case {
    const char* label;
    platform::LocalTime now;
    yseconds seconds;
  } cases[] = {
      {"1980", {1980, 1, 1, 0, 0, 0, 0}, 315532800},
      {"1999 last second", {1999, 12, 31, 23, 59, 59, 999}, 946684799},
      {"2000", {2000, 1, 1, 0, 0, 0, 0}, 946684800},
      {"2000 leap day", {2000, 2, 29, 12, 0, 0, 0}, 951825600},
      {"after 2000 leap day", {2000, 3, 1, 0, 0, 0, 0}, 951868800},
      {"2001-03-01", {2001, 3, 1, 0, 0, 0, 0}, 983404800},
      {"2024 leap day", {2024, 2, 29, 0, 0, 0, 0}, 1709164800},
      {"2037 last second", {2037, 12, 31, 23, 59, 59, 0}, 2145916799},
      {"past 31 bits", {2038, 1, 19, 3, 14, 8, 0}, 2147483648},
      {"2039", {2039, 1, 1, 0, 0, 0, 0}, 2177452800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fake_.set(c.now);
    yseconds out = 0;
    EXPECT_EQ(current_seconds(&out), c.seconds);
    EXPECT_EQ(out, c.seconds);
    EXPECT_EQ(current_seconds(nullptr), c.seconds);
  }
}

TEST_F(ClockTest, ElapsedMillisecondsAndSleeps) {
  EXPECT_EQ(elapsed_ms(), 0u);  // a newly installed clock starts afresh
  fake_.advance_ms(1500);
  EXPECT_EQ(elapsed_ms(), 1500u);
  // Sleeping moves the fake clock on instead of waiting. Both kinds count towards slept_ms, 250 +
  // 50 = 300, and towards the elapsed time, 1500 + 300 = 1800.
  sleep_ms(250);
  idle_sleep_ms(50);
  EXPECT_EQ(fake_.slept_ms(), 300u);
  EXPECT_EQ(elapsed_ms(), 1800u);

  platform::FakeClock other;
  platform::set_clock(&other);
  EXPECT_EQ(elapsed_ms(), 0u);
  other.advance_ms(7);
  EXPECT_EQ(elapsed_ms(), 7u);
}

TEST_F(ClockTest, ElapsedNeverRunsBackwards) {
  // A new clock at the same address (as consecutive tests' clocks are) that
  // reads earlier than the start must not give a wrapped-around count.
  std::optional<platform::FakeClock> clock;
  // emplace destroys the held clock and builds the new one in the same storage, so elapsed_ms
  // cannot tell the two apart by their address.
  clock.emplace();
  platform::set_clock(&*clock);
  clock->advance_ms(5000);
  // The count starts at the first reading after set_clock, not at the installation, so the 5000 ms
  // before this call do not show. The replacement clock then reads less than that start, and the
  // count begins anew at 0.
  EXPECT_EQ(elapsed_ms(), 0u);
  clock.emplace();
  EXPECT_EQ(elapsed_ms(), 0u);
  clock->advance_ms(10);
  EXPECT_EQ(elapsed_ms(), 10u);
  // The local clock is destroyed when the body ends, so the fixture's clock goes back in first.
  platform::set_clock(&fake_);
}

// ---- Seconds and broken-down times ---------------------------------------

TEST(SecondsToTm, Dates) {
  struct Case {
    const char* label;
    yseconds seconds;
    const char* text;
  } cases[] = {
      {"negative is 1970", -1, "1970-01-01 00:00:00 w4 y0"},
      {"zero", 0, "1970-01-01 00:00:00 w4 y0"},
      {"1999 last second", 946684799, "1999-12-31 23:59:59 w5 y364"},
      {"2000 leap day", 951825600, "2000-02-29 12:00:00 w2 y59"},
      {"after 2000 leap day", 951868800, "2000-03-01 00:00:00 w3 y60"},
      {"2001 has no leap day", 983404800, "2001-03-01 00:00:00 w4 y59"},
      {"last day of a leap year", 978220800, "2000-12-31 00:00:00 w0 y365"},
      {"2037 last second", 2145916799, "2037-12-31 23:59:59 w4 y364"},
      {"past 31 bits", 2147483648, "2038-01-19 03:14:08 w2 y18"},
      {"2038 last second", 2177452799, "2038-12-31 23:59:59 w5 y364"},
      {"2039", 2177452800, "2039-01-01 00:00:00 w6 y0"},
      {"2099 last second", 4102444799, "2099-12-31 23:59:59 w4 y364"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(tm_text(seconds_to_tm(c.seconds)), c.text);
  }
  EXPECT_EQ(tm_text(seconds_to_tm(0x1FFFFFFFFLL)), tm_text(seconds_to_tm(0xFFFFFFFFLL)));
}

TEST(TmToSeconds, RangeAndCarries) {
  struct Case {
    // -1 stands for a refused date, yet midnight on 1 January 1970 returns it too; there the
    // record is rewritten, with its weekday. The range is judged after carrying: 23:59:60 on 31
    // December 2038 lands in 2039 and is refused. Carries go both ways: hour 48 on 28 February
    // 2000 becomes 1 March, and month -1 is December of the year before.
    const char* label;
    ytm in;
    yseconds seconds;
    const char* text;  // the rewritten record; null: left as given
  } cases[] = {
      {"exactly 0 is reported as -1", make_tm(1970, 1, 1), -1, "1970-01-01 00:00:00 w4 y0"},
      {"first second", make_tm(1970, 1, 1, 0, 0, 1), 1, "1970-01-01 00:00:01 w4 y0"},
      {"1969", make_tm(1969, 12, 31, 23, 59, 59), -1, nullptr},
      {"before 1970 after carrying", make_tm(1970, 1, 1, 0, 0, -1), -1, nullptr},
      {"1999", make_tm(1999, 12, 31, 23, 59, 59), 946684799, "1999-12-31 23:59:59 w5 y364"},
      {"2000 leap day", make_tm(2000, 2, 29, 12), 951825600, "2000-02-29 12:00:00 w2 y59"},
      {"2037 last second", make_tm(2037, 12, 31, 23, 59, 59), 2145916799, "2037-12-31 23:59:59 w4 y364"},
      {"past 31 bits", make_tm(2038, 1, 19, 3, 14, 8), 2147483648, "2038-01-19 03:14:08 w2 y18"},
      {"2038 last second", make_tm(2038, 12, 31, 23, 59, 59), 2177452799, "2038-12-31 23:59:59 w5 y364"},
      {"2039", make_tm(2039, 1, 1), -1, nullptr},
      {"into 2039 by carrying", make_tm(2038, 12, 31, 23, 59, 60), -1, nullptr},
      {"into 2039 by months", make_tm(2038, 13, 1), -1, nullptr},
      {"seconds carry into the year", make_tm(1999, 12, 31, 23, 59, 60), 946684800, "2000-01-01 00:00:00 w6 y0"},
      {"minutes into the leap day", make_tm(2000, 2, 28, 23, 60), 951782400, "2000-02-29 00:00:00 w2 y59"},
      {"hours carry", make_tm(2000, 2, 28, 48), 951868800, "2000-03-01 00:00:00 w3 y60"},
      {"29 February 2001", make_tm(2001, 2, 29), 983404800, "2001-03-01 00:00:00 w4 y59"},
      {"30 February 2000", make_tm(2000, 2, 30), 951868800, "2000-03-01 00:00:00 w3 y60"},
      {"32 December", make_tm(1999, 12, 32), 946684800, "2000-01-01 00:00:00 w6 y0"},
      {"month 12", make_tm(1999, 13, 1), 946684800, "2000-01-01 00:00:00 w6 y0"},
      {"month -1", make_tm(2000, 0, 31), 946684800 - 86400, "1999-12-31 00:00:00 w5 y364"},
      {"day 0", make_tm(2000, 3, 0), 951782400, "2000-02-29 00:00:00 w2 y59"},
      {"negative second", make_tm(2000, 1, 1, 0, 0, -1), 946684799, "1999-12-31 23:59:59 w5 y364"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Works on a copy, since tm_to_seconds rewrites its argument. A refused date must come back
    // untouched, weekday included: 1 January 2039 keeps w0, although that day is a Saturday.
    ytm t = c.in;
    EXPECT_EQ(tm_to_seconds(&t), c.seconds);
    EXPECT_EQ(tm_text(t), c.text ? c.text : tm_text(c.in));
  }
  ytm full = make_tm(1999, 12, 31, 23, 59, 59);
  // tm_year may also hold the full year: 1999 is read as that year, not as 1900 + 1999. The
  // end-of-2038 limit applies in this form too.
  full.tm_year = 1999;
  EXPECT_EQ(tm_to_seconds(&full), 946684799);
  full.tm_year = 2039;
  EXPECT_EQ(tm_to_seconds(&full), -1);
  EXPECT_EQ(tm_to_seconds(nullptr), -1);
}

TEST(TmToSeconds, InvertsSecondsToTm) {
  // Starts at 1 because second 0 comes back as -1, and stops below the first second of 2039. A
  // step is 7 days, 1 hour and 13 seconds, so the time of day changes from sample to sample.
  for (yseconds s = 1; s < 2177452800; s += 86400 * 7 + 3613) {
    ytm t = seconds_to_tm(s);
    ASSERT_EQ(tm_to_seconds(&t), s) << tm_text(t);
  }
}

// ---- Packed DOS stamps ---------------------------------------------------

namespace {
// Packs the date into the low half (day, month from bit 5, years since 1980 from bit 9) and the
// time into the high half (halved seconds, minutes from bit 5, hours from bit 11). 1999-03-01
// 10:20:30 gives 0x2661 and 0x528F, together 0x528F2661. Nothing is masked, so month 13 or hour 24
// goes in as it is.
uint32_t stamp_of(int y, int mo, int d, int h, int mi, int s) {
  const uint32_t date = static_cast<uint32_t>(d | mo << 5 | (y - 1980) << 9);
  const uint32_t time = static_cast<uint32_t>(s / 2 | mi << 5 | h << 11);
  return date | time << 16;
}
}  // namespace

TEST(DosStamp, ToSeconds) {
  // 0 means the stamp was refused. Years before 1985 and after 2038 are, although the format
  // covers 1980 to 2107, and so are day 0 and months 0 and 13. Hour 24 is not: it carries from 28
  // to 29 February 2000.
  struct Case {
    const char* label;
    uint32_t stamp;
    yseconds seconds;
  } cases[] = {
      {"zero", 0, 0},
      {"1984", stamp_of(1984, 12, 31, 23, 59, 58), 0},
      {"1985", stamp_of(1985, 1, 1, 0, 0, 0), 473385600},
      {"day 0", stamp_of(1999, 3, 0, 10, 20, 30), 0},
      {"month 0", stamp_of(1999, 0, 1, 10, 20, 30), 0},
      {"month 13", stamp_of(1999, 13, 1, 10, 20, 30), 0},
      {"1999", stamp_of(1999, 3, 1, 10, 20, 30), 920283630},
      {"2000 leap day", stamp_of(2000, 2, 29, 12, 0, 0), 951825600},
      {"2038 last even second", stamp_of(2038, 12, 31, 23, 59, 58), 2177452798},
      {"2039", stamp_of(2039, 1, 1, 0, 0, 0), 0},
      {"hour 24 carries", stamp_of(2000, 2, 28, 24, 0, 0), 951782400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Filled with an unrelated date, so that a refused stamp can be shown to leave the caller's
    // record alone.
    ytm out = make_tm(1990, 5, 5);
    EXPECT_EQ(dos_stamp_to_seconds(c.stamp, &out), c.seconds);
    if (c.seconds)
      EXPECT_EQ(tm_text(out), tm_text(seconds_to_tm(c.seconds)));
    else
      EXPECT_EQ(tm_text(out), tm_text(make_tm(1990, 5, 5))) << "left alone";
    EXPECT_EQ(dos_stamp_to_seconds(c.stamp, nullptr), c.seconds);
  }
}

TEST(DosStamp, FromSeconds) {
  EXPECT_EQ(seconds_to_dos_stamp(0), 0u);
  EXPECT_EQ(seconds_to_dos_stamp(-1), 0u);
  EXPECT_EQ(seconds_to_dos_stamp(315532799), 0u) << "1979 has no stamp";
  // Writing reaches further than reading: 1980 and 2099 get stamps here, but dos_stamp_to_seconds
  // refuses both years.
  EXPECT_EQ(seconds_to_dos_stamp(315532800), stamp_of(1980, 1, 1, 0, 0, 0));
  EXPECT_EQ(seconds_to_dos_stamp(920283631), stamp_of(1999, 3, 1, 10, 20, 30)) << "odd second dropped";
  EXPECT_EQ(seconds_to_dos_stamp(4102444799), stamp_of(2099, 12, 31, 23, 59, 58));
  // The round trip needs an even second, as the format keeps seconds halved; 31 would come back as
  // 30.
  const yseconds s = 920283630;  // 1999-03-01 10:20:30
  EXPECT_EQ(dos_stamp_to_seconds(seconds_to_dos_stamp(s), nullptr), s);
}

TEST(DosStamp, Texts) {
  const uint32_t stamp = stamp_of(1999, 3, 1, 10, 20, 30);
  const uint8_t bytes[4] = {static_cast<uint8_t>(stamp), static_cast<uint8_t>(stamp >> 8),
                            static_cast<uint8_t>(stamp >> 16), static_cast<uint8_t>(stamp >> 24)};
  // The formatters print the raw fields with no date check: all bits set gives 1980 + 127 = 2107,
  // month 15 and 31 * 2 = 62 seconds. format_dos_stamp_time_low expects the halves the other way
  // round, so its row swaps them.
  struct Case {
    const char* label;
    void (*format)(char*, uint32_t);
    uint32_t stamp;
    const char* text;
  } cases[] = {
      {"zero shows raw fields", format_dos_stamp, 0, "1980-00-00 00:00:00"},
      {"widest fields", format_dos_stamp, 0xFFFFFFFF, "2107-15-31 31:63:62"},
      {"date low", format_dos_stamp, stamp, "1999-03-01 10:20:30"},
      {"time low", format_dos_stamp_time_low, stamp << 16 | stamp >> 16, "1999-03-01 10:20:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<char[]> buffer(new char[kDateTextSize]);
    c.format(buffer.get(), c.stamp);
    EXPECT_STREQ(buffer.get(), c.text);
  }
  std::unique_ptr<char[]> buffer(new char[kDateTextSize]);
  format_dos_stamp_bytes(buffer.get(), bytes);
  EXPECT_STREQ(buffer.get(), "1999-03-01 10:20:30");
}

TEST(FormatIsoTime, Seconds) {
  std::unique_ptr<char[]> buffer(new char[kDateTextSize]);
  format_iso_time(buffer.get(), 951825600);
  EXPECT_STREQ(buffer.get(), "2000-02-29 12:00:00");
  format_iso_time(buffer.get(), 2177452799);
  EXPECT_STREQ(buffer.get(), "2038-12-31 23:59:59");
  format_iso_time(buffer.get(), 4102444799);
  EXPECT_STREQ(buffer.get(), "2099-12-31 23:59:59");
}

// ---- FTS date text -------------------------------------------------------

TEST(ParseFtsDate, Texts) {
  // The weekday and the seconds may be left out, the minutes may not. Two-digit years from 80 are
  // 19xx and lower ones 20xx, so "79" is 2079 and falls to the end-of-2038 limit. The time
  // carries: 23:59:60 on 31 December 1999 is 946684800. An overlong year must give -1, not wrap
  // into a valid one.
  struct Case {
    const char* text;
    yseconds seconds;
  } cases[] = {
      {"", -1},
      {"   ", -1},
      {"Mon", -1},
      {"01", -1},
      {"01 Jan", -1},
      {"Mon 17 Mar", -1},
      {"01 Jan 99", -1},
      {"01 Jan 99 12", -1},
      {"01 Jan 99 12:", -1},
      {"01 Xyz 99 12:34", -1},
      {"01 1 99 12:34", -1},
      {"01 Jan 99  12:34:56", 915194096},
      {"Mon  1 Jan 99 12:34", 915194040},
      {"  17 Mar 05 01:02", 1111021320},
      {"17 Mar 05 01:02:", 1111021320},
      {"17 mar 2005 01:02:00", 1111021320},
      {"29 Feb 00 12:00:00", 951825600},
      {"31 Dec 99 23:59:60", 946684800},
      {"01 Jan 80 00:00:00", 315532800},
      {"01 Jan 79 00:00:00", -1},  // 2079
      {"31 Dec 38 23:59:59", 2177452799},
      {"01 Jan 39 00:00:00", -1},
      {"01 Jan 99999999999999 12:34", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_fts_date(exact_copy(c.text).get()), c.seconds);
  }
  EXPECT_EQ(parse_fts_date(nullptr), -1);
}

// ---- format_time and the names -------------------------------------------

TEST(FormatTime, BufferLimits) {
  const ytm t = make_tm(1999, 2, 5, 9, 7);
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // 0 is returned both for an empty result and for one that does not fit. In the second case the
  // buffer still holds a terminated beginning: "%Y-%m" in 5 bytes leaves "1999". The size includes
  // the terminator.
  EXPECT_EQ(format_time(buffer, 0, "%Y", t), 0);
  EXPECT_EQ(buffer[0], 'x') << "size 0 writes nothing";
  EXPECT_EQ(format_time(nullptr, 0, "%Y", t), 0);
  EXPECT_EQ(format_time(buffer, 1, "%Y", t), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(format_time(buffer, 1, "", t), 0);
  EXPECT_EQ(format_time(buffer, 5, "%Y-%m", t), 0);
  EXPECT_STREQ(buffer, "1999");
  EXPECT_EQ(format_time(buffer, 5, "%Y", t), 4);
  EXPECT_STREQ(buffer, "1999");
  EXPECT_EQ(format_time(buffer, 3, "%B", t), 0);
  EXPECT_STREQ(buffer, "Fe");
  EXPECT_EQ(format_time(buffer, sizeof buffer, nullptr, t), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(FormatTime, Conversions) {
  // format_time takes the weekday and the day of the year from the record and does not work them
  // out, so they are set by hand to agree with the date.
  ytm fri = make_tm(1999, 2, 5, 9, 7, 3);  // a Friday; 1 January 1999 was a Friday
  fri.tm_wday = 5;
  fri.tm_yday = 35;
  ytm sun = make_tm(2006, 1, 1, 0, 0, 0);  // 1 January on a Sunday
  ytm mon = make_tm(2006, 1, 2, 12, 0, 0);
  mon.tm_wday = 1;
  mon.tm_yday = 1;
  ytm mon2 = make_tm(2006, 1, 9, 13, 0, 0);
  mon2.tm_wday = 1;
  mon2.tm_yday = 8;
  ytm bad = fri;
  bad.tm_wday = 7;
  bad.tm_mon = -1;
  // Several of these texts differ from strftime: midnight is "00" under %I, not 12, and an unknown
  // or unfinished conversion gives "00". So do week numbers: Friday 5 February 1999 gives 05 and
  // 06, where strftime has 05 for both.
  struct Case {
    const char* label;
    const ytm& t;
    const char* format;
    const char* text;
  } cases[] = {
      {"plain text", fri, "at noon", "at noon"},
      {"fields", fri, "%d-%b-%y %H:%M", "05-Feb-99 09:07"},
      {"names", fri, "%a %A %b %B", "Fri Friday Feb February"},
      {"numbers", fri, "%d %m %j %S %w %y %Y", "05 02 036 03 5 99 1999"},
      {"percent", fri, "100%%", "100%"},
      {"unknown conversion", fri, "[%q]", "[00]"},
      {"percent at the end", fri, "x%", "x00"},
      {"midnight", sun, "%I %p", "00 AM"},
      {"noon", mon, "%I %p", "12 PM"},
      {"afternoon", mon2, "%I %p", "01 PM"},
      {"weeks on a Friday", fri, "%U %W", "05 06"},
      {"weeks on 1 January, a Sunday", sun, "%U %W", "00 01"},
      {"weeks on 2 January, a Monday", mon, "%U %W", "00 01"},
      {"weeks on 9 January, a Monday", mon2, "%U %W", "01 02"},
      {"weekday and month out of range", bad, "%a %A %b %B", "??? ??? ??? ???"},
      {"two-digit year", sun, "%y", "06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    char buffer[64];
    EXPECT_EQ(format_time(buffer, sizeof buffer, c.format, c.t), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(NamesTest, ReplacementNames) {
  const ytm t = make_tm(1999, 2, 5, 9, 7);  // tm_wday 0: Sunday
  char buffer[64];
  // A slot is a base plus an index from 0, so + 1 is February and + 6 Saturday. Short and full
  // names are separate: with the short Sunday replaced, %a gives Dom and %A still Sunday.
  EXPECT_TRUE(set_date_name(kDateNameShortMonth + 1, "Fev"));
  EXPECT_TRUE(set_date_name(kDateNameFullMonth + 1, "Fevereiro"));
  EXPECT_TRUE(set_date_name(kDateNameShortDay, "Dom"));
  EXPECT_TRUE(set_date_name(kDateNameFullDay + 6, "Sabado"));
  format_time(buffer, sizeof buffer, "%d-%b-%y %H:%M %B %a %A", t);
  EXPECT_STREQ(buffer, "05-Fev-99 09:07 Fevereiro Dom Sunday");
  EXPECT_STREQ(date_name(kDateNameFullDay + 6), "Sabado");

  // Null and the empty text both bring the built-in name back.
  EXPECT_TRUE(set_date_name(kDateNameShortMonth + 1, nullptr));
  EXPECT_TRUE(set_date_name(kDateNameShortDay, ""));
  format_time(buffer, sizeof buffer, "%b %a", t);
  EXPECT_STREQ(buffer, "Feb Sun");

  EXPECT_FALSE(set_date_name(-1, "x"));
  EXPECT_FALSE(set_date_name(kDateNameCount, "x"));
  EXPECT_STREQ(date_name(-1), "???");
  EXPECT_STREQ(date_name(kDateNameCount), "???");
  EXPECT_STREQ(date_name(kDateNameCount - 1), "December");

  reset_date_names();
  EXPECT_STREQ(date_name(kDateNameFullDay + 6), "Saturday");
  EXPECT_STREQ(date_name(kDateNameFullMonth + 1), "February");
}
