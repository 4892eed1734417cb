// The wait window and the progress meter.

#include "app/ui/wait_window.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "app/ui/ui_colours.h"
#include "app/ui/window_helpers.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

// Shows a one-line wait text and a progress bar, each in its own window, without disturbing the
// window and cursor in use. ShowWaitText and ProgressMeter first let KeepActive note both, then
// check with still_open that their remembered handle is valid, then draw; KeepActive's destructor
// puts window and cursor back on every return path. This struct remembers what the wait window
// shows, so that an unchanged text is not printed again and a new length leads to a new window.
struct WaitWindow {
  int handle = 0;
  int top = 0;  // its rows stay while it changes width
  int length = 0;
  char text[kWaitTextMax + 1] = "";
};
WaitWindow g_wait;
int g_progress = 0;
bool g_startup = false;

constexpr int kProgressWidth = 63;
constexpr int kProgressBarCells = 59;

// Forgets a handle that another caller closed (CloseAllWindows, a screen
// that closed every window above it).
int still_open(int handle) { return handle && FindWindow(handle) ? handle : 0; }

// Remembers the active window and the cursor, and puts both back.
class KeepActive {
 public:
  KeepActive() : window_(ActiveWindowHandle()) { VidGetCursor(row_, column_); }
  ~KeepActive() {
    // The remembered window may have been closed meanwhile, perhaps by the guarded function
    // itself, so it is selected only if it still exists.
    if (still_open(window_) && window_ != ActiveWindowHandle()) SelectWindow(window_);
    VidSetCursor(row_, column_);
  }
  KeepActive(const KeepActive&) = delete;
  KeepActive& operator=(const KeepActive&) = delete;

 private:
  int window_;
  int row_ = 0, column_ = 0;
};

// Needs length to be at most the screen's columns less 2. For 80 columns and length 10, left is 34
// and right is 45: ten cells of text between two frame columns. Length 78 gives 0 to 79, the full
// width.
void open_wait_window(int top, int length) {
  const int left = (Video().columns - length) / 2 - 1;
  g_wait.handle = OpenWindow(top, left, top + 2, left + length + 1, UiBox(kColourInfo),
                             UiColour(kColourInfo, kRoleBorder), UiColour(kColourInfo, kRoleWindow), -1, -1);
  if (!g_wait.handle) return;
  g_wait.top = top;
  g_wait.length = length;
  // A new window is blank, so the remembered text is emptied too; otherwise ShowWaitText could
  // take the text for already shown and skip printing it.
  g_wait.text[0] = 0;
  AddWindowShadow();
}

void close_wait_window() {
  if (g_wait.handle) {
    // CloseWindow takes no handle and works on the active window, so the wait window has to be
    // selected first.
    SelectWindow(g_wait.handle);
    CloseWindow();
  }
  g_wait.handle = 0;
  g_wait.text[0] = 0;
}

void draw_bar(int colour, uint32_t position, uint32_t total) {
  // The bar computes in int: halve both until the total fits.
  position = std::min(position, total);
  while (total > static_cast<uint32_t>(INT_MAX)) {
    // Halving both keeps their proportion: 1,000,000,000 of 3,000,000,000 becomes 500,000,000 of
    // 1,500,000,000, which fits an int.
    total >>= 1;
    position >>= 1;
  }
  DrawProgressBar(2, 1, 0, -kProgressBarCells, 1, colour, static_cast<int>(position), static_cast<int>(total));
}

}  // namespace

// For 25 rows this gives 12, or 18 during start-up.
int WaitRow() { return (Video().rows - 1) / 2 + (g_startup ? 6 : 0); }

void SetStartupWaitRow(bool startup) { g_startup = startup; }

void ShowWaitText(const char* text) {
  KeepActive keep;
  g_wait.handle = still_open(g_wait.handle);
  if (!text) {
    close_wait_window();
    return;
  }
  // Cut to what the window can show between the screen's edges.
  char shown[kWaitTextMax + 1];
  // Two columns are kept for the frame; the clamp also keeps a tiny or unset screen width from
  // giving a negative size.
  const int room = std::clamp(Video().columns - 2, 0, kWaitTextMax);
  copy_bounded(shown, text, static_cast<size_t>(room) + 1);
  const int length = static_cast<int>(std::strlen(shown));

  if (g_wait.handle && length != g_wait.length) {
    // Copied before closing so that the new window keeps the old row, even if WaitRow would now
    // give another.
    const int top = g_wait.top;
    close_wait_window();
    open_wait_window(top, length);
  } else if (!g_wait.handle) {
    open_wait_window(WaitRow(), length);
  } else {
    SelectWindow(g_wait.handle);
  }
  if (!g_wait.handle || std::strcmp(shown, g_wait.text) == 0) return;
  copy_bounded(g_wait.text, shown, sizeof g_wait.text);
  WindowPrintAt(0, 0, UiColour(kColourInfo, kRoleWindow), shown);
}

int WaitWindowHandle() { return still_open(g_wait.handle); }

void ProgressMeter(int mode, int bar_colour, uint32_t position, uint32_t total, const char* title) {
  KeepActive keep;
  g_progress = still_open(g_progress);
  // The drawing and closing calls below carry no handle, so the meter must be the active window
  // before them.
  if (g_progress) SelectWindow(g_progress);
  // Opening an open meter only redraws its bar; the title is used just when the window is created.
  if (mode == kProgressOpen || (mode == kProgressUpdate && !g_progress)) {
    if (!g_progress) {
      const int top = WaitRow();
      const int left = (Video().columns - kProgressWidth) / 2 - 1;
      g_progress = OpenWindow(top, left, top + 2, left + kProgressWidth - 1, UiBox(kColourInfo),
                              UiColour(kColourInfo, kRoleBorder), UiColour(kColourInfo, kRoleWindow), -1, -1);
      if (!g_progress) return;
      SetNextWindowTitle(title, 2, UiColour(kColourInfo, kRoleTitle));
      DrawWindowTitle();
    }
    draw_bar(bar_colour, position, total);
  } else if (mode == kProgressUpdate) {
    draw_bar(bar_colour, position, total);
  } else if (mode == kProgressClose && g_progress) {
    CloseWindow();
    g_progress = 0;
  }
}

int ProgressWindowHandle() { return still_open(g_progress); }
