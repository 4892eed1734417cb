// The screen blanker: a blank screen, with blanker type 1 a small box with
// the version and the clock that jumps about, run as the keyboard's idle
// callback inside one key wait.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/ui/idle_work.h"
#include "app/core/version.h"
#include "yall/datetime.h"
#include "yall/platform/console.h"
#include "yall/relayout.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"

namespace {

constexpr int kBlankAttribute = 0x07;
constexpr int64_t kMoveIntervalMs = 5000;

// blanking says what is wanted and blank_window says what is on the screen. ScreenBlanker compares
// the two on each call to decide whether to open, close or move, so a handle must go back to 0
// whenever its window closes.
struct BlankerState {
  bool blanking = false;
  int blank_window = 0;  // handle; 0 while not open
  int box_window = 0;
  bool cursor_was_hidden = false;
  int64_t last_move_ms = 0;
  char second_line[128] = "";
};
BlankerState g_blanker;

// The wait window's look: box type, border and text colour.
struct BoxLook {
  // These values hold until a configuration exists; after that the box takes the wait window's
  // colours, with one colour for both border and text.
  int box = 1;
  int border = 0x5F;
  int text = 0x5F;
};
BoxLook wait_window_look() {
  BoxLook look;
  if (g_config) {
    look.box = static_cast<int>(g_config->colours[ColourSlot(kColourInfo, 0)]);
    look.border = static_cast<int>(g_config->colours[ColourSlot(kColourInfo, 1)]);
    look.text = look.border;
  }
  return look;
}

bool box_type_wanted() { return g_config && g_config->blanker_show == 1; }

// 0 .. range - 1; 0 when there is no room.
int random_below(int range) { return range > 0 ? std::rand() % range : 0; }

void close_window(int& handle) {
  // CloseWindow acts on the selected window, so the handle is selected first. If that fails,
  // nothing is closed, because another window would be hit; the handle is cleared either way.
  if (!handle) return;
  if (SelectWindow(handle) == kWinOk) CloseWindow();
  handle = 0;
}

}  // namespace

bool ScreenBlanking() { return g_blanker.blanking; }

void SetBlankerSecondLine(const char* text) {
  copy_bounded(g_blanker.second_line, text ? text : "", sizeof g_blanker.second_line);
}

// Called directly by RunScreenBlanker to open and to close, and between those calls by the
// keyboard while it waits for a key.
void ScreenBlanker() {
  BlankerState& b = g_blanker;
  PeriodicSemaphorePoll();

  char clock[40];
  format_time(clock, sizeof clock, "%H:%M:%S", seconds_to_tm(current_seconds(nullptr)));
  char line1[96];
  char line2[140] = "";
  std::snprintf(line1, sizeof line1, " %s %s ", LongVersionText(), clock);
  if (!is_blank_text(b.second_line)) std::snprintf(line2, sizeof line2, " %s ", b.second_line);
  const int length1 = static_cast<int>(std::strlen(line1));
  const int length2 = static_cast<int>(std::strlen(line2));
  const int longest = length1 > length2 ? length1 : length2;
  // Two rows and two columns go to the frame. With longest 30 on 80 columns the width is 32 and
  // column is 0 to 47, so the right edge reaches 78 at most.
  const int height = line2[0] ? 4 : 3;
  const int width = longest + 2;
  const int rows = platform::screen().rows();
  const int columns = platform::screen().columns();
  const int row = random_below(rows - height);
  const int column = random_below(columns - longest - 2);
  const BoxLook look = wait_window_look();
  const int64_t now = static_cast<int64_t>(elapsed_ms());

  if (b.blanking && !b.blank_window) {
    b.cursor_was_hidden = CursorIsHidden();
    HideCursor();
    b.blank_window = OpenWindow(0, 0, rows - 1, columns - 1, kNoFrameBox, kBlankAttribute, kBlankAttribute, -1, -1);
    if (box_type_wanted())
      b.box_window =
          OpenWindow(row, column, row + height - 1, column + width - 1, look.box, look.border, look.text, -1, -1);
    b.last_move_ms = now;
  } else if (!b.blanking) {
    if (!b.blank_window) return;
    // The box lies on top of the blank window and was opened last, so it goes first.
    close_window(b.box_window);
    close_window(b.blank_window);
    if (!b.cursor_was_hidden) ShowCursor();
    return;
  } else if (now - b.last_move_ms > kMoveIntervalMs) {
    // The timer restarts even without a box, and the new place is the random row and column worked
    // out above for this call.
    if (b.box_window && SelectWindow(b.box_window) == kWinOk) MoveWindow(row, column);
    b.last_move_ms = now;
  }

  if (b.box_window) {
    // Printed again on each call, which keeps the clock running between moves. A line of 20
    // characters under a longest of 30 starts at offset 5.
    PrintInWindow(b.box_window, 0, (longest - length1) / 2, look.text, line1);
    if (line2[0]) PrintInWindow(b.box_window, 1, (longest - length2) / 2, look.text, line2);
  }
  // The stuffed key ends the wait in RunScreenBlanker as a typed key would; a timeout of 0 or less
  // turns this off.
  if (g_config && g_config->timeout > 0 && IdleSeconds() >= g_config->timeout) StuffKey(kKeyIdleTick);
}

void RunScreenBlanker() {
  g_blanker.blanking = true;
  // The old value is put back at the end rather than 0, so a caller that had already suspended the
  // handlers keeps them suspended.
  const int handlers_suspended = KeyHandlersSuspended;
  KeyHandlersSuspended = 1;
  const KeyFunction previous = keyboard_state.idle_callback;
  ScreenBlanker();
  keyboard_state.idle_callback = ScreenBlanker;
  // A change of the terminal's size is no key: the screens below are laid
  // out for the new size and the blank covers the whole of it again.
  while (ReadKey(kReadResize) == kKeyResize) {
    // blanking stays set while both handles drop to 0, so the ScreenBlanker call below takes its
    // opening branch and reads the new screen size.
    close_window(g_blanker.box_window);
    close_window(g_blanker.blank_window);
    RelayoutScreens();
    ScreenBlanker();
  }
  g_blanker.blanking = false;
  // With blanking cleared first, this call takes the closing branch.
  ScreenBlanker();
  keyboard_state.idle_callback = previous;
  KeyHandlersSuspended = handlers_suspended;
  if (idle_hooks.area_list_open && idle_hooks.area_list_open() && idle_hooks.redraw_area_list)
    idle_hooks.redraw_area_list();
}
