// The window stack on the screen grid: opening and closing with frames and
// shadows, hiding, discarding, selecting, raising and covered output. Most
// checks compare the whole grid: with what it was before the windows, or
// with the same windows opened afresh in the order an operation should give.

#include "yall/winmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "window_fixture.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/winout.h"

namespace {

using namespace window_test;
// ---- opening and closing -------------------------------------------------------

TEST_F(WindowTest, OpeningChecksTheBoxSetAndTheRectangle) {
  struct Row {
    const char* label;
    int r1, c1, r2, c2, box;
    int code;
  };
  // A frame needs two rows and two columns, a frameless window (box set 5) just one cell. The
  // limits are tested from both sides, and 40000 is past 32767, the largest signed 16-bit value.
  const Row rows[] = {
      {"box set 8", 2, 2, 6, 10, 8, kWinBadBox},
      {"box set -1", 2, 2, 6, 10, -1, kWinBadBox},
      {"framed, one row", 2, 2, 2, 10, 0, kWinBadPosition},
      {"framed, one column", 2, 2, 6, 2, 0, kWinBadPosition},
      {"frameless, no rows", 3, 2, 2, 10, 5, kWinBadPosition},
      {"beyond 16-bit coordinates", 0, 0, 40000, 10, 0, kWinBadPosition},
      {"framed, two by two", 2, 2, 3, 3, 0, kWinOk},
      {"frameless, one cell", 2, 2, 2, 2, 5, kWinOk},
  };
  // One picture serves every case: a refused window draws nothing, and an accepted one is closed
  // again before the comparison.
  const Grid before = snapshot();
  for (const Row& r : rows) {
    const int handle = OpenWindow(r.r1, r.c1, r.r2, r.c2, r.box, 0x1F, 0x17, -1, -1);
    // The call returns the handle, so the reason for a refusal is found in the manager's result;
    // handle 0 alone only says that it failed.
    EXPECT_EQ(window_manager.result, r.code) << r.label;
    if (r.code != kWinOk) {
      EXPECT_EQ(handle, 0) << r.label;
      EXPECT_EQ(window_manager.active, nullptr) << r.label;
      EXPECT_EQ(window_manager.open_count, 0) << r.label;
    } else {
      EXPECT_NE(handle, 0) << r.label;
      EXPECT_EQ(window_manager.open_count, 1) << r.label;
      EXPECT_EQ(CloseWindow(), kWinOk) << r.label;
    }
    EXPECT_GRID_EQ(snapshot(), before);
  }
}

TEST_F(WindowTest, OpeningDrawsTheFrameAndTheInterior) {
  // Rows 2 to 6 and columns 3 to 12 leave an interior of rows 3 to 5 and columns 4 to 11, that is
  // 3 rows of 8 columns.
  const int handle = OpenWindow(2, 3, 6, 12, 0, 0x1F, 0x30, -1, -2);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(char_at(2, 3), 0xDA);
  EXPECT_EQ(attr_at(2, 3), 0x1F);
  // Toggling the intensity bit 0x08 turns the border's 0x1F into 0x17.
  EXPECT_EQ(attr_at(2, 12), 0x17);  // right and bottom sides intensity toggled
  EXPECT_EQ(attr_at(6, 5), 0x17);
  EXPECT_EQ(row_text(4, 4, 8), "        ");
  EXPECT_EQ(attr_at(4, 4), 0x30);
  // A new window gets the cursor at its first interior cell, one row and one column inside the
  // frame.
  EXPECT_EQ(platform::screen().cursor_row, 3);
  EXPECT_EQ(platform::screen().cursor_column, 4);
  const WindowRecord* w = window_manager.active;
  EXPECT_EQ(w->border, 1);
  // Output starts in the window attribute, 0x30, until something else is set.
  EXPECT_EQ(w->text_attr, 0x30);
  EXPECT_EQ(w->shadow_attr, kNoShadow);
  EXPECT_EQ(w->title, nullptr);
  EXPECT_EQ(WindowRows(w), 3);
  EXPECT_EQ(WindowColumns(w), 8);
}

TEST_F(WindowTest, WithoutPaintingOpeningOnlySavesTheScreen) {
  const Grid before = snapshot();
  // A switch in the shared manager that holds for every window opened while it is set, so it is
  // cleared again right after this one.
  window_manager.no_paint = 1;
  ASSERT_NE(OpenWindow(2, 3, 6, 12, 0, 0x1F, 0x30, -1, -1), 0);
  window_manager.no_paint = 0;
  EXPECT_GRID_EQ(snapshot(), before);
  // Puts something into the rectangle, so that the picture after closing can only match if the
  // cells were saved although nothing was painted.
  WindowPrintAt(0, 0, 0x4F, "covered");
  EXPECT_EQ(CloseWindow(), kWinOk);
  EXPECT_GRID_EQ(snapshot(), before);
}

TEST_F(WindowTest, HandlesKeepGrowingAndClosingNeedsAWindow) {
  EXPECT_EQ(CloseWindow(), kWinNoWindow);
  EXPECT_EQ(CloseAllWindows(), kWinNoWindow);
  // Asking without a window gives 0 and also sets the result, which is checked next.
  EXPECT_EQ(ActiveWindowHandle(), 0);
  EXPECT_EQ(window_manager.result, kWinNoWindow);
  const std::vector<int> handles = build({0, 1, 2});
  EXPECT_EQ(handles[0], 1);
  EXPECT_EQ(handles[2], 3);
  EXPECT_EQ(CloseWindow(), kWinOk);
  EXPECT_EQ(ActiveWindowHandle(), 2);
  // Handle 3 has just been freed, yet the new window gets 4. An old handle therefore cannot come
  // to mean a different window.
  EXPECT_EQ(OpenWindow(1, 1, 5, 5, 0, 7, 7, -1, -1), 4);
  EXPECT_EQ(FindWindow(3), nullptr);
  EXPECT_EQ(window_manager.result, kWinNotFound);
  EXPECT_NE(FindWindow(1), nullptr);
}

TEST_F(WindowTest, ClosingOverlappingShadowedWindowsTopDownRestoresTheScreen) {
  const Grid before = snapshot();
  std::vector<Grid> stages;
  for (int i = 0; i < kLayoutCount; ++i) {
    // Taken before layout i opens, so it is the picture that closing layout i has to bring back.
    stages.push_back(snapshot());
    build({i});
  }
  EXPECT_EQ(window_manager.open_count, kLayoutCount);
  // Closing runs in reverse order, because each window's saved cells hold the picture of the
  // windows that were there before it.
  for (int i = kLayoutCount - 1; i >= 0; --i) {
    ASSERT_EQ(CloseWindow(), kWinOk);
    EXPECT_GRID_EQ(snapshot(), stages[i]);
  }
  build({0, 1, 2, 3});
  EXPECT_EQ(CloseAllWindows(), kWinOk);
  EXPECT_EQ(window_manager.open_count, 0);
  EXPECT_GRID_EQ(snapshot(), before);
}

TEST_F(WindowTest, ClosingGivesTheWindowBelowItsCursorAndHelpCategory) {
  build({0});
  // Set in the window's own record, to be told apart from the manager's current category.
  window_manager.active->help_category = 42;
  SetWindowCursor(2, 3);
  build({1});
  // Changed while window 1 is active. Closing must replace this 7 with the 42 kept by the window
  // that becomes active.
  window_manager.help_category = 7;
  CloseWindow();
  EXPECT_EQ(window_manager.help_category, 42);
  // Window 0 starts at row 3, column 5; past the frame, its cursor 2, 3 is screen cell 6, 9.
  EXPECT_EQ(platform::screen().cursor_row, kLayouts[0].r1 + 1 + 2);
  EXPECT_EQ(platform::screen().cursor_column, kLayouts[0].c1 + 1 + 3);
}

// ---- hiding ----------------------------------------------------------------------

TEST_F(WindowTest, HiddenWindowsComeBackWithTheirShadow) {
  const Grid background = snapshot();
  const std::vector<int> h = build({0, 1});
  const Grid both = snapshot();
  EXPECT_EQ(HideWindow(), kWinOk);
  EXPECT_EQ(window_manager.open_count, 1);
  EXPECT_EQ(ActiveWindowHandle(), h[0]);
  // The attribute stays in the record while the window is hidden, and unhiding draws the shadow
  // again from it.
  EXPECT_EQ(window_manager.hidden->shadow_attr, kLayouts[1].shadow);
  Grid only_zero = snapshot();
  // Window 0 closes while window 1 is hidden. Nothing of the hidden window may show up in the
  // cells put back.
  CloseWindow();
  EXPECT_GRID_EQ(snapshot(), background);
  build({0});  // handle 3, the same picture as window 0 had
  EXPECT_GRID_EQ(snapshot(), only_zero);
  // Handle 0 names no particular window; here just one is hidden. It has to come back on top of a
  // window opened after it was hidden.
  EXPECT_EQ(UnhideWindow(0), kWinOk);
  EXPECT_GRID_EQ(snapshot(), both);
  // The window keeps its old handle through hiding and unhiding.
  EXPECT_EQ(ActiveWindowHandle(), h[1]);
  EXPECT_EQ(window_manager.active->shadow_attr, kLayouts[1].shadow);
  EXPECT_EQ(CloseAllWindows(), kWinOk);
  EXPECT_GRID_EQ(snapshot(), background);
}

TEST_F(WindowTest, UnhidingReportsWhatIsWrongWithTheHandle) {
  // The result is indexed by layout number, not by order of opening, so layout 3 is found at h[3].
  const std::vector<int> h = build({0, 3});
  RemoveShadow();
  // With nothing hidden the answer is the same whatever the handle. Once something is hidden, an
  // open window and an unknown handle get codes of their own.
  EXPECT_EQ(UnhideWindow(0), kWinNoneHidden);
  EXPECT_EQ(HideWindow(), kWinOk);
  EXPECT_EQ(window_manager.hidden->shadow_attr, kNoShadow);  // removed before hiding
  EXPECT_EQ(UnhideWindow(h[0]), kWinNotHidden);
  EXPECT_EQ(UnhideWindow(99), kWinNotFound);
  EXPECT_EQ(UnhideWindow(h[3]), kWinOk);
  // A shadow removed before hiding must not return, so no cells are kept for one.
  EXPECT_EQ(window_manager.active->shadow_right, nullptr);
  EXPECT_EQ(UnhideWindow(0), kWinNoneHidden);
  CloseAllWindows();
  EXPECT_EQ(HideWindow(), kWinNoWindow);
}

// ---- discarding and selecting ---------------------------------------------------

TEST_F(WindowTest, DiscardingForgetsAWindowWithoutTouchingTheScreen) {
  EXPECT_EQ(DiscardWindow(0), kWinNoWindow);
  build({0});
  const Grid shown = snapshot();
  // Handle 0 means the active window. Its record goes but its picture stays, unlike closing, which
  // puts the saved cells back.
  EXPECT_EQ(DiscardWindow(0), kWinOk);
  EXPECT_EQ(window_manager.active, nullptr);
  EXPECT_EQ(window_manager.open_count, 0);
  EXPECT_GRID_EQ(snapshot(), shown);

  const std::vector<int> h = build({1, 2});
  window_manager.active->below->help_category = 5;
  // Selecting first makes the lower window the active one, so the hide that follows takes layout 1
  // and not layout 2.
  SelectWindow(h[1]);
  HideWindow();
  // A handle is also looked for among the hidden windows. The open count does not include those,
  // so it stays at 1 for layout 2.
  EXPECT_EQ(DiscardWindow(h[1]), kWinOk);  // the hidden one
  EXPECT_EQ(window_manager.hidden, nullptr);
  EXPECT_EQ(DiscardWindow(h[1]), kWinNotFound);
  EXPECT_EQ(window_manager.open_count, 1);
}

TEST_F(WindowTest, SelectingMovesNoCells) {
  const std::vector<int> h = build({0, 1, 2});
  // Selecting makes this category the current one, though the window stays where it is under the
  // others.
  FindWindow(h[0])->help_category = 9;
  const Grid shown = snapshot();
  EXPECT_EQ(SelectWindow(h[0]), kWinOk);
  EXPECT_EQ(ActiveWindowHandle(), h[0]);
  EXPECT_EQ(window_manager.help_category, 9);
  EXPECT_GRID_EQ(snapshot(), shown);
  EXPECT_EQ(SelectWindow(77), kWinNotFound);
  // Hides window 0, the selected one, although two later windows are still open.
  HideWindow();
  EXPECT_EQ(SelectWindow(h[0]), kWinNotFound);  // hidden windows are not selected
  EXPECT_EQ(ActivateWindow(h[0]), kWinNotFound);
}

// ---- raising ----------------------------------------------------------------------

TEST_F(WindowTest, RaisingAWindowShowsWhatOpeningInTheNewOrderShows) {
  struct Row {
    const char* label;
    // Layout numbers in the order of opening, bottom first.
    std::vector<int> order;
    std::vector<int> raised;  // windows raised in turn
  };
  const Row rows[] = {
      {"the bottom window", {0, 1, 2, 3}, {0}},
      {"a middle window under shadows", {0, 1, 2, 3}, {1}},
      {"the frameless window", {0, 1, 2, 3}, {2}},
      {"the top window", {0, 1, 2, 3}, {3}},
      {"a window whose shadow lies on another shadow", {3, 2, 1, 0}, {3}},
      {"two in turn", {0, 1, 2, 3}, {0, 2}},
      {"every window in turn", {2, 0, 3, 1}, {2, 0, 3, 1}},
  };
  for (const Row& r : rows) {
    pattern_screen(25, 80);
    const Grid background = snapshot();
    // A copy that follows the stack: each raised layout moves from its place to the end. Raising 0
    // and then 2 turns 0, 1, 2, 3 into 1, 3, 0, 2.
    std::vector<int> order = r.order;
    // Handles are looked up by layout number, so they stay valid here however the order changes.
    const std::vector<int> h = build(order);
    for (int i : r.raised) {
      EXPECT_EQ(ActivateWindow(h[i]), kWinOk) << r.label;
      order.erase(std::find(order.begin(), order.end(), i));
      order.push_back(i);
    }
    EXPECT_EQ(ActiveWindowHandle(), h[order.back()]) << r.label;
    // Every window's saved cells show when the windows close one by one.
    std::vector<Grid> closing = {snapshot()};
    while (CloseWindow() == kWinOk) closing.push_back(snapshot());
    // The last picture was taken with every window closed, so it must be the background; the
    // second set of windows is opened on that.
    EXPECT_GRID_EQ(closing.back(), background) << r.label;

    reset_windows();
    // The reference: the same windows opened afresh in the final order, never raised.
    build(order);
    // The first picture has all the windows open and each later one has one window fewer, so one
    // is closed after each comparison. The last close finds no window and its result is ignored.
    for (const Grid& expected : closing) {
      EXPECT_GRID_EQ(expected, snapshot()) << r.label;
      CloseWindow();
    }
    reset_windows();
  }
}

TEST_F(WindowTest, RaisingNeedsAnOpenWindow) {
  // With no window open the handle is not looked up; an unknown handle gets its own code only when
  // there is a stack to search. Raising the window already on top is fine.
  EXPECT_EQ(ActivateWindow(1), kWinNoWindow);
  build({0});
  EXPECT_EQ(ActivateWindow(5), kWinNotFound);
  EXPECT_EQ(ActivateWindow(1), kWinOk);
}

// ---- covered output --------------------------------------------------------------

TEST_F(WindowTest, PrintingIntoCoveredWindowsIsAsIfPrintedWhenOnTop) {
  // Into W1 under W2's rectangle and shadow, under W2's bottom shadow, and
  // into W0 under W3.
  const std::vector<LatePrint> prints = {
      {1, 3, 15, 0x1E, "under rect+sh"},
      {1, 8, 0, 0x9A, "the row under the bottom shad"},
      {0, 0, 20, 0x2B, "ABCD"},
  };
  const Grid background = snapshot();
  std::vector<int> h = build({0, 1, 2, 3});
  // Each print names its window by layout number, which h turns into a handle. All four windows
  // are open by now.
  for (const LatePrint& p : prints)
    EXPECT_EQ(PrintInCoveredWindow(h[p.window], p.row, p.column, p.attribute, p.text), kWinOk);
  const Grid late = snapshot();
  // Closing W3 and W2 brings up cells that were covered during the prints. The text must therefore
  // have gone into the cells saved by the windows above and not only onto the screen.
  CloseWindow();
  CloseWindow();
  const Grid late_uncovered = snapshot();
  CloseAllWindows();
  // The text belongs to the windows, so none of it may be left in the background after they close.
  EXPECT_GRID_EQ(snapshot(), background);

  reset_windows();
  // The reference gets the same prints through build, and its picture is compared both with all
  // windows open and with the upper two closed.
  build({0, 1, 2, 3}, prints);
  EXPECT_GRID_EQ(late, snapshot());
  CloseWindow();
  CloseWindow();
  EXPECT_GRID_EQ(late_uncovered, snapshot());
}

TEST_F(WindowTest, PrintingIntoAHiddenWindowGoesIntoItsFace) {
  const std::vector<LatePrint> prints = {{1, 2, 2, 0x1E, "hidden"}};
  std::vector<int> h = build({0, 1});
  HideWindow();
  // A hidden window has no cells on the screen, so the text has to wait in its stored picture and
  // appear when it is unhidden.
  EXPECT_EQ(PrintInCoveredWindow(h[1], 2, 2, 0x1E, "hidden"), kWinOk);
  UnhideWindow(0);
  const Grid late = snapshot();
  CloseAllWindows();
  reset_windows();
  build({0, 1}, prints);
  EXPECT_GRID_EQ(late, snapshot());
}

TEST_F(WindowTest, CoveredPrintingChecksHandlePositionAndLength) {
  EXPECT_EQ(PrintInCoveredWindow(1, 0, 0, 7, "x"), kWinNoWindow);
  const std::vector<int> h = build({0, 1});
  struct Row {
    const char* label;
    int handle, row, column;
    const char* text;
    int code;
  };
  // W0's interior: 8 rows, 24 columns.
  const Row rows[] = {
      {"unknown handle", 9, 0, 0, "x", kWinNotFound},
      {"row below the interior", h[0], 8, 0, "x", kWinBadPosition},
      {"column right of the interior", h[0], 0, 24, "x", kWinBadPosition},
      {"negative row", h[0], -1, 0, "x", kWinBadPosition},
      {"text longer than the row", h[0], 1, 20, "wxyzXX", kWinNoFit},
      {"text that just fits", h[0], 2, 20, "wxyz", kWinOk},
      {"no text", h[0], 2, 20, nullptr, kWinOk},
  };
  // Four cells are left from column 20 of 24, so "wxyz" fits and "wxyzXX" does not. A null text is
  // accepted and counts as nothing to print.
  for (const Row& r : rows) EXPECT_EQ(PrintInCoveredWindow(r.handle, r.row, r.column, 0x1E, r.text), r.code) << r.label;
  // The part that fitted stays: W0 row 1 columns 20-23 are visible.
  EXPECT_EQ(row_text(5, 26, 5), "wxyz\xB3");
}

TEST_F(WindowTest, PrintingInAWindowGoesStraightToTheScreen) {
  EXPECT_EQ(PrintInWindow(1, 0, 0, 7, "x"), kWinNoWindow);
  const std::vector<int> h = build({0, 1});
  // Starts at screen row 8, column 16. The 30 characters run to column 45, past the frame at
  // column 30, and the call still succeeds: unlike covered printing, it does not stop at the
  // interior.
  EXPECT_EQ(PrintInWindow(h[0], 4, 10, 0x1E, "over everything, past the edge"), kWinOk);
  EXPECT_EQ(row_text(8, 16, 30), "over everything, past the edge");
  EXPECT_EQ(PrintInWindow(8, 0, 0, 7, "x"), kWinNotFound);
}

}  // namespace
