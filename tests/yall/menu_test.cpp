// Menus on the screen grid with scripted keys, one level at a time:
// building codes, the size a menu grows to, drawing, the bar's movements,
// quick keys, disabled items and Esc.

#include "yall/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "yall/keyboard.h"
#include "yall/winmgr.h"

namespace {

using namespace menu_test;

// ---- building --------------------------------------------------------------------------------

TEST_F(MenuTest, BuildingOutOfOrderGivesItsCodeAndLeavesTheTreeAsItWas) {
  // With no level open the building calls refuse with a code of their own. ProcessMenu and
  // FindMenuItem return -1 and a null pointer instead, so their reason has to be read from
  // window_manager.result.
  EXPECT_EQ(AddMenuItem(0, 0, "x", 'x', 1, 0, nullptr, 0, 0), kMenuNotBuilding);
  EXPECT_EQ(EndMenu(1, 0, 0, 0, 0, 0, 0, 0), kMenuOutOfOrder);
  EXPECT_EQ(SetMenuItemDescription(1, 0, 0, 0, "d"), kMenuOutOfOrder);
  EXPECT_EQ(DiscardMenuLevel(), kMenuOutOfOrder);
  EXPECT_EQ(ProcessMenu(), -1);
  EXPECT_EQ(window_manager.result, kMenuNoCurrent);
  EXPECT_EQ(FindMenuItem(1), nullptr);
  EXPECT_EQ(window_manager.result, kMenuNoCurrent);

  begin_vertical();
  EXPECT_EQ(BeginMenu(0, 0, 0, 0, 0, 0, 0, nullptr, kMenuVertical), kMenuOutOfOrder);  // no item yet
  EXPECT_EQ(EndMenu(1, 0, 0, 0, 0, 0, 0, 0), kMenuOutOfOrder);                        // nor here
  EXPECT_EQ(SetMenuItemFunctions(nullptr, nullptr), kMenuOutOfOrder);
  EXPECT_EQ(AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0), kWinOk);
  // A menu cannot run while a level is open, even if it already has an item.
  EXPECT_EQ(ProcessMenu(), -1);
  EXPECT_EQ(window_manager.result, kMenuStillBuilding);
  // Now that Alpha exists, BeginMenu hangs a submenu under it. From here on AddMenuItem and
  // EndMenu work on the submenu until EndMenu returns to the outer level.
  EXPECT_EQ(BeginMenu(5, 5, 4, 4, 0, 0, 0, nullptr, kMenuPulldown), kWinOk);
  EXPECT_EQ(AddMenuItem(0, 0, " Sub ", 'S', 10, 0, nullptr, 0, 0), kWinOk);
  EXPECT_EQ(EndMenu(10, 0, 0, 0, 0, 0, 0, 0), kWinOk);
  // A second submenu under the same item would lose the first.
  EXPECT_EQ(BeginMenu(5, 5, 4, 4, 0, 0, 0, nullptr, kMenuPulldown), kMenuOutOfOrder);
  // The initial tag must belong to an item of the menu. A refused EndMenu leaves the level open,
  // so the same call with a good tag can follow.
  EXPECT_EQ(EndMenu(99, 0, 0, 0, 0, 0, 0, 0), kMenuBadInitialTag);
  EXPECT_EQ(window_manager.menu_levels, 1);  // still open
  EXPECT_EQ(EndMenu(1, 0, 0, 0, 0, 0, 0, 0), kWinOk);
  EXPECT_EQ(window_manager.menu_levels, 0);
  EXPECT_EQ(window_manager.current_menu, window_manager.menu_root);

  const MenuItemRecord* alpha = FindMenuItem(1);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->flags & kItemPulldown, kItemPulldown);  // its child is a pulldown
  // The search starts at the root and goes down into submenus, so a tag is found at either level.
  EXPECT_EQ(FindMenuItem(10), alpha->child->items);        // found in the submenu
  EXPECT_EQ(FindMenuItem(11), nullptr);
  EXPECT_EQ(window_manager.result, kWinNotFound);
  EXPECT_EQ(DisableMenuItem(11), kWinNotFound);
  EXPECT_EQ(SetMenuInitialTag(11), kWinNotFound);
}

TEST_F(MenuTest, AnEmptyLevelIsDroppedSoThatLaterMenusWork) {
  begin_vertical();
  // EndMenu cannot close a level that has no items. DiscardMenuLevel is the way out: it drops the
  // level, and here the whole tree with it.
  EXPECT_EQ(EndMenu(-1, 0, 255, 0, kText, kQuick, kDisabled, kBar), kMenuOutOfOrder);
  EXPECT_EQ(DiscardMenuLevel(), kWinOk);
  EXPECT_EQ(window_manager.menu_levels, 0);
  EXPECT_EQ(window_manager.menu_root, nullptr);

  // An empty pulldown under a bar item: the item gets its flags back.
  BeginMenu(0, 0, 0, 40, kNoFrameBox, 0, kText, nullptr, kMenuBar);
  AddMenuItem(0, 0, " File ", 'F', 1, kItemReturn, nullptr, 0, 0);
  BeginMenu(1, 0, 0, -1, 0, 0, kText, nullptr, kMenuPulldown);
  // Starting a pulldown replaces the item's kItemReturn with kItemPulldown. Discarding the
  // pulldown has to undo that as well as unlink the child, so that Enter on File returns its tag 1
  // below.
  EXPECT_EQ(window_manager.menu_root->items->flags, kItemPulldown);
  EXPECT_EQ(DiscardMenuLevel(), kWinOk);
  EXPECT_EQ(window_manager.menu_root->items->flags, kItemReturn);
  EXPECT_EQ(window_manager.menu_root->items->child, nullptr);
  EXPECT_EQ(EndMenu(1, 0, 0, 0, kText, kQuick, kDisabled, kBar), kWinOk);
  type({kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 1);
  expect_all_gone("after the bar");
}

TEST_F(MenuTest, AMenuBuiltWithoutASizeGrowsToItsItemsAndTitle) {
  begin_vertical();
  add_standard_items();
  // The corners passed to BeginMenu lie before the start (row 2 against 3, column 9 against 10),
  // so the size comes from the items: 3 + 4 + 1 = 8 and 10 + 9 + 1 = 20.
  const MenuRecord* m = window_manager.current_menu;
  EXPECT_EQ(m->r2, 8);   // four rows inside the frame
  EXPECT_EQ(m->c2, 20);  // " Charlie " is nine wide
  // The title is set directly in the record, and the width follows it at the next AddMenuItem. Its
  // 14 characters are wider than any item, so they decide the right edge.
  window_manager.current_menu->title = "A longer title";
  AddMenuItem(4, 0, " E ", 'E', 5, 0, nullptr, 0, 0);
  EXPECT_EQ(m->c2, 10 + 14 + 1);
  EXPECT_EQ(m->r2, 9);
  end_standard();
  EXPECT_EQ(m->item_width, 14);  // 255 is cut to the interior

  // A bar grows to the end of its last item and to its row.
  BeginMenu(0, 0, -1, -1, kNoFrameBox, 0, kText, nullptr, kMenuBar);
  AddMenuItem(0, 0, " File ", 'F', 1, 0, nullptr, 0, 0);
  AddMenuItem(0, 6, " Edit ", 'E', 2, 0, nullptr, 0, 0);
  // The last item starts at column 6 and is six wide, so it ends at 6 + 6 - 1 = 11; without a
  // frame nothing is added.
  EXPECT_EQ(window_manager.current_menu->c2, 11);
  EXPECT_EQ(window_manager.current_menu->r2, 0);
  EndMenu(1, 0, 0, 0, kText, kQuick, kDisabled, kBar);
}

// ---- drawing -----------------------------------------------------------------------------------

TEST_F(MenuRunTest, ItemsAreDrawnWithTheirQuickKeysTheDisabledOneAndTheBar) {
  build_standard();
  // F1 runs capture_screen while the menu waits, then Esc ends it. The checks below read that
  // snapshot, because the window is gone once ProcessMenu returns.
  type({kKeyF1, kKeyEsc});
  EXPECT_EQ(ProcessMenu(), -1);
  EXPECT_EQ(window_manager.result, kWinEscape);
  const Grid& g = g_seen;
  auto cell = [&](int r, int c) { return g.cells[static_cast<size_t>(r * g.columns + c)]; };
  auto text = [&](int r, int c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(cell(r, c + i).ch);
    return out;
  };
  EXPECT_EQ(g_open_count_seen, 1);
  EXPECT_EQ(text(3, 10, 11), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(text(4, 11, 9), " Alpha   ");  // full-width bar
  EXPECT_EQ(text(6, 11, 9), " Charlie ");
  EXPECT_EQ(text(8, 10, 11), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  // Both loops cover the quick key's column 12 too: the bar and the disabled colour replace the
  // quick key colour there.
  for (int c = 11; c <= 19; ++c) {
    EXPECT_EQ(cell(4, c).attr, kBar) << "the bar, column " << c;
    EXPECT_EQ(cell(6, c).attr, kDisabled) << "disabled, column " << c;
  }
  EXPECT_EQ(cell(5, 11).attr, kText);
  EXPECT_EQ(cell(5, 12).attr, kQuick);  // the B of " Bravo "
  EXPECT_EQ(cell(5, 13).attr, kText);
  expect_all_gone("after Esc");
}

TEST_F(MenuRunTest, TheQuickKeyMarkIsTheFirstExactMatchAndTheTextOffsetShiftsTheText) {
  BeginMenu(3, 10, 2, 9, 0, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, "banana Bread", 'B', 1, 0, nullptr, 0, 0);
  AddMenuItem(1, 0, "xx", 'x', 2, 0, nullptr, 0, 0);
  // Starting on the second item keeps the bar off row 4, so its colours can be checked. The width
  // of 14 is cut to the interior's 12, and the offset of 2 leaves room for ten characters of text.
  EndMenu(2, 0, 14, 2, kText, kQuick, kDisabled, kBar);
  type({kKeyF1, kKeyEsc});
  ProcessMenu();
  auto cell = [](int r, int c) { return g_seen.cells[static_cast<size_t>(r * g_seen.columns + c)]; };
  std::string row;
  for (int c = 11; c < 11 + 12; ++c) row += static_cast<char>(cell(4, c).ch);
  EXPECT_EQ(row, "  banana Bre");  // two cells before the text, cut at the width
  // The match is by exact case: the small b at the start is passed over, and the B at index 7
  // lands in column 11 + 2 + 7 = 20.
  for (int c = 11; c < 23; ++c) EXPECT_EQ(cell(4, c).attr, c == 20 ? kQuick : kText) << c;
}

// ---- keys in a vertical menu -------------------------------------------------------------------

TEST_F(MenuRunTest, KeysMoveTheBarAndChooseInAVerticalMenu) {
  struct Row {
    const char* label;
    std::initializer_list<KeyCode> keys;
    int result, code;
  };
  // The bar starts on Alpha, tag 1, and Charlie, tag 3, is disabled. Three Downs therefore go 1,
  // 2, 4 and back to 1. A quick key chooses at once, without Enter, but that of a disabled item
  // leaves the bar where it is.
  const Row rows[] = {
      {"Enter on the start item", {kKeyEnter}, 1, kWinOk},
      {"Down", {kKeyDown, kKeyEnter}, 2, kWinOk},
      {"Down skips the disabled item", {kKeyDown, kKeyDown, kKeyEnter}, 4, kWinOk},
      {"Down wraps to the top", {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 1, kWinOk},
      {"Up wraps to the bottom", {kKeyUp, kKeyEnter}, 4, kWinOk},
      {"Up skips the disabled item", {kKeyUp, kKeyUp, kKeyEnter}, 2, kWinOk},
      {"End and Home", {kKeyEnd, kKeyEnter}, 4, kWinOk},
      {"Home after End", {kKeyEnd, kKeyHome, kKeyEnter}, 1, kWinOk},
      {"a quick key chooses", {'d'}, 4, kWinOk},
      {"in either case", {'B'}, 2, kWinOk},
      {"not a disabled item", {'c', kKeyEnter}, 1, kWinOk},
      {"unknown characters and F5 do nothing", {'z', kKeyF5, kKeyEnter}, 1, kWinOk},
      {"Left and Right do nothing in a vertical menu", {kKeyLeft, kKeyRight, kKeyEnter}, 1, kWinOk},
      {"Esc", {kKeyDown, kKeyEsc}, -1, kWinEscape},
  };
  for (const Row& r : rows) {
    // Built again for each row, because ProcessMenu releases the tree when it ends, as
    // expect_all_gone checks.
    build_standard();
    keys_.reset();
    type(r.keys);
    EXPECT_EQ(ProcessMenu(), r.result) << r.label;
    EXPECT_EQ(window_manager.result, r.code) << r.label;
    EXPECT_EQ(MenuChosenTag(), r.result) << r.label;
    // A key left over would mean that the menu ended before the script did.
    EXPECT_EQ(keys_.pending(), 0u) << r.label;
    expect_all_gone(r.label);
  }
}

TEST_F(MenuRunTest, TheBarStartsOnTheInitialTagWhenItIsEnabled) {
  struct Row {
    const char* label;
    int initial_tag;
    int result;
  };
  // Tag 3 does exist, so EndMenu accepts it; the fallback to the first item happens when the menu
  // runs and finds it disabled.
  const Row rows[] = {
      {"an enabled item", 4, 4},
      {"a disabled item: the first", 3, 1},
  };
  for (const Row& r : rows) {
    begin_vertical();
    add_standard_items();
    end_standard(r.initial_tag);
    type({kKeyEnter});
    EXPECT_EQ(ProcessMenu(), r.result) << r.label;
  }
}

// Two items with the quick keys "f" and "F"; quick keys only move the bar.
TEST_F(MenuRunTest, AQuickKeyMovesToTheFirstMatchAfterTheBarIgnoringCase) {
  struct Row {
    const char* label;
    std::initializer_list<KeyCode> keys;
    int result;
  };
  // The search begins behind the bar and wraps. From Open, f gives 2, the next gives 3, and a
  // third wraps past Open, which does not match, to 2 again.
  const Row rows[] = {
      {"the first after the bar", {'f', kKeyEnter}, 2},
      {"then the next one", {'f', 'F', kKeyEnter}, 3},
      {"wrapping to the first", {'f', 'f', 'f', kKeyEnter}, 2},
      {"a quick key 0 is never chosen", {' ', kKeyEnter}, 1},
  };
  for (const Row& r : rows) {
    begin_vertical();
    AddMenuItem(0, 0, " Open ", 'O', 1, 0, nullptr, 0, 0);
    AddMenuItem(1, 0, " find ", 'f', 2, 0, nullptr, 0, 0);
    AddMenuItem(2, 0, " Find again ", 'F', 3, 0, nullptr, 0, 0);
    AddMenuItem(3, 0, " ---------- ", 0, 4, 0, nullptr, 0, 0);
    // With kMenuQuickKeysMove a quick key moves the bar and does not choose, so the scripts need
    // Enter to return a tag.
    EndMenu(1, kMenuQuickKeysMove, 255, 0, kText, kQuick, kDisabled, kBar);
    type(r.keys);
    EXPECT_EQ(ProcessMenu(), r.result) << r.label;
  }
}

TEST_F(MenuRunTest, AMenuWithoutAnEnabledItemOpensNothing) {
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, kItemDisabled, nullptr, 0, 0);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, kItemDisabled, nullptr, 0, 0);
  end_standard();
  // No keys are typed here. If the menu waited for one, the script would run dry and the fixture
  // would report it.
  EXPECT_EQ(ProcessMenu(), -1);
  EXPECT_EQ(window_manager.result, kMenuNoEnabledItem);
  expect_all_gone("all disabled");
}

TEST_F(MenuRunTest, EscInTheRootIsIgnoredWhenNotAllowedButLeavesASubmenu) {
  // Needs no restoring here, since the fixture sets it back to 1 around each test.
  window_manager.esc_allowed = 0;
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0);
  AddMenuItem(1, 0, " More ", 'M', 2, 0, nullptr, 0, 0);
  BeginMenu(5, 22, 4, 21, 0, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, " Sub one ", 'O', 21, 0, nullptr, 0, 0);
  AddMenuItem(1, 0, " Sub two ", 'T', 22, 0, nullptr, 0, 0);
  // Levels close from the inside out: this call ends the submenu with its own initial tag, the
  // next one ends the root.
  end_standard(21);
  end_standard();
  // Esc in the root; into the submenu, Down, Esc back; Up to Alpha.
  type({kKeyEsc, 'm', kKeyDown, kKeyEsc, kKeyF1, kKeyUp, kKeyEnter});
  // The first Esc is ignored, m opens the submenu under More, and the second Esc closes just that.
  // F1 then sees one window, and Up goes from More to Alpha.
  EXPECT_EQ(ProcessMenu(), 1);
  EXPECT_EQ(g_open_count_seen, 1);  // the submenu's window is closed again
  expect_all_gone("after the choice");
}

// ---- the bar's movements --------------------------------------------------------------------------

// A grid of items on three rows:
//   row 0:  A(0..4)      B(10..14)
//   row 1:  C(2..8)  D disabled (12..14)
//   row 3:  E(0..2)      F(10..16)
TEST_F(MenuTest, TheBarMovesByRowsCentresAndReadingOrder) {
  // The movement functions are called directly on the finished tree, so no window opens and no key
  // is read.
  BeginMenu(2, 2, 1, 1, kNoFrameBox, 0, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, "AAAAA", 'A', 1, 0, nullptr, 0, 0);
  AddMenuItem(0, 10, "BBBBB", 'B', 2, 0, nullptr, 0, 0);
  AddMenuItem(1, 2, "CCCCCCC", 'C', 3, 0, nullptr, 0, 0);
  AddMenuItem(1, 12, "DDD", 'D', 4, kItemDisabled, nullptr, 0, 0);
  AddMenuItem(3, 0, "EEE", 'E', 5, 0, nullptr, 0, 0);
  AddMenuItem(3, 10, "FFFFFFF", 'F', 6, 0, nullptr, 0, 0);
  end_standard();
  const MenuRecord* m = window_manager.current_menu;
  auto tag = [](const MenuItemRecord* item) { return item ? item->tag : -1; };
  auto at = [](int t) { return FindMenuItem(t); };
  EXPECT_EQ(tag(MenuFirstItem(m)), 1);
  EXPECT_EQ(tag(MenuLastItem(m)), 6);
  struct Row {
    const char* label;
    MenuItemRecord* (*move)(const MenuRecord*, const MenuItemRecord*);
    int from, to;
  };
  // After and before follow reading order; below and above go to the nearest row with an enabled
  // item and take the closest centre there. From C, centre 5, row 2 is empty, and on row 3 E is 4
  // columns away and F is 8, so E wins. From B the closer item on the next row would be D, but it
  // is disabled, which leaves C.
  const Row rows[] = {
      {"after: along the row", MenuItemAfter, 1, 2},
      {"after: to the next row", MenuItemAfter, 2, 3},
      {"after: over the disabled item", MenuItemAfter, 3, 5},
      {"after: wraps", MenuItemAfter, 6, 1},
      {"before: wraps", MenuItemBefore, 1, 6},
      {"before: over the disabled item", MenuItemBefore, 5, 3},
      {"below: the closest centre", MenuItemBelow, 2, 3},
      {"below: over an empty row", MenuItemBelow, 3, 5},
      {"below: wraps to the top", MenuItemBelow, 6, 2},
      {"above: the closest centre", MenuItemAbove, 6, 3},
      {"above: wraps to the bottom", MenuItemAbove, 1, 5},
  };
  for (const Row& r : rows) EXPECT_EQ(tag(r.move(m, at(r.from))), r.to) << r.label;
}

TEST_F(MenuTest, OnATieOfCentresTheMostRecentlyAddedItemWins) {
  BeginMenu(2, 2, 1, 1, kNoFrameBox, 0, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 4, "XX", 'X', 1, 0, nullptr, 0, 0);  // centre 5
  AddMenuItem(1, 0, "YY", 'Y', 2, 0, nullptr, 0, 0);  // centre 1
  AddMenuItem(1, 8, "ZZ", 'Z', 3, 0, nullptr, 0, 0);  // centre 9
  end_standard();
  // Both candidates are 4 columns from centre 5, so the order of the AddMenuItem calls decides;
  // swapping the last two would change the answer.
  EXPECT_EQ(MenuItemBelow(window_manager.current_menu, FindMenuItem(1))->tag, 3);
}

}  // namespace
