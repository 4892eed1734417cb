// Text into the active window: the teletype output with its control
// characters and escape runs, positioned printing, clearing and scrolling.
// The frame's decorations are in winout_frame.cpp.

#include "yall/winout.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "yall/ossvc.h"
#include "yall/video.h"
#include "yall/winmgr.h"

namespace {

// Writes into the active window's interior by two routes. The teletype route sends bytes through
// put_char at the window cursor in the text attribute; escape_run takes over at an ESC, and
// settle_cursor brings the cursor back inside, scrolling when needed. The positioned route takes
// its own row, column and attribute and leaves the window cursor alone. That cursor is held in
// screen coordinates, while positioned calls add WindowTop and WindowLeft to theirs. The console
// cursor follows at the end of a teletype call or in ClearWindow.
constexpr uint8_t kEsc = 0x1B;

// printf into a string as long as the result needs: a window may be wider
// than any fixed buffer.
std::string format_text(const char* format, va_list args) {
  char small[256];
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy, and every return path
  // must end that copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  std::string out;
  if (n < 0) {
    va_end(again);
    return out;
  }
  // n leaves out the terminator: 255 characters just fit the 256 bytes, 256 take the second pass.
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    // One extra byte for the terminator vsnprintf writes; the second resize cuts it off again.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

bool interior_empty(const WindowRecord* w) { return WindowRows(w) < 1 || WindowColumns(w) < 1; }

// After every byte: past the right edge to the next row, below the last row
// the interior scrolls up and the cursor stays on the last row.
void settle_cursor(WindowRecord* w) {
  // The wrap comes right after the last column is filled, not before the next byte, so filling the
  // bottom right cell scrolls at once.
  if (w->cursor_column > WindowRight(w)) {
    w->cursor_column = WindowLeft(w);
    ++w->cursor_row;
  }
  if (w->cursor_row > WindowBottom(w)) {
    // ScrollWindow works on window_manager.active, so w must be that window. One row is enough,
    // since a byte moves the cursor down by one row at most.
    ScrollWindow(1, 1);
    w->cursor_row = WindowBottom(w);
  }
}

void put_char(WindowRecord* w, uint8_t ch) {
  switch (ch) {
    case 7:
      sound_beep();
      break;
    case 8:
      // Backspace moves without erasing. From the left edge it goes to the right end of the row
      // above; on the top row the row stays the same.
      if (w->cursor_column > WindowLeft(w)) {
        --w->cursor_column;
      } else {
        w->cursor_column = WindowRight(w);
        if (w->cursor_row > WindowTop(w)) --w->cursor_row;
      }
      break;
    case 9: {
      // A width of zero or less would break the division below, so it counts as 1.
      const int tab = window_manager.tab_width > 0 ? window_manager.tab_width : 1;
      const int column = w->cursor_column - WindowLeft(w);
      // Goes to the next tab stop, counted from the interior's left edge: with width 8, column 3
      // becomes (3 / 8 + 1) * 8 = 8, and column 8 becomes 16. The skipped cells are not written; a
      // stop past the right edge becomes the start of the next row in settle_cursor.
      w->cursor_column = WindowLeft(w) + (column / tab + 1) * tab;
      break;
    }
    case 10:
      ++w->cursor_row;
      w->cursor_column = WindowLeft(w);
      break;
    case 13:
      w->cursor_column = WindowLeft(w);
      break;
    default:
      VidPutChar(w->cursor_row, w->cursor_column, w->text_attr, ch);
      ++w->cursor_column;
      break;
  }
  settle_cursor(w);
}

int clamp_attribute(int a) { return a < 0 ? 0 : a > 0xFF ? 0xFF : a; }

// One run of escape sequences from the ESC at p; returns where ordinary
// text goes on (the byte after an unknown sequence letter is printed).
const uint8_t* escape_run(WindowRecord* w, const uint8_t* p) {
  // Colour changes in a run start from base, not from each other. With 0x07 at the start, ESC F 4
  // gives 0x04, and ESC B 0x10 right after it gives 0x17: the foreground is 7 again. Ordinary text
  // between the two would end the run and keep the 4.
  int base = w->text_attr;
  while (*p == kEsc) {
    const uint8_t op = p[1];
    switch (op) {
      case 0:
        // Points at the terminator, so the loop in WindowPuts ends; the early returns for a
        // missing x, c or n do the same.
        return p + 1;
      case '+':
      case '-':
        base = clamp_attribute(base + (op == '+' ? 1 : -1));
        // Also drops what I, L, X, A, B or F set earlier in this run, as text_attr is taken from
        // base again.
        w->text_attr = base;
        p += 2;
        continue;
      case 'I':
        w->text_attr = base ^ 0x08;
        p += 2;
        continue;
      case 'L':
        w->text_attr = base ^ 0x80;
        p += 2;
        continue;
      case 'X':
        w->text_attr = ReverseAttribute(base);
        p += 2;
        continue;
      case 'A':
      case 'B':
      case 'F':
      case 'C':
      case 'R':
      case 'E': {
        const uint8_t x = p[2];
        // A zero byte ends the text, so it cannot be passed as x; attribute 0, for example, is out
        // of reach for ESC A.
        if (!x) return p + 2;
        p += 3;
        if (op == 'A') {
          w->text_attr = x;
        } else if (op == 'B') {
          w->text_attr = (base & ~0x70) | (x & 0x70);
        } else if (op == 'F') {
          w->text_attr = (base & ~0x07) | (x & 0x07);
        } else if (op == 'C') {
          // Limited to the interior, because put_char writes at the cursor before settle_cursor
          // checks it.
          w->cursor_column = WindowLeft(w) + (x < WindowColumns(w) ? x : WindowColumns(w) - 1);
        } else if (op == 'R') {
          w->cursor_row = WindowTop(w) + (x < WindowRows(w) ? x : WindowRows(w) - 1);
        } else if (x == 'L') {
          // The clearing functions look up the active window themselves, which is w here, and use
          // the text attribute as the run has left it so far.
          ClearToLineEnd();
        } else if (x == 'S') {
          ClearToWindowEnd();
        } else if (x == 'W') {
          ClearWindow(w->window_attr);
        }
        continue;
      }
      case 'D': {
        const uint8_t c = p[2];
        if (!c) return p + 2;
        const uint8_t n = p[3];
        if (!n) return p + 3;
        // Goes through put_char, so a control character is carried out n times: ESC D with c = 10
        // and n = 3 gives three line feeds.
        for (int i = 0; i < n; ++i) put_char(w, c);
        p += 4;
        continue;
      }
      default:
        // Leaves the byte after the ESC to the loop in WindowPuts, which handles it like any
        // other: a 10 there is a line feed.
        return p + 1;
    }
  }
  return p;
}

}  // namespace

// ---- teletype output ----------------------------------------------------------------

int WindowPuts(const char* text) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  // A frame with nothing inside: output would land on the frame.
  if (interior_empty(w)) return WindowResult(kWinBadPosition);
  // Read as unsigned, so bytes from 0x80 up reach the screen as 128 to 255 and not as negative
  // values.
  const auto* p = reinterpret_cast<const uint8_t*>(text ? text : "");
  while (*p) {
    if (*p == kEsc)
      p = escape_run(w, p);
    else
      put_char(w, *p++);
  }
  VidSetCursor(w->cursor_row, w->cursor_column);
  // Set last, since a scroll or an escape on the way has stored its own result code.
  return WindowResult(kWinOk);
}

int WindowPutChar(int character) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (interior_empty(w)) return WindowResult(kWinBadPosition);
  // Keeps the low byte: 0x141 is written as 0x41.
  put_char(w, static_cast<uint8_t>(character));
  VidSetCursor(w->cursor_row, w->cursor_column);
  return WindowResult(kWinOk);
}

int WindowPutCharRepeat(int character, int count) {
  // Checked here too, so a count of zero or less, which skips the loop, still reports a missing
  // window.
  if (!window_manager.active) return WindowResult(kWinNoWindow);
  int code = kWinOk;
  for (int i = 0; i < count && code == kWinOk; ++i) code = WindowPutChar(character);
  return WindowResult(code);
}

int WindowPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  // Escapes and control characters that come in through the arguments act like those in the
  // format. A zero byte, as from %c with 0, ends the output there.
  return WindowPuts(text.c_str());
}

// ---- positioned output ---------------------------------------------------------------

int WindowPrintChar(int row, int column, int attribute, int character) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (InvalidWindowPosition(row, column)) return WindowResult(kWinBadPosition);
  // The character skips put_char, so codes such as 10 or 13 have no control effect here.
  VidPutChar(WindowTop(w) + row, WindowLeft(w) + column, attribute, character);
  return WindowResult(kWinOk);
}

int WindowPrintAt(int row, int column, int attribute, const char* text) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (InvalidWindowPosition(row, column)) return WindowResult(kWinBadPosition);
  if (!text) text = "";
  // The position check has to come first: a column beyond the interior would make this negative
  // and, as size_t, huge. With 20 columns and column 15, five characters are written at most.
  const size_t room = static_cast<size_t>(WindowColumns(w) - column);
  const size_t count = strnlen(text, room);
  for (size_t i = 0; i < count; ++i)
    VidPutChar(WindowTop(w) + row, WindowLeft(w) + column + static_cast<int>(i), attribute,
               static_cast<uint8_t>(text[i]));
  return WindowResult(kWinOk);
}

int WindowPrintAtf(int row, int column, int attribute, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  return WindowPrintAt(row, column, attribute, text.c_str());
}

int WindowPrintCells(int row, int column, const uint8_t* cells, int count) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (InvalidWindowPosition(row, column)) return WindowResult(kWinBadPosition);
  const int room = WindowColumns(w) - column;
  // Both limits count cells, not bytes, so cells must hold two bytes for each one written. A null
  // pointer writes nothing and still returns kWinOk.
  if (cells) VidWriteCells(WindowTop(w) + row, WindowLeft(w) + column, cells, count < room ? count : room);
  return WindowResult(kWinOk);
}

int WindowFillRun(int row, int column, int attribute, int character, int count) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  VidFillRun(WindowTop(w) + row, WindowLeft(w) + column, attribute, character, count);
  return WindowResult(kWinOk);
}

int WindowPrintField(int row, int column, int attribute, const char* text, int width, int fill_char, int fill_attr) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (InvalidWindowPosition(row, column)) return WindowResult(kWinBadPosition);
  if (width < 0) width = 0;
  if (!text) text = "";
  // Reads at most width bytes, so the text needs no terminator when it fills the field.
  const int length = static_cast<int>(strnlen(text, static_cast<size_t>(width)));
  const int room = WindowColumns(w) - column;
  for (int i = 0; i < length && i < room; ++i)
    VidPutChar(WindowTop(w) + row, WindowLeft(w) + column + i, attribute, static_cast<uint8_t>(text[i]));
  if (length < width && length < room) {
    // With width 10, column 15 of 20 and the text "abc", room is 5: three characters are written,
    // end is 5 and two fill cells follow.
    const int end = width < room ? width : room;
    VidFillRun(WindowTop(w) + row, WindowLeft(w) + column + length, fill_attr == -1 ? attribute : fill_attr, fill_char,
               end - length);
  }
  return WindowResult(kWinOk);
}

int WindowCenterText(int row, int attribute, const char* text) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (!text) text = "";
  const size_t length = std::strlen(text);
  const int width = WindowColumns(w);
  // Compared as size_t before the length is narrowed to int below; a negative width counts as 0.
  if (length > static_cast<size_t>(width < 0 ? 0 : width)) return WindowResult(kWinNoFit);
  // The halves are rounded separately: width 20 and length 5 give column 10 - 2 = 8, leaving 7
  // cells on the right. The row is checked by WindowPrintAt.
  return WindowPrintAt(row, width / 2 - static_cast<int>(length) / 2, attribute, text);
}

int FillWindowRegion(int r1, int c1, int r2, int c2, int character, int attribute) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (InvalidWindowRegion(r1, c1, r2, c2)) return WindowResult(kWinBadPosition);
  // Both corners belong to the region: r1 == r2 and c1 == c2 fill one cell.
  VidFillRect(WindowTop(w) + r1, WindowLeft(w) + c1, WindowTop(w) + r2, WindowLeft(w) + c2, character, attribute);
  return WindowResult(kWinOk);
}

// ---- clearing and scrolling --------------------------------------------------------

int ClearWindow(int attribute) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  VidFillRect(WindowTop(w), WindowLeft(w), WindowBottom(w), WindowRight(w), window_manager.fill_char, attribute);
  // The text attribute stays as it was; the given attribute colours just the cleared cells.
  w->cursor_row = WindowTop(w);
  w->cursor_column = WindowLeft(w);
  VidSetCursor(w->cursor_row, w->cursor_column);
  return WindowResult(kWinOk);
}

int ClearToLineEnd() {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  // Both ends count, hence the + 1: a cursor at screen column 70 with the right edge at 78 clears
  // 9 cells.
  VidFillRun(w->cursor_row, w->cursor_column, w->text_attr, window_manager.fill_char,
             WindowRight(w) - w->cursor_column + 1);
  return WindowResult(kWinOk);
}

int ClearToWindowEnd() {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  // Covers the cursor's own row; the loop then takes whole rows and does not run when the cursor
  // is on the last one.
  ClearToLineEnd();
  for (int r = w->cursor_row + 1; r <= WindowBottom(w); ++r)
    VidFillRun(r, WindowLeft(w), w->text_attr, window_manager.fill_char, WindowColumns(w));
  return WindowResult(kWinOk);
}

namespace {

void scroll_screen_rect(const WindowRecord* w, int r1, int c1, int r2, int c2, int count, int direction) {
  // A negative count does nothing; it does not reverse the direction.
  if (count <= 0) return;
  // VidScroll clamps to the rectangle's height; keep the count from
  // overflowing on the way.
  if (count > 0x7FFF) count = 0x7FFF;
  // The sign carries the direction: 3 rows up are passed as 3, 3 rows down as -3.
  VidScroll(r1, c1, r2, c2, w->window_attr, direction == 1 ? count : -count);
}

}  // namespace

int ScrollWindow(int count, int direction) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  int right = WindowRight(w);
  // In an interior one column wide this leaves nothing to scroll, and the call still returns
  // kWinOk. The cursor is not moved; settle_cursor sets it itself.
  if (w->border || w->scroll_attr != -1) --right;
  if (right >= WindowLeft(w))
    scroll_screen_rect(w, WindowTop(w), WindowLeft(w), WindowBottom(w), right, count, direction);
  return WindowResult(kWinOk);
}

int ScrollWindowRegion(int r1, int c1, int r2, int c2, int count, int direction) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  // Takes the rectangle as given, so unlike ScrollWindow it moves the interior's last column when
  // c2 includes it.
  scroll_screen_rect(w, WindowTop(w) + r1, WindowLeft(w) + c1, WindowTop(w) + r2, WindowLeft(w) + c2, count, direction);
  return WindowResult(kWinOk);
}
