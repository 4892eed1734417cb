#pragma once
// Dates and times as the program keeps them: seconds since 1 January 1970
// counted in local time as if local time were UTC (message bases store local
// times; no time zone is applied anywhere here). This file holds the clock,
// the conversions between seconds, broken-down times, the packed DOS stamps of
// the message-base formats and Gregorian day numbers, the reader of the FTS
// date text of stored messages, and a strftime-like formatter whose day and
// month names the language file may replace.
//
// Leap years follow the four-year rule only wherever seconds are involved, so
// seconds and broken-down times are exact from 1970 to 2099; day numbers use
// the full Gregorian rule. The clock is the installed platform clock
// (yall/platform/clock.h), so a test's FakeClock drives all of it.

#include <cstddef>
#include <cstdint>

// Seconds since 1970-01-01 00:00:00 local time. Every value the program
// stores fits 32 bits unsigned (up to 2106); the wider signed type lets -1
// say "no time" without colliding with a real one.
using yseconds = int64_t;

// A broken-down time. Fields as in C's struct tm, laid out as our own.
struct ytm {
  int32_t tm_sec = 0;    // 0-59 (input may overflow; tm_to_seconds carries)
  int32_t tm_min = 0;    // 0-59
  int32_t tm_hour = 0;   // 0-23
  int32_t tm_mday = 0;   // 1-31
  int32_t tm_mon = 0;    // 0-11
  int32_t tm_year = 0;   // year - 1900
  int32_t tm_wday = 0;   // 0 = Sunday
  int32_t tm_yday = 0;   // 0-365
  int32_t tm_isdst = 0;  // always 0
};

// ---- Clock ---------------------------------------------------------------

// Local time now in seconds; also stored through out unless it is null.
yseconds current_seconds(yseconds* out);

// Milliseconds since the program started, from the monotonic clock. The
// start is taken once at start-up; when another clock has been installed
// since (a test's FakeClock, or the system clock back again) or the clock
// reads earlier than the start, the start is taken afresh from that clock on
// the next call (which gives 0), so elapsed time never runs backwards or
// spans two clocks.
uint64_t elapsed_ms();

// Sleep n milliseconds through the installed clock, the screen pushed first. idle_sleep_ms is the
// pick lists' own entry, kept apart so their idle wait can change alone.
void sleep_ms(uint32_t n);
void idle_sleep_ms(uint32_t n);

// ---- Seconds and broken-down times ---------------------------------------

// The broken-down time of seconds (exact 1970-2099). Values below 0 are taken
// as 0 and values above 0xFFFFFFFF as 0xFFFFFFFF, the range the 32-bit
// stored seconds can hold.
ytm seconds_to_tm(yseconds seconds);

// Normalises *t in place (overflowing or negative seconds, minutes, hours,
// days and months carry over) and returns its seconds. A tm_year of 1970 or
// more is a full year, anything less a year since 1900. -1 when the year as
// given is before 1970 or from 2039 on, when the normalised time falls outside
// 1970-2038, and for exactly 0 (1970-01-01 00:00:00). *t is left as given
// when the time falls outside the range.
yseconds tm_to_seconds(ytm* t);

// ---- Day numbers (Gregorian) ---------------------------------------------

// Day number of a date (month 1-12); 1 January 1900 is day 1.
int32_t day_number(int year, int month, int day);
// The date of a day number; the inverse of day_number.
void day_number_to_date(int32_t n, int* year, int* month, int* day);
// 0 = Sunday ... 6 = Saturday (month 1-12).
int weekday_of(int year, int month, int day);

// 1-12 from the first letters of an English month name, ignoring case
// ("Ja" January, "Jul" July, other "J" June, "Mar" March, other "M" May, ...);
// 0 for anything else, an empty text and null included.
int month_from_name(const char* text);

// ---- Packed DOS stamps ---------------------------------------------------
// A stamp holds the date word in its low half (day bits 0-4, month 1-12 bits
// 5-8, year - 1980 bits 9-15) and the time word in its high half (seconds / 2
// bits 0-4, minute bits 5-10, hour bits 11-15).

// The seconds of a stamp; 0 when its year is before 1985, its day is 0, its
// month is 0 or above 12, or its time falls outside what tm_to_seconds takes.
// The normalised broken-down time goes to out (unless null) when the result is
// not 0; out is left alone otherwise.
yseconds dos_stamp_to_seconds(uint32_t stamp, ytm* out);
// The stamp of seconds; 0 for 0 and for times before 1980, which a stamp
// cannot hold.
uint32_t seconds_to_dos_stamp(yseconds seconds);

// Buffer size of the texts below: "YYYY-MM-DD HH:MM:SS" and its terminator.
constexpr int kDateTextSize = 20;

// "%04u-%02u-%02u %02u:%02u:%02u" (year, month, day, hour, minute, second) of
// the stamp's raw fields, into a buffer of kDateTextSize bytes.
void format_dos_stamp(char* buffer, uint32_t stamp);
// The same from a stamp with the time word low and the date word high.
void format_dos_stamp_time_low(char* buffer, uint32_t stamp);
// The same from four stored bytes: the date word, then the time word, each
// little-endian.
void format_dos_stamp_bytes(char* buffer, const uint8_t bytes[4]);

// ---- Text ----------------------------------------------------------------

// "YYYY-MM-DD HH:MM:SS" of seconds, into a buffer of kDateTextSize bytes.
void format_iso_time(char* buffer, yseconds seconds);

// The seconds of an FTS date text, or -1. Both "01 Jan 99  12:34:56" and
// "Mon  1 Jan 99 12:34" are read: an optional leading weekday word, the day,
// a month name, the year (80 and above as given, four digits included, below
// 80 as 2000 + year), and the hour, a separator and the minute, optionally a
// separator and the seconds. Anything missing up to the minute gives -1.
// Never reads past the terminator; null gives -1.
yseconds parse_fts_date(const char* text);

// strftime-like formatting of t into buffer. At most size - 1 characters are
// written and the output is always terminated (size 0 writes nothing).
// Returns the number of characters written, or 0 when the output was cut.
// Conversions: %% %a %A %b %B %d %H %I %j %m %M %p %S %U %W %w %y %Y; any
// other character after "%" gives "00", and so does a "%" that ends the
// format. %I keeps 12 as 12 and gives 00 for midnight; %U and %W number the
// weeks from the weekday of 1 January as:
//   %U = (yday + wday1) / 7,  %W = 1 + (yday + wday1 - 1) / 7 (toward zero).
// A weekday or month outside its range prints "???" for its name.
int format_time(char* buffer, size_t size, const char* format, const ytm& t);

// ---- Day and month names -------------------------------------------------
// The replacement names that the language file sets, used instead of the
// English ones while filled. Indexes: short day names from
// kDateNameShortDay (Sunday first), full day names from kDateNameFullDay,
// short month names from kDateNameShortMonth (January first), full month
// names from kDateNameFullMonth. "AM" and "PM" have no replacement.

constexpr int kDateNameShortDay = 0;
constexpr int kDateNameFullDay = 7;
constexpr int kDateNameShortMonth = 14;
constexpr int kDateNameFullMonth = 26;
constexpr int kDateNameCount = 38;

// Sets one replacement name (copied); null or "" empties the entry. Returns
// false, changing nothing, for an index outside 0 to kDateNameCount - 1.
bool set_date_name(int index, const char* text);
// Empties every replacement name.
void reset_date_names();
// The name in use at an index: the replacement when filled, else the English
// one; "???" for an index out of range.
const char* date_name(int index);
