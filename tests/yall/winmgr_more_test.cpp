// The window manager beyond the stack: moving, windows and shadows at and
// past the screen's edges, the window cursor and position checks, shadows,
// the keyboard hooks around on-key handlers, and the window object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_fixture.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "yall/ywindow.h"

namespace {

using namespace window_test;
// ---- moving --------------------------------------------------------------------------

TEST_F(WindowTest, MovingShowsWhatOpeningAtTheTargetShows) {
  // The window is 6 rows by 21 columns, so on a 25 by 80 screen its top-left corner can go no
  // further than row 19, column 59: 19 + 5 = 24 and 59 + 20 = 79.
  const Layout mover = {14, 40, 19, 60, 0, 0x1F, 0x17, 0x08, "moving\nwindow"};
  // Opens the mover with its size kept and its corner anywhere. The window to be moved and the one
  // opened at the target both come from here, so the two pictures can differ only by what the move
  // did.
  auto open_mover = [&](int r1, int c1) {
    OpenWindow(r1, c1, r1 + mover.r2 - mover.r1, c1 + mover.c2 - mover.c1, mover.box, mover.border, mover.window, -1,
               -1);
    WindowPuts(mover.text);
    AddShadow(mover.shadow);
  };
  struct Row {
    const char* label;
    int row, column, code;
  };
  // Each case gives the target corner and the code expected. Column 60 would need column 80 and
  // row 20 would need row 25, each one past the last, while 19, 59 still fits because a shadow off
  // the screen does not count.
  const Row rows[] = {
      {"right and down", 16, 45, kWinOk},
      {"left and up, over another window", 5, 10, kWinOk},
      {"to the top-left corner", 0, 0, kWinOk},
      {"where it is", 14, 40, kWinOk},
      {"against the bottom-right corner, shadow off the screen", 19, 59, kWinOk},
      {"negative row", -1, 40, kWinBadPosition},
      {"negative column", 14, -1, kWinBadPosition},
      {"past the right edge", 14, 60, kWinBadPosition},
      {"past the bottom", 20, 40, kWinBadPosition},
  };
  for (const Row& r : rows) {
    reset_windows();
    pattern_screen(25, 80);
    const Grid background = snapshot();
    // Window 0 lies underneath, on rows 3 to 12 and columns 5 to 30. A move to 5, 10 lands on it,
    // so the cells saved there belong to another window and not to the background.
    build({0});
    open_mover(mover.r1, mover.c1);
    const Grid before = snapshot();
    EXPECT_EQ(MoveWindow(r.row, r.column), r.code) << r.label;
    const Grid moved = snapshot();
    // Closing after the move shows whether the saved cells are those of the new place. Cells kept
    // from the old place would be put back wrongly and spoil the background.
    CloseAllWindows();
    EXPECT_GRID_EQ(snapshot(), background) << r.label;
    // A refused move must leave the picture exactly as it was; there is no target picture to
    // compare with, so the case ends here.
    if (r.code != kWinOk) {
      EXPECT_GRID_EQ(moved, before) << r.label;
      continue;
    }
    // The closed windows have left the plain background, as just checked, so the same pair can be
    // opened again with the mover directly at its target.
    reset_windows();
    build({0});
    open_mover(r.row, r.column);
    EXPECT_GRID_EQ(moved, snapshot()) << r.label;
    CloseAllWindows();
  }
}

TEST_F(WindowTest, OneStepMovesTheCursorAlongAndRejectsOtherDirections) {
  EXPECT_EQ(MoveWindowStep(0), kWinNoWindow);
  build({0});
  // The position is relative to the interior and has to be the same after the step, though the
  // cursor's cell on the screen changes.
  SetWindowCursor(1, 1);
  // A refused direction comes before the good one, so the column checked below would also show a
  // step taken by mistake.
  EXPECT_EQ(MoveWindowStep(4), kWinBadPosition);
  // Direction 3 is one column to the right, as the new c1 shows.
  EXPECT_EQ(MoveWindowStep(3), kWinOk);
  EXPECT_EQ(window_manager.active->c1, kLayouts[0].c1 + 1);
  EXPECT_EQ(window_manager.active->shadow_attr, kLayouts[0].shadow);
  int row = -1, column = -1;
  GetWindowCursor(row, column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  // The layout's c1 is 5; the step, the frame and the window column add one each, which gives
  // screen column 8.
  EXPECT_EQ(platform::screen().cursor_column, kLayouts[0].c1 + 1 + 1 + 1);
}

// ---- the screen's edges ----------------------------------------------------------------

TEST_F(WindowTest, WindowsAndShadowsPastTheScreenEdgeWriteOnlyOnTheScreen) {
  struct Row {
    const char* label;
    int rows, columns;
    int r1, c1, r2, c2, box;
  };
  // The cases put the frame, the shadow or both across each kind of edge, and then change the
  // screen itself, up to 300 columns and down to one cell.
  const Row rows[] = {
      {"shadow past the right edge", 25, 80, 5, 70, 10, 79, 0},
      {"shadow past the bottom", 25, 80, 20, 10, 24, 40, 0},
      {"window past the bottom-right corner", 25, 80, 20, 70, 30, 95, 1},
      {"window wholly off the screen", 25, 80, 30, 90, 35, 100, 0},
      {"window off the top-left corner", 25, 80, -3, -5, 4, 6, 0},
      {"a 300-column screen", 40, 300, 10, 250, 20, 299, 0},
      {"a screen of one cell", 1, 1, 0, 0, 0, 0, 5},
  };
  for (const Row& r : rows) {
    reset_windows();
    pattern_screen(r.rows, r.columns);
    const Grid background = snapshot();
    // Opening succeeds even for a rectangle wholly off the screen. Only the cells written are
    // limited to the screen, so a non-zero handle is required in every case.
    const int first = OpenWindow(r.r1, r.c1, r.r2, r.c2, r.box, 0x1F, 0x17, -1, -1);
    ASSERT_NE(first, 0) << r.label;
    AddShadow(0x08);
    SetWindowTitle("a title longer than any of these windows", 2, 0x1E);
    WindowPuts("text\nthat runs past the edge of the screen and on\n\n\n\n\nand scrolls");
    DrawScrollBar(2, 10, 9, 3, 0);
    // One row down and one column right of the first window, so it covers most of that window and
    // its shadow. On the one-cell screen it lies wholly outside.
    const int second = OpenWindow(r.r1 + 1, r.c1 + 1, r.r2 + 1, r.c2 + 1, r.box, 0x2F, 0x27, -1, -1);
    ASSERT_NE(second, 0) << r.label;
    AddShadow(0x07);
    // The result is not checked, since the 32 characters do not fit every window: the one off the
    // top-left corner has ten interior columns, -4 to 5.
    PrintInCoveredWindow(first, 0, 0, 0x4E, "covered text that is long enough");
    // Raising each window in turn, then hiding and unhiding, makes the manager save and put back
    // cells of rectangles that are partly off the screen.
    EXPECT_EQ(ActivateWindow(first), kWinOk) << r.label;
    EXPECT_EQ(ActivateWindow(second), kWinOk) << r.label;
    EXPECT_EQ(HideWindow(), kWinOk) << r.label;
    EXPECT_EQ(UnhideWindow(0), kWinOk) << r.label;
    MoveWindow(0, 0);  // refused where it would need cells off the screen
    CloseAllWindows();
    EXPECT_GRID_EQ(snapshot(), background) << r.label;
  }
}

TEST_F(WindowTest, AScreenThatShrankUnderTheWindowsIsNotWrittenPastItsEnd) {
  // Taken at 80 columns, so the loop at the end indexes it with r * 80 + c although the screen is
  // only 30 wide by then.
  Grid background = snapshot();
  build({0, 1, 2, 3});
  // The windows keep the rectangles they were opened with. Window 0 reaches row 12 and column 30,
  // while the screen now ends at row 9 and column 29.
  platform::screen().resize(10, 30);
  Video().SetMode(0);
  // Handle 2 is layout 1, since handles count from 1 in the order of opening. Two later windows
  // are still open above it.
  PrintInCoveredWindow(2, 0, 0, 0x1E, "text");
  WindowPuts("more text\n\n\n\n\n\n\n\n\n\n\n\n");
  // Raises the bottom window, which has to be redrawn across the new edge of the screen.
  ActivateWindow(1);
  CloseAllWindows();
  // What is left of the screen shows the background again.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 30; ++c)
      EXPECT_TRUE(platform::screen().get(r, c) == background.cells[static_cast<size_t>(r * 80 + c)]) << r << "," << c;
}

// ---- cursor and positions --------------------------------------------------------------

TEST_F(WindowTest, TheWindowCursorIsRelativeToTheInterior) {
  int row = -1, column = -1;
  EXPECT_EQ(SetWindowCursor(0, 0), kWinNoWindow);
  EXPECT_EQ(GetWindowCursor(row, column), kWinNoWindow);
  build({0});  // interior rows 4-11, columns 6-29
  // The last interior cell: 4 + 7 = row 11 and 6 + 23 = column 29.
  EXPECT_EQ(SetWindowCursor(7, 23), kWinOk);
  EXPECT_EQ(platform::screen().cursor_row, 11);
  EXPECT_EQ(platform::screen().cursor_column, 29);
  // The position is asked for while the cursor is hidden, so the answer must not depend on its
  // being visible.
  HideCursor();
  EXPECT_EQ(GetWindowCursor(row, column), kWinOk);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 23);
  ShowCursor();
  // One row past the last and one column before the first, the nearest positions outside.
  EXPECT_EQ(SetWindowCursor(8, 0), kWinBadPosition);
  EXPECT_EQ(SetWindowCursor(0, -1), kWinBadPosition);
}

TEST_F(WindowTest, PositionChecksCoverTheInteriorOnly) {
  // Without a window there is no interior, so even 0, 0 counts as invalid.
  EXPECT_TRUE(InvalidWindowPosition(0, 0));  // no window
  build({0});                                // 8 rows, 24 columns
  struct Row {
    const char* label;
    // Holds what the call returned; the next field holds what it should have returned.
    bool invalid;
    bool result;
  };
  // The calls run while this table is being filled, so the window must be open before it. Both
  // corners of a region are included: 0, 0 to 7, 23 is the whole interior and 3, 3 to 3, 3 a
  // single cell.
  const Row rows[] = {
      {"row 0", InvalidWindowRow(0), false},
      {"last row", InvalidWindowRow(7), false},
      {"row below", InvalidWindowRow(8), true},
      {"negative row", InvalidWindowRow(-1), true},
      {"last column", InvalidWindowColumn(23), false},
      {"column right", InvalidWindowColumn(24), true},
      {"position", InvalidWindowPosition(7, 23), false},
      {"position outside", InvalidWindowPosition(7, 24), true},
      {"region", InvalidWindowRegion(0, 0, 7, 23), false},
      {"one-cell region", InvalidWindowRegion(3, 3, 3, 3), false},
      {"reversed rows", InvalidWindowRegion(3, 0, 2, 5), true},
      {"reversed columns", InvalidWindowRegion(0, 5, 2, 4), true},
      {"region past the edge", InvalidWindowRegion(0, 0, 8, 5), true},
  };
  for (const Row& r : rows) EXPECT_EQ(r.invalid, r.result) << r.label;
}

// ---- shadows -----------------------------------------------------------------------------

TEST_F(WindowTest, AShadowDarkensTheCellsRightOfAndBelowTheFrame) {
  EXPECT_EQ(AddShadow(8), kWinNoWindow);
  EXPECT_EQ(RemoveShadow(), kWinNoWindow);
  const Grid background = snapshot();
  OpenWindow(2, 3, 5, 10, 0, 0x1F, 0x17, -1, -1);
  EXPECT_EQ(AddShadow(0x08), kWinOk);
  auto background_at = [&](int r, int c) { return background.cells[static_cast<size_t>(r * 80 + c)]; };
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      // The frame covers rows 2 to 5 and columns 3 to 10. Its shadow is two columns wide on the
      // right, starting one row down, and one row high below, starting two columns in: columns 5
      // to 12 of row 6.
      const bool shadow = (r >= 3 && r <= 5 && (c == 11 || c == 12)) || (r == 6 && c >= 5 && c <= 12);
      if (!shadow) continue;
      const platform::Cell under = background_at(r, c);
      EXPECT_EQ(char_at(r, c), under.ch) << r << "," << c;
      // Only the top attribute bit of the covered cell survives: 0x9A becomes 0x88 and 0x1F
      // becomes 0x08. The character stays as it was.
      EXPECT_EQ(attr_at(r, c), 0x08 | (under.attr & 0x80)) << r << "," << c;
    }
  EXPECT_EQ(char_at(2, 11), background_at(2, 11).ch);  // the first row casts none
  EXPECT_EQ(AddShadow(0x07), kWinOk);                  // it has one already
  // A second shadow reports success but changes nothing, so the attribute is still 0x08 and not
  // 0x07.
  EXPECT_EQ(window_manager.active->shadow_attr, 0x08);
  EXPECT_EQ(RemoveShadow(), kWinOk);
  EXPECT_EQ(window_manager.active->shadow_attr, kShadowRemoved);
  CloseWindow();
  EXPECT_GRID_EQ(snapshot(), background);
}

// ---- the keyboard hooks ----------------------------------------------------------------

MenuRecord* const kSomeMenu = reinterpret_cast<MenuRecord*>(&window_manager);

// Disturbs everything at once: it leaves a window open, changes the current menu, and moves and
// hides the cursor. The test can then tell what ReadKey puts back from what it leaves alone.
void handler_that_moves_things() {
  OpenWindow(10, 10, 15, 40, 0, 0x1F, 0x17, -1, -1);
  // Any pointer other than null will do, because the test only compares it.
  window_manager.current_menu = kSomeMenu;
  // Interior position 2, 2 of this window is screen cell 13, 13, away from both places where the
  // test puts the cursor.
  SetWindowCursor(2, 2);
  HideCursor();
}

TEST_F(WindowTest, KeyHandlersGetTheCurrentMenuAndTheCursorPutBack) {
  platform::FakeClock clock;
  platform::ScriptedKeySource keys;
  platform::set_clock(&clock);
  platform::set_key_source(&keys);
  ClearKeyHandlers();
  // Key codes carry the scan code in the high byte and the character in the low byte; F1 has scan
  // code 0x3B and no character.
  BindKeyHandler(0x3B00, handler_that_moves_things, 0);
  VidSetCursor(3, 4);
  window_manager.current_menu = nullptr;
  keys.push(0x70, 0);  // F1: the handler
  keys.push(0, 'x');
  // F1 is used up by its handler and ReadKey goes on to the next key. That is x, with scan code
  // 0x2D and character 0x78.
  EXPECT_EQ(ReadKey(0), 0x2D78);
  EXPECT_EQ(window_manager.current_menu, nullptr);
  EXPECT_FALSE(CursorIsHidden());
  EXPECT_EQ(platform::screen().cursor_row, 3);
  EXPECT_EQ(platform::screen().cursor_column, 4);
  EXPECT_EQ(window_manager.open_count, 1);  // the handler's window stays its business

  // A hidden cursor stays hidden, at its place.
  HideCursor();
  keys.push(0x70, 0);
  keys.push(0, 'x');
  // The cursor is shown for the move and then hidden again, so that 5, 6 is the place it must keep
  // while hidden.
  ShowCursor();
  VidSetCursor(5, 6);
  HideCursor();
  ReadKey(0);
  EXPECT_TRUE(CursorIsHidden());
  // Showing the cursor again must bring it up where it was hidden, not where the handler left it.
  ShowCursor();
  EXPECT_EQ(platform::screen().cursor_row, 5);
  EXPECT_EQ(platform::screen().cursor_column, 6);

  // Bindings outlive the test, so a later one reading F1 would run this handler if it stayed
  // bound.
  ClearKeyHandlers();
  // The key source and the clock are locals of this test, so neither may stay registered once it
  // returns.
  platform::set_key_source(nullptr);
  platform::set_clock(nullptr);
}

// ---- the window object ---------------------------------------------------------------

TEST_F(WindowTest, AWindowObjectSelectsItsWindowForEachOperation) {
  const Grid background = snapshot();
  {
    ywindow lower;
    EXPECT_EQ(lower.r2, 24);  // the whole screen until set
    EXPECT_EQ(lower.c2, 79);
    EXPECT_EQ(lower.window_attr, 0x70);
    EXPECT_EQ(lower.shadow_attr, 8);
    EXPECT_EQ(lower.puts("x"), kWinNoWindow);
    // The rectangle is set in the object's fields first; open() takes it from there.
    lower.r1 = 2, lower.c1 = 2, lower.r2 = 10, lower.c2 = 30;
    ASSERT_EQ(lower.open(), kWinOk);
    EXPECT_EQ(lower.title("Lower"), kWinOk);
    // The interior is 27 columns wide from column 3, so five centred characters start at 3 + (27 -
    // 5) / 2 = 14.
    EXPECT_EQ(row_text(2, 14, 5), "Lower");
    EXPECT_EQ(attr_at(2, 14), 0x71);
    EXPECT_EQ(lower.add_shadow(), kWinOk);
    EXPECT_EQ(window_manager.active->shadow_attr, 8);

    ywindow upper;
    upper.r1 = 5, upper.c1 = 20, upper.r2 = 15, upper.c2 = 60, upper.box = 1;
    ASSERT_EQ(upper.open(), kWinOk);
    EXPECT_EQ(ActiveWindowHandle(), upper.handle());
    // Upper is active at this point, so the object has to select its own window before printing.
    // Interior cell 0, 0 is screen cell 3, 3, which upper leaves uncovered.
    EXPECT_EQ(lower.print_at(0, 0, 0x1E, "lower"), kWinOk);
    EXPECT_EQ(ActiveWindowHandle(), lower.handle());  // selected, not raised
    EXPECT_EQ(row_text(3, 3, 5), "lower");
    EXPECT_EQ(upper.printf("%s %d", "upper", 2), kWinOk);
    EXPECT_EQ(row_text(6, 21, 7), "upper 2");
    // The object's own rectangle follows the move: two columns to the right take c2 from 60 to 62.
    EXPECT_EQ(upper.move(6, 22), kWinOk);
    EXPECT_EQ(upper.r1, 6);
    EXPECT_EQ(upper.c2, 62);
    EXPECT_EQ(upper.hide(), kWinOk);
    EXPECT_EQ(upper.unhide(), kWinOk);
  }  // closed top-down by the destructors
  EXPECT_GRID_EQ(snapshot(), background);
}

TEST_F(WindowTest, AWindowObjectLetsGoOfAWindowClosedElsewhere) {
  const Grid background = snapshot();
  {
    ywindow w;
    w.r1 = 2, w.c1 = 2, w.r2 = 10, w.c2 = 30;
    w.open();
    EXPECT_TRUE(w.is_open());
    CloseAllWindows();
    // Nothing here tells the object that its window is gone, so it has to find that out when
    // asked.
    EXPECT_FALSE(w.is_open());
    EXPECT_EQ(w.handle(), 0);
    EXPECT_EQ(w.puts("x"), kWinNoWindow);
    // The rectangle is the same, but handles are not used again, so the object must not take this
    // window for its own.
    OpenWindow(2, 2, 10, 30, 0, 0x1F, 0x17, -1, -1);  // another window, another handle
    EXPECT_FALSE(w.is_open());
    CloseWindow();
  }
  EXPECT_GRID_EQ(snapshot(), background);
  {
    ywindow kept;
    // With this cleared the destructor leaves the window open, which the count after the block
    // shows.
    kept.close_on_destroy = 0;
    kept.r1 = 2, kept.c1 = 2, kept.r2 = 10, kept.c2 = 30;
    kept.open();
  }
  EXPECT_EQ(window_manager.open_count, 1);
}

}  // namespace
