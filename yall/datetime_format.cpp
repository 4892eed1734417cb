// Date and time texts: format_time with its English day and month names and
// the replacement names of the language file, and the fixed "YYYY-MM-DD
// HH:MM:SS" texts of DOS stamps and seconds.

#include <cstdio>
#include <string>

#include "yall/datetime.h"

namespace {

// In the order of the replacement table.
const char* const kEnglishNames[kDateNameCount] = {
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    "January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December"};

// Filled from the language file; an empty entry leaves the English name.
std::string g_replacement_names[kDateNameCount];

const char* const kUnknownName = "???";

// The name at base + i for a field that must lie in 0 .. count - 1.
const char* field_name(int base, int count, int i) {
  return i >= 0 && i < count ? date_name(base + i) : kUnknownName;
}

// Output that keeps at most size - 1 characters and notes when it had to stop.
class Output {
 public:
  Output(char* buffer, size_t size) : buffer_(buffer), limit_(size - 1) {}
  void put(char c) {
    if (length_ < limit_)
      buffer_[length_++] = c;
    else
      cut_ = true;
  }
  void put(const char* text) {
    while (*text) put(*text++);
  }
  void number(int64_t value, int width) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*lld", width, static_cast<long long>(value));
    put(digits);
  }
  int finish() {
    buffer_[length_] = '\0';
    return cut_ ? 0 : static_cast<int>(length_);
  }

 private:
  char* buffer_;
  size_t limit_;
  size_t length_ = 0;
  bool cut_ = false;
};

// Writes the digits of value into width places from p; every field of a stamp
// fits its place, so the text is always the same 19 characters.
char* put_digits(char* p, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) p[i] = static_cast<char>('0' + value % 10);
  return p + width;
}

void format_stamp_words(char* buffer, unsigned date, unsigned time) {
  char* p = put_digits(buffer, ((date >> 9) & 0x7F) + 1980, 4);
  *p++ = '-';
  p = put_digits(p, (date >> 5) & 0x0F, 2);
  *p++ = '-';
  p = put_digits(p, date & 0x1F, 2);
  *p++ = ' ';
  p = put_digits(p, (time >> 11) & 0x1F, 2);
  *p++ = ':';
  p = put_digits(p, (time >> 5) & 0x3F, 2);
  *p++ = ':';
  p = put_digits(p, (time & 0x1F) * 2, 2);
  *p = '\0';
}

}  // namespace

bool set_date_name(int index, const char* text) {
  if (index < 0 || index >= kDateNameCount) return false;
  g_replacement_names[index] = text ? text : "";
  return true;
}

void reset_date_names() {
  for (std::string& name : g_replacement_names) name.clear();
}

const char* date_name(int index) {
  if (index < 0 || index >= kDateNameCount) return kUnknownName;
  const std::string& replacement = g_replacement_names[index];
  return replacement.empty() ? kEnglishNames[index] : replacement.c_str();
}

int format_time(char* buffer, size_t size, const char* format, const ytm& t) {
  if (!buffer || size == 0) return 0;
  Output out(buffer, size);
  // Weekday of 1 January, from the record itself, for the week numbers.
  const int64_t jan1 = ((static_cast<int64_t>(t.tm_wday) - t.tm_yday) % 7 + 7) % 7;
  for (const char* f = format ? format : ""; *f; ++f) {
    if (*f != '%') {
      out.put(*f);
      continue;
    }
    ++f;
    switch (*f) {
      case '%': out.put('%'); break;
      case 'a': out.put(field_name(kDateNameShortDay, 7, t.tm_wday)); break;
      case 'A': out.put(field_name(kDateNameFullDay, 7, t.tm_wday)); break;
      case 'b': out.put(field_name(kDateNameShortMonth, 12, t.tm_mon)); break;
      case 'B': out.put(field_name(kDateNameFullMonth, 12, t.tm_mon)); break;
      case 'd': out.number(t.tm_mday, 2); break;
      case 'H': out.number(t.tm_hour, 2); break;
      case 'I': out.number(t.tm_hour == 12 ? 12 : t.tm_hour % 12, 2); break;
      case 'j': out.number(static_cast<int64_t>(t.tm_yday) + 1, 3); break;
      case 'm': out.number(static_cast<int64_t>(t.tm_mon) + 1, 2); break;
      case 'M': out.number(t.tm_min, 2); break;
      case 'p': out.put(t.tm_hour >= 0 && t.tm_hour <= 11 ? "AM" : "PM"); break;
      case 'S': out.number(t.tm_sec, 2); break;
      case 'U': out.number((t.tm_yday + jan1) / 7, 2); break;
      case 'W': out.number(1 + (t.tm_yday + jan1 - 1) / 7, 2); break;
      case 'w': out.number(t.tm_wday, 1); break;
      case 'y': out.number((t.tm_year % 100 + 100) % 100, 2); break;
      case 'Y': out.number(static_cast<int64_t>(t.tm_year) + 1900, 1); break;
      case '\0':
        out.put("00");
        return out.finish();
      default: out.put("00"); break;
    }
  }
  return out.finish();
}

void format_iso_time(char* buffer, yseconds seconds) {
  format_time(buffer, kDateTextSize, "%Y-%m-%d %H:%M:%S", seconds_to_tm(seconds));
}

void format_dos_stamp(char* buffer, uint32_t stamp) { format_stamp_words(buffer, stamp & 0xFFFF, stamp >> 16); }

void format_dos_stamp_time_low(char* buffer, uint32_t stamp) {
  format_stamp_words(buffer, stamp >> 16, stamp & 0xFFFF);
}

void format_dos_stamp_bytes(char* buffer, const uint8_t bytes[4]) {
  format_stamp_words(buffer, bytes[0] | bytes[1] << 8, bytes[2] | bytes[3] << 8);
}
