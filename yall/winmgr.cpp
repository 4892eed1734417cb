// The window stack: opening, closing, hiding and showing windows, selecting
// them, the window cursor and position checks, and the keyboard hooks that
// keep the handler context. Raising covered windows, covered output, shadows
// and moving are in winmgr_layers.cpp.

#include "yall/winmgr.h"


#include "yall/keyboard.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"
#include "yall/winmgr_cells.h"

using namespace winmgr_detail;

// Keeps text windows in two linked lists, open and hidden, each headed by its newest entry and
// joined through the same below and above fields. Opening saves the cells underneath before
// painting; closing puts them back, and hiding swaps them for a copy of the window's face, which
// unhiding paints again. Those steps are exact only for the top window, so closing and hiding act
// on the active one. After the top changes, take_over_active moves the cursor and help category to
// match, and outcomes are recorded through WindowResult.
WindowManagerState window_manager;

namespace {

// Coordinates the save buffers (16-bit words) and the interior arithmetic
// can hold without overflow.
constexpr int kCoordinateLimit = 32767;

bool coordinate_ok(int v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; }

// A failure of a call whose result is a handle: the code is stored, the
// result is 0.
int no_handle(int code) {
  WindowResult(code);
  return 0;
}

// Reads the remembered cursor position, not the console's, because HideCursor parks the console
// cursor on the bottom row while the record keeps the real place.
void save_handler_context(KeyHandlerContext* saved) {
  saved->current_menu = window_manager.current_menu;
  saved->cursor_row = Video().cursor_row;
  saved->cursor_column = Video().cursor_column;
  saved->cursor_hidden = CursorIsHidden() ? 1 : 0;
}

void restore_handler_context(const KeyHandlerContext* saved) {
  window_manager.current_menu = static_cast<MenuRecord*>(saved->current_menu);
  // VidSetCursor records the position even while the cursor is hidden, so a later ShowCursor
  // brings it back to the right cell.
  if (saved->cursor_hidden) {
    VidSetCursor(saved->cursor_row, saved->cursor_column);
    HideCursor();
  } else {
    ShowCursor();
    VidSetCursor(saved->cursor_row, saved->cursor_column);
  }
}

// The window must be in neither list when it gets here, since both links are overwritten.
void push_open(WindowRecord* w) {
  w->below = window_manager.active;
  w->above = nullptr;
  if (w->below) w->below->above = w;
  window_manager.active = w;
}

// Works at any depth and changes links only: open_count, the screen and the cursor are left to the
// caller.
void unlink_open(WindowRecord* w) {
  if (w->above) w->above->below = w->below;
  if (w->below) w->below->above = w->above;
  if (window_manager.active == w) window_manager.active = w->below;
  w->above = w->below = nullptr;
}

void push_hidden(WindowRecord* w) {
  w->below = window_manager.hidden;
  w->above = nullptr;
  if (w->below) w->below->above = w;
  window_manager.hidden = w;
}

// Differs from unlink_open only in the list head it moves. Using the wrong one on a head entry
// would leave that head pointing at a window no longer in the list.
void unlink_hidden(WindowRecord* w) {
  if (w->above) w->above->below = w->below;
  if (w->below) w->below->above = w->above;
  if (window_manager.hidden == w) window_manager.hidden = w->below;
  w->above = w->below = nullptr;
}

WindowRecord* find_in(WindowRecord* list, int handle) {
  for (WindowRecord* w = list; w; w = w->below)
    if (w->handle == handle) return w;
  return nullptr;
}

// Paints nothing, and the window must be unlinked first. CloseWindow arrives with all three
// buffers already released and null.
void free_window(WindowRecord* w) {
  checked_free(w->shadow_right);
  checked_free(w->shadow_bottom);
  checked_free(w->saved);
  checked_free(w);
}

}  // namespace

WindowManagerState::WindowManagerState() { InstallWindowKeyboardHooks(); }

void InstallWindowKeyboardHooks() {
  keyboard_hooks.save_handler_context = save_handler_context;
  keyboard_hooks.restore_handler_context = restore_handler_context;
}

namespace winmgr_detail {

// With no window left, the cursor and help category stay as they were.
void take_over_active() {
  WindowRecord* w = window_manager.active;
  if (!w) return;
  VidSetCursor(w->cursor_row, w->cursor_column);
  if (w->help_category) window_manager.help_category = w->help_category;
}

}  // namespace winmgr_detail

// ---- opening and closing -------------------------------------------------------

int OpenWindow(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, int scroll_attr,
               int border_attr2) {
  if (box < 0 || box > 7) return no_handle(kWinBadBox);
  if (!coordinate_ok(r1) || !coordinate_ok(c1) || !coordinate_ok(r2) || !coordinate_ok(c2))
    return no_handle(kWinBadPosition);
  const int b = box == kNoFrameBox ? 0 : 1;
  // A framed window from row 3 to row 4 passes (4 - 1 = 3) although its interior has 0 rows; row 3
  // to row 3 fails (2 < 3). Without a frame, a single row is enough.
  if (r2 - b < r1 || c2 - b < c1) return no_handle(kWinBadPosition);

  auto* w = static_cast<WindowRecord*>(checked_calloc(1, sizeof(WindowRecord), __FILE__, __LINE__));
  // Must come before any drawing, or the buffer would hold the new frame instead of what it
  // covers.
  w->saved = save_rect(r1, c1, r2, c2);
  push_open(w);
  if (!window_manager.no_paint) {
    if (b) DrawBox(r1, c1, r2, c2, box, border_attr, border_attr2);
    VidFillRect(r1 + b, c1 + b, r2 - b, c2 - b, window_manager.fill_char, window_attr);
  }
  // Counting starts at 1, which leaves 0 free to mean failure here and the default window in calls
  // that take a handle.
  w->handle = ++window_manager.handle_counter;
  ++window_manager.open_count;
  w->r1 = r1;
  w->c1 = c1;
  w->r2 = r2;
  w->c2 = c2;
  w->box = box;
  w->window_attr = window_attr;
  w->border_attr = border_attr;
  w->border_attr2 = border_attr2;
  w->scroll_attr = scroll_attr;
  w->border = b;
  w->text_attr = window_attr;
  w->title = nullptr;
  w->title_pos = 0;
  w->title_attr = 0;
  w->shadow_attr = kNoShadow;
  w->help_category = 0;
  w->cursor_row = r1 + b;
  w->cursor_column = c1 + b;
  VidSetCursor(w->cursor_row, w->cursor_column);
  WindowResult(kWinOk);
  return w->handle;
}

int CloseWindow() {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  remove_shadow(w);
  VidRestoreRect(w->saved);
  // VidRestoreRect has freed the buffer; clearing the pointer keeps free_window from freeing it
  // again.
  w->saved = nullptr;
  unlink_open(w);
  --window_manager.open_count;
  free_window(w);
  take_over_active();
  return WindowResult(kWinOk);
}

int CloseAllWindows() {
  // Closing from the top down matters: each buffer holds what the windows below it showed, so the
  // last restore leaves the original screen.
  if (!window_manager.active) return WindowResult(kWinNoWindow);
  while (window_manager.active) CloseWindow();
  return WindowResult(kWinOk);
}

int DiscardWindow(int handle) {
  WindowRecord* w = nullptr;
  bool open = true;
  if (handle == 0) {
    w = window_manager.active;
    if (!w) return WindowResult(kWinNoWindow);
  } else {
    w = find_in(window_manager.active, handle);
    if (!w) {
      w = find_in(window_manager.hidden, handle);
      open = false;
    }
    if (!w) return WindowResult(kWinNotFound);
  }
  if (open) {
    const bool was_active = w == window_manager.active;
    unlink_open(w);
    --window_manager.open_count;
    // Unlike take_over_active, this passes on the help category but leaves the cursor where it is.
    if (was_active && window_manager.active && window_manager.active->help_category)
      window_manager.help_category = window_manager.active->help_category;
  } else {
    unlink_hidden(w);
  }
  free_window(w);
  return WindowResult(kWinOk);
}

// ---- hiding ----------------------------------------------------------------------

int HideWindow() {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  // The face has to be copied while it is still on the screen, before the restore below overwrites
  // it.
  uint8_t* face = save_rect(w->r1, w->c1, w->r2, w->c2);
  if (w->shadow_right) {
    // remove_shadow sets shadow_attr to 255, so the real value is carried across for UnhideWindow
    // to draw the shadow again.
    const int attribute = w->shadow_attr;
    remove_shadow(w);
    w->shadow_attr = attribute;
  } else {
    // A shadow removed earlier left 255 here, which UnhideWindow would take for a shadow to draw.
    w->shadow_attr = kNoShadow;
  }
  VidRestoreRect(w->saved);
  w->saved = face;
  unlink_open(w);
  --window_manager.open_count;
  take_over_active();
  push_hidden(w);
  return WindowResult(kWinOk);
}

int UnhideWindow(int handle) {
  if (!window_manager.hidden) return WindowResult(kWinNoneHidden);
  WindowRecord* w = handle == 0 ? window_manager.hidden : find_in(window_manager.hidden, handle);
  if (!w) return WindowResult(find_in(window_manager.active, handle) ? kWinNotHidden : kWinNotFound);
  // Saved afresh, because the screen may have changed since the window was hidden; it must precede
  // painting the face.
  uint8_t* under = save_rect(w->r1, w->c1, w->r2, w->c2);
  VidRestoreRect(w->saved);
  w->saved = under;
  unlink_hidden(w);
  push_open(w);
  ++window_manager.open_count;
  if (w->shadow_attr != kNoShadow) add_shadow(w, w->shadow_attr);
  take_over_active();
  return WindowResult(kWinOk);
}

// ---- the stack -------------------------------------------------------------------

int SelectWindow(int handle) {
  WindowRecord* w = find_in(window_manager.active, handle);
  if (!w) return WindowResult(kWinNotFound);
  // Only the order changes, not the saved buffers. ActivateWindow reorders the cells first and
  // calls this last, since that work follows the old above links. Selecting the window already on
  // top is harmless.
  unlink_open(w);
  push_open(w);
  take_over_active();
  return WindowResult(kWinOk);
}

WindowRecord* FindWindow(int handle) {
  WindowRecord* w = find_in(window_manager.active, handle);
  if (!w) w = find_in(window_manager.hidden, handle);
  WindowResult(w ? kWinOk : kWinNotFound);
  return w;
}

int ActiveWindowHandle() {
  if (!window_manager.active) return no_handle(kWinNoWindow);
  WindowResult(kWinOk);
  return window_manager.active->handle;
}

// ---- the cursor ----------------------------------------------------------------------

int SetWindowCursor(int row, int column) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  if (InvalidWindowPosition(row, column)) return WindowResult(kWinBadPosition);
  // In a framed window with r1 = 5, row 0 becomes screen row 6.
  w->cursor_row = WindowTop(w) + row;
  w->cursor_column = WindowLeft(w) + column;
  VidSetCursor(w->cursor_row, w->cursor_column);
  return WindowResult(kWinOk);
}

// The result is not clamped: if VidSetCursor last put the cursor outside the interior, it can be
// negative or too large.
int GetWindowCursor(int& row, int& column) {
  WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  // The position last set, not the terminal's: a hidden cursor is parked
  // elsewhere.
  row = Video().cursor_row - WindowTop(w);
  column = Video().cursor_column - WindowLeft(w);
  return WindowResult(kWinOk);
}

// ---- positions in the active window -----------------------------------------------

bool InvalidWindowRow(int row) {
  const WindowRecord* w = window_manager.active;
  // A framed window two rows high has no interior rows, so every row is invalid in it.
  return !w || row < 0 || row >= WindowRows(w);
}

bool InvalidWindowColumn(int column) {
  const WindowRecord* w = window_manager.active;
  return !w || column < 0 || column >= WindowColumns(w);
}

bool InvalidWindowPosition(int row, int column) { return InvalidWindowRow(row) || InvalidWindowColumn(column); }

bool InvalidWindowRegion(int r1, int c1, int r2, int c2) {
  // Both corners are inclusive, so a region of one cell, with r1 == r2 and c1 == c2, is valid.
  return InvalidWindowPosition(r1, c1) || InvalidWindowPosition(r2, c2) || r1 > r2 || c1 > c2;
}
