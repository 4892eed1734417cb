#pragma once
// `ywindow`: an object that owns one window of the window manager. Screens
// derive from it or embed it and set its public fields before opening.
// Every operation first makes the object's window active (SelectWindow,
// which moves no cells) when another one is, then calls the window
// function with the object's fields; results are those functions' codes
// (4 while the object has no window open).

#include <cstdint>

#include "yall/winmgr.h"
#include "yall/winout.h"

class ywindow {
 public:
  ywindow();
  // Closes the window when close_on_destroy is set and one is open.
  virtual ~ywindow();
  ywindow(const ywindow&) = delete;
  ywindow& operator=(const ywindow&) = delete;

  // OpenWindow with the rectangle, box set and attributes; 0 or the code.
  int open();
  int close();
  // Forgets the window without restoring the screen under it.
  int discard();
  int hide();
  int unhide();
  // Puts the window on top, repainting what changes.
  int activate();
  // Makes the window active without drawing (what every operation does).
  int select();
  // Whether the window is still there (open or hidden): one that another
  // call closed counts as closed, and the object lets go of it.
  bool is_open();
  int handle() { return is_open() ? handle_ : 0; }

  int add_shadow() {
    return call([this] { return AddShadow(shadow_attr); });
  }
  int remove_shadow() {
    return call([] { return RemoveShadow(); });
  }
  int move(int row, int column);
  int title(const char* text) {
    return call([&] { return SetWindowTitle(text, title_pos, title_attr); });
  }
  int border_text(const char* text, int bottom, int column) {
    return call([&] { return WindowBorderText(text, bottom, column, border_text_attr); });
  }
  int change_box(int new_box);
  int clear() {
    return call([this] { return ClearWindow(window_attr); });
  }
  int set_cursor(int row, int column) {
    return call([&] { return SetWindowCursor(row, column); });
  }
  int puts(const char* text);
  int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int print_at(int row, int column, int attribute, const char* text);
  int print_field(int row, int column, int attribute, const char* text, int width, int fill_char, int fill_attr);
  int center_text(int row, int attribute, const char* text);
  int fill_region(int r1, int c1, int r2, int c2, int character, int attribute);
  int scroll(int count, int direction);
  int scroll_bar(int orientation, int count, int last, int position, int offset);
  int horizontal_line(int row, int column, int length);
  int vertical_line(int row, int column, int length);

  WindowRecord* window = nullptr;  // null while closed
  int32_t close_on_destroy = 1;
  int32_t box = 0;
  int32_t window_attr = 0x70;
  int32_t border_attr = 0x71;
  int32_t border_attr2 = -1;
  int32_t scroll_attr = -1;
  int32_t title_attr = 0x71;
  int32_t title_pos = 2;  // centred in the top frame
  int32_t border_text_attr = 0x71;
  int32_t shadow_attr = 8;
  int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // the whole screen until set

 private:
  // Selects the window, then runs the operation; 4 without a window.
  template <class Op>
  int call(Op op) {
    if (!is_open()) return WindowResult(kWinNoWindow);
    if (window != window_manager.active) {
      const int code = SelectWindow(window->handle);
      if (code != kWinOk) return code;
    }
    return op();
  }
  int32_t handle_ = 0;  // kept apart: the record may be gone
};
