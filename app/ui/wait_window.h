#pragma once
// The one-line wait window in the middle of the screen and the progress
// meter below the same row. Both keep the active window and the cursor as
// they found them: output goes on where it went before.
//
// The wait row is (rows - 1) / 2, six rows lower while start-up's screen
// is up.
//
// The library shows wait texts with ShowWaitWindow and WaitWindowPrintf of
// yall/services.h, which the application's services send here.

#include <cstdint>

// A wait text holds at most this many characters (and never more than fit
// between the screen's edges); a longer one is cut.
constexpr int kWaitTextMax = 151;

int WaitRow();
// Start-up sets it while its screen is up.
void SetStartupWaitRow(bool startup);

// Shows the text, changes it, or closes the window (null). A text of
// another length than the one shown closes the window and opens it again
// centred on the same rows; one of the same length is written over.
void ShowWaitText(const char* text);
// The wait window's handle, 0 while closed.
int WaitWindowHandle();

// Modes of ProgressMeter.
enum progress_mode : int {
  kProgressOpen = 256,     // open (when closed) and draw the bar
  kProgressUpdate = 1024,  // draw the bar, opening the window when closed
  kProgressClose = 2048,
};
// A window 63 columns wide on the wait row, in the wait window's colours,
// the title centred in its frame, with a bar of 59 cells filled in
// proportion to position of total (position is held at total; a total of
// 0 shows only the first cell).
void ProgressMeter(int mode, int bar_colour, uint32_t position, uint32_t total, const char* title);
int ProgressWindowHandle();
