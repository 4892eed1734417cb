// The status line with its parts and the clock.

#include "app/ui/status_line.h"

#include <cstdio>
#include <cstring>
#include <vector>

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

// The part left of the status text.
void left_part(char* out, size_t size, char separator) {
  const int mode = g_config ? g_config->statusline_help : 0;
  if (mode == kStatusLogoHidden) {
    out[0] = 0;
  } else if (mode != 0) {
    std::snprintf(out, size, "%s %c ", TextF1Help(), separator);
  } else {
    std::snprintf(out, size, "%s%s%s%s%c%s%i.%i.%i%s %c ", version::kNamePrefix, version::kName, version::kNameSuffix,
                  version::kPlatformTag, g_marker, version::kVersionPrefix, version::kMajor, version::kMinor,
                  version::kRelease, version::kVersionSuffix, separator);
  }
}

void clock_part(char* out, size_t size, char separator) {
  out[0] = 0;
  if (!UiSwitch(kSwitchStatusClock)) return;
  char time[41];
  format_time(time, sizeof time, TextClockFormat(), seconds_to_tm(current_seconds(nullptr)));
  std::snprintf(out, size, " %c %s", separator, time);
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
  if (g_drawn && !UiSwitch(kSwitchStatusRefresh)) return;

  int box = UiColour(kColourStatus, kRoleBox);
  if (box < 0 || box >= kBoxSetCount) box = 0;
  const char separator = static_cast<char>(BoxCharSets[box][kBoxLeft]);
  char left[128];
  char clock[64];
  left_part(left, sizeof left, separator);
  clock_part(clock, sizeof clock, separator);

  const int columns = Video().columns;
  int width = columns - static_cast<int>(std::strlen(left) + std::strlen(clock)) - 2;
  if (width < 0) width = 0;
  std::vector<char> line(static_cast<size_t>(columns) + sizeof left + sizeof clock + 4);
  std::snprintf(line.data(), line.size(), " %s%-*.*s%s%s ", left, width, width, StatusText(), "", clock);

  int row = 0, column = 0;
  VidGetCursor(row, column);
  const int code = PrintInWindow(g_window, 0, 0, UiColour(kColourStatus, kRoleWindow), line.data());
  VidSetCursor(row, column);
  if (code == kWinOk) g_drawn = true;
}
