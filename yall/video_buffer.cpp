// The off-screen cell buffer of the video state: the same cell operations
// as on the screen, on memory the program owns. Cells are attribute << 8 |
// character, one row after the other.

#include <algorithm>
#include <cstring>

#include "yall/video.h"

namespace {

// Carries out fills, text, scrolling and block copies on the off-screen cells held by Video().
// Each operation takes a fresh view of the buffer's pointer and dimensions, clips against those,
// and then addresses cells directly. Row operations share clip_run, while single-cell reads test
// the position with inside. Scrolling and clearing leave their blanks to BufFillRow, which takes
// its own view and clips again.
struct OffscreenView {
  uint16_t* cells;
  int rows;
  int columns;
  bool inside(int r, int c) const { return cells && r >= 0 && r < rows && c >= 0 && c < columns; }
  // Makes no check of its own, so callers clip or call inside first. The product is formed in
  // size_t rather than int.
  uint16_t* at(int r, int c) const {
    return cells + static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
  }
};

// The view copies the pointer and dimensions, so one kept across a reallocation of the buffer
// would be stale.
OffscreenView view() {
  VideoState& v = Video();
  return OffscreenView{v.offscreen, v.offscreen_rows(), v.offscreen_columns()};
}

uint16_t make_cell(int attribute, int character) {
  return static_cast<uint16_t>((attribute & 0xFF) << 8 | (character & 0xFF));
}

// The part [first, end) of a run of count cells from column that lies in
// the buffer's row; false when none does.
bool clip_run(const OffscreenView& b, int row, int column, int count, int64_t& first, int64_t& end) {
  if (!b.cells || row < 0 || row >= b.rows || count <= 0 || column >= b.columns) return false;
  first = column < 0 ? -static_cast<int64_t>(column) : 0;
  end = std::min<int64_t>(count, static_cast<int64_t>(b.columns) - column);
  return first < end;
}

}  // namespace

void BufPrint(int row, int column, int attribute, const char* text, int count) {
  OffscreenView b = view();
  int64_t first, end;
  if (!clip_run(b, row, column, count, first, end)) return;
  // Bounded by the clipped end, so bytes beyond the last visible cell are not read. Column -2 with
  // "hello" and count 7 puts "llo" and two blanks in columns 0 to 4.
  size_t length = text ? strnlen(text, static_cast<size_t>(end)) : 0;
  uint16_t* out = b.at(row, 0) + column;
  for (int64_t i = first; i < end; ++i)
    out[i] = make_cell(attribute, static_cast<size_t>(i) < length ? static_cast<uint8_t>(text[i]) : ' ');
}

void BufFillRow(int row, int column, int attribute, int character, int count) {
  OffscreenView b = view();
  int64_t first, end;
  if (!clip_run(b, row, column, count, first, end)) return;
  uint16_t* out = b.at(row, 0) + column;
  for (int64_t i = first; i < end; ++i) out[i] = make_cell(attribute, character);
}

void BufFillColumn(int row, int column, int attribute, int character, int count) {
  OffscreenView b = view();
  // Row 0 stands in for the whole column: this checks the column number and that the buffer has
  // cells and at least one row.
  if (!b.inside(0, column)) return;
  // The sum is 64-bit, so a large count cannot wrap. Row 20 with count 10 in a 25-row buffer stops
  // before row 25.
  int64_t end = std::min<int64_t>(static_cast<int64_t>(row) + count, b.rows);
  for (int64_t r = std::max(row, 0); r < end; ++r) *b.at(static_cast<int>(r), column) = make_cell(attribute, character);
}

uint16_t BufGetCell(int row, int column) {
  OffscreenView b = view();
  // The fallback cell is 0x0720, so a result alone does not tell a real blank from a position
  // outside.
  return b.inside(row, column) ? *b.at(row, column) : make_cell(0x07, ' ');
}

void BufReadCell(int row, int column, int& attribute, int& character) {
  OffscreenView b = view();
  if (!b.inside(row, column)) return;
  uint16_t cell = *b.at(row, column);
  attribute = cell >> 8;
  character = cell & 0xFF;
}

void BufScroll(int r1, int c1, int r2, int c2, int attribute, int count) {
  OffscreenView b = view();
  if (!b.cells) return;
  r1 = std::max(r1, 0);
  c1 = std::max(c1, 0);
  r2 = std::min(r2, b.rows - 1);
  c2 = std::min(c2, b.columns - 1);
  if (r1 > r2 || c1 > c2 || count == 0) return;
  int height = r2 - r1 + 1;
  size_t width = static_cast<size_t>(c2 - c1 + 1);
  // Negated in 64 bits because the most negative int has no positive counterpart. The result is at
  // most the height, so it fits an int again.
  int shift = count > 0 ? std::min(count, height) : std::min(-static_cast<int64_t>(count), int64_t{height});
  // Copying starts at the edge the contents move towards, so each source row is read before it is
  // overwritten.
  for (int i = 0; i < height - shift; ++i) {
    int to = count > 0 ? r1 + i : r2 - i;
    int from = count > 0 ? to + shift : to - shift;
    std::memmove(b.at(to, c1), b.at(from, c1), width * sizeof(uint16_t));
  }
  int blank_from = count > 0 ? r2 - shift + 1 : r1;
  for (int r = blank_from; r < blank_from + shift; ++r) BufFillRow(r, c1, attribute, ' ', static_cast<int>(width));
}

void BufClear(int attribute) {
  OffscreenView b = view();
  // Without a buffer, clip_run refuses each row, so no separate null test is needed.
  for (int r = 0; r < b.rows; ++r) BufFillRow(r, 0, attribute, ' ', b.columns);
}

void BufSaveRows(uint16_t* cells, int width, int first_row, int column, int last_row) {
  OffscreenView b = view();
  if (!cells || width <= 0) return;
  int last = std::min(last_row, b.rows - 1);
  for (int r = std::max(first_row, 0); r <= last; ++r) {
    int64_t first, end;
    if (!clip_run(b, r, column, width, first, end)) continue;
    // The offset counts from the requested first_row, not the clipped one. With first_row -1,
    // buffer row 0 lands in the second row of cells, and entries for clipped positions keep their
    // old contents.
    uint16_t* to = cells + (static_cast<int64_t>(r) - first_row) * width;
    const uint16_t* from = b.at(r, 0) + column;
    for (int64_t i = first; i < end; ++i) to[i] = from[i];
  }
}

// Mirrors BufSaveRows: the same width, rows and column put each saved cell back where it came
// from. Entries whose position lies outside the buffer are skipped, so parts that were not filled
// when saving are not copied back while the buffer keeps its size.
void BufRestoreRows(const uint16_t* cells, int width, int first_row, int column, int last_row) {
  OffscreenView b = view();
  if (!cells || width <= 0) return;
  int last = std::min(last_row, b.rows - 1);
  for (int r = std::max(first_row, 0); r <= last; ++r) {
    int64_t first, end;
    if (!clip_run(b, r, column, width, first, end)) continue;
    const uint16_t* from = cells + (static_cast<int64_t>(r) - first_row) * width;
    uint16_t* to = b.at(r, 0) + column;
    for (int64_t i = first; i < end; ++i) to[i] = from[i];
  }
}
