#pragma once
// Output into the active window of the window manager (yall/winmgr.h):
// teletype text with control characters and in-band attribute escapes,
// positioned printing, clearing and scrolling the interior, and the frame's
// decorations: titles, border texts, scroll bars, position bars and lines
// that join the frame and each other.
//
// Coordinates are window-relative (row 0, column 0 is the interior's
// top-left cell). Every operation stores its result code in
// window_manager.result and returns it: 4 without a window, 5 for a start
// outside the interior, 8 for text that does not fit, 9 for a box set
// outside 0-7, 10 for a frame operation on a frameless window.
//
// Teletype escapes in WindowPuts (ESC = 0x1B; x, c, n the following bytes):
//   ESC +  / ESC -   text attribute + 1 / - 1 (held within 0..255)
//   ESC A x          text attribute := x
//   ESC B x          background := x & 0x70
//   ESC F x          foreground colour := x & 7
//   ESC I / ESC L    intensity (0x08) / blink (0x80) toggled
//   ESC X            foreground and background swapped
//   ESC C x / ESC R x  cursor to column / row x (beyond the interior: its
//                    last column / row)
//   ESC D c n        c written n times, as WindowPutChar
//   ESC E L / S / W  clear to the end of the line / the window / the window
// Consecutive sequences form a run: each starts from the text attribute as
// it was when the run began, changed only by the run's + and -. ESC E with
// another byte consumes it; ESC with any other byte drops the ESC and prints
// the byte. A sequence cut short by the end of the text ends it.

#include <cstdint>

// ---- teletype output (text attribute, at the window cursor) --------------------

// Bell (7), backspace (8), tab (9), line feed (10), carriage return (13)
// and the escapes above; every other byte is printed. A cursor past the
// right edge goes to the next row, below the last row the interior scrolls
// up. The console cursor ends at the window cursor. 5 for a window whose
// frame leaves no interior (nothing is written on the frame).
int WindowPuts(const char* text);
// One character, with the control handling of WindowPuts; ESC is printed.
int WindowPutChar(int character);
int WindowPutCharRepeat(int character, int count);
// Formats (without a length limit) and passes the text to WindowPuts.
int WindowPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- positioned output ---------------------------------------------------------------

int WindowPrintChar(int row, int column, int attribute, int character);
// Not wrapped; cut at the interior's right edge, so nothing lands on the
// frame or beyond the window.
int WindowPrintAt(int row, int column, int attribute, const char* text);
int WindowPrintAtf(int row, int column, int attribute, const char* format, ...) __attribute__((format(printf, 4, 5)));
// cells: character and attribute bytes in turn; cut like WindowPrintAt.
int WindowPrintCells(int row, int column, const uint8_t* cells, int count);
// No position checks (the screen still clips).
int WindowFillRun(int row, int column, int attribute, int character, int count);
// The text cut to width; a shorter text is followed by the fill character
// in the fill attribute (-1 = the text's attribute) up to the width. Cut at
// the interior's right edge.
int WindowPrintField(int row, int column, int attribute, const char* text, int width, int fill_char, int fill_attr);
// Centred in the interior's width w at column w / 2 - length / 2; 8 when
// longer than w.
int WindowCenterText(int row, int attribute, const char* text);
// 5 for a region outside the interior or reversed.
int FillWindowRegion(int r1, int c1, int r2, int c2, int character, int attribute);

// ---- clearing and scrolling --------------------------------------------------------

// The interior in the fill character and the attribute; cursor to 0, 0.
int ClearWindow(int attribute);
// From the cursor to the right edge, in the text attribute.
int ClearToLineEnd();
// The rest of the cursor's row and every row below it; the cursor stays.
int ClearToWindowEnd();
// Direction 1 scrolls up, any other down; new rows blank in the window
// attribute. A window with a frame or a scroll-bar attribute keeps its
// interior's last column out of the scroll.
int ScrollWindow(int count, int direction);
// The same for a window-relative rectangle, without checks.
int ScrollWindowRegion(int r1, int c1, int r2, int c2, int count, int direction);

// ---- frame decorations -------------------------------------------------------------------

// Title positions: 1 top left, 2 top centred, 5 bottom left, 6 bottom
// centred; any other value is right-aligned, at the bottom when it has the
// 0x4 bit. The text is the caller's (not copied) and must outlive the title;
// a null text removes the title. Recorded also for a frameless window, and
// drawn once the window gets a frame.
int SetWindowTitle(const char* text, int position, int attribute);
// In the top (bottom == 0) or bottom frame row at frame column `column`
// (negative: centred). 10 without a frame, 8 when it would pass the corner.
int WindowBorderText(const char* text, int bottom, int column, int attribute);
// Redraws the frame in another set (5: a single-line frame in the window
// attribute, and the window becomes frameless); the title is redrawn. 9.
int ChangeWindowBox(int box);
// Orientation 2: vertical, in the right column of the window (its frame,
// or the interior's last column without one); else horizontal, in the
// bottom row. count is the number of items (below 1 counts as 1), last the
// last position (0 counts as 1), offset the cells skipped at the start.
int DrawScrollBar(int orientation, int count, int last, int position, int offset);
// length <= 0 draws horizontally along window row `row`, > 0 vertically
// down window column `column`; |length| cells through WindowPrintChar.
// Kind 1 is a scroll indicator (arrows at the ends of a vertical bar), kind
// 2 a filled progress bar. A thumb of 0 is computed from length and total;
// a total of 0 (or below) shows the whole bar as thumb.
int DrawProgressBar(int kind, int column, int row, int length, int thumb, int attribute, int position, int total);
// Lines of a box set (0-7) that join lines already on the screen with T and
// cross pieces, and the window's frame when it is drawn in the same lines.
// They stop with 5 at the first cell outside the interior.
int DrawHorizontalLine(int row, int column, int length, int box, int attribute);
int DrawVerticalLine(int row, int column, int length, int box, int attribute);
