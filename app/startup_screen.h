#pragma once
// The screen as start-up sets it up: the size and the widths that follow
// from it, the two base windows (the status line on the last row and the
// shaded background above it) and the start-up window with the banner, the
// version and the title, which stays on screen until the reader draws over
// it.

// The configured screen mode, intensity and size, the cursor hidden. A
// terminal decides its own size: a configured size (at least 10 rows and 80
// columns) is taken only as far as the terminal has room for it.
void SetupScreen();

// The widths derived from the screen width: the display margin (0 or less
// is counted from the right edge; never wider than the screen), the
// editor's text and quote margins and the quote margin (0 or less from the
// right edge).
void DeriveMarginWidths();
// Negative columns of the message header and the header form counted from
// the right edge (value + width).
void DeriveHeaderColumns();

// The status-line window (the status text emptied) and the background
// window filled with the start-up box style's medium shade.
void CreateBaseWindows();
// After the terminal changed size: closes every open window and opens the
// base windows again at the new size (the status text emptied), and derives
// the display margin again from the new width. Installed as the screens'
// RebuildBaseWindows (app/ui/screen_layout.h).
void ReopenBaseWindows();
// Opens and fills the start-up window; the status text becomes
// "Initializing ...".
void ShowStartupScreen();
// Forgets the start-up window without restoring what it covers.
void DiscardStartupWindow();
