// The menu builder on the screen grid with scripted keys: how it lays out
// levels and items, quick keys of items that share a first letter, pulldowns
// under their bar items, the chosen tag Start keeps, nesting up to and past
// the limit, levels that cannot be ended, and a builder run from inside
// another menu.

#include "yall/menubuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using namespace menu_test;

class BuilderTest : public MenuRunTest {
 protected:
  void SetUp() override {
    MenuRunTest::SetUp();
    menu_.SetColors(kText, kQuick, kDisabled, kBar, -1);
    menu_.SetBorder(0, 0x1F);
  }
  MenuBuilder menu_;
};

TEST_F(BuilderTest, AVerticalMenuGetsARowPerItemAFullWidthBarAndItsTitle) {
  const int status = OpenWindow(20, 0, 22, 39, 0, 0x1F, 0x1E, -1, -1);
  menu_.SetDescriptionWindow(status, 0, 0, 0x1E);
  menu_.SetPosition(5, 10, 0, 0);
  menu_.SetTitle(" Pick ", 0x1F, 2);
  EXPECT_EQ(menu_.Begin(kMenuVertical), kWinOk);
  EXPECT_EQ(menu_.Item(1, "YYes"), kWinOk);
  EXPECT_EQ(menu_.ItemDescription("Go ahead"), kWinOk);
  EXPECT_EQ(menu_.Item(0, "NNo"), kWinOk);
  const MenuRecord* m = window_manager.current_menu;
  EXPECT_EQ(menu_.End(), kWinOk);
  EXPECT_EQ(m->r1, 5);
  EXPECT_EQ(m->c1, 10);
  EXPECT_EQ(m->r2, 8);   // two rows inside the frame
  EXPECT_EQ(m->c2, 17);  // as wide as the title
  EXPECT_EQ(m->item_width, 6);
  EXPECT_EQ(m->type, kMenuVertical | kMenuStartOnCurrent);

  type({kKeyF1, kKeyEnter});
  EXPECT_EQ(menu_.Start(), 1);
  EXPECT_EQ(menu_.chosen_tag(), 1);
  EXPECT_EQ(menu_.result(), kWinOk);
  EXPECT_EQ(seen_text(5, 11, 6), " Pick ");
  EXPECT_EQ(seen_text(6, 11, 6), "Yes   ");  // "Y" is the quick key, "Yes" the text
  for (int c = 11; c <= 16; ++c) EXPECT_EQ(seen_attr(6, c), kBar) << c;
  EXPECT_EQ(seen_text(7, 11, 6), "No    ");
  EXPECT_EQ(seen_attr(7, 11), kQuick);
  EXPECT_EQ(seen_attr(7, 12), kText);
  EXPECT_EQ(seen_text(21, 1, 8), "Go ahead");
  CloseWindow();
  expect_all_gone("after the choice");
}

TEST_F(BuilderTest, OfTwoItemsWithTheSameFirstLetterOnlyTheFirstHasAQuickKey) {
  struct Row {
    const char* label;
    std::initializer_list<KeyCode> keys;
    int chosen;
  };
  const Row rows[] = {
      {"the letter stays on the first", {'s', 's', kKeyEnter}, 1},
      {"the second is reached by moving", {kKeyDown, kKeyEnter}, 2},
      {"another letter", {'q', kKeyEnter}, 3},
  };
  for (const Row& r : rows) {
    MenuBuilder menu;
    menu.SetPosition(2, 2, 0, 0);
    menu.Begin(kMenuVertical | kMenuQuickKeysMove);
    menu.Item(1, "SSave");
    menu.Item(2, "SSave as");
    menu.Item(3, "QQuit");
    EXPECT_EQ(window_manager.current_menu->items->next->quick_key, 0) << r.label;
    menu.End();
    type(r.keys);
    EXPECT_EQ(menu.Start(), r.chosen) << r.label;
    expect_all_gone(r.label);
  }
}

// A frameless bar on row 0 of the whole width; each of its three items
// opens a framed pulldown.
void build_bar(MenuBuilder& menu) {
  menu.SetBorder(kNoFrameBox, 0);
  menu.SetPosition(0, 0, 80, 1);
  menu.Begin(kMenuBar);
  menu.SetBorder(0, 0x1F);
  const char* const bar[] = {"F File ", "E Edit ", "H Help "};
  for (int i = 0; i < 3; ++i) {
    menu.Item(100 * (i + 1), bar[i]);
    menu.Begin(kMenuPulldown | kMenuVertical);
    menu.Item(10 * (i + 1) + 1, "OOne");
    menu.Item(10 * (i + 1) + 2, "TTwo");
    menu.End();
  }
  menu.End();
}

TEST_F(BuilderTest, PulldownsStartUnderTheirBarItems) {
  build_bar(menu_);
  const MenuRecord* bar = window_manager.menu_root;
  const int expected_column[] = {12, 6, 0};  // newest item first
  int i = 0;
  for (const MenuItemRecord* item = bar->items; item; item = item->next, ++i) {
    ASSERT_NE(item->child, nullptr);
    EXPECT_EQ(item->child->r1, 1) << item->text;
    EXPECT_EQ(item->child->c1, expected_column[i]) << item->text;
    EXPECT_EQ(item->column, expected_column[i]) << item->text;
    EXPECT_EQ(item->flags & kItemPulldown, kItemPulldown) << item->text;
  }
  type({kKeyRight, kKeyDown, kKeyF1, kKeyEsc, kKeyEsc});
  EXPECT_EQ(menu_.Start(), -1);
  // Edit's pulldown: frame from column 6, its items under " Edit ".
  EXPECT_EQ(seen_text(1, 6, 1), "\xDA");
  EXPECT_EQ(seen_text(2, 7, 3), "One");
  EXPECT_EQ(seen_attr(2, 7), kBar);
  EXPECT_EQ(seen_text(0, 6, 6), " Edit ");
  expect_all_gone("after Esc");
}

TEST_F(BuilderTest, StartKeepsTheLastLeafChosenAndMinusOneWithout) {
  struct Row {
    const char* label;
    int item_flags;
    std::initializer_list<KeyCode> keys;
    int chosen;
  };
  const Row rows[] = {
      {"Esc in the bar", 0, {kKeyEsc}, -1},
      {"Esc in a pulldown, then in the bar", 0, {kKeyDown, kKeyEsc, kKeyEsc}, -1},
      {"a leaf, then Esc in the bar", 0, {kKeyDown, kKeyDown, kKeyEnter, kKeyEsc}, 12},
      {"two leaves: the last counts", 0, {'f', 't', 'e', 'o', kKeyEsc}, 21},
      {"a pulldown opens again on its last item", 0, {'f', 't', 'f', kKeyEnter, kKeyEsc}, 12},
      {"Right in a pulldown, then a leaf", 0, {kKeyDown, kKeyRight, kKeyRight, kKeyEnter, kKeyEsc}, 31},
      {"a leaf that ends the tree", kItemEndTree, {'h', 't'}, 32},
  };
  for (const Row& r : rows) {
    MenuBuilder menu;
    menu.SetColors(kText, kQuick, kDisabled, kBar, 0x08);
    menu.SetItemFlags(r.item_flags);
    build_bar(menu);
    keys_.reset();
    type(r.keys);
    EXPECT_EQ(menu.Start(), r.chosen) << r.label;
    EXPECT_EQ(menu.chosen_tag(), r.chosen) << r.label;
    EXPECT_EQ(keys_.pending(), 0u) << r.label;
    expect_all_gone(r.label);
  }
}

TEST_F(BuilderTest, ASubmenuOfAVerticalMenuStartsBesideItsItemAndTheTitleStaysWithItsLevel) {
  menu_.SetPosition(3, 10, 0, 0);
  menu_.SetTitle(" Main ", 0x1F, 1);
  menu_.Begin(kMenuVertical);
  menu_.Item(1, "AAlpha");
  menu_.Item(2, "BBravo");
  menu_.Begin(kMenuVertical);
  const MenuRecord* sub = window_manager.current_menu;
  menu_.Item(21, "SSub");
  menu_.End();
  menu_.End();
  EXPECT_EQ(sub->r1, 3 + 2);  // the frame on Bravo's row
  EXPECT_EQ(sub->c1, 11);
  EXPECT_STREQ(window_manager.menu_root->title, " Main ");
  EXPECT_EQ(window_manager.menu_root->title_pos, 1);
  EXPECT_STREQ(sub->title, "");
  type({'b', kKeyEnter, kKeyEsc});
  EXPECT_EQ(menu_.Start(), 21);

  // A first level placed "under its parent" has none: it starts at the corner.
  MenuBuilder corner;
  corner.SetPosition(-1, -1, 0, 0);
  corner.Begin(kMenuVertical);
  corner.Item(1, "AAlpha");
  EXPECT_EQ(window_manager.current_menu->r1, 0);
  EXPECT_EQ(window_manager.current_menu->c1, 0);
  corner.End();
  type({kKeyEsc});
  EXPECT_EQ(corner.Start(), -1);
  expect_all_gone("after both");
}

TEST_F(BuilderTest, TenLevelsNestAndADeeperOneIsRefusedWithItsItemsAndEnd) {
  static const char* const texts[] = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH", "II", "JJ"};
  menu_.SetPosition(0, 0, 0, 0);
  for (int i = 0; i < MenuBuilder::kMaxLevels; ++i) {
    ASSERT_EQ(menu_.Begin(kMenuVertical), kWinOk) << i;
    ASSERT_EQ(menu_.Item(i + 1, texts[i]), kWinOk) << i;
  }
  EXPECT_EQ(menu_.level(), 9);
  EXPECT_EQ(menu_.Begin(kMenuVertical), kMenuOutOfOrder);
  EXPECT_EQ(menu_.Item(99, "ZZ"), kMenuOutOfOrder);
  EXPECT_EQ(menu_.Begin(kMenuVertical), kMenuOutOfOrder);  // deeper still
  EXPECT_EQ(menu_.End(), kMenuOutOfOrder);
  EXPECT_EQ(menu_.Start(), -1);
  EXPECT_EQ(menu_.result(), kMenuStillBuilding);
  EXPECT_EQ(menu_.End(), kMenuOutOfOrder);
  EXPECT_EQ(menu_.level(), 9);
  EXPECT_EQ(window_manager.current_menu->items->child, nullptr);  // nothing hangs under "J"
  for (int i = 0; i < MenuBuilder::kMaxLevels; ++i) EXPECT_EQ(menu_.End(), kWinOk) << i;
  EXPECT_EQ(menu_.level(), -1);
  EXPECT_EQ(window_manager.menu_levels, 0);

  // Down to the tenth level, choose its item, and back out.
  for (int i = 0; i < MenuBuilder::kMaxLevels; ++i) type({kKeyEnter});
  for (int i = 0; i < MenuBuilder::kMaxLevels - 1; ++i) type({kKeyEsc});
  EXPECT_EQ(menu_.Start(), 10);
  expect_all_gone("after the deepest level");
}

TEST_F(BuilderTest, ALevelThatCannotBeEndedIsDroppedAndLaterMenusWork) {
  struct Row {
    const char* label;
    int items;
    int initial_tag;  // 0: the first item's
    int code;
  };
  const Row rows[] = {
      {"an empty menu", 0, 0, kMenuOutOfOrder},
      {"an initial tag no item has", 1, 9, kMenuBadInitialTag},
  };
  for (const Row& r : rows) {
    MenuBuilder menu;
    menu.Begin(kMenuVertical);
    if (r.items) menu.Item(1, "AAlpha");
    if (r.initial_tag) menu.SetInitialTag(r.initial_tag);
    EXPECT_EQ(menu.End(), r.code) << r.label;
    EXPECT_EQ(menu.Start(), -1) << r.label;
    EXPECT_EQ(menu.result(), kMenuNoCurrent) << r.label;
    expect_all_gone(r.label);
  }

  // An empty pulldown under a bar item: the bar runs, the item is a leaf.
  MenuBuilder menu;
  menu.SetBorder(kNoFrameBox, 0);
  menu.Begin(kMenuBar);
  menu.Item(100, "F File ");
  menu.Begin(kMenuPulldown | kMenuVertical);
  EXPECT_EQ(menu.End(), kMenuOutOfOrder);
  menu.Item(200, "E Edit ");
  EXPECT_EQ(menu.End(), kWinOk);
  type({kKeyDown, 'f'});
  EXPECT_EQ(menu.Start(), 100);
  EXPECT_EQ(menu.Start(), -1);  // run already
  EXPECT_EQ(menu.result(), kMenuNoCurrent);
  expect_all_gone("after the bar");

  // Run by ProcessMenu itself: the builder's tree is gone.
  MenuBuilder direct;
  direct.Begin(kMenuVertical);
  direct.Item(1, "AAlpha");
  direct.End();
  type({kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 1);
  EXPECT_EQ(direct.Start(), -1);
  EXPECT_EQ(direct.result(), kMenuNoCurrent);
}

// A builder run from a select function of another menu.
MenuBuilder* g_outer = nullptr;
int g_inner_answer = 0;
void ask_inner_question() {
  MenuBuilder question;
  question.SetPosition(10, 40, 0, 0);
  question.Begin(kMenuVertical);
  question.Item(1, "YYes");
  question.Item(0, "NNo");
  question.End();
  g_inner_answer = question.Start();
}

TEST_F(BuilderTest, ABuilderRunInsideAnotherMenuAnswersForItselfAndLeavesTheOuterChoice) {
  g_outer = &menu_;
  menu_.SetPosition(2, 2, 0, 0);
  menu_.Begin(kMenuVertical);
  menu_.Item(1, "PPick");
  menu_.Begin(kMenuVertical);
  menu_.Item(11, "LLeaf");
  menu_.End();
  menu_.ItemFunction(2, "AAsk", ask_inner_question, 0);
  menu_.End();
  g_inner_answer = 0;
  // A leaf in the submenu, then the question (left with Esc), then Esc.
  type({'p', 'l', 'a', kKeyEsc, kKeyEsc});
  EXPECT_EQ(menu_.Start(), 11);
  EXPECT_EQ(g_inner_answer, -1);
  expect_all_gone("after both");
}

TEST_F(BuilderTest, DisablingAndFindingItemsGoThroughTheBuilder) {
  menu_.SetPosition(2, 2, 0, 0);
  menu_.Begin(kMenuVertical);
  menu_.Item(1, "AAlpha");
  menu_.Item(2, "BBravo");
  menu_.Item(3, "CCharlie");
  menu_.End();
  EXPECT_EQ(menu_.DisableItem(2), kWinOk);
  EXPECT_EQ(menu_.DisableItem(7), kWinNotFound);
  EXPECT_EQ(menu_.result(), kWinNotFound);
  EXPECT_NE(menu_.FindItem(3), nullptr);
  EXPECT_EQ(menu_.SetMenuInitialTag(3), kWinOk);
  type({kKeyUp, kKeyEnter});  // from Charlie over the disabled Bravo
  EXPECT_EQ(menu_.Start(), 1);
  EXPECT_EQ(menu_.FindItem(3), nullptr);
  EXPECT_EQ(menu_.result(), kMenuNoCurrent);
}

// Once the program is told to end, every key wait answers Esc; a menu that
// may not be left with Esc must still give way.
int g_exits = 0;
void note_exit() { ++g_exits; }

TEST_F(BuilderTest, AMenuWithoutEscGivesWayWhenTheProgramIsEnding) {
  EXPECT_EXIT(
      {
        keyboard_hooks.on_termination = note_exit;
        menu_.SetEscape(0);
        menu_.Begin(kMenuVertical);
        menu_.Item(1, "AAlpha");
        menu_.End();
        platform::request_termination();
        const int chosen = menu_.Start();
        std::exit(chosen == -1 && menu_.result() == kWinEscape && g_exits == 1 ? 3 : 1);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
