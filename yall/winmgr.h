#pragma once
// The window manager of the text-mode toolkit: a stack of overlapping text
// windows on the screen grid. Each window keeps the cells it covers, so
// closing it puts the screen back exactly; windows cast shadows, are hidden
// and shown again, raised to the top repainting only what changes, moved
// cell by cell, and written into while other windows cover them.
//
// The interface is plain functions over one program-wide record,
// `window_manager`; every call stores its result code there (the table
// below) and most return it. Calls work on the active (top) window unless
// they take a handle. Coordinates given to a window are relative to its
// interior's top-left cell; rectangles are screen coordinates, frame
// included. Text output, titles, bars and lines are in yall/winout.h; the
// window object `ywindow` is in yall/ywindow.h.
//
// Screen edges: a window or shadow may reach past the edge of the screen (or
// the screen may shrink under it). Only the cells on the screen are saved,
// drawn and restored; nothing is ever written outside the grid or outside a
// window's saved buffers.

#include <cstdint>

struct MenuRecord;    // the menu layer's tree (menus)
struct HelpSettings;  // the help viewer's settings

// Result codes of the toolkit's operations (windows, menus, pick lists,
// window output, help).
enum window_result : int {
  kWinOk = 0,
  kWinEscape = 1,  // the user left with Esc
  kWinNoMemory = 2,
  kWinNotFound = 3,     // no window with that handle, no item with that tag
  kWinNoWindow = 4,     // no window is open
  kWinBadPosition = 5,  // outside the interior, or an impossible rectangle
  kWinNoFit = 8,        // text does not fit
  kWinBadBox = 9,       // box set outside 0-7
  kWinNoFrame = 10,
  kWinNoneHidden = 11,
  kWinNotHidden = 12,
  kMenuNoEnabledItem = 13,
  kMenuOutOfOrder = 14,     // a submenu or an end of level out of order
  kMenuStillBuilding = 15,  // a menu run while menus are being built
  kMenuNoCurrent = 16,
  kMenuNotBuilding = 17,  // an item added while no menu is being built
  kHelpNotInstalled = 20,
  kHelpStackFull = 21,
  kHelpStackEmpty = 22,
  kMenuBadInitialTag = 25,
};

constexpr int kNoFrameBox = 5;  // the box set of a window without a frame
constexpr int kShadowRemoved = 255;
constexpr int kNoShadow = -1;

// One open or hidden window (failure-reporting allocation).
struct WindowRecord {
  WindowRecord* below;  // the next window down the list it is in
  WindowRecord* above;  // the next window up; null at the top
  // A save buffer (yall/video.h format): the screen under the window while
  // it is open, the window's own face while it is hidden.
  uint8_t* saved;
  // The cells under the shadow, as two save buffers: the two columns right
  // of the frame (rows r1 + 1 to r2) and the row below it (columns c1 + 2 to
  // c2 + 2). Null when there is no shadow.
  uint8_t* shadow_right;
  uint8_t* shadow_bottom;
  const char* title;  // the caller's text, not copied: it must outlive the title
  int32_t handle;
  // When the window becomes active again, a nonzero category becomes the
  // current help category.
  int32_t help_category;
  int32_t r1, c1, r2, c2;
  int32_t box;
  int32_t window_attr;                // interior fill
  int32_t border_attr;                // frame top and left (all of it when border_attr2 is -1)
  int32_t border_attr2;               // frame right and bottom; -1 same, -2 intensity toggled
  int32_t scroll_attr;                // -1: scroll bars use the border attribute
  int32_t border;                     // 1 with a frame, 0 for box set 5
  int32_t cursor_row, cursor_column;  // screen coordinates: where output continues
  int32_t text_attr;
  int32_t title_pos, title_attr;
  // The current shadow's attribute; 255 after the shadow was removed; while
  // hidden, the shadow to give back on unhiding, or -1 for none.
  int32_t shadow_attr;
};

// The one window-manager record, built before main runs. Its constructor
// installs the keyboard hooks that keep the current menu and the cursor
// around on-key handlers.
struct WindowManagerState {
  WindowManagerState();
  WindowManagerState(const WindowManagerState&) = delete;
  WindowManagerState& operator=(const WindowManagerState&) = delete;

  WindowRecord* active = nullptr;      // the top of the open list
  WindowRecord* hidden = nullptr;      // most recently hidden first
  MenuRecord* menu_root = nullptr;     // the root menus, newest first
  MenuRecord* current_menu = nullptr;  // where the hot-key search starts
  HelpSettings* help = nullptr;        // null while help is not installed
  int32_t handle_counter = 0;          // the last handle given out; never reused
  int32_t help_category = 0;           // the current help category
  int32_t result = 0;                  // the last result code
  int32_t open_count = 0;
  int32_t menu_levels = 0;      // menu levels being built
  int32_t menu_item_level = 0;  // the level that last received an item
  int32_t esc_allowed = 1;      // whether Esc leaves the top menu level
  int32_t tab_width = 8;
  uint8_t fill_char = ' ';  // clears window interiors
  // While set, opening a window saves the screen under it but draws neither
  // frame nor interior.
  int32_t no_paint = 0;
};
extern WindowManagerState window_manager;

// Installs the keyboard hooks that save and restore the current menu and the
// cursor (position and hidden state) around on-key handlers and hot keys.
// The constructor of the state does it; tests that reset the hooks call it
// again.
void InstallWindowKeyboardHooks();

// ---- opening and closing -------------------------------------------------------

// A new window on top: its handle, or 0 with code 9 (box set outside 0-7) or
// 5 (too small for its frame: a framed window needs two rows and two
// columns, a frameless one one of each; or coordinates beyond +-32767).
int OpenWindow(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, int scroll_attr,
               int border_attr2);
// Puts the screen under the active window back; the window below becomes
// active. 4 without a window.
int CloseWindow();
// 4 when none was open.
int CloseAllWindows();
// Forgets a window (0 = active) without touching the screen: the caller
// repaints what it showed. 3 unknown handle, 4 handle 0 without a window.
int DiscardWindow(int handle);

// ---- hiding ----------------------------------------------------------------------

// Keeps the active window's face and puts back what it covered. 4.
int HideWindow();
// Brings a hidden window (0 = the most recently hidden) back on top with its
// shadow. 11 nothing hidden, 12 the handle is open, 3 unknown.
int UnhideWindow(int handle);

// ---- the stack -------------------------------------------------------------------

// Puts an open window on top without drawing anything: output to it paints
// over what covers it. 3 unknown or hidden handle.
int SelectWindow(int handle);
// Raises an open window to the top, repainting only the cells that change.
// 3 unknown or hidden handle, 4 no window.
int ActivateWindow(int handle);
// Open windows first, then hidden ones; null (code 3) when absent.
WindowRecord* FindWindow(int handle);
// 0 with code 4 when none.
int ActiveWindowHandle();

// ---- moving and shadows ---------------------------------------------------------

// Moves the active window's top-left corner there, with its contents and
// shadow. 5 when the window, where it is or where it would go, does not lie
// wholly on the screen (nothing moves then); 4.
int MoveWindow(int row, int column);
// One cell: 0 down, 1 up, 2 left, 3 right; 5 off the screen or another
// direction, 4.
int MoveWindowStep(int direction);
// Nothing when the active window has a shadow already. 4.
int AddShadow(int attribute);
// Puts back the cells under the shadow; the attribute becomes 255. 4.
int RemoveShadow();

// ---- the cursor ----------------------------------------------------------------------

// Window-relative; 5 outside the interior, 4.
int SetWindowCursor(int row, int column);
// The cursor relative to the interior; 4 (the outputs are left alone).
int GetWindowCursor(int& row, int& column);

// ---- writing into any window -------------------------------------------------------

// Text at a window-relative position of an open or hidden window as if the
// window were on top: cells that other windows cover go into their saved
// buffers (under a shadow: darkened on the screen), a hidden window's into
// its face. Cut at the interior's right edge with code 8; 5 for a start
// outside the interior, 3, 4.
int PrintInCoveredWindow(int handle, int row, int column, int attribute, const char* text);
// Text at a window-relative position of an open or hidden window, straight
// to the screen, whatever covers it and not cut at the window's edge. 3, 4.
int PrintInWindow(int handle, int row, int column, int attribute, const char* text);

// ---- positions in the active window -----------------------------------------------
// True when negative or beyond the interior (or no window is open); a region
// is also invalid when r1 > r2 or c1 > c2.
bool InvalidWindowRow(int row);
bool InvalidWindowColumn(int column);
bool InvalidWindowPosition(int row, int column);
bool InvalidWindowRegion(int r1, int c1, int r2, int c2);

// The interior of a window in screen coordinates.
inline int WindowTop(const WindowRecord* w) { return w->r1 + w->border; }
inline int WindowLeft(const WindowRecord* w) { return w->c1 + w->border; }
inline int WindowBottom(const WindowRecord* w) { return w->r2 - w->border; }
inline int WindowRight(const WindowRecord* w) { return w->c2 - w->border; }
inline int WindowRows(const WindowRecord* w) { return WindowBottom(w) - WindowTop(w) + 1; }
inline int WindowColumns(const WindowRecord* w) { return WindowRight(w) - WindowLeft(w) + 1; }

// Stores code as the last result and returns it.
inline int WindowResult(int code) {
  window_manager.result = code;
  return code;
}
