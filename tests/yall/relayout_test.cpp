// Windows opened over a screen follow the terminal's size: a menu tree, and
// a pick list, that take a resize have the screens below them laid out
// again first, then open again on top, moved onto a smaller screen and back
// to their place on a larger one, with the bar where it stood.

#include "yall/relayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "yall/keyboard.h"
#include "yall/menu.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

using namespace menu_test;

struct Size {
  int rows, columns;
};

// F5 resizes the terminal to the next size of the list.
std::vector<Size> g_sizes;
size_t g_next_size = 0;
void resize_terminal() {
  if (g_next_size < g_sizes.size()) {
    platform::screen().resize(g_sizes[g_next_size].rows, g_sizes[g_next_size].columns);
    ++g_next_size;
  }
}

// The screen under the windows: it fills the whole screen with '#', after
// closing every window as the base windows do, and notes the size it saw.
std::vector<Size> g_laid_out;
void lay_out_screen(void*) {
  while (window_manager.open_count > 0) CloseWindow();
  const int rows = Video().rows, columns = Video().columns;
  VidFillRect(0, 0, rows - 1, columns - 1, '#', 0x07);
  g_laid_out.push_back({rows, columns});
}

class RelayoutTest : public MenuRunTest {
 protected:
  void SetUp() override {
    MenuRunTest::SetUp();
    g_sizes.clear();
    g_next_size = 0;
    g_laid_out.clear();
    g_seen = Grid{};
    BindKeyHandler(kKeyF5, resize_terminal, 0);
    relayout_base_windows = nullptr;
  }
  void TearDown() override {
    keyboard_state.resize_pending = 0;
    MenuRunTest::TearDown();
  }
  // The window's top-left corner and the bar's row in the last capture:
  // the frame's corner character and the first row in the bar attribute.
  static std::string corner(const Grid& g, int r, int c) {
    return std::string(1, static_cast<char>(g.cells[static_cast<size_t>(r * g.columns + c)].ch));
  }
  static int bar_row(const Grid& g, int column) {
    for (int r = 0; r < g.rows; ++r)
      if (g.cells[static_cast<size_t>(r * g.columns + column)].attr == kBar) return r;
    return -1;
  }
};

TEST_F(RelayoutTest, AMenuTakingAResizeLaysTheScreenBelowOutAndOpensAgainOnIt) {
  const ScreenLayout below(lay_out_screen, nullptr);
  // The standard menu takes rows 3-8, columns 10-20: at 6x15 it moves to
  // rows 0-5, columns 4-14; at 25x80 again it is back at its place.
  g_sizes = {{6, 15}, {25, 80}};
  build_standard();
  type({kKeyDown, kKeyF5, kKeyF1, kKeyF5, kKeyF1, kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 2) << "Enter chose the item the bar stood on";
  ASSERT_EQ(g_laid_out.size(), 2u);
  EXPECT_EQ(g_laid_out[0].rows, 6);
  EXPECT_EQ(g_laid_out[0].columns, 15);
  EXPECT_EQ(g_laid_out[1].rows, 25);
  ASSERT_EQ(g_all_seen.size(), 2u);
  const Grid& small = g_all_seen[0];
  ASSERT_EQ(small.rows, 6);
  EXPECT_EQ(corner(small, 0, 4), "\xDA");
  EXPECT_EQ(corner(small, 0, 3), "#") << "the screen below was laid out at the new size";
  EXPECT_EQ(bar_row(small, 5), 2) << "the bar on Bravo";
  const Grid& large = g_all_seen[1];
  EXPECT_EQ(corner(large, 3, 10), "\xDA");
  EXPECT_EQ(corner(large, 24, 79), "#");
  EXPECT_EQ(bar_row(large, 11), 5);
  EXPECT_EQ(g_open_count_seen, 1);
}

// A submenu open over its parent: both levels open again, the parent
// under the child, each with its own bar.
TEST_F(RelayoutTest, EveryOpenLevelOfATreeOpensAgain) {
  const ScreenLayout below(lay_out_screen, nullptr);
  g_sizes = {{20, 60}};
  BeginMenu(3, 10, 2, 9, 0, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, 0, nullptr, 0, 0);
  BeginMenu(5, 30, 4, 29, 0, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, " Deep ", 'D', 5, 0, nullptr, 0, 0);
  AddMenuItem(1, 0, " Deeper ", 'E', 6, 0, nullptr, 0, 0);
  end_standard(5);
  end_standard(1);
  type({kKeyDown, kKeyEnter, kKeyDown, kKeyF5, kKeyF1, kKeyEnter, kKeyEsc});
  ProcessMenu();
  EXPECT_EQ(MenuChosenTag(), 6);
  ASSERT_EQ(g_laid_out.size(), 1u);
  ASSERT_EQ(g_all_seen.size(), 1u);
  const Grid& g = g_all_seen[0];
  EXPECT_EQ(g_open_count_seen, 2);
  EXPECT_EQ(corner(g, 3, 10), "\xDA") << "the parent";
  EXPECT_EQ(bar_row(g, 11), 5) << "the parent's bar on Bravo";
  EXPECT_EQ(corner(g, 5, 30), "\xDA") << "the submenu";
  EXPECT_EQ(bar_row(g, 31), 7) << "the submenu's bar on Deeper";
  EXPECT_EQ(window_manager.open_count, 0);
}

// Without a screen below, the base windows are laid out; the stack of
// screens is laid out from the bottom up, the innermost last.
TEST_F(RelayoutTest, TheScreensAreLaidOutFromTheBottomUp) {
  std::vector<std::string> order;
  static std::vector<std::string>* log;
  log = &order;
  relayout_base_windows = [] { log->push_back("base"); };
  RelayoutScreens();
  EXPECT_EQ(order, (std::vector<std::string>{"base"}));
  order.clear();
  {
    struct Screen {
      const char* name;
      ScreenLayout* layout;
    };
    static Screen outer{"outer", nullptr}, inner{"inner", nullptr};
    auto relayout = [](void* s) {
      auto* screen = static_cast<Screen*>(s);
      screen->layout->relayout_below();
      log->push_back(screen->name);
    };
    ScreenLayout outer_layout(relayout, &outer);
    outer.layout = &outer_layout;
    ScreenLayout inner_layout(relayout, &inner);
    inner.layout = &inner_layout;
    RelayoutScreens();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"base", "outer", "inner"}));
  order.clear();
  RelayoutScreens();
  EXPECT_EQ(order, (std::vector<std::string>{"base"})) << "the scopes were popped";
  relayout_base_windows = nullptr;
}

}  // namespace
