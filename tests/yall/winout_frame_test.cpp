// The frame's decorations of the active window on the screen grid: titles,
// border texts, box changes, scroll and progress bars, and lines that join
// the frame and each other.

#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

using namespace window_test;
// ---- titles and border texts ---------------------------------------------------------

TEST_F(WinOutTest, TitlesArePlacedByTheirPosition) {
  struct Row {
    const char* label;
    const char* text;
    int position;
    int row, column;  // of the first character on the screen
    int length;       // drawn
  };
  // The frame's inner width is 20 (columns 6-25).
  const Row rows[] = {
      {"top left", "Title", 1, 2, 6, 5},
      {"top centred", "Title", 2, 2, 14, 5},
      {"top right", "Title", 3, 2, 21, 5},
      {"bottom left", "Title", 5, 8, 6, 5},
      {"bottom centred", "Title", 6, 8, 14, 5},
      {"bottom right", "Title", 7, 8, 21, 5},
      {"position 0 is top right", "Title", 0, 2, 21, 5},
      {"position 4 is bottom right", "Title", 4, 8, 21, 5},
      {"centred, longer than the width less two", "nineteen characters", 2, 2, 6, 19},
      {"right, two columns left free", "eighteen character", 3, 2, 8, 18},
      {"longer than the frame: cut", "a title of twenty-five ch", 2, 2, 6, 20},
  };
  // Positions 1, 2 and 3 are left, centre and right on the top side, and 5, 6 and 7 the same on
  // the bottom; 0 and 4 act as 3 and 7. An odd space left when centring goes before the text: 15
  // free cells put "Title" 8 columns in, at column 14.
  for (const Row& r : rows) {
    // Each case starts with a new window, so no earlier title is left in the frame.
    fresh_window(0x17);
    EXPECT_EQ(SetWindowTitle(r.text, r.position, 0x4E), kWinOk) << r.label;
    // Compares only as many characters as are drawn: the 25-character title is cut to the 20 cells
    // between the corners.
    EXPECT_EQ(row_text(r.row, r.column, r.length), std::string(r.text, static_cast<size_t>(r.length))) << r.label;
    EXPECT_EQ(attr_at(r.row, r.column), 0x4E) << r.label;
    // The cell before the title shows that nothing was drawn too far left. It is a plain stroke of
    // the frame, or the corner when the title starts at column 6.
    const int before = r.column > 6 ? 0xC4 : r.row == 2 ? 0xDA : 0xC0;  // the edge, or the corner
    EXPECT_EQ(char_at(r.row, r.column - 1), before) << r.label;
    EXPECT_EQ(char_at(r.row, 26), r.row == 2 ? 0xBF : 0xD9) << r.label;  // the corner stays
  }
}

TEST_F(WinOutTest, ANewTitleErasesTheOldOne) {
  reset_windows();
  blank_screen();
  OpenWindow(2, 5, 8, 26, 0, 0x1F, 0x17, -1, -2);
  const Grid framed = snapshot();
  SetWindowTitle("Top", 2, 0x4E);
  // A null text takes the title away and draws the frame's own strokes in its place.
  EXPECT_EQ(SetWindowTitle(nullptr, 2, 0), kWinOk);
  EXPECT_EQ(window_manager.active->title, nullptr);
  EXPECT_GRID_EQ(snapshot(), framed);
  SetWindowTitle("Top", 2, 0x4E);
  // There is one title for each window, so setting it on the bottom side also has to clear the top
  // side.
  SetWindowTitle("Bottom", 6, 0x4E);
  EXPECT_EQ(row_text(2, 6, 20), std::string(20, '\xC4'));
  EXPECT_EQ(row_text(8, 13, 6), "Bottom");
  SetWindowTitle(nullptr, 6, 0);
  EXPECT_GRID_EQ(snapshot(), framed);  // the bottom side in its own attribute
}

TEST_F(WinOutTest, AFramelessWindowKeepsItsTitleForLater) {
  reset_windows();
  blank_screen();
  OpenWindow(2, 5, 8, 26, 5, 0x1F, 0x17, -1, -1);
  const Grid before = snapshot();
  // There is no frame to draw on, so the text and its position are only stored, and the call still
  // succeeds.
  EXPECT_EQ(SetWindowTitle("Later", 2, 0x4E), kWinOk);
  EXPECT_GRID_EQ(snapshot(), before);
  EXPECT_EQ(window_manager.active->title_pos, 2);
  // Gaining a frame draws the stored title. The frame takes the outer cells, so the interior
  // shrinks from 7 rows to 5.
  EXPECT_EQ(ChangeWindowBox(1), kWinOk);
  EXPECT_EQ(row_text(2, 14, 5), "Later");
  EXPECT_EQ(char_at(2, 5), 0xC9);
  EXPECT_EQ(WindowRows(window_manager.active), 5);
}

TEST_F(WinOutTest, BorderTextIsCentredWhateverTheWindowsColumn) {
  // The second argument picks the side, 0 for the top and 1 for the bottom, and column -1 means
  // centred.
  EXPECT_EQ(WindowBorderText("abcd", 0, -1, 0x4E), kWinOk);
  // The frame is 22 columns wide with its corners, so four characters start (22 - 4) / 2 = 9
  // columns after the left corner.
  EXPECT_EQ(row_text(2, 5 + 9, 4), "abcd");
  OpenWindow(10, 40, 15, 61, 0, 0x1F, 0x17, -1, -1);  // the same width elsewhere
  EXPECT_EQ(WindowBorderText("abcd", 1, -1, 0x4E), kWinOk);
  EXPECT_EQ(row_text(15, 40 + 9, 4), "abcd");
  EXPECT_EQ(WindowBorderText("nineteen characters", 0, -1, 0x4E), kWinOk);
  EXPECT_EQ(row_text(10, 41, 19), "nineteen characters");
  // Columns count from the left corner at 40, so this text covers columns 60 and 61. A third
  // character would need column 62, outside the window, and is refused.
  EXPECT_EQ(WindowBorderText("xy", 0, 20, 0x4E), kWinOk);  // ends on the corner
  EXPECT_EQ(WindowBorderText("xyz", 0, 20, 0x4E), kWinNoFit);
  EXPECT_EQ(char_at(10, 62), ' ');
  OpenWindow(20, 0, 22, 10, 5, 0x1F, 0x17, -1, -1);
  EXPECT_EQ(WindowBorderText("x", 0, 1, 0x4E), kWinNoFrame);
}

TEST_F(WinOutTest, ChangingTheBoxRedrawsTheFrame) {
  EXPECT_EQ(ChangeWindowBox(8), kWinBadBox);
  EXPECT_EQ(ChangeWindowBox(1), kWinOk);
  EXPECT_EQ(char_at(2, 5), 0xC9);
  EXPECT_EQ(char_at(8, 26), 0xBC);
  // Box set 5 takes the frame away. Its cells become part of the interior, which grows from 20
  // columns to 22, but the old strokes stay visible.
  EXPECT_EQ(ChangeWindowBox(5), kWinOk);
  EXPECT_EQ(char_at(2, 5), 0xDA);  // single lines in the window attribute
  EXPECT_EQ(attr_at(2, 5), 0x17);
  EXPECT_EQ(window_manager.active->border, 0);
  EXPECT_EQ(WindowColumns(window_manager.active), 22);
  // Without a frame, interior position 0, 0 is the corner cell 2, 5. The new frame takes that
  // cell, so the cursor has to move inside.
  SetWindowCursor(0, 0);
  EXPECT_EQ(ChangeWindowBox(0), kWinOk);  // the cursor stood on the frame
  expect_cursor(0, 0, "after giving the window a frame");
  // A single row is enough without a frame, but a frame needs at least two.
  OpenWindow(20, 0, 20, 10, 5, 0x1F, 0x17, -1, -1);
  EXPECT_EQ(ChangeWindowBox(0), kWinBadPosition);  // no room for a frame
}

// ---- bars --------------------------------------------------------------------------------

// The bar's cells: U D L R arrows, # track, blank thumb.
std::string bar_cells(bool vertical, int start, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // The fresh window's right side is column 26 and its bottom side row 8; the bars are drawn on
    // those two.
    const int ch = vertical ? char_at(start + i, 26) : char_at(8, start + i);
    // Anything that is not part of a bar, such as the frame's own strokes, comes out as a question
    // mark.
    out += ch == 24 ? 'U' : ch == 25 ? 'D' : ch == 27 ? 'L' : ch == 26 ? 'R' : ch == 0xB0 ? '#' : ch == ' ' ? ' ' : '?';
  }
  return out;
}

TEST_F(WinOutTest, ScrollBarsPlaceTheThumbByPosition) {
  struct Row {
    const char* label;
    int orientation, count, last, position, offset;
    int start, length;  // the cells to read
    std::string cells;
  };
  // Vertical: the right frame column 26, rows 3-7; horizontal: the bottom
  // frame row 8 from column 6, 18 cells.
  const Row rows[] = {
      {"position 0: after the first arrow", 2, 10, 9, 0, 0, 3, 5, "U ##D"},
      {"position last: before the second arrow", 2, 10, 9, 9, 0, 3, 5, "U## D"},
      {"a remainder of half rounds up", 2, 10, 9, 4, 0, 3, 5, "U# #D"},
      {"past the last position", 2, 10, 9, 100, 0, 3, 5, "U## D"},
      {"count 0: the thumb fills the track", 2, 0, 9, 3, 0, 3, 5, "U   D"},
      {"last 0 counts as 1", 2, 10, 0, 0, 0, 3, 5, "U ##D"},
      {"negative position", 2, 10, 9, -4, 0, 3, 5, "U ##D"},
      {"offset", 2, 10, 9, 0, 2, 3, 5, "\xB3\xB3U D"},
      {"too short for a bar", 2, 10, 9, 0, 4, 3, 5, "\xB3\xB3\xB3\xB3\xB3"},
      {"horizontal", 1, 100, 10, 5, 0, 6, 18, "L#######  #######R"},
  };
  for (const Row& r : rows) {
    fresh_window(0x17);
    // The thumb moves over the track cells it does not fill. With five cells, two are arrows and
    // one is the thumb, so two are free: position 4 of 9 gives 8 / 9, which rounds to one cell
    // down. Horizontally 14 are free, and position 5 of 10 gives 7.
    EXPECT_EQ(DrawScrollBar(r.orientation, r.count, r.last, r.position, r.offset), kWinOk) << r.label;
    std::string expected;
    // The table shows untouched frame cells as 0xB3, which bar_cells reports as a question mark,
    // so the expected text is changed to match.
    for (char c : r.cells) expected += c == '\xB3' ? '?' : c;
    EXPECT_EQ(bar_cells(r.orientation == 2, r.start, r.length), expected) << r.label;
  }
  fresh_window(0x17);
  // At position 0 the arrow is on row 3, the thumb on row 4 and the track begins on row 5. The
  // colours come from the border's 0x1F.
  DrawScrollBar(2, 10, 9, 0, 0);
  EXPECT_EQ(attr_at(3, 26), ReverseAttribute(0x1F));  // arrows and thumb reversed
  EXPECT_EQ(attr_at(4, 26), ReverseAttribute(0x1F));
  EXPECT_EQ(attr_at(5, 26), 0x1F);
  EXPECT_EQ(char_at(2, 26), 0xBF);
  EXPECT_EQ(char_at(8, 26), 0xD9);
}

TEST_F(WinOutTest, ProgressBarsFillInProportionWithoutDividingByZero) {
  struct Row {
    const char* label;
    int kind, column, row, length, thumb, position, total;
    std::string cells;  // F full block, . light shade, ^ v arrows, blank
    int code;
  };
  // A thumb of 0 is worked out: 10 cells for a total of 20 give 5. Position 5 of 20 starts it at
  // 2.5, cut to 2, so kind 2 fills 2 + 5 = 7 cells. A total of 0 fills the whole bar if no thumb
  // is given.
  const Row rows[] = {
      {"kind 2 fills up to the thumb", 2, 0, 0, -10, 0, 5, 20, "FFFFFFF...", kWinOk},
      {"kind 0 shows the thumb only", 0, 0, 0, -10, 0, 5, 20, "..FFFFF...", kWinOk},
      {"a given thumb", 0, 0, 0, -10, 3, 10, 10, ".......FFF", kWinOk},
      {"total 0", 2, 0, 0, -10, 0, 0, 0, "FFFFFFFFFF", kWinOk},
      {"total 0 with a thumb", 0, 0, 0, -10, 2, 5, 0, "FF........", kWinOk},
      {"total equal to the length", 0, 0, 0, -10, 0, 5, 10, "FFFFFFFFFF", kWinOk},
      {"kind 1, total within the bar", 1, 0, 0, -10, 0, 3, 5, "FFFFFFFFFF", kWinOk},
      {"kind 1 vertical with arrows", 1, 2, 0, 5, 0, 6, 20, "^F..v", kWinOk},
      {"kind 1 vertical at the top", 1, 2, 0, 5, 0, 0, 20, " ...v", kWinOk},
      {"kind 1 vertical at the end: no arrow down", 1, 2, 0, 5, 0, 15, 20, "^... ", kWinOk},
      {"length 0", 2, 0, 0, 0, 0, 1, 1, "", kWinOk},
      {"past the interior", 2, 15, 0, -10, 0, 10, 10, "FFFFF", kWinBadPosition},
  };
  for (const Row& r : rows) {
    fresh_window(0x17);
    EXPECT_EQ(DrawProgressBar(r.kind, r.column, r.row, r.length, r.thumb, 0x1E, r.position, r.total), r.code)
        << r.label;
    std::string cells;
    // The sign of the length picks the direction: positive runs down, negative runs to the right.
    const bool vertical = r.length > 0;
    const size_t n = r.cells.size();
    for (size_t i = 0; i < n; ++i) {
      // The interior starts at row 3, column 6. A bar of 10 from column 15 would leave it after
      // five cells, so those five are drawn and the call reports the bad position.
      const int row = 3 + r.row + (vertical ? static_cast<int>(i) : 0);
      const int column = 6 + r.column + (vertical ? 0 : static_cast<int>(i));
      const int ch = char_at(row, column);
      cells += ch == 219 ? 'F' : ch == 176 ? '.' : ch == 24 ? '^' : ch == 25 ? 'v' : ch == ' ' ? ' ' : '?';
    }
    EXPECT_EQ(cells, r.cells) << r.label;
    // The right side of the frame must survive, above all in the case that runs past the interior.
    EXPECT_EQ(char_at(3, 26), 0xB3) << r.label;
  }
}

// ---- lines ---------------------------------------------------------------------------------

TEST_F(WinOutTest, LinesJoinTheFrameAndCrossEachOther) {
  // Interior row 2 is screen row 5, and 20 cells fill it from side to side. Since the line touches
  // the frame at both ends, the frame cells there become joints in the line's attribute.
  EXPECT_EQ(DrawHorizontalLine(2, 0, 20, 0, 0x1E), kWinOk);
  EXPECT_EQ(char_at(5, 5), 0xC3);   // ├
  EXPECT_EQ(char_at(5, 26), 0xB4);  // ┤
  EXPECT_EQ(attr_at(5, 5), 0x1E);
  EXPECT_EQ(row_text(5, 6, 20), std::string(20, '\xC4'));
  // Interior column 10 is screen column 16, and five cells reach from the top frame to the bottom
  // one.
  EXPECT_EQ(DrawVerticalLine(0, 10, 5, 0, 0x1E), kWinOk);
  EXPECT_EQ(char_at(2, 16), 0xC2);  // ┬ in the top frame
  EXPECT_EQ(char_at(8, 16), 0xC1);  // ┴ in the bottom frame
  EXPECT_EQ(char_at(5, 16), 0xC5);  // ┼ where the lines cross
  EXPECT_EQ(char_at(3, 16), 0xB3);
  EXPECT_EQ(char_at(7, 16), 0xB3);
}

TEST_F(WinOutTest, LinesJoinLinesInsideAFramelessWindow) {
  reset_windows();
  blank_screen();
  OpenWindow(3, 6, 7, 25, 5, 0x1F, 0x17, -1, -1);
  DrawVerticalLine(0, 5, 5, 0, 0x1E);
  EXPECT_EQ(char_at(3, 11), 0xB3);  // no frame to join
  // Starts on the vertical line at screen column 11. That cell keeps its strokes up and down and
  // gains one to the right.
  DrawHorizontalLine(2, 5, 6, 0, 0x1E);
  EXPECT_EQ(char_at(5, 11), 0xC3);  // ├: starts on the vertical line
  // Covers columns 6 to 11 of the last row. The vertical line ends there, so the shared cell has
  // strokes only up and to the left.
  DrawHorizontalLine(4, 0, 6, 0, 0x1E);
  EXPECT_EQ(char_at(7, 11), 0xD9);  // ┘: ends on its bottom
  // A line of one cell has no direction of its own and is drawn as the start of a line to the
  // right; with the vertical line going down from there, that gives a corner.
  DrawHorizontalLine(0, 5, 1, 0, 0x1E);
  EXPECT_EQ(char_at(3, 11), 0xDA);  // one cell: the first cell's piece, ┌
}

TEST_F(WinOutTest, LinesJoinOnlyAFrameOfTheSameStrokes) {
  reset_windows();
  blank_screen();
  OpenWindow(2, 5, 8, 26, 1, 0x1F, 0x17, -1, -1);  // double frame
  // A joint would need double strokes down the frame and a single one across, but box set 0 is
  // single both ways, so the frame stays whole.
  DrawHorizontalLine(1, 0, 20, 0, 0x1E);           // single lines: no join
  EXPECT_EQ(char_at(4, 5), 0xBA);
  EXPECT_EQ(char_at(4, 6), 0xC4);
  // Box set 2 has the frame's double vertical strokes, so its joints fit even though the line
  // itself is single.
  DrawHorizontalLine(2, 0, 20, 2, 0x1E);  // double vertical, single horizontal
  EXPECT_EQ(char_at(5, 5), 0xC7);         // ╟
  EXPECT_EQ(char_at(5, 26), 0xB6);        // ╢
}

TEST_F(WinOutTest, LinesStopAtTheInteriorsEdge) {
  // Only five of the ten cells fit, columns 21 to 25. They are drawn and joined to the frame
  // before the error is reported.
  EXPECT_EQ(DrawHorizontalLine(0, 15, 10, 0, 0x1E), kWinBadPosition);
  EXPECT_EQ(row_text(3, 21, 5), std::string(5, '\xC4'));
  EXPECT_EQ(char_at(3, 26), 0xB4);  // the last interior cell joined the frame
  // From interior row 3 only rows 6 and 7 of the screen are left, so the line is cut there and
  // joins the bottom side.
  EXPECT_EQ(DrawVerticalLine(3, 0, 5, 0, 0x1E), kWinBadPosition);
  EXPECT_EQ(char_at(8, 6), 0xC1);
  EXPECT_EQ(DrawHorizontalLine(0, 0, 3, 8, 0x1E), kWinBadBox);
  // A length of 0 draws nothing and is not an error.
  EXPECT_EQ(DrawHorizontalLine(0, 0, 0, 0, 0x1E), kWinOk);
  CloseWindow();
  EXPECT_EQ(DrawVerticalLine(0, 0, 3, 0, 0x1E), kWinNoWindow);
}

}  // namespace
