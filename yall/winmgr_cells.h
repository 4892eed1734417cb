#pragma once
// Cell-level helpers shared by the window manager's files: finding the
// buffer cell through which a window covers a screen cell, and the darkening
// of a shadow. Not for use outside the window code.
//
// The model: for every screen cell, the windows that cover it (by their
// rectangle or their shadow) form a stack. Each covering window's buffer
// cell holds what the windows below it show there; the screen shows the
// top. A rectangle shows the window's face; a shadow shows what lies under
// it, darkened. Cells off the screen take no part: buffers hold only the
// cells that were on the screen when they were saved.

#include <cstdint>

#include "yall/winmgr.h"

namespace winmgr_detail {

// A cell as attribute << 8 | character.
using cell_t = uint16_t;

inline cell_t load(const uint8_t* p) { return static_cast<cell_t>(p[1] << 8 | p[0]); }
inline void store(uint8_t* p, cell_t cell) {
  p[0] = static_cast<uint8_t>(cell & 0xFF);
  p[1] = static_cast<uint8_t>(cell >> 8);
}

// What a shadow shows over a cell: its character in the shadow attribute;
// the blink (or bright background) bit stays with the cell underneath.
inline cell_t darken(cell_t cell, int shadow_attr) {
  int attr = (shadow_attr & 0x7F) | ((cell >> 8) & 0x80);
  return static_cast<cell_t>(attr << 8 | (cell & 0xFF));
}

// The cell of a save buffer at a screen position, or null when the buffer
// does not hold it.
uint8_t* buffer_cell(uint8_t* buffer, int row, int column);

bool in_rect(const WindowRecord* w, int row, int column);
bool in_shadow(const WindowRecord* w, int row, int column);  // false without a shadow

enum cover_kind { kCoverNone, kCoverRect, kCoverShadow };
struct cover {
  cover_kind kind = kCoverNone;
  uint8_t* cell = nullptr;  // null when the buffer lacks the cell
};
// How window w covers the screen cell (its saved area while open).
cover covering(WindowRecord* w, int row, int column);

// Saves and draws the shadow of w / puts back what lay under it.
void add_shadow(WindowRecord* w, int attribute);
void remove_shadow(WindowRecord* w);

// VidSaveRect of a rectangle clipped to the screen first (VidSaveRect reads
// -1 as the screen's edge).
uint8_t* save_rect(int r1, int c1, int r2, int c2);

// The screen cell, and a write that clips at the screen's edge.
cell_t screen_cell(int row, int column);
void put_screen_cell(int row, int column, cell_t cell);

// After the active window changed: the console cursor goes to the new active
// window's cursor, and its help category, when nonzero, becomes current.
void take_over_active();

}  // namespace winmgr_detail
