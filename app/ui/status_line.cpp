// The status line with its parts and the clock.

#include "app/ui/status_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/config/config_globals.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "app/ui/ui_texts.h"
#include "app/core/version.h"
#include "yall/datetime.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"

namespace {

constexpr unsigned char kOwnMarker = 0xFD;
constexpr int kStatusLogoHidden = -1;

int g_window = 0;
bool g_drawn = false;
unsigned char g_marker = ' ';

// The parts are made again only when what they show changes: the line is
// drawn for every new status text, and a scan sets one for every area it
// passes.

// The part left of the status text.
const std::string& left_part(char separator) {
  static std::string cached;
  static int cached_mode = 0;
  static unsigned char cached_marker = 0;
  static char cached_separator = 0;
  static std::string cached_hint;
  const int mode = g_config ? g_config->statusline_help : 0;
  const char* hint = mode != 0 && mode != kStatusLogoHidden ? TextF1Help() : "";
  if (!cached.empty() && mode == cached_mode && g_marker == cached_marker && separator == cached_separator &&
      cached_hint == hint)
    return cached;
  char out[128];
  if (mode == kStatusLogoHidden) {
    out[0] = 0;
  } else if (mode != 0) {
    std::snprintf(out, sizeof out, "%s %c ", hint, separator);
  } else {
    std::snprintf(out, sizeof out, "%s%s%s%s%c%s%i.%i.%i%s %c ", version::kNamePrefix, version::kName,
                  version::kNameSuffix, version::kPlatformTag, g_marker, version::kVersionPrefix, version::kMajor,
                  version::kMinor, version::kRelease, version::kVersionSuffix, separator);
  }
  // The leading blank of the line keeps the cache from ever being empty.
  cached.assign(" ").append(out);
  cached_mode = mode;
  cached_marker = g_marker;
  cached_separator = separator;
  cached_hint = hint;
  return cached;
}

// The clock part, made again when the second or the clock format changes.
const std::string& clock_part(char separator) {
  static std::string cached;
  static yseconds cached_second = -1;
  static char cached_separator = 0;
  static std::string cached_format;
  static std::string none;
  if (!UiSwitch(kSwitchStatusClock)) return none;
  const yseconds now = current_seconds(nullptr);
  const char* format = TextClockFormat();
  if (now == cached_second && separator == cached_separator && cached_format == format) return cached;
  char time[41];
  format_time(time, sizeof time, format, seconds_to_tm(now));
  cached.assign(" ").append(1, separator).append(" ").append(time);
  cached_second = now;
  cached_separator = separator;
  cached_format = format;
  return cached;
}

}  // namespace

void SetStatusLineWindow(int handle) {
  g_window = handle;
  g_drawn = false;
}

int StatusLineWindow() { return g_window; }

void SetOwnMessageMarker(bool own) { g_marker = own ? kOwnMarker : ' '; }

void DrawStatusLine() {
  PlayEventSound(kSoundRelease);
  // Without a window (before start-up opens one) there is nothing to draw.
  if (g_window == 0 || (g_drawn && !UiSwitch(kSwitchStatusRefresh))) return;

  int box = UiColour(kColourStatus, kRoleBox);
  if (box < 0 || box >= kBoxSetCount) box = 0;
  const char separator = static_cast<char>(BoxCharSets[box][kBoxLeft]);
  const std::string& left = left_part(separator);
  const std::string& clock = clock_part(separator);

  // A blank, the left part, the status text cut or filled to the room
  // between, the clock and a blank: exactly the screen's width.
  const size_t columns = static_cast<size_t>(Video().columns > 0 ? Video().columns : 0);
  const size_t taken = left.size() + clock.size() + 1;
  const size_t width = columns > taken ? columns - taken : 0;
  const char* text = StatusText();
  const size_t length = strnlen(text, width);
  static std::string line;
  line.assign(left).append(text, length).append(width - length, ' ').append(clock).append(" ");
  int row = 0, column = 0;
  VidGetCursor(row, column);
  const int code = PrintInWindow(g_window, 0, 0, UiColour(kColourStatus, kRoleWindow), line.c_str());
  VidSetCursor(row, column);
  if (code == kWinOk) g_drawn = true;
}
