#pragma once
// The fixture of the window tests: a screen filled with a pattern of
// characters and attributes (so that a cell put back wrongly shows), an
// empty window stack, whole-grid snapshots to compare, a set of overlapping
// windows to build in any order, and the output tests' standard window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace window_test {

struct Grid {
  int rows = 0, columns = 0;
  std::vector<platform::Cell> cells;
  bool operator==(const Grid& o) const { return rows == o.rows && columns == o.columns && cells == o.cells; }
};

inline Grid snapshot() {
  const platform::Screen& s = platform::screen();
  Grid g;
  g.rows = s.rows();
  g.columns = s.columns();
  for (int r = 0; r < s.rows(); ++r)
    for (int c = 0; c < s.columns(); ++c) g.cells.push_back(s.get(r, c));
  return g;
}

// The first cell where two grids differ, for failure messages.
inline std::string first_difference(const Grid& a, const Grid& b) {
  if (a.rows != b.rows || a.columns != b.columns) return "the sizes differ";
  for (size_t i = 0; i < a.cells.size(); ++i)
    if (!(a.cells[i] == b.cells[i])) {
      char text[96];
      std::snprintf(text, sizeof text, "row %zu column %zu: %02X/%02X against %02X/%02X", i / a.columns, i % a.columns,
                    a.cells[i].ch, a.cells[i].attr, b.cells[i].ch, b.cells[i].attr);
      return text;
    }
  return "no difference";
}

#define EXPECT_GRID_EQ(a, b) EXPECT_TRUE((a) == (b)) << window_test::first_difference((a), (b))

// Forgets every window without touching the screen and resets the state.
inline void reset_windows() {
  while (window_manager.active) DiscardWindow(0);
  while (window_manager.hidden) DiscardWindow(window_manager.hidden->handle);
  WindowManagerState& m = window_manager;
  m.handle_counter = 0;
  m.help_category = 0;
  m.result = 0;
  m.open_count = 0;
  m.tab_width = 8;
  m.fill_char = ' ';
  m.no_paint = 0;
  m.current_menu = nullptr;
  InstallWindowKeyboardHooks();
}

// A screen of the size with a pattern in every cell; attributes run
// through all 256 values, blink bit included.
inline void pattern_screen(int rows, int columns) {
  platform::Screen& s = platform::screen();
  s.resize(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      s.set(r, c, platform::Cell{static_cast<uint8_t>('a' + (r * 7 + c) % 26), static_cast<uint8_t>(r * 37 + c * 11)});
  Video().SetMode(0);
  ShowCursor();
  CursorNormal();
  VidSetCursor(0, 0);
}

inline std::string row_text(int row, int column, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) out += static_cast<char>(platform::screen().get(row, c).ch);
  return out;
}
inline int attr_at(int row, int column) { return platform::screen().get(row, column).attr; }
inline int char_at(int row, int column) { return platform::screen().get(row, column).ch; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_windows();
    pattern_screen(25, 80);
  }
  void TearDown() override {
    reset_windows();
    pattern_screen(25, 80);
  }
};

// ---- a set of overlapping windows --------------------------------------------------

struct Layout {
  int r1, c1, r2, c2, box, border, window, shadow;  // shadow -1: none
  const char* text;
};
// Rectangles and shadows overlap each other in every way: W2 covers W0's
// shadow, W2's shadow lies on W1, W3's shadow falls on W0's shadow (twice
// darkened), W2 is frameless.
const Layout kLayouts[] = {
    {3, 5, 12, 30, 0, 0x1F, 0x17, 0x08, "zero\nwindow zero"},
    {6, 20, 16, 50, 1, 0x4E, 0xC7, 0x08, "one\n\tone"},
    {9, 10, 14, 40, 5, 0x00, 0x30, 0x07, "two two two"},
    {1, 28, 8, 34, 3, 0x2F, 0x20, 0x05, "3"},
};
constexpr int kLayoutCount = 4;

struct LatePrint {
  int window, row, column, attribute;
  const char* text;
};

// Opens the windows in the order given, each written while on top;
// `prints` are written into their windows right after the text.
inline std::vector<int> build(const std::vector<int>& order, const std::vector<LatePrint>& prints = {}) {
  std::vector<int> handles(kLayoutCount, 0);
  for (int i : order) {
    const Layout& s = kLayouts[i];
    handles[i] = OpenWindow(s.r1, s.c1, s.r2, s.c2, s.box, s.border, s.window, -1, -1);
    WindowPuts(s.text);
    for (const LatePrint& p : prints)
      if (p.window == i) WindowPrintAt(p.row, p.column, p.attribute, p.text);
    if (s.shadow != -1) AddShadow(s.shadow);
  }
  return handles;
}

// A blank screen and one window: frame rows 2 and 8, columns 5 and 26;
// interior rows 3-7 and columns 6-25 (5 rows of 20 columns).
class WinOutTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    blank_screen();
    open_standard(0x17);
  }
  static void blank_screen() {
    platform::Screen& s = platform::screen();
    for (int r = 0; r < s.rows(); ++r)
      for (int c = 0; c < s.columns(); ++c) s.set(r, c, platform::Cell{});
  }
  static int open_standard(int window_attr) { return OpenWindow(2, 5, 8, 26, 0, 0x1F, window_attr, -1, -1); }
  // An interior row without its trailing blanks.
  static std::string interior(int row) {
    std::string text = row_text(3 + row, 6, 20);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  static void expect_cursor(int row, int column, const char* label) {
    int r = -1, c = -1;
    GetWindowCursor(r, c);
    EXPECT_EQ(r, row) << label;
    EXPECT_EQ(c, column) << label;
    EXPECT_EQ(platform::screen().cursor_row, 3 + row) << label;
    EXPECT_EQ(platform::screen().cursor_column, 6 + column) << label;
  }
  static void fresh_window(int window_attr) {
    reset_windows();
    blank_screen();
    open_standard(window_attr);
  }
};

}  // namespace window_test
