// The window object: its defaults, and each operation as a call of the
// window functions on its own window with its own fields.

#include "yall/ywindow.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "yall/video.h"
#include "yall/winout.h"

// Ties an object to one record of the window manager. Opening stores the record pointer and its
// handle, and later operations check that pair through is_open before they use the record. Drawing
// goes through call, which selects the window first, while discard, unhide and activate pass the
// handle instead. The default rectangle is the whole screen with inclusive corners, so 25 rows by
// 80 columns end at 24 and 79.
ywindow::ywindow() {
  r2 = Video().rows - 1;
  c2 = Video().columns - 1;
}

ywindow::~ywindow() {
  if (close_on_destroy && is_open()) close();
}

bool ywindow::is_open() {
  if (!window) return false;
  // Handles are never reused: the record found under ours is ours.
  WindowRecord* live = nullptr;
  for (WindowRecord* w = window_manager.active; w && !live; w = w->below)
    if (w->handle == handle_) live = w;
  for (WindowRecord* w = window_manager.hidden; w && !live; w = w->below)
    if (w->handle == handle_) live = w;
  // Only pointers are compared, because the record behind window may already be gone. If neither
  // list holds the handle, live is null and the object becomes closed.
  if (live != window) window = nullptr;
  return window != nullptr;
}

int ywindow::open() {
  const int h = OpenWindow(r1, c1, r2, c2, box, border_attr, window_attr, scroll_attr, border_attr2);
  if (!h) return window_manager.result;
  // Right after a successful OpenWindow the new window is the active one, so its record is taken
  // from there.
  window = window_manager.active;
  handle_ = h;
  return kWinOk;
}

int ywindow::close() {
  // CloseWindow takes no handle and acts on the active window, so it relies on call having
  // selected this one.
  const int code = call([] { return CloseWindow(); });
  if (code == kWinOk) window = nullptr;
  return code;
}

int ywindow::discard() {
  if (!is_open()) return WindowResult(kWinNoWindow);
  const int code = DiscardWindow(handle_);
  if (code == kWinOk) window = nullptr;
  return code;
}

int ywindow::hide() {
  return call([] { return HideWindow(); });
}

int ywindow::unhide() {
  if (!is_open()) return WindowResult(kWinNoWindow);
  return UnhideWindow(handle_);
}

int ywindow::activate() {
  if (!is_open()) return WindowResult(kWinNoWindow);
  return ActivateWindow(handle_);
}

int ywindow::select() {
  // The operation is empty, as the selection made by call is the whole effect.
  return call([] { return WindowResult(kWinOk); });
}

int ywindow::move(int row, int column) {
  const int code = call([&] { return MoveWindow(row, column); });
  // Copies the corners back from the record, so the fields match where the window now stands and a
  // later open uses that place.
  if (code == kWinOk) r1 = window->r1, c1 = window->c1, r2 = window->r2, c2 = window->c2;
  return code;
}

int ywindow::change_box(int new_box) {
  const int code = call([&] { return ChangeWindowBox(new_box); });
  // Changed only on success, since the line-drawing methods also use box and should match the
  // frame on screen.
  if (code == kWinOk) box = new_box;
  return code;
}

int ywindow::puts(const char* text) {
  return call([&] { return WindowPuts(text); });
}

int ywindow::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // One byte more than the measured length holds the terminator: "%d" with 42 gives 2, so 3 bytes.
  // A format error or empty result leaves an empty string, which is still passed to puts.
  std::string text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return puts(text.c_str());
}

int ywindow::print_at(int row, int column, int attribute, const char* text) {
  return call([&] { return WindowPrintAt(row, column, attribute, text); });
}

int ywindow::print_field(int row, int column, int attribute, const char* text, int width, int fill_char,
                         int fill_attr) {
  return call([&] { return WindowPrintField(row, column, attribute, text, width, fill_char, fill_attr); });
}

int ywindow::center_text(int row, int attribute, const char* text) {
  return call([&] { return WindowCenterText(row, attribute, text); });
}

int ywindow::fill_region(int ra, int ca, int rb, int cb, int character, int attribute) {
  return call([&] { return FillWindowRegion(ra, ca, rb, cb, character, attribute); });
}

int ywindow::scroll(int count, int direction) {
  return call([&] { return ScrollWindow(count, direction); });
}

int ywindow::scroll_bar(int orientation, int count, int last, int position, int offset) {
  return call([&] { return DrawScrollBar(orientation, count, last, position, offset); });
}

int ywindow::horizontal_line(int row, int column, int length) {
  // Box and border attribute come from the window's own fields, so dividers look like its frame.
  return call([&] { return DrawHorizontalLine(row, column, length, box, border_attr); });
}

int ywindow::vertical_line(int row, int column, int length) {
  return call([&] { return DrawVerticalLine(row, column, length, box, border_attr); });
}
