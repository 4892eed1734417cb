#pragma once
// The fixture of the video tests: a blank 25 x 80 screen, the video state
// re-read from it and the cursor in its start-up shape, and helpers that
// read the screen back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yall/platform/console.h"
#include "yall/video.h"

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(25, 80); }
  void TearDown() override { reset(25, 80); }

  static void reset(int rows, int columns) {
    platform::Screen& s = platform::screen();
    s.resize(rows, columns);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) s.set(r, c, platform::Cell{});
    s.cursor_row = s.cursor_column = 0;
    s.cursor_visible = true;
    ShowCursor();
    Video().SetMode(0);
    CursorNormal();
    VidSetCursor(0, 0);
  }

  static std::string text(int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count; ++c) out += static_cast<char>(platform::screen().get(row, c).ch);
    return out;
  }
  static int attr(int row, int column) { return platform::screen().get(row, column).attr; }

  // The cells that differ from a blank in attribute 7, as "row,column" texts.
  static std::vector<std::string> changed() {
    std::vector<std::string> out;
    const platform::Screen& s = platform::screen();
    for (int r = 0; r < s.rows(); ++r)
      for (int c = 0; c < s.columns(); ++c)
        if (!(s.get(r, c) == platform::Cell{})) out.push_back(std::to_string(r) + "," + std::to_string(c));
    return out;
  }
  struct Rect {
    int r1, c1, r2, c2;
  };
  static std::vector<std::string> cells_of(const std::vector<Rect>& rects) {
    std::vector<std::string> out;
    const platform::Screen& s = platform::screen();
    for (int r = 0; r < s.rows(); ++r)
      for (int c = 0; c < s.columns(); ++c)
        for (const Rect& x : rects)
          if (r >= x.r1 && r <= x.r2 && c >= x.c1 && c <= x.c2) {
            out.push_back(std::to_string(r) + "," + std::to_string(c));
            break;
          }
    return out;
  }
};
