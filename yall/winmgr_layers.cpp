// The window manager's work on single cells of the stack: shadows, raising
// a covered window, output into covered and hidden windows, and moving a
// window cell by cell. All of it keeps one invariant (winmgr_cells.h): each
// window's buffer cell holds what the windows below it show there.

#include <cstring>
#include <vector>

#include "yall/platform/console.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winmgr_cells.h"

namespace winmgr_detail {

uint8_t* buffer_cell(uint8_t* buffer, int row, int column) {
  if (!buffer) return nullptr;
  int r1, c1, r2, c2;
  SaveRectBounds(buffer, r1, c1, r2, c2);
  if (row < r1 || row > r2 || column < c1 || column > c2) return nullptr;
  const size_t width = static_cast<size_t>(c2 - c1 + 1);
  return SaveRectCells(buffer) + 2 * (static_cast<size_t>(row - r1) * width + static_cast<size_t>(column - c1));
}

bool in_rect(const WindowRecord* w, int row, int column) {
  return row >= w->r1 && row <= w->r2 && column >= w->c1 && column <= w->c2;
}

bool in_shadow(const WindowRecord* w, int row, int column) {
  if (!w->shadow_right) return false;
  if (row > w->r1 && row <= w->r2 && column > w->c2 && column <= w->c2 + 2) return true;
  return row == w->r2 + 1 && column >= w->c1 + 2 && column <= w->c2 + 2;
}

cover covering(WindowRecord* w, int row, int column) {
  cover c;
  if (in_rect(w, row, column)) {
    c.kind = kCoverRect;
    c.cell = buffer_cell(w->saved, row, column);
  } else if (in_shadow(w, row, column)) {
    c.kind = kCoverShadow;
    c.cell = buffer_cell(w->shadow_right, row, column);
    if (!c.cell) c.cell = buffer_cell(w->shadow_bottom, row, column);
  }
  return c;
}

uint8_t* save_rect(int r1, int c1, int r2, int c2) {
  // VidSaveRect reads -1 as "the screen's edge"; a rectangle off the top or
  // left edge must clip instead.
  const platform::Screen& s = platform::screen();
  if (r1 < 0) r1 = 0;
  if (c1 < 0) c1 = 0;
  if (r2 >= s.rows()) r2 = s.rows() - 1;
  if (c2 >= s.columns()) c2 = s.columns() - 1;
  if (r1 > r2 || c1 > c2) r1 = c1 = 1, r2 = c2 = 0;  // empty
  return VidSaveRect(r1, c1, r2, c2);
}

cell_t screen_cell(int row, int column) { return VidGetCell(row, column); }

void put_screen_cell(int row, int column, cell_t cell) { VidPutCell(row, column, cell); }

namespace {

void darken_buffer_cells(const uint8_t* buffer, int attribute) {
  int r1, c1, r2, c2;
  SaveRectBounds(buffer, r1, c1, r2, c2);
  const uint8_t* cells = SaveRectCells(buffer);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c, cells += 2) put_screen_cell(r, c, darken(load(cells), attribute));
}

}  // namespace

void add_shadow(WindowRecord* w, int attribute) {
  w->shadow_right = save_rect(w->r1 + 1, w->c2 + 1, w->r2, w->c2 + 2);
  w->shadow_bottom = save_rect(w->r2 + 1, w->c1 + 2, w->r2 + 1, w->c2 + 2);
  w->shadow_attr = attribute;
  darken_buffer_cells(w->shadow_right, attribute);
  darken_buffer_cells(w->shadow_bottom, attribute);
}

void remove_shadow(WindowRecord* w) {
  if (!w->shadow_right) return;
  VidRestoreRect(w->shadow_right);
  VidRestoreRect(w->shadow_bottom);
  w->shadow_right = w->shadow_bottom = nullptr;
  w->shadow_attr = kShadowRemoved;
}

}  // namespace winmgr_detail

using namespace winmgr_detail;

namespace {

WindowRecord* find_open(int handle) {
  for (WindowRecord* w = window_manager.active; w; w = w->below)
    if (w->handle == handle) return w;
  return nullptr;
}

WindowRecord* find_hidden(int handle) {
  for (WindowRecord* w = window_manager.hidden; w; w = w->below)
    if (w->handle == handle) return w;
  return nullptr;
}

bool rect_on_screen(int r1, int c1, int r2, int c2) {
  const platform::Screen& s = platform::screen();
  return r1 >= 0 && c1 >= 0 && r2 < s.rows() && c2 < s.columns();
}

// One cell of window w reordered to the top of the stack at (row, column).
// Every layer above w takes what the layers below it now show; w's buffer
// takes what all the others show together; the screen shows w's face, or
// the others darkened by w's shadow.
class Raise {
 public:
  explicit Raise(WindowRecord* w) : w_(w) {}

  // The cells of a rectangle that lie on the screen, row by row.
  void rect(int r1, int c1, int r2, int c2) {
    const platform::Screen& s = platform::screen();
    for (int r = r1 < 0 ? 0 : r1; r <= r2 && r < s.rows(); ++r)
      for (int c = c1 < 0 ? 0 : c1; c <= c2 && c < s.columns(); ++c) cell(r, c);
  }

  void cell(int row, int column) {
    if (!platform::screen().inside(row, column)) return;
    cover own = covering(w_, row, column);
    if (!own.cell) return;
    layers_.clear();
    for (WindowRecord* a = w_->above; a; a = a->above) {
      cover c = covering(a, row, column);
      if (c.kind == kCoverNone) continue;
      if (!c.cell) return;  // a buffer from another screen size: leave the cell alone
      layers_.push_back({a, c, load(c.cell)});
    }
    if (layers_.empty()) return;
    const cell_t old_screen = screen_cell(row, column);
    const cell_t own_face = layers_[0].old;
    cell_t shown = load(own.cell);  // what the windows below w show
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Layer& l = layers_[i];
      // What layer i showed before: for a rectangle its face, which stays.
      const cell_t old_face = i + 1 < layers_.size() ? layers_[i + 1].old : old_screen;
      store(l.at.cell, shown);
      shown = l.at.kind == kCoverRect ? old_face : darken(shown, l.window->shadow_attr);
    }
    store(own.cell, shown);
    put_screen_cell(row, column, own.kind == kCoverRect ? own_face : darken(shown, w_->shadow_attr));
  }

 private:
  struct Layer {
    WindowRecord* window;
    cover at;
    cell_t old;
  };
  WindowRecord* w_;
  std::vector<Layer> layers_;
};

// Places the new face cell of open window w at a screen cell as if w were on
// top: into the first window above that covers it by its rectangle, through
// the shadows on the way (each keeps the cell and shows it darkened), or on
// the screen.
void place_covered(WindowRecord* w, int row, int column, cell_t cell) {
  if (!platform::screen().inside(row, column)) return;
  for (WindowRecord* a = w->above; a; a = a->above) {
    cover c = covering(a, row, column);
    if (c.kind == kCoverNone) continue;
    if (!c.cell) return;
    store(c.cell, cell);
    if (c.kind == kCoverRect) return;
    cell = darken(cell, a->shadow_attr);
  }
  put_screen_cell(row, column, cell);
}

void step_once(WindowRecord* w, int dr, int dc) {
  const int n1 = w->r1 + dr, m1 = w->c1 + dc, n2 = w->r2 + dr, m2 = w->c2 + dc;
  uint8_t* face = save_rect(w->r1, w->c1, w->r2, w->c2);
  uint8_t* fresh = save_rect(n1, m1, n2, m2);
  for (int r = n1; r <= n2; ++r)
    for (int c = m1; c <= m2; ++c) {
      if (!in_rect(w, r, c)) continue;
      uint8_t* from = buffer_cell(w->saved, r, c);
      uint8_t* to = buffer_cell(fresh, r, c);
      if (from && to) std::memcpy(to, from, 2);
    }
  for (int r = w->r1; r <= w->r2; ++r)
    for (int c = w->c1; c <= w->c2; ++c) {
      if (r >= n1 && r <= n2 && c >= m1 && c <= m2) continue;
      if (const uint8_t* from = buffer_cell(w->saved, r, c)) put_screen_cell(r, c, load(from));
    }
  VidRestoreRect(face, n1, m1, n2, m2);
  checked_free(w->saved);
  w->saved = fresh;
  w->r1 = n1, w->c1 = m1, w->r2 = n2, w->c2 = m2;
  w->cursor_row += dr;
  w->cursor_column += dc;
  VidSetCursor(w->cursor_row, w->cursor_column);
}

}  // namespace

// ---- shadows ---------------------------------------------------------------------------

int AddShadow(int attribute) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (!w->shadow_right) add_shadow(w, attribute);
  return WindowResult(kWinOk);
}

int RemoveShadow() {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  remove_shadow(w);
  return WindowResult(kWinOk);
}

// ---- raising -----------------------------------------------------------------------------

int ActivateWindow(int handle) {
  if (!window_manager.active) return WindowResult(kWinNoWindow);
  WindowRecord* w = find_open(handle);
  if (!w) return WindowResult(kWinNotFound);
  if (w == window_manager.active) return WindowResult(kWinOk);
  Raise raise(w);
  raise.rect(w->r1, w->c1, w->r2, w->c2);
  if (w->shadow_right) {
    raise.rect(w->r1 + 1, w->c2 + 1, w->r2, w->c2 + 2);
    raise.rect(w->r2 + 1, w->c1 + 2, w->r2 + 1, w->c2 + 2);
  }
  SelectWindow(handle);
  return WindowResult(kWinOk);
}

// ---- writing into any window -------------------------------------------------------

int PrintInCoveredWindow(int handle, int row, int column, int attribute, const char* text) {
  if (!window_manager.active && !window_manager.hidden) return WindowResult(kWinNoWindow);
  WindowRecord* w = find_open(handle);
  const bool hidden = !w;
  if (!w) w = find_hidden(handle);
  if (!w) return WindowResult(kWinNotFound);
  if (row < 0 || column < 0 || row >= WindowRows(w) || column >= WindowColumns(w)) return WindowResult(kWinBadPosition);
  if (!text) text = "";
  int cursor_row = 0, cursor_column = 0;
  const bool keep_cursor = Video().video_method == 2;
  if (keep_cursor) VidGetCursor(cursor_row, cursor_column);

  const size_t length = std::strlen(text);
  const size_t room = static_cast<size_t>(WindowColumns(w) - column);
  const size_t count = length < room ? length : room;
  const int screen_row = WindowTop(w) + row;
  for (size_t i = 0; i < count; ++i) {
    const int screen_column = WindowLeft(w) + column + static_cast<int>(i);
    const cell_t cell = static_cast<cell_t>((attribute & 0xFF) << 8 | static_cast<uint8_t>(text[i]));
    if (hidden) {
      if (uint8_t* p = buffer_cell(w->saved, screen_row, screen_column)) store(p, cell);
    } else {
      place_covered(w, screen_row, screen_column, cell);
    }
  }
  if (keep_cursor) VidSetCursor(cursor_row, cursor_column);
  return WindowResult(length > count ? kWinNoFit : kWinOk);
}

int PrintInWindow(int handle, int row, int column, int attribute, const char* text) {
  if (!window_manager.active && !window_manager.hidden) return WindowResult(kWinNoWindow);
  WindowRecord* w = find_open(handle);
  if (!w) w = find_hidden(handle);
  if (!w) return WindowResult(kWinNotFound);
  VidPrint(WindowTop(w) + row, WindowLeft(w) + column, attribute, text);
  return WindowResult(kWinOk);
}

// ---- moving ----------------------------------------------------------------------------

int MoveWindowStep(int direction) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  static const int kRows[] = {1, -1, 0, 0};
  static const int kColumns[] = {0, 0, -1, 1};
  if (direction < 0 || direction > 3) return WindowResult(kWinBadPosition);
  const int dr = kRows[direction], dc = kColumns[direction];
  // The face of a window is known only where it is on the screen, so a
  // window moves only from and to places wholly on the screen.
  if (!rect_on_screen(w->r1, w->c1, w->r2, w->c2) || !rect_on_screen(w->r1 + dr, w->c1 + dc, w->r2 + dr, w->c2 + dc))
    return WindowResult(kWinBadPosition);
  const bool shadowed = w->shadow_right != nullptr;
  const int shadow = w->shadow_attr;
  remove_shadow(w);
  step_once(w, dr, dc);
  if (shadowed) add_shadow(w, shadow);
  return WindowResult(kWinOk);
}

int MoveWindow(int row, int column) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (row < 0 || column < 0) return WindowResult(kWinBadPosition);
  const int height = w->r2 - w->r1, width = w->c2 - w->c1;
  if (!rect_on_screen(w->r1, w->c1, w->r2, w->c2) || !rect_on_screen(row, column, row + height, column + width))
    return WindowResult(kWinBadPosition);
  const bool shadowed = w->shadow_right != nullptr;
  const int shadow = w->shadow_attr;
  remove_shadow(w);
  int code = kWinOk;
  while (code == kWinOk && w->c1 != column) code = MoveWindowStep(column < w->c1 ? 2 : 3);
  while (code == kWinOk && w->r1 != row) code = MoveWindowStep(row < w->r1 ? 1 : 0);
  if (shadowed) add_shadow(w, shadow);
  return WindowResult(code);
}
