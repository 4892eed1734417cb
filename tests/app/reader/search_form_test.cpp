// The advanced search form: its frame and start values on screen, a pick
// list on Enter whose choice fills the field (except in an options field),
// and nothing left changed once it closes.

#include <gtest/gtest.h>

#include <string>

#include "app/reader/position_fixture.h"
#include "app/reader/search_commands.h"
#include "yall/keyboard.h"

namespace {

using picker_test::chr;
using picker_test::g_shots;
using picker_test::grid_row;
using picker_test::kDown;
using picker_test::kEnter;
using picker_test::kEsc;
using picker_test::kShot;

class SearchFormTest : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    g_shots.clear();
    BindKeyHandler(0x3B00, picker_test::take_shot, 0);
  }
};

TEST(SearchFormChoice, TakesTheEntryAfterItsQuickKeyTrimmed) {
  struct Case {
    int list, entry;
    const char* field;
  };
  const Case cases[] = {{2, 1, "Backward"}, {0, 0, "and"}, {3, 1, "Unread"}, {4, 2, "Delete"}, {5, 0, "Current"}};
  for (const Case& c : cases) {
    char out[60];
    SearchFormChoice(SearchFormListOf(c.list).entries[c.entry], out, sizeof out);
    EXPECT_STREQ(out, c.field);
  }
  EXPECT_EQ(SearchFormListOf(1).count, 15);
  EXPECT_STREQ(SearchFormListOf(1).title, "Options");
}

TEST_F(SearchFormTest, ShowsItsFieldsAndDropsWhatWasEdited) {
  Area& area = open({{"Alice"}, {"Bob"}});
  set_position(2);
  // Shot 1: the form. Pattern 1,1 typed over and left with Enter; Enter in
  // logic 1,2 opens its list, whose second entry "or" is chosen; shot 2;
  // Esc leaves.
  keys({kShot, chr('x'), kEnter});
  keys({kEnter, kDown, kEnter});
  keys({kShot, kEsc});
  AdvancedSearchDialog();
  ASSERT_EQ(g_shots.size(), 2u);
  const std::string top = grid_row(g_shots[0], 1);
  EXPECT_NE(top.find(" Advanced Search Manager "), std::string::npos) << top;
  const std::string heading = grid_row(g_shots[0], 2);
  EXPECT_EQ(heading.substr(2 + 1, 7), "Pattern");
  EXPECT_EQ(heading.substr(2 + 59, 5), "Logic");
  EXPECT_EQ(heading.substr(2 + 67, 7), "Options");
  EXPECT_EQ(grid_row(g_shots[0], 4).substr(3, 3), "1,1");
  EXPECT_EQ(grid_row(g_shots[0], 14).substr(3, 21), "Direction   : Forward");
  EXPECT_EQ(grid_row(g_shots[1], 4).substr(3, 1), "x");
  EXPECT_EQ(grid_row(g_shots[1], 4).substr(2 + 59, 2), "or");
  EXPECT_EQ(window_manager.active, nullptr);
  EXPECT_EQ(position(), 2u);
  (void)area;
}

}  // namespace
