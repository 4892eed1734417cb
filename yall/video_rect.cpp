// Saved screen rectangles: the cells under a window while it is open, put
// back when it closes or moves. The buffer layout is shared with the window
// code, which stores cells into a covered window's saved area.

#include <algorithm>
#include <cstdint>

#include "yall/le_bytes.h"
#include "yall/platform/console.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"

namespace {

// Signed 16-bit words.
void put_word(uint8_t* p, int value) { put_le16(p, static_cast<uint16_t>(static_cast<int16_t>(value))); }
int get_word(const uint8_t* p) { return static_cast<int16_t>(get_le16(p)); }

}  // namespace

void SaveRectBounds(const uint8_t* buffer, int& r1, int& c1, int& r2, int& c2) {
  r1 = get_word(buffer);
  c1 = get_word(buffer + 2);
  r2 = get_word(buffer + 4);
  c2 = get_word(buffer + 6);
}

uint8_t* SaveRectCells(uint8_t* buffer) { return buffer + kSaveRectHeader; }
const uint8_t* SaveRectCells(const uint8_t* buffer) { return buffer + kSaveRectHeader; }

uint8_t* VidSaveRect(int r1, int c1, int r2, int c2) {
  const platform::Screen& s = platform::screen();
  if (r1 == -1) r1 = 0;
  if (c1 == -1) c1 = 0;
  if (r2 == -1) r2 = s.rows() - 1;
  if (c2 == -1) c2 = s.columns() - 1;
  // Clipped to the screen, so a rectangle reaching past the edge (or a
  // wild one) costs no more than the screen and the buffer's own
  // coordinates say exactly what it holds.
  r1 = std::max(r1, 0);
  c1 = std::max(c1, 0);
  r2 = std::min(r2, s.rows() - 1);
  c2 = std::min(c2, s.columns() - 1);
  if (r1 > r2 || c1 > c2) r1 = c1 = 0, r2 = c2 = -1;
  size_t height = static_cast<size_t>(r2 - r1 + 1);
  size_t width = static_cast<size_t>(c2 - c1 + 1);
  auto* buffer = static_cast<uint8_t*>(checked_malloc((height * width + 4) * 2, __FILE__, __LINE__));
  put_word(buffer, r1);
  put_word(buffer + 2, c1);
  put_word(buffer + 4, r2);
  put_word(buffer + 6, c2);
  uint8_t* out = SaveRectCells(buffer);
  for (int r = r1; r <= r2; ++r) {
    const platform::Cell* row = s.row_cells(r);
    for (int c = c1; c <= c2; ++c) {
      *out++ = row[c].ch;
      *out++ = row[c].attr;
    }
  }
  return buffer;
}

void VidPutRect(const uint8_t* buffer, int r1, int c1, int r2, int c2) {
  if (!buffer) return;
  int sr1, sc1, sr2, sc2;
  SaveRectBounds(buffer, sr1, sc1, sr2, sc2);
  int height = sr2 - sr1 + 1;
  int width = sc2 - sc1 + 1;
  if (height <= 0 || width <= 0) return;
  if (r1 == -1) r1 = sr1;
  if (c1 == -1) c1 = sc1;
  if (r2 == -1) r2 = sr2;
  if (c2 == -1) c2 = sc2;
  // A target of another size gets the part that both cover: the picture is
  // never read past its stored size.
  int64_t rows = std::min<int64_t>(height, static_cast<int64_t>(r2) - r1 + 1);
  int64_t columns = std::min<int64_t>(width, static_cast<int64_t>(c2) - c1 + 1);
  if (rows <= 0 || columns <= 0) return;
  const uint8_t* cells = SaveRectCells(buffer);
  for (int64_t i = 0; i < rows; ++i) {
    int64_t row = r1 + i;
    if (row < 0 || row >= platform::screen().rows()) continue;
    VidWriteCells(static_cast<int>(row), c1, cells + 2 * i * width, static_cast<int>(columns));
  }
}

void VidRestoreRect(uint8_t* buffer, int r1, int c1, int r2, int c2) {
  VidPutRect(buffer, r1, c1, r2, c2);
  checked_free(buffer);
}
