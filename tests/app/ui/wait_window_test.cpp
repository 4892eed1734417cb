// The wait window and the progress meter on the cell grid: where they open,
// a text of the same length written over and one of another length moving
// the window, a close with none open, the bound of a wait text, the active
// window and cursor kept, and the bar at empty, partial, full and huge
// totals.

#include "app/ui/wait_window.h"

#include <string>

#include "ui_fixture.h"
#include "yall/services.h"

namespace {

using ui_test::UiTest;

// Text and border differ only in the low half of the attribute, so the tests can tell which of the
// two was applied to a cell.
constexpr int kWaitColour = 0x5F;
constexpr int kWaitBorder = 0x5E;

class WaitWindowTest : public UiTest {};

TEST_F(WaitWindowTest, ATextOpensAFramedWindowCentredOnTheWaitRow) {
  ShowWaitWindow(" Wait ");
  ASSERT_NE(WaitWindowHandle(), 0);
  // (80 - 6) / 2 - 1 = 36 to 43, rows 12 to 14.
  EXPECT_EQ(window_test::char_at(12, 36), BoxCharSets[1][kBoxTopLeft]);
  EXPECT_EQ(window_test::char_at(14, 43), BoxCharSets[1][kBoxBottomRight]);
  EXPECT_EQ(attr_at(12, 36), kWaitBorder);
  EXPECT_EQ(text_at(13, 37, 6), " Wait ");
  EXPECT_EQ(attr_at(13, 38), kWaitColour);
  // The frame ends on row 14, so row 15 lies outside the window and only its shadow can have
  // changed it.
  EXPECT_EQ(attr_at(15, 40), 0x08) << "the shadow";
  EXPECT_EQ(text_at(13, 35, 1), " ") << "nothing left of the frame";
}

TEST_F(WaitWindowTest, ATextOfTheSameLengthIsWrittenOverAndAnotherLengthMovesTheWindow) {
  ShowWaitWindow(" Wait ");
  const int handle = WaitWindowHandle();
  // The formatted text is 6 characters, as long as " Wait ", so the open window is reused and its
  // handle stays.
  WaitWindowPrintf(" %s ", "Done");
  EXPECT_EQ(WaitWindowHandle(), handle);
  EXPECT_EQ(text_at(13, 37, 6), " Done ");

  // At 16 characters the text no longer fits the old frame, so the window is replaced by one
  // centred for the new width, under another handle.
  ShowWaitWindow(" Scanning areas ");
  EXPECT_NE(WaitWindowHandle(), handle);
  // (80 - 16) / 2 - 1 = 31 to 48.
  EXPECT_EQ(window_test::char_at(12, 31), BoxCharSets[1][kBoxTopLeft]);
  EXPECT_EQ(text_at(13, 32, 16), " Scanning areas ");

  ShowWaitWindow(nullptr);
  EXPECT_EQ(WaitWindowHandle(), 0);
  EXPECT_EQ(row(12), std::string(80, ' '));
  EXPECT_EQ(row(13), std::string(80, ' '));
  EXPECT_EQ(row(15), std::string(80, ' '));
  EXPECT_EQ(attr_at(15, 40), 0x07) << "the shadow is gone too";
}

TEST_F(WaitWindowTest, ClosingWhenNoneIsOpenChangesNothing) {
  // An unrelated window is open so that a close which wrongly took the top of the stack would show
  // in the snapshot.
  OpenWindow(3, 3, 8, 30, 0, 0x1F, 0x17, -1, -1);
  const window_test::Grid before = window_test::snapshot();
  ShowWaitWindow(nullptr);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}

TEST_F(WaitWindowTest, ALongTextIsCutToTheScreenAndItsBound) {
  // The text is longer than both limits: on 80 columns the frame takes 2 and leaves 78 characters,
  // while on 200 columns the text's own bound of 151 applies first.
  const std::string text(200, 'w');
  ShowWaitWindow(text.c_str());
  EXPECT_EQ(window_test::char_at(12, 0), BoxCharSets[1][kBoxTopLeft]);
  EXPECT_EQ(window_test::char_at(12, 79), BoxCharSets[1][kBoxTopRight]);
  EXPECT_EQ(text_at(13, 1, 78), std::string(78, 'w'));

  // The window is closed before the screen changes size, so the next call has to open and place a
  // new one instead of writing into the old.
  ShowWaitWindow(nullptr);
  platform::screen().resize(25, 200);
  Video().SetMode(0);
  ShowWaitWindow(text.c_str());
  // 151 characters: (200 - 151) / 2 - 1 = 23 to 175.
  EXPECT_EQ(window_test::char_at(12, 23), BoxCharSets[1][kBoxTopLeft]);
  EXPECT_EQ(window_test::char_at(12, 175), BoxCharSets[1][kBoxTopRight]);
}

TEST_F(WaitWindowTest, TheActiveWindowAndTheCursorStay) {
  const int screen = OpenWindow(2, 2, 20, 70, 0, 0x1F, 0x17, -1, -1);
  SetWindowCursor(4, 5);
  ShowWaitWindow(" Wait ");
  EXPECT_EQ(ActiveWindowHandle(), screen);
  // Window top 2, one row of frame and cursor row 4 give 7; the column is 2 + 1 + 5 = 8. The same
  // position must hold after the wait window opens and, further down, after it is written over and
  // closed.
  EXPECT_EQ(platform::screen().cursor_row, 7);
  EXPECT_EQ(platform::screen().cursor_column, 8);
  ShowWaitWindow(" Also ");
  ShowWaitWindow(nullptr);
  EXPECT_EQ(ActiveWindowHandle(), screen);
  EXPECT_EQ(platform::screen().cursor_row, 7);
  EXPECT_EQ(platform::screen().cursor_column, 8);
}

TEST_F(WaitWindowTest, DuringStartUpTheWaitRowIsSixLower) {
  EXPECT_EQ(WaitRow(), 12);
  SetStartupWaitRow(true);
  EXPECT_EQ(WaitRow(), 18);
  ShowWaitWindow(" Wait ");
  // The frame's top is on row 18, so the text is on row 19; the columns are those of the normal
  // wait row.
  EXPECT_EQ(text_at(19, 37, 6), " Wait ");
}

// ---- the progress meter -------------------------------------------------------------

// The bar's cells: interior row 13, columns 9 to 67.
int filled_cells() {
  int n = 0;
  // Each comparison adds 0 or 1, so n counts the cells showing the filled character; the unfilled
  // 0xB0 is left out.
  for (int c = 9; c < 9 + 59; ++c) n += window_test::char_at(13, c) == 0xDB;
  return n;
}

TEST_F(WaitWindowTest, TheMeterOpensWithItsTitleAndFillsInProportion) {
  ProgressMeter(kProgressOpen, 0x1E, 0, 100, " Copying ");
  ASSERT_NE(ProgressWindowHandle(), 0);
  // (80 - 63) / 2 - 1 = 7 to 69.
  EXPECT_EQ(window_test::char_at(12, 7), BoxCharSets[1][kBoxTopLeft]);
  EXPECT_EQ(window_test::char_at(12, 69), BoxCharSets[1][kBoxTopRight]);
  EXPECT_EQ(text_at(12, 34, 9), " Copying ");
  EXPECT_EQ(attr_at(12, 35), 0x1F);
  // The interior runs from column 8 to 68, with one blank at either end, which leaves 59 cells for
  // the bar.
  EXPECT_EQ(text_at(13, 8, 1), " ");
  EXPECT_EQ(text_at(13, 68, 1), " ");
  EXPECT_EQ(window_test::char_at(13, 67), 0xB0);
  EXPECT_EQ(attr_at(13, 9), 0x1E);

  struct Row {
    const char* label;
    uint32_t position, total;
    int filled;
  };
  // The bar shows at least one filled cell and at most 59, even for a total of 0 or a position
  // past the total. In the huge rows, multiplying the position by the bar's width would overflow
  // 32 bits, so the proportion needs wider arithmetic.
  const Row rows[] = {
      {"a total of 0", 0, 0, 1},
      {"nothing done", 0, 100, 1},
      {"half", 50, 100, 30},
      {"all", 100, 100, 59},
      {"past the total", 150, 100, 59},
      {"half of a huge total", 0x80000000u, 0xFFFFFFFFu, 30},
      {"all of a huge total", 0xFFFFFFFFu, 0xFFFFFFFFu, 59},
  };
  // All rows update the same open meter. Going from "past the total" to "half of a huge total"
  // takes the bar from 59 cells back to 30, so an update must also clear cells filled earlier.
  for (const Row& r : rows) {
    ProgressMeter(kProgressUpdate, 0x1E, r.position, r.total, " Copying ");
    EXPECT_EQ(filled_cells(), r.filled) << r.label;
  }
  ProgressMeter(kProgressClose, 0x1E, 0, 0, nullptr);
  EXPECT_EQ(ProgressWindowHandle(), 0);
  EXPECT_EQ(row(12), std::string(80, ' '));
  EXPECT_EQ(row(13), std::string(80, ' '));
}

TEST_F(WaitWindowTest, AnUpdateOpensAClosedMeterAndACloseOfNoneDoesNothing) {
  const window_test::Grid before = window_test::snapshot();
  ProgressMeter(kProgressClose, 0x1E, 0, 0, nullptr);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  // No open call comes first: the update itself creates the window and, at 10 of 10, draws the bar
  // full at once.
  ProgressMeter(kProgressUpdate, 0x1E, 10, 10, " Scan ");
  EXPECT_NE(ProgressWindowHandle(), 0);
  EXPECT_EQ(filled_cells(), 59);
}

}  // namespace
