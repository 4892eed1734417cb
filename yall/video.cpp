// Writing and reading screen cells, box borders and the attribute helpers.
// Every operation clips to the grid as it is now, not to the geometry the
// video state last read, so a screen that shrank under the program is never
// written past its end.

#include "yall/video.h"

#include <cstdio>
#include <cstring>

#include "yall/platform/console.h"

// Draws characters, runs, rectangles and boxes into the cells of the grid that platform::screen()
// returns, and reads cells back. Horizontal writes meet in write_run, which clips once and asks a
// small callback for each cell, so text, padded text, raw cells and fills differ only in that
// callback. Rectangles are built from runs, and clearing and scrolling finish through VidFillRect.
// Nothing is cached between calls: each operation fetches the screen again and takes its limits
// from it.
const uint8_t BoxCharSets[kBoxSetCount][kBoxSetSize] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9, 0xC5, 0xC3, 0xB4, 0xC2, 0xC1, 0xB0, 0xB1},  // single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC, 0xCE, 0xCC, 0xB9, 0xCB, 0xCA, 0xB0, 0xB1},  // double
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD, 0xD7, 0xC7, 0xB6, 0xD2, 0xD0, 0xB0, 0xB1},  // double vertical
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE, 0xD8, 0xC6, 0xB5, 0xD1, 0xCF, 0xB0, 0xB1},  // double horizontal
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xB0, 0xB1},  // blanks
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9, 0xC5, 0xC3, 0xB4, 0xC2, 0xC1, 0xB0, 0xB1},  // no border
    {0xDC, 0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDF, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xB0, 0xB1},  // half blocks
    {0x2E, 0x2D, 0x2E, 0x7C, 0x7C, 0x60, 0x2D, 0x27, 0x2B, 0x7C, 0x7C, 0x2D, 0x2D, 0x23, 0x23},  // ASCII
    {0x6C, 0x71, 0x6B, 0x78, 0x78, 0x6D, 0x71, 0x6A, 0x6E, 0x74, 0x75, 0x77, 0x76, 0x61, 0x61},  // VT100 letters
};

namespace {

// Takes the character first, while the public functions take the attribute first. Both are cut to
// their low byte, so a larger value wraps instead of spilling into the other half of the cell.
platform::Cell make_cell(int character, int attribute) {
  return platform::Cell{static_cast<uint8_t>(character), static_cast<uint8_t>(attribute)};
}

// Writes cell_at(i) for i in [0, count) from (row, column) onwards, only the
// part that lies on the screen.
template <class CellAt>
void write_run(int row, int column, int count, CellAt cell_at) {
  platform::Screen& s = platform::screen();
  if (row < 0 || row >= s.rows() || count <= 0 || column >= s.columns()) return;
  // 64-bit, so that extreme columns and counts cannot overflow.
  int64_t first = column < 0 ? -static_cast<int64_t>(column) : 0;
  int64_t end = count;
  // Compared as a difference rather than as column + count, which could overflow. At column 75 of
  // 80, a count of 10 ends at 5.
  if (end > static_cast<int64_t>(s.columns()) - column) end = static_cast<int64_t>(s.columns()) - column;
  platform::Cell* cells = s.row_cells(row);
  for (int64_t i = first; i < end; ++i) cells[column + i] = cell_at(static_cast<int>(i));
}

}  // namespace

void VidPutChar(int row, int column, int attribute, int character) {
  platform::screen().set(row, column, make_cell(character, attribute));
}

void VidPutCell(int row, int column, uint16_t cell) { VidPutChar(row, column, cell >> 8, cell & 0xFF); }

// Text is copied byte for byte: a newline or tab becomes a cell of its own and does not move the
// position.
void VidPrint(int row, int column, int attribute, const char* text) {
  if (!text) return;
  int length = static_cast<int>(strnlen(text, 0x7FFFFFFF));
  write_run(row, column, length, [&](int i) { return make_cell(static_cast<uint8_t>(text[i]), attribute); });
}

void VidPrintPadded(int row, int column, int attribute, const char* text, int width) {
  // Must come before the cast to size_t below, where a negative width would turn into a huge
  // limit.
  if (width <= 0) return;
  // The scan stops at width, so text of at least that many bytes needs no terminator. Null text
  // gives a field of blanks.
  int length = text ? static_cast<int>(strnlen(text, static_cast<size_t>(width))) : 0;
  write_run(row, column, width, [&](int i) {
    return make_cell(i < length ? static_cast<uint8_t>(text[i]) : ' ', attribute);
  });
}

void VidWriteCells(int row, int column, const uint8_t* cells, int count) {
  if (!cells) return;
  write_run(row, column, count, [&](int i) { return make_cell(cells[2 * i], cells[2 * i + 1]); });
}

void VidFillRun(int row, int column, int attribute, int character, int count) {
  platform::Cell cell = make_cell(character, attribute);
  write_run(row, column, count, [&](int) { return cell; });
}

// Does its own clipping because a column crosses rows, each reached through row_cells. Row -2 with
// count 5 writes rows 0 to 2; a count of zero or less leaves the loop empty.
void VidFillColumn(int row, int column, int attribute, int character, int count) {
  platform::Cell cell = make_cell(character, attribute);
  platform::Screen& s = platform::screen();
  if (column < 0 || column >= s.columns() || row >= s.rows()) return;
  int64_t first = row < 0 ? -static_cast<int64_t>(row) : 0;
  int64_t end = count;
  if (end > static_cast<int64_t>(s.rows()) - row) end = static_cast<int64_t>(s.rows()) - row;
  for (int64_t i = first; i < end; ++i) s.row_cells(static_cast<int>(row + i))[column] = cell;
}

void VidFillRect(int r1, int c1, int r2, int c2, int character, int attribute) {
  platform::Screen& s = platform::screen();
  if (r1 < 0) r1 = 0;
  if (c1 < 0) c1 = 0;
  if (r2 >= s.rows()) r2 = s.rows() - 1;
  if (c2 >= s.columns()) c2 = s.columns() - 1;
  // After clipping, this catches rectangles wholly beside the screen as well as reversed columns.
  // Reversed rows need no test, since the loop then never starts.
  if (c2 < c1) return;
  for (int r = r1; r <= r2; ++r) VidFillRun(r, c1, attribute, character, c2 - c1 + 1);
}

void VidClearScreenAttr(int attribute) {
  platform::Screen& s = platform::screen();
  VidFillRect(0, 0, s.rows() - 1, s.columns() - 1, ' ', attribute);
  VidSetCursor(0, 0);
}

void VidClearScreen() {
  const platform::Screen& s = platform::screen();
  // The attribute is read before the clear overwrites that cell and moves the cursor.
  VidClearScreenAttr(s.get(s.cursor_row, s.cursor_column).attr);
}

void VidScroll(int r1, int c1, int r2, int c2, int attribute, int count) {
  platform::Screen& s = platform::screen();
  if (r1 < 0) r1 = 0;
  if (c1 < 0) c1 = 0;
  if (r2 >= s.rows()) r2 = s.rows() - 1;
  if (c2 >= s.columns()) c2 = s.columns() - 1;
  if (r1 > r2 || c1 > c2 || count == 0) return;
  int height = r2 - r1 + 1;
  size_t width = static_cast<size_t>(c2 - c1 + 1);
  int shift = count > 0 ? count : -count;
  // A shift of the full height or more copies nothing, and the whole rectangle is blanked.
  if (shift > height) shift = height;
  // Up: row r takes row r + shift, top to bottom; down the mirror image, so
  // that no source row is overwritten before it is copied.
  for (int i = 0; i < height - shift; ++i) {
    // For rows 2 to 6 and count 2, rows 2, 3, 4 take rows 4, 5, 6, and rows 5 and 6 become blank.
    // With count -2, rows 6, 5, 4 take rows 4, 3, 2, and rows 2 and 3 become blank.
    int to = count > 0 ? r1 + i : r2 - i;
    int from = count > 0 ? to + shift : to - shift;
    std::memmove(s.row_cells(to) + c1, s.row_cells(from) + c1, width * sizeof(platform::Cell));
  }
  int blank_from = count > 0 ? r2 - shift + 1 : r1;
  VidFillRect(blank_from, c1, blank_from + shift - 1, c2, ' ', attribute);
}

// Corners are written singly and the sides fill the gaps between them, so a box two cells wide or
// high gets negative or zero run lengths there and draws corners only. The inside is left
// untouched.
void DrawBox(int r1, int c1, int r2, int c2, int set, int attribute1, int attribute2) {
  if (set < 0 || set >= kBoxSetCount) return;
  if (attribute2 == -1) attribute2 = attribute1;
  // Flips only the intensity bit: 0x17 becomes 0x1F, and 0x1F becomes 0x17.
  if (attribute2 == -2) attribute2 = attribute1 ^ 8;
  const uint8_t* box = BoxCharSets[set];
  VidPutChar(r1, c1, attribute1, box[kBoxTopLeft]);
  VidFillRun(r1, c1 + 1, attribute1, box[kBoxTop], c2 - c1 - 1);
  VidPutChar(r1, c2, attribute2, box[kBoxTopRight]);
  VidFillColumn(r1 + 1, c1, attribute1, box[kBoxLeft], r2 - r1 - 1);
  VidFillColumn(r1 + 1, c2, attribute2, box[kBoxRight], r2 - r1 - 1);
  // The bottom left corner belongs to the left side and keeps attribute1, although the rest of the
  // bottom row uses attribute2.
  VidPutChar(r2, c1, attribute1, box[kBoxBottomLeft]);
  VidFillRun(r2, c1 + 1, attribute2, box[kBoxBottom], c2 - c1 - 1);
  VidPutChar(r2, c2, attribute2, box[kBoxBottomRight]);
}

void StdoutPutChar(int character) {
  platform::Presenter& p = platform::presenter();
  if (p.is_terminal()) {
    // Bytes on standard output would land in the middle of the terminal's
    // picture; only the bell has a meaning there.
    if (character == 7) {
      platform::present_screen();
      p.bell();
    }
    return;
  }
  std::fputc(character & 0xFF, stdout);
  // Flushed for each character, so that output without a newline still appears at once.
  std::fflush(stdout);
}

uint16_t VidGetCell(int row, int column) {
  platform::Cell cell = platform::screen().get(row, column);
  return static_cast<uint16_t>(cell.attr << 8 | cell.ch);
}

void VidReadCell(int row, int column, int& attribute, int& character) {
  const platform::Screen& s = platform::screen();
  // Tested here because get alone would hand back a substitute cell, and the caller's variables
  // must stay unchanged outside the screen.
  if (!s.inside(row, column)) return;
  platform::Cell cell = s.get(row, column);
  attribute = cell.attr;
  character = cell.ch;
}

int ReverseAttribute(int a) {
  a &= 0xFF;
  // The two three-bit colours change places while bits 3 and 7 stay put: 0x1E becomes 0x69.
  return ((a << 4) & 0x70) | ((a >> 4) & 7) | (a & 0x80) | (a & 8);
}

int ColorToMono(int a) {
  a &= 0xFF;
  int background = a & 0x70;
  // These four backgrounds become reverse video, black on white with bit 7 kept, so 0x3F gives
  // 0x70. The others fall through to a black background.
  if (background == 0x20 || background == 0x30 || background == 0x60 || background == 0x70)
    return (a & 0xF0) | 0x70;
  // Dark grey loses its intensity first; otherwise the next line would turn 0x08 into bright white
  // 0x0F instead of 0x07. A bright colour such as 0x1E does give 0x0F.
  if ((a & 0x0F) == 8) a &= ~8;
  return (a | 7) & 0x8F;
}
