// The frame's decorations of the active window: titles, border texts,
// changing the box set, scroll bars, position bars, and lines that join
// the frame and lines already drawn.

#include <cstdint>
#include <cstring>

#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

// Draws on the active window's frame and interior directly on the screen. Titles, border texts and
// scroll bars work from the window's outer corners r1, c1, r2, c2, while lines and progress bars
// take window-relative positions. Of all these just the title is recorded in the window, so
// ChangeWindowBox can put it back after drawing a new frame. Lines are not recorded either:
// draw_line reads the neighbouring cells back from the screen to choose its pieces, so a line
// joins what was drawn before it.
int second_border_attr(const WindowRecord* w) {
  if (w->border_attr2 == -1) return w->border_attr;
  // Toggles the intensity bit: a border attribute of 0x07 gives 0x0F here.
  if (w->border_attr2 == -2) return w->border_attr ^ 0x08;
  return w->border_attr2;
}

// The top or bottom frame row between the corners, as DrawBox drew it
// (the bottom side in the second border attribute).
void redraw_frame_row(const WindowRecord* w, bool bottom) {
  const uint8_t* box = BoxCharSets[w->box];
  // With c1 = 10 and c2 = 30 this covers the 19 cells from 11 to 29. A border text in the row is
  // overwritten with the title.
  VidFillRun(bottom ? w->r2 : w->r1, w->c1 + 1, bottom ? second_border_attr(w) : w->border_attr,
             box[bottom ? kBoxBottom : kBoxTop], w->c2 - w->c1 - 1);
}

void draw_title(const WindowRecord* w, const char* text, int position, int attribute) {
  const int width = w->c2 - w->c1 - 1;
  if (width <= 0) return;
  // A longer title is cut at the end, so the corners stay whole.
  const int length = static_cast<int>(strnlen(text, static_cast<size_t>(width)));
  int column;
  // With c1 = 10, c2 = 30 and 5 characters: left starts at 11, centred at 11 + 9 - 2 = 18, right
  // at 25 so that it ends at 29.
  if (position == 1 || position == 5)
    column = w->c1 + 1;
  else if (position == 2 || position == 6)
    column = length > width - 2 ? w->c1 + 1 : w->c1 + 1 + width / 2 - length / 2;
  else
    column = w->c2 - length;  // the last character just inside the corner
  const int row = position & 4 ? w->r2 : w->r1;
  for (int i = 0; i < length; ++i) VidPutChar(row, column + i, attribute, static_cast<uint8_t>(text[i]));
}

// The indexes name pieces within the set, so a character matches only as drawn in that same set;
// lines of another style are not joined.
bool holds_one_of(const uint8_t* set, uint8_t ch, const int (&indexes)[7]) {
  for (int i : indexes)
    if (set[i] == ch) return true;
  return false;
}

// The pieces with a stroke towards the cell below them. draw_line looks for them in the cell
// above; the other three lists serve the other neighbours in the same way.
constexpr int kDownStroke[7] = {kBoxLeft, kBoxTopT, kBoxTopLeft, kBoxTopRight, kBoxLeftT, kBoxRightT, kBoxCross};
constexpr int kUpStroke[7] = {kBoxLeft, kBoxBottomT, kBoxBottomLeft, kBoxBottomRight, kBoxLeftT, kBoxRightT, kBoxCross};
constexpr int kRightStroke[7] = {kBoxTop, kBoxLeftT, kBoxBottomLeft, kBoxTopLeft, kBoxTopT, kBoxBottomT, kBoxCross};
constexpr int kLeftStroke[7] = {kBoxTop, kBoxRightT, kBoxBottomRight, kBoxTopRight, kBoxTopT, kBoxBottomT, kBoxCross};

// [first, middle, last][both, first side only, second side only, neither]
constexpr int kHorizontalPiece[3][4] = {
    {kBoxLeftT, kBoxBottomLeft, kBoxTopLeft, kBoxTop},
    {kBoxCross, kBoxBottomT, kBoxTopT, kBoxTop},
    {kBoxRightT, kBoxBottomRight, kBoxTopRight, kBoxTop},
};
// For a vertical line the first side is the left. A first cell with a line only on its left
// becomes the top right corner, a middle one the right T.
constexpr int kVerticalPiece[3][4] = {
    {kBoxTopT, kBoxTopRight, kBoxTopLeft, kBoxLeft},
    {kBoxCross, kBoxRightT, kBoxLeftT, kBoxLeft},
    {kBoxBottomT, kBoxBottomRight, kBoxBottomLeft, kBoxLeft},
};

// A line cell on the interior's edge next to a frame of the same lines
// turns the frame cell into a T piece and becomes the plain line itself.
void put_line_cell(const WindowRecord* w, bool horizontal, int row, int column, uint8_t ch, const uint8_t* set,
                   int attribute) {
  if (w->border) {
    const uint8_t* frame = BoxCharSets[w->box];
    if (horizontal) {
      // The side characters are compared, not the box numbers, so two sets that share this side
      // join as well.
      if (column == WindowLeft(w) && frame[kBoxLeft] == set[kBoxLeft]) {
        VidPutChar(row, w->c1, attribute, set[kBoxLeftT]);
        // The line now runs on into the frame, so the corner or T chosen by draw_line gives way to
        // the plain piece.
        ch = set[kBoxTop];
      }
      // Not an else: in an interior one column wide the same cell joins both sides.
      if (column == WindowRight(w) && frame[kBoxRight] == set[kBoxRight]) {
        VidPutChar(row, w->c2, attribute, set[kBoxRightT]);
        ch = set[kBoxTop];
      }
    } else {
      if (row == WindowTop(w) && frame[kBoxTop] == set[kBoxTop]) {
        // The frame cell takes the line's attribute, not the border's.
        VidPutChar(w->r1, column, attribute, set[kBoxTopT]);
        ch = set[kBoxLeft];
      }
      if (row == WindowBottom(w) && frame[kBoxBottom] == set[kBoxBottom]) {
        VidPutChar(w->r2, column, attribute, set[kBoxBottomT]);
        ch = set[kBoxLeft];
      }
    }
  }
  VidPutChar(row, column, attribute, ch);
}

int draw_line(bool horizontal, int row, int column, int length, int box, int attribute) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (box < 0 || box > 7) return WindowResult(kWinBadBox);
  const uint8_t* set = BoxCharSets[box];
  for (int i = 0; i < length; ++i) {
    const int r = horizontal ? row : row + i;
    const int c = horizontal ? column + i : column;
    // Cells drawn before the failing one stay on the screen.
    if (InvalidWindowPosition(r, c)) return WindowResult(kWinBadPosition);
    const int sr = WindowTop(w) + r, sc = WindowLeft(w) + c;
    bool one, two;  // above and below, or left and right
    if (horizontal) {
      // Only the cells across the line's direction are read, so the line's own earlier cells never
      // count as a neighbour. The low byte of a cell is its character.
      one = holds_one_of(set, VidGetCell(sr - 1, sc) & 0xFF, kDownStroke);
      two = holds_one_of(set, VidGetCell(sr + 1, sc) & 0xFF, kUpStroke);
    } else {
      one = holds_one_of(set, VidGetCell(sr, sc - 1) & 0xFF, kRightStroke);
      two = holds_one_of(set, VidGetCell(sr, sc + 1) & 0xFF, kLeftStroke);
    }
    // A line of length 1 counts as a first cell, not as a last one.
    const int place = i == 0 ? 0 : i == length - 1 ? 2 : 1;
    // A middle cell of a horizontal line with strokes above and below gets 0, the cross; with a
    // stroke above only it gets 1, the bottom T.
    const int join = one && two ? 0 : one ? 1 : two ? 2 : 3;
    const int piece = horizontal ? kHorizontalPiece[place][join] : kVerticalPiece[place][join];
    put_line_cell(w, horizontal, sr, sc, set[piece], set, attribute);
  }
  return WindowResult(kWinOk);
}

}  // namespace

// ---- titles and border texts ---------------------------------------------------------

int SetWindowTitle(const char* text, int position, int attribute) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (w->border) {
    // A first title on a frame clears nothing, so border texts in the row stay except where the
    // title covers them.
    if (!text || w->title) {
      // The old title's row too: a title moved from top to bottom must not
      // stay behind.
      if (w->title) redraw_frame_row(w, (w->title_pos & 4) != 0);
      redraw_frame_row(w, (position & 4) != 0);
    }
    if (text) draw_title(w, text, position, attribute);
  }
  // Stored after the drawing, because the clearing above still needs the old title and its
  // position. Without a frame this is all that happens.
  w->title = text;
  w->title_pos = position;
  w->title_attr = attribute;
  return WindowResult(kWinOk);
}

int WindowBorderText(const char* text, int bottom, int column, int attribute) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (!w->border) return WindowResult(kWinNoFrame);
  if (!text) text = "";
  // Kept in 64 bits so that the end position below cannot overflow with a very long text.
  const int64_t length = static_cast<int64_t>(std::strlen(text));
  const int width = w->c2 - w->c1 - 1;
  // Counted from c1, so 1 is the cell next to the corner: an inner width of 19 and 4 characters
  // give 1 + 9 - 2 = 8. A text too long to centre starts at 1.
  if (column < 0) column = length > width - 2 ? 1 : 1 + width / 2 - static_cast<int>(length) / 2;
  // The last character may lie on the right corner itself; one cell further is refused, and
  // nothing is drawn.
  if (w->c1 + column + length - 1 > w->c2) return WindowResult(kWinNoFit);
  VidPrint(bottom ? w->r2 : w->r1, w->c1 + column, attribute, text);
  return WindowResult(kWinOk);
}

int ChangeWindowBox(int box) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (box < 0 || box > 7) return WindowResult(kWinBadBox);
  // A frame needs two rows and two columns, as when opening.
  if (box != kNoFrameBox && (w->r2 - 1 < w->r1 || w->c2 - 1 < w->c1)) return WindowResult(kWinBadPosition);
  if (box == kNoFrameBox) {
    DrawBox(w->r1, w->c1, w->r2, w->c2, kNoFrameBox, w->window_attr, -1);
    w->border = 0;
  } else {
    DrawBox(w->r1, w->c1, w->r2, w->c2, box, w->border_attr, w->border_attr2);
    w->border = 1;
  }
  // box and border must both be up to date before SetWindowTitle runs below: it picks the line
  // character by box and draws only when border is set.
  w->box = box;
  if (w->border &&
      (w->cursor_row == w->r1 || w->cursor_row == w->r2 || w->cursor_column == w->c1 || w->cursor_column == w->c2)) {
    // The outermost cells belonged to the frameless interior, so the cursor could be on what is
    // now the frame. WindowTop and WindowLeft are read after border was set, to get the new
    // interior.
    w->cursor_row = WindowTop(w);
    w->cursor_column = WindowLeft(w);
    VidSetCursor(w->cursor_row, w->cursor_column);
  }
  if (w->title) SetWindowTitle(w->title, w->title_pos, w->title_attr);
  return WindowResult(kWinOk);
}

// ---- bars ---------------------------------------------------------------------------------

int DrawScrollBar(int orientation, int count, int last, int position, int offset) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  const int a = w->scroll_attr == -1 ? w->border_attr : w->scroll_attr;
  const int reversed = ReverseAttribute(a);
  const bool vertical = orientation == 2;
  const int b = w->border;
  // A large offset needs no check of its own: it makes length less than 2, and nothing is drawn.
  if (offset < 0) offset = 0;  // the bar stays inside the window
  const int64_t start = vertical ? int64_t{w->r1} + b + offset : int64_t{w->c1} + b + offset;
  // With r1 = 2, r2 = 21, a frame and no offset, a vertical bar starts at row 3 and has 18 cells,
  // 16 of them track. A horizontal bar is two cells shorter than its row would allow.
  const int64_t length = vertical ? int64_t{w->r2} - (int64_t{w->r1} + offset) + 1 - 2 * b
                                  : int64_t{w->c2} - (int64_t{w->c1} + offset) + 1 - 2 * b - 2;
  if (length < 2) return WindowResult(kWinOk);  // not even room for the arrows
  const int64_t track = length - 2;
  if (count < 1) count = 1;  // nothing to scroll: the thumb fills the track
  // 18 cells, 16 of track and 100 items give 288 / 100 = 2 thumb cells. The limits after it keep
  // at least one cell, but never more than the track.
  int64_t thumb = length * track / count;
  if (thumb == 0) thumb = 1;
  if (thumb > track) thumb = track;
  const int64_t divisor = last < 1 ? 1 : last;
  // Widened first, since position times the free track can exceed an int.
  const int64_t scaled = int64_t{position < 0 ? 0 : position} * (track - thumb);
  int64_t at = scaled / divisor;
  // Rounds to the nearest cell. With last 99 and 14 free cells, position 53 gives 742 / 99 = 7,
  // remainder 49, so 8. A divisor of 1 is left out because its remainder 0 would pass the test and
  // add a cell.
  if (divisor > 1 && scaled % divisor >= divisor / 2) ++at;
  // A position beyond last leaves the thumb at the end of the track.
  if (at > track - thumb) at = track - thumb;

  const uint8_t shade = BoxCharSets[w->box][kBoxLightShade];
  auto put = [&](int64_t i, int attribute, int ch) {
    const int64_t p = start + i;
    if (vertical)
      VidPutChar(static_cast<int>(p), w->c2, attribute, ch);
    else
      VidPutChar(w->r2, static_cast<int>(p), attribute, ch);
  };
  put(0, reversed, vertical ? 24 : 27);
  for (int64_t i = 0; i < track; ++i) {
    const bool in_thumb = i >= at && i < at + thumb;
    // The thumb is a blank in the reversed attribute, so its colour comes from the background.
    put(1 + i, in_thumb ? reversed : a, in_thumb ? ' ' : shade);
  }
  put(length - 1, reversed, vertical ? 25 : 26);
  return WindowResult(kWinOk);
}

int DrawProgressBar(int kind, int column, int row, int length, int thumb, int attribute, int position, int total) {
  if (!window_manager.active) return WindowResult(kWinNoWindow);
  const bool horizontal = length <= 0;
  // Widened before the sign change, because the lowest int has no positive counterpart.
  const int64_t n = length < 0 ? -int64_t{length} : length;
  int64_t size, offset;
  if (kind == 1 && total <= n) {
    size = n;
    offset = 0;
  } else {
    // A given thumb makes position run from 0 to total, a computed one from 0 to total - n, the
    // last start at which n items still fill the bar.
    const int64_t range = thumb ? int64_t{total} : int64_t{total} - n;
    size = thumb;
    // Without a total to divide by, the bar is all thumb.
    if (size == 0) size = total > 0 ? n * n / total : n;
    if (size < 1) size = 1;
    if (size > n) size = n;
    offset = range > 0 ? int64_t{position} * (n - size) / range : 0;
    if (offset < 0) offset = 0;
    if (offset > n - size) offset = n - size;
  }
  // For kind 2 the cells before the thumb look like the thumb, which makes one filled stretch.
  // With 20 cells, thumb 1, total 100 and position 50, offset is 9 and ten cells are filled.
  const int fill = kind == 2 ? 219 : 176;
  int code = kWinOk;
  for (int64_t i = 0; i < n; ++i) {
    int ch = i < offset ? fill : i < offset + size ? 219 : 176;
    int a = attribute;
    // The end cells show an arrow only when there is more that way: before the first item shown,
    // or after position + n. They replace whatever track or thumb cell would be there.
    if (!horizontal && kind == 1 && (i == 0 || i == n - 1)) {
      a = ReverseAttribute(attribute);
      ch = i == 0 ? (position > 0 ? 24 : ' ') : (int64_t{position} + n < total ? 25 : ' ');
    }
    const int64_t r = horizontal ? row : row + i, c = horizontal ? column + i : column;
    // Past the interior's far edge every further cell fails too.
    if (r >= WindowRows(window_manager.active) || c >= WindowColumns(window_manager.active)) {
      if (code == kWinOk) code = kWinBadPosition;
      break;
    }
    const int result = WindowPrintChar(static_cast<int>(r), static_cast<int>(c), a, ch);
    // Keeps the first error. A bar that starts at a negative position goes on, so its visible part
    // is drawn though the call returns kWinBadPosition.
    if (code == kWinOk) code = result;
  }
  return WindowResult(code);
}

// ---- lines ---------------------------------------------------------------------------------

int DrawHorizontalLine(int row, int column, int length, int box, int attribute) {
  return draw_line(true, row, column, length, box, attribute);
}

// Away from the frame, a vertical line started on the first cell of a horizontal one finds a
// stroke on its right only and turns that cell into the top left corner.
int DrawVerticalLine(int row, int column, int length, int box, int attribute) {
  return draw_line(false, row, column, length, box, attribute);
}
