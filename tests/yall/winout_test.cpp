// Text into the active window on the screen grid: teletype output with
// control characters and escape runs, positioned output, clearing and
// scrolling.

#include "yall/winout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window_fixture.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/winmgr.h"

namespace {

using namespace window_test;
// ---- teletype output ----------------------------------------------------------------

TEST_F(WinOutTest, ControlCharactersMoveTheCursor) {
  // The expected rows carry no trailing blanks: interior() is compared with "ab" although a row is
  // 20 cells wide, so "" stands for a blank row. Rows that a case leaves out are not compared.
  struct Row {
    const char* label;
    const char* text;
    std::vector<std::string> rows;  // the first interior rows
    int row, column;                // the cursor afterwards
  };
  // Tab stops lie 8 columns apart: after "AB" the tab goes from column 2 to 8, C lands there and
  // the cursor ends on 9. From column 18 the next stop would be 24, past the 20 columns, so the
  // cursor moves to the next row. The wrap happens as soon as column 19 is filled, not at the next
  // character. Backspace in column 0 goes to column 19 of the row above, or of the same row on row
  // 0; X fills that cell and the cursor wraps to row 1. Of the five line feeds in the last case
  // the fifth scrolls, so "1" is lost.
  const Row rows[] = {
      {"nothing", "", {""}, 0, 0},
      {"A, B, a tab and C", "AB\tC", {"AB      C"}, 0, 9},
      {"a tab at a tab stop goes to the next", "12345678\tX", {"12345678        X"}, 0, 17},
      {"text that ends at the right edge", "abcdefghijklmnopqrst", {"abcdefghijklmnopqrst", ""}, 1, 0},
      {"a tab past the right edge", "abcdefghijklmnopqr\t", {"abcdefghijklmnopqr", ""}, 1, 0},
      {"line feed", "ab\ncd", {"ab", "cd"}, 1, 2},
      {"carriage return", "abc\rX", {"Xbc"}, 0, 1},
      {"backspace", "abc\bX", {"abX"}, 0, 3},
      {"backspace at the top-left cell", "\bX", {"                   X", ""}, 1, 0},
      {"backspace at the start of a row", "a\n\bX", {"a                  X", ""}, 1, 0},
      {"other control characters are printed", "\x01\x02\x7F", {"\x01\x02\x7F"}, 0, 3},
      {"the last row scrolls", "1\n2\n3\n4\n5\n6", {"2", "3", "4", "5", "6"}, 4, 1},
  };
  for (const Row& r : rows) {
    // The cursor, text and attribute carry over from one WindowPuts to the next, so each case
    // needs a new window for its positions to count from 0, 0.
    fresh_window(0x17);
    EXPECT_EQ(WindowPuts(r.text), kWinOk) << r.label;
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(interior(static_cast<int>(i)), r.rows[i]) << r.label;
    expect_cursor(r.row, r.column, r.label);
  }
}

TEST_F(WinOutTest, EscapeRunsStartFromTheAttributeBeforeTheRun) {
  struct Row {
    const char* label;
    const char* text;
    int text_attr;     // afterwards
    std::string row0;  // the first interior row
  };
  // The window attribute is 0x30.
  const Row rows[] = {
      {"A then I in one run", "\033A\x1f\033I", 0x38, ""},
      {"A, a character, then I", "\033A\x1fx\033I", 0x17, "x"},
      {"an unknown letter is printed", "\033Z", 0x30, "Z"},
      {"plus twice", "\033+\033+", 0x32, ""},
      {"minus", "\033-", 0x2F, ""},
      {"plus at 0xFF stays", "\033A\xff_\033+", 0xFF, "_"},
      {"minus at 0 stays", "\033A\x01_\033-_\033-", 0x00, "__"},
      {"background", "\033B\x4f", 0x40, ""},
      {"foreground", "\033F\x0e", 0x36, ""},
      {"blink", "\033L", 0xB0, ""},
      {"reverse", "\033X", 0x03, ""},
      {"a character in the new attribute", "\033A\x4eq", 0x4E, "q"},
      {"repeat", "\033D*\x03", 0x30, "***"},
      {"clear to the line end", "abcdef\rab\033EL", 0x30, "ab"},
      {"clear the window", "abc\033EW", 0x30, ""},
      {"E with another byte consumes it", "\033Eqx", 0x30, "x"},
      {"ESC at the end", "ab\033", 0x30, "ab"},
      {"A cut short at the end", "ab\033A", 0x30, "ab"},
      {"D cut short at the end", "ab\033D*", 0x30, "ab"},
  };
  for (const Row& r : rows) {
    fresh_window(0x30);
    EXPECT_EQ(WindowPuts(r.text), kWinOk) << r.label;
    EXPECT_EQ(window_manager.active->text_attr, r.text_attr) << r.label;
    EXPECT_EQ(interior(0), r.row0) << r.label;
  }
  // The table checks the attribute kept in the window; this checks that the printed cell got it
  // too. Screen cell 3, 6 is the interior's cell 0, 0.
  fresh_window(0x30);
  WindowPuts("\033A\x4eq");
  EXPECT_EQ(attr_at(3, 6), 0x4E);
}

TEST_F(WinOutTest, CursorEscapesAreHeldInsideTheInterior) {
  struct Row {
    const char* label;
    const char* text;
    int row, column;  // where the x landed
  };
  // The byte after C or R is the position itself, counted from 0. 0xC8 is 200 and must be taken as
  // unsigned to be held at column 19 or row 4; as a signed char it would be -56, which lies before
  // the interior and not beyond it.
  const Row rows[] = {
      {"column", "\033C\x05x", 0, 5},
      {"row", "\033R\x03x", 3, 0},
      {"both in one run", "\033C\x05\033R\x02x", 2, 5},
      {"column beyond the interior", "\033C\xc8x", 0, 19},
      {"row beyond the interior", "\033R\xc8x", 4, 0},
  };
  for (const Row& r : rows) {
    fresh_window(0x17);
    EXPECT_EQ(WindowPuts(r.text), kWinOk) << r.label;
    EXPECT_EQ(char_at(3 + r.row, 6 + r.column), 'x') << r.label;
    EXPECT_EQ(char_at(2, 26), 0xBF) << r.label;  // the frame is untouched
  }
  // After the three lines the escapes put the cursor on row 1, column 1. ES clears from that cell
  // on, so row 1 keeps its first b, row 0 is left alone, and the cursor does not move.
  fresh_window(0x17);
  WindowPuts("aaa\nbbb\nccc\033R\x01\033C\x01\033ES");
  EXPECT_EQ(interior(0), "aaa");
  EXPECT_EQ(interior(1), "b");
  EXPECT_EQ(interior(2), "");
  expect_cursor(1, 1, "clear to the window end");
}

TEST_F(WinOutTest, CharactersOneAtATimeAndWithoutAWindow) {
  // WindowPutChar prints ESC as a plain character, where WindowPuts would start an escape with it.
  EXPECT_EQ(WindowPutChar(0x1B), kWinOk);
  EXPECT_EQ(char_at(3, 6), 0x1B);
  // The ESC holds column 0, so 19 of the 24 dashes fill row 0 and the other 5 wrap to row 1.
  EXPECT_EQ(WindowPutCharRepeat('-', 24), kWinOk);
  EXPECT_EQ(interior(0), "\033-------------------");
  EXPECT_EQ(interior(1), "-----");
  CloseWindow();
  EXPECT_EQ(WindowPuts("x"), kWinNoWindow);
  EXPECT_EQ(WindowPutChar('x'), kWinNoWindow);
  EXPECT_EQ(WindowPrintf("%d", 1), kWinNoWindow);
  // A frame with nothing inside takes no text.
  OpenWindow(2, 5, 3, 6, 0, 0x1F, 0x17, -1, -1);
  // Rows 2 to 3 and columns 5 to 6 are all border, so the interior is 0 by 0. A window is active,
  // hence kWinBadPosition and not kWinNoWindow, and the corner at 3, 6 must survive.
  EXPECT_EQ(WindowPuts("x"), kWinBadPosition);
  EXPECT_EQ(char_at(3, 6), 0xD9);
}

TEST_F(WinOutTest, FormattedTextIsNotCutOnAWideScreen) {
  reset_windows();
  pattern_screen(10, 300);
  OpenWindow(0, 0, 5, 299, 0, 0x1F, 0x17, -1, -1);  // 298 columns inside
  // The formatted results are 291 and 292 characters long. Both fit the 298 columns, so a missing
  // tail can come from the formatting alone and not from the window's edge.
  const std::string long_text(290, 'w');
  EXPECT_EQ(WindowPrintf("%s!", long_text.c_str()), kWinOk);
  EXPECT_EQ(row_text(1, 1, 291), long_text + "!");
  // Interior position 2, 3 is screen cell 3, 4, because the frame takes row 0 and column 0.
  EXPECT_EQ(WindowPrintAtf(2, 3, 0x1E, "[%s]", long_text.c_str()), kWinOk);
  EXPECT_EQ(row_text(3, 4, 292), "[" + long_text + "]");
  EXPECT_EQ(char_at(3, 299), 0xB3);
}

// ---- positioned output ---------------------------------------------------------------

TEST_F(WinOutTest, PositionedOutputChecksWindowAndStart) {
  // Each cell is a character byte followed by its attribute byte. The count passed to
  // WindowPrintCells is in cells, so 3 stands for these six bytes.
  const uint8_t cells[] = {'p', 0x1E, 'q', 0x1E, 'r', 0x1E};
  struct Row {
    const char* label;
    // The calls are stored, not made, so that the same table can run once with a window and once
    // without.
    std::function<int()> call;
    int code;
  };
  // The interior is 5 by 20, so 4, 19 is the last valid start and row 5 or column 20 is the first
  // bad one. Text that starts inside is accepted whatever its length, but centred text of 21
  // characters is refused with kWinNoFit, and a region must lie inside as a whole.
  const Row rows[] = {
      {"character", [] { return WindowPrintChar(4, 19, 0x1E, 'c'); }, kWinOk},
      {"character below", [] { return WindowPrintChar(5, 0, 0x1E, 'c'); }, kWinBadPosition},
      {"character right", [] { return WindowPrintChar(0, 20, 0x1E, 'c'); }, kWinBadPosition},
      {"character negative", [] { return WindowPrintChar(-1, 0, 0x1E, 'c'); }, kWinBadPosition},
      {"text", [] { return WindowPrintAt(1, 2, 0x1E, "text"); }, kWinOk},
      {"text outside", [] { return WindowPrintAt(1, 20, 0x1E, "text"); }, kWinBadPosition},
      {"cells", [&] { return WindowPrintCells(0, 0, cells, 3); }, kWinOk},
      {"cells outside", [&] { return WindowPrintCells(0, -1, cells, 3); }, kWinBadPosition},
      {"field", [] { return WindowPrintField(0, 0, 0x1E, "f", 3, '.', -1); }, kWinOk},
      {"field outside", [] { return WindowPrintField(9, 0, 0x1E, "f", 3, '.', -1); }, kWinBadPosition},
      {"centred", [] { return WindowCenterText(0, 0x1E, "abc"); }, kWinOk},
      {"centred, too long", [] { return WindowCenterText(0, 0x1E, "abcdefghijklmnopqrstu"); }, kWinNoFit},
      {"region", [] { return FillWindowRegion(0, 0, 4, 19, 'r', 0x1E); }, kWinOk},
      {"region reversed", [] { return FillWindowRegion(2, 0, 1, 19, 'r', 0x1E); }, kWinBadPosition},
      {"region past the edge", [] { return FillWindowRegion(0, 0, 4, 20, 'r', 0x1E); }, kWinBadPosition},
      {"fill run, not checked", [] { return WindowFillRun(-5, -5, 0x1E, 'r', 2); }, kWinOk},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.call(), r.code) << r.label;
    // window_manager.result must repeat the code just returned, for success as well as for
    // failure.
    EXPECT_EQ(window_manager.result, r.code) << r.label;
  }
  CloseWindow();
  // The missing window is reported ahead of a bad position, and by the fill run too, which checks
  // no position.
  for (const Row& r : rows) EXPECT_EQ(r.call(), kWinNoWindow) << r.label << " without a window";
}

TEST_F(WinOutTest, PositionedTextStaysInsideTheInterior) {
  const uint8_t cells[] = {'p', 0x1E, 'q', 0x1E, 'r', 0x1E};
  // From column 15 there are 5 cells left, so "fgh" is dropped rather than wrapped to the next
  // row.
  WindowPrintAt(0, 15, 0x1E, "abcdefgh");
  EXPECT_EQ(interior(0), "               abcde");
  EXPECT_EQ(char_at(3, 26), 0xB3);
  // Columns 18 and 19 take two of the three cells. Interior column 18 is screen column 24.
  WindowPrintCells(1, 18, cells, 3);
  EXPECT_EQ(interior(1), "                  pq");
  EXPECT_EQ(attr_at(4, 24), 0x1E);
  EXPECT_EQ(char_at(4, 26), 0xB3);
  // The four characters cover screen columns 24 to 27: two interior cells, the frame at 26 and one
  // cell beyond the window.
  WindowFillRun(2, 18, 0x1E, 'z', 4);  // no checks: over the frame
  EXPECT_EQ(row_text(5, 24, 4), "zzzz");
}

TEST_F(WinOutTest, FieldsAreCutOrFilledToTheirWidth) {
  struct Row {
    const char* label;
    int column;
    const char* text;
    int width, fill_attr;
    std::string row0;
    int last_attr;  // of the field's last cell
  };
  // A fill attribute of -1 means the text's own attribute. In the last case columns 17 to 19 are
  // left of the width of 10, so the field is one letter and two fill characters.
  const Row rows[] = {
      {"shorter text is filled", 0, "ab", 5, 0x4F, "ab...", 0x4F},
      {"fill in the text's attribute", 0, "ab", 5, -1, "ab...", 0x1E},
      {"longer text is cut", 0, "abcdefg", 3, 0x4F, "abc", 0x1E},
      {"no text", 0, nullptr, 2, 0x4F, "..", 0x4F},
      {"a width past the edge is cut there", 17, "a", 10, 0x4F, "                 a..", 0x4F},
  };
  for (const Row& r : rows) {
    fresh_window(0x17);
    EXPECT_EQ(WindowPrintField(0, r.column, 0x1E, r.text, r.width, '.', r.fill_attr), kWinOk) << r.label;
    EXPECT_EQ(interior(0), r.row0) << r.label;
    // The length of row0 gives the field's last cell. That works because the fill is a dot: blanks
    // at the end would not appear in the string.
    EXPECT_EQ(attr_at(3, 6 + static_cast<int>(r.row0.size()) - 1), r.last_attr) << r.label;
    EXPECT_EQ(char_at(3, 26), 0xB3) << r.label;
  }
}

TEST_F(WinOutTest, CentredTextUsesTheInteriorWidth) {
  struct Row {
    const char* label;
    const char* text;
    int column;
  };
  // With an odd number of spare cells the extra one goes to the left: "abc" leaves 17, split into
  // 9 before and 8 after.
  const Row rows[] = {
      {"even length", "abcd", 8},
      {"odd length", "abc", 9},
      {"the full width", "abcdefghijklmnopqrst", 0},
      {"empty", "", 10},
  };
  for (const Row& r : rows) {
    fresh_window(0x17);
    EXPECT_EQ(WindowCenterText(1, 0x1E, r.text), kWinOk) << r.label;
    // An empty text leaves the row blank, which interior() gives as "", so no leading blanks are
    // expected for it.
    EXPECT_EQ(interior(1), r.text[0] ? std::string(static_cast<size_t>(r.column), ' ') + r.text : "") << r.label;
  }
}

// ---- clearing and scrolling --------------------------------------------------------

TEST_F(WinOutTest, ClearingFillsTheInteriorOnly) {
  WindowPuts("abc\ndef\nghi");
  SetWindowCursor(1, 1);
  // This differs from the window attribute, so the checks below show that both partial clears
  // paint with text_attr.
  window_manager.active->text_attr = 0x4E;
  EXPECT_EQ(ClearToLineEnd(), kWinOk);
  EXPECT_EQ(interior(1), "d");
  EXPECT_EQ(attr_at(4, 7), 0x4E);
  EXPECT_EQ(attr_at(4, 25), 0x4E);
  EXPECT_EQ(char_at(4, 26), 0xB3);
  // ClearToLineEnd left the cursor on row 1, so the carriage return rewrites that row.
  // ClearToWindowEnd then has text to remove below its starting row.
  WindowPuts("\rdef");
  SetWindowCursor(0, 2);
  EXPECT_EQ(ClearToWindowEnd(), kWinOk);
  EXPECT_EQ(interior(0), "ab");
  EXPECT_EQ(interior(1), "");
  EXPECT_EQ(attr_at(7, 25), 0x4E);
  expect_cursor(0, 2, "after clearing to the end");
  window_manager.fill_char = '.';
  // ClearWindow paints with the attribute it is given and with fill_char, and moves the cursor to
  // 0, 0, whereas ClearToWindowEnd leaves the cursor in place.
  EXPECT_EQ(ClearWindow(0x2A), kWinOk);
  EXPECT_EQ(interior(4), "....................");
  EXPECT_EQ(attr_at(7, 25), 0x2A);
  EXPECT_EQ(char_at(8, 26), 0xD9);
  expect_cursor(0, 0, "after clearing the window");
}

TEST_F(WinOutTest, ScrollingKeepsTheLastColumnForFramesAndScrollBars) {
  struct Row {
    const char* label;
    int box, scroll_attr, count, direction;
    std::string first, last;  // interior rows 0 and 4 afterwards
  };
  // Direction 1 moves the text up and 0 moves it down. Where the last column is kept, 19 cells of
  // a row move and the twentieth stays, so row 0 ends in its old a and the emptied row 4 still
  // shows its e. A frameless window without a scroll bar moves all 20 columns. A count above the
  // height blanks the interior.
  const Row rows[] = {
      {"framed, up", 0, -1, 1, 1, "bbbbbbbbbbbbbbbbbbba", "                   e"},
      {"framed, down", 0, -1, 1, 0, "                   a", "ddddddddddddddddddde"},
      {"frameless, up", 5, -1, 1, 1, "bbbbbbbbbbbbbbbbbbbb", ""},
      {"frameless with a scroll bar, up", 5, 0x1E, 1, 1, "bbbbbbbbbbbbbbbbbbba", "                   e"},
      {"two rows up", 5, -1, 2, 1, "cccccccccccccccccccc", ""},
      {"more rows than there are", 5, -1, 1000, 1, "", ""},
      {"no rows", 5, -1, 0, 1, "aaaaaaaaaaaaaaaaaaaa", "eeeeeeeeeeeeeeeeeeee"},
  };
  for (const Row& r : rows) {
    reset_windows();
    blank_screen();
    // Interior rows 3-7, columns 6-25 either way.
    if (r.box == 5)
      OpenWindow(3, 6, 7, 25, 5, 0x1F, 0x17, r.scroll_attr, -1);
    else
      OpenWindow(2, 5, 8, 26, r.box, 0x1F, 0x17, r.scroll_attr, -1);
    for (int i = 0; i < 5; ++i) WindowPrintAt(i, 0, 0x1E, std::string(20, static_cast<char>('a' + i)).c_str());
    EXPECT_EQ(ScrollWindow(r.count, r.direction), kWinOk) << r.label;
    // The trailing blanks are cut to match interior(). For an empty string find_last_not_of gives
    // npos, and npos + 1 wraps to 0, so substr returns "".
    EXPECT_EQ(interior(0), r.first.substr(0, r.first.find_last_not_of(' ') + 1)) << r.label;
    EXPECT_EQ(interior(4), r.last.substr(0, r.last.find_last_not_of(' ') + 1)) << r.label;
    if (r.last.empty()) {
      EXPECT_EQ(attr_at(7, 6), 0x17) << r.label;  // new rows in the window attribute
    }
  }
  fresh_window(0x17);
  for (int i = 0; i < 5; ++i) WindowPrintAt(i, 0, 0x1E, std::string(20, static_cast<char>('a' + i)).c_str());
  // Rows 1 to 3 move up by one in columns 1 to 3 alone: row 1 takes "ccc" from row 2, row 3 gets
  // three blanks, and the cells on both sides stay.
  EXPECT_EQ(ScrollWindowRegion(1, 1, 3, 3, 1, 1), kWinOk);
  EXPECT_EQ(interior(1), "bcccbbbbbbbbbbbbbbbb");
  EXPECT_EQ(interior(3), "d   dddddddddddddddd");
}

}  // namespace
