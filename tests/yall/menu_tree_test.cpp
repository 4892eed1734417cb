// Menus on the screen grid with scripted keys, across levels and with what
// items carry: bars and pulldowns, items that end the tree, failing
// submenus, item flags and functions, hot keys, extended keys, descriptions,
// help categories and menus over an existing window.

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

// ---- bars and pulldowns ----------------------------------------------------------------------

// A frameless bar on row 0 with three items; File and Edit open pulldowns
// (Edit's holds a submenu), Help is a plain item.
void build_bar(int leaf_flags = 0) {
  // Order matters here: BeginMenu right after AddMenuItem hangs the new level under that item, and
  // each end call closes the innermost open level and gives the tag its bar starts on.
  BeginMenu(0, 0, 0, 79, kNoFrameBox, 0, kText, nullptr, kMenuBar);
  AddMenuItem(0, 0, " File ", 'F', 100, 0, nullptr, 0, 0);
  BeginMenu(1, 0, 0, -1, 0, 0x1F, kText, nullptr, kMenuPulldown | kMenuVertical);
  AddMenuItem(0, 0, " Open ", 'O', 1, leaf_flags, nullptr, 0, 0);
  AddMenuItem(1, 0, " Save ", 'S', 2, leaf_flags, nullptr, 0, 0);
  end_standard(1);
  AddMenuItem(0, 6, " Edit ", 'E', 200, 0, nullptr, 0, 0);
  BeginMenu(1, 6, 0, 5, 0, 0x1F, kText, nullptr, kMenuPulldown | kMenuVertical);
  AddMenuItem(0, 0, " Cut ", 'C', 3, leaf_flags, nullptr, 0, 0);
  AddMenuItem(1, 0, " More ", 'M', 4, leaf_flags, nullptr, 0, 0);
  BeginMenu(3, 13, 2, 12, 0, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, " Deep ", 'D', 5, leaf_flags, nullptr, 0, 0);
  end_standard(5);
  end_standard(3);
  AddMenuItem(0, 12, " Help ", 'H', 300, 0, nullptr, 0, 0);
  EndMenu(100, 0, 0, 0, kText, kQuick, kDisabled, kBar);
}

// The result and the chosen tag are separate answers. A leaf chosen in a pulldown closes it and
// returns to the bar, which still needs Esc. Down, Down, Enter, Esc opens File on Open (1), moves
// to Save (2), chooses it and leaves: result -1, tag 2. Help has no pulldown, so choosing it ends
// the run with 300 in both.
TEST_F(MenuRunTest, PulldownsOpenFromTheBarAndLeftAndRightGoToTheNeighbours) {
  struct Row {
    const char* label;
    std::initializer_list<KeyCode> keys;
    int result, chosen;
  };
  const Row rows[] = {
      {"Down opens the pulldown", {kKeyDown, kKeyDown, kKeyEnter, kKeyEsc}, -1, 2},
      {"Enter opens it too", {kKeyEnter, kKeyEnter, kKeyEsc}, -1, 1},
      {"Right in it opens the next one", {kKeyDown, kKeyRight, kKeyEnter, kKeyEsc}, -1, 3},
      {"Left in it wraps to an item without one", {kKeyDown, kKeyLeft, kKeyEnter}, 300, 300},
      {"Right onto an item without one stays in the bar", {kKeyRight, kKeyDown, kKeyRight, kKeyEnter}, 300, 300},
      {"a quick key in the bar", {'h'}, 300, 300},
      {"a quick key opens and one chooses", {'e', 'c', kKeyEsc}, -1, 3},
      {"two levels down", {'e', 'm', kKeyEnter, kKeyEsc, kKeyEsc}, -1, 5},
      {"Esc in a submenu goes back one level", {'e', 'm', kKeyEsc, kKeyUp, kKeyEnter, kKeyEsc}, -1, 3},
      {"after a pulldown, Right in the bar opens the next", {kKeyDown, kKeyEsc, kKeyRight, kKeyEnter, kKeyEsc}, -1, 3},
      {"Left in the bar wraps", {kKeyLeft, kKeyEnter}, 300, 300},
  };
  for (const Row& r : rows) {
    // Running a tree releases it, so each row builds its own.
    build_bar();
    keys_.reset();
    type(r.keys);
    EXPECT_EQ(ProcessMenu(), r.result) << r.label;
    EXPECT_EQ(MenuChosenTag(), r.chosen) << r.label;
    // A level that closed too early could give the same tags but would leave an Esc unread.
    EXPECT_EQ(keys_.pending(), 0u) << r.label;
    expect_all_gone(r.label);
  }
}

// No script ends in Esc: the chosen leaf closes its own level and those above it. The return value
// is then kMenuTreeEnded instead of a tag, so the leaf is read from MenuChosenTag.
TEST_F(MenuRunTest, AnItemThatEndsTheTreeEndsItFromAnyDepth) {
  struct Row {
    const char* label;
    std::initializer_list<KeyCode> keys;
    int chosen;
  };
  const Row rows[] = {
      {"in a pulldown", {kKeyDown, kKeyDown, kKeyEnter}, 2},
      {"two levels down", {'e', 'm', 'd'}, 5},
  };
  for (const Row& r : rows) {
    build_bar(kItemEndTree);
    type(r.keys);
    EXPECT_EQ(ProcessMenu(), kMenuTreeEnded) << r.label;
    EXPECT_EQ(window_manager.result, kWinOk) << r.label;
    EXPECT_EQ(MenuChosenTag(), r.chosen) << r.label;
    expect_all_gone(r.label);
  }
}

// Enter on Alpha tries to open its submenu, whose window is refused. The parent does not go on
// with its bar: its window closes too, ProcessMenu gives -1 and the window error stays in result.
TEST_F(MenuRunTest, ASubmenuThatCannotOpenFailsTheWholeChain) {
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0);
  BeginMenu(5, 30, 4, 29, 9, 0x1F, kText, nullptr, kMenuVertical);  // box set 9
  AddMenuItem(0, 0, " Sub ", 'S', 10, 0, nullptr, 0, 0);
  end_standard(10);
  end_standard();
  type({kKeyEnter});
  EXPECT_EQ(ProcessMenu(), -1);
  EXPECT_EQ(window_manager.result, kWinBadBox);
  expect_all_gone("after the failure");

  // A root that cannot open goes too, hot keys and all.
  BeginMenu(5, 30, 4, 29, 9, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, " Sub ", 'S', 10, 0, capture_screen, kKeyF5, 0);
  end_standard(10);
  EXPECT_EQ(ProcessMenu(), -1);
  EXPECT_EQ(window_manager.result, kWinBadBox);
  expect_all_gone("a root");
}

// ---- item functions and flags -------------------------------------------------------------------

void log_select() { g_log.push_back("select " + std::to_string(window_manager.open_count)); }
void log_enter() { g_log.push_back("enter"); }
void log_leave() { g_log.push_back("leave"); }
void jump_to_delta() {
  g_log.push_back("jump");
  SetMenuInitialTag(4);
}
void enable_charlie() { EnableMenuItem(3); }
void log_open() { g_log.push_back("open " + std::to_string(window_manager.open_count)); }

// Without a flag the menu goes on after the function, so that script needs an Esc and the result
// is -1. kItemReturn and kItemCloseFirst both give the tag 2 and differ in whether the window is
// open during the call.
TEST_F(MenuRunTest, ItemFlagsDecideWhatFollowsTheSelectFunction) {
  struct Row {
    const char* label;
    int flags;
    std::initializer_list<KeyCode> keys;
    int result;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {"the menu stays after the function", 0, {kKeyEnter, kKeyEsc}, -1, {"select 1"}},
      {"return after the function", kItemReturn, {kKeyEnter}, 2, {"select 1"}},
      {"close the menu first", kItemCloseFirst, {kKeyEnter}, 2, {"select 0"}},
      {"end the tree", kItemEndTree, {kKeyEnter}, kMenuTreeEnded, {"select 1"}},
  };
  for (const Row& r : rows) {
    g_log.clear();
    begin_vertical();
    AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0);
    AddMenuItem(1, 0, " Bravo ", 'B', 2, r.flags, log_select, 0, 0);
    end_standard(2);
    type(r.keys);
    EXPECT_EQ(ProcessMenu(), r.result) << r.label;
    EXPECT_EQ(g_log, r.log) << r.label;
    expect_all_gone(r.label);
  }
}

TEST_F(MenuRunTest, ASelectFunctionMovesTheBarWithTheInitialTag) {
  begin_vertical();
  add_standard_items();
  FindMenuItem(1)->select = jump_to_delta;
  FindMenuItem(2)->select = enable_charlie;
  end_standard();
  // Alpha jumps to Delta; Up from there finds Bravo, which enables Charlie;
  // Down then stops on Charlie, drawn as an ordinary item again.
  type({kKeyEnter, kKeyF1, kKeyUp, kKeyEnter, kKeyF1, kKeyDown, kKeyEnter});
  const int result = ProcessMenu();
  // This needs Charlie enabled: otherwise Down from Bravo would pass over it to Delta and the
  // answer would be 4.
  EXPECT_EQ(result, 3);
  EXPECT_EQ(g_log, std::vector<std::string>{"jump"});
  ASSERT_EQ(g_all_seen.size(), 2u);
  // Cells are indexed by row * 80 + column. Column 12 is an item's first letter, after the leading
  // blank, and shows kQuick when the item is enabled and not under the bar.
  EXPECT_EQ(g_all_seen[0].cells[7 * 80 + 12].attr, kBar);       // Delta under the bar
  EXPECT_EQ(g_all_seen[0].cells[6 * 80 + 12].attr, kDisabled);  // Charlie
  EXPECT_EQ(g_all_seen[1].cells[6 * 80 + 12].attr, kQuick);     // Charlie enabled
  expect_all_gone("after the choice");
}

TEST_F(MenuRunTest, EnterAndLeaveFunctionsFollowTheBar) {
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0);
  SetMenuItemFunctions(log_enter, log_leave);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, 0, nullptr, 0, 0);
  end_standard();
  window_manager.menu_root->open_function = log_open;
  type({kKeyDown, kKeyUp, kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 1);
  // The open function runs with the window already counted and before any item is entered. Alpha
  // is then entered as the starting item, left on Down, entered on Up and left again when Enter
  // chooses it.
  const std::vector<std::string> expected = {"open 1", "enter", "leave", "enter", "leave"};
  EXPECT_EQ(g_log, expected);
}

// Overlaps the menu's window.
void open_a_window_and_leave_it() { OpenWindow(5, 15, 12, 40, 0, 0x4F, 0x40, -1, -1); }

// The function leaves its window lying over Bravo's row. The menu has to come back on top for the
// next key, and later close its own window although a newer one is open.
TEST_F(MenuRunTest, AFunctionsWindowDoesNotTakeTheMenusPlace) {
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, open_a_window_and_leave_it, 0, 0);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, 0, nullptr, 0, 0);
  end_standard();
  type({kKeyEnter, kKeyF1, kKeyDown, kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 2);
  // Bravo's text starts at column 11, so its sixth character, 'o', falls on column 16, which the
  // function's window covers from column 15 on.
  EXPECT_EQ(g_seen.cells[5 * 80 + 16].ch, 'o');  // the menu is on top again: " Bravo "
  // The menu closed alone, the function's window stays.
  EXPECT_EQ(window_manager.open_count, 1);
  EXPECT_EQ(window_manager.active->r1, 5);
  CloseWindow();
  expect_all_gone("after closing the function's window");
}

// ---- hot keys ---------------------------------------------------------------------------------

int g_hot_calls = 0;
void hot_function() { ++g_hot_calls; }
void push_quick_key_delta() {
  ++g_hot_calls;
  StuffKey('d');
}

// The first tree is built but not run, and ReadKey still finds its hot keys, those in the submenu
// included. It runs the function and goes on to the next key instead of returning the hot key.
TEST_F(MenuRunTest, HotKeysOfTheOpenTreeRunFromReadKey) {
  g_hot_calls = 0;
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, hot_function, kKeyF5, 0);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, kItemDisabled, hot_function, 0x3C00, 0);  // F2, disabled
  AddMenuItem(2, 0, " More ", 'M', 3, 0, nullptr, 0, 0);
  BeginMenu(5, 30, 4, 29, 0, 0x1F, kText, nullptr, kMenuVertical);
  AddMenuItem(0, 0, " Sub ", 'S', 10, 0, hot_function, 0x3D00, 0);  // F3, in the submenu
  end_standard(10);
  end_standard();

  struct Row {
    const char* label;
    KeyCode key;
    int calls;  // 0: the key comes back
  };
  const Row rows[] = {
      {"an enabled item's hot key", kKeyF5, 1},
      {"a disabled item's is a key", 0x3C00, 0},
      {"a submenu's", 0x3D00, 1},
      {"a key no item has", 0x3E00, 0},
  };
  for (const Row& r : rows) {
    g_hot_calls = 0;
    StuffKey(r.key);
    // This is what ReadKey reaches after swallowing a hot key; without it the queue would be empty
    // and there would be nothing to return.
    StuffKey('x');
    EXPECT_EQ(ReadKey(0), r.calls ? 'x' : r.key) << r.label;
    ClearStuffedKeys();
    EXPECT_EQ(g_hot_calls, r.calls) << r.label;
  }

  // Inside the run the hot key's function pushes Delta's quick key: the
  // command it stands for comes back through the queue.
  begin_vertical();
  add_standard_items();
  FindMenuItem(1)->hot_key = kKeyF5;
  FindMenuItem(1)->select = push_quick_key_delta;
  // The bar starts on Bravo, so F5 has to find Alpha away from the bar, and the answer 4 comes
  // from the pushed 'd'.
  end_standard(2);
  // The newest tree is the one searched (and run).
  g_hot_calls = 0;
  type({kKeyF5});
  EXPECT_EQ(ProcessMenu(), 4);
  // F5 is a hot key in the older tree too, and its function also counts, so a total of one shows
  // that a single tree answered.
  EXPECT_EQ(g_hot_calls, 1);
  // ProcessMenu released the tree it ran, which makes the older one the root again; that one has
  // to be released by hand.
  ReleaseMenuRoot(window_manager.menu_root);  // the first tree, never run
  expect_all_gone("both trees");

  // Without a tree the key is an ordinary key again.
  g_hot_calls = 0;
  StuffKey(kKeyF5);
  EXPECT_EQ(ReadKey(0), kKeyF5);
  EXPECT_EQ(g_hot_calls, 0);
}

// ---- extended keys, descriptions, help, existing windows ----------------------------------------

TEST_F(MenuRunTest, WithExitOnExtendedKeysAnUnusedKeyEndsTheMenuAndGoesBack) {
  struct Row {
    const char* label;
    KeyCode key;
    size_t queued;
  };
  const Row rows[] = {
      {"F5 goes back into the queue", kKeyF5, 1},
      {"PgDn does not", kKeyPgDn, 0},
  };
  for (const Row& r : rows) {
    MenuExitOnExtendedKey = 1;
    build_standard();
    type({r.key});
    EXPECT_EQ(ProcessMenu(), -1) << r.label;
    EXPECT_EQ(window_manager.result, kWinEscape) << r.label;
    MenuExitOnExtendedKey = 0;
    // The row that expects nothing in the queue skips the read, which would have no key to return.
    if (r.queued) {
      EXPECT_EQ(ReadKey(0), r.key) << r.label;
    }
    EXPECT_EQ(keyboard_state.queue, nullptr) << r.label;
    expect_all_gone(r.label);
  }
}

TEST_F(MenuRunTest, TheDescriptionWindowShowsTheItemUnderTheBar) {
  // The window comes first because the items refer to it by its handle. Its inside is row 21,
  // columns 1 to 38, so description position 0, 0 lands on 21, 1.
  const int status = OpenWindow(20, 0, 22, 39, 0, 0x1F, 0x1E, -1, -1);
  begin_vertical();
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, nullptr, 0, 0);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, 0, nullptr, 0, 0);
  SetMenuItemDescription(status, 0, 0, 0x1E, "The second");
  AddMenuItem(2, 0, " Charlie ", 'C', 3, 0, nullptr, 0, 0);
  SetMenuItemDescription(status, 0, 0, 0x1E, "The third and last");
  end_standard(1);
  // Drawing the menu shows no description: Alpha, under the bar, has none.
  type({kKeyF1, kKeyDown, kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 2);
  std::string seen;
  for (int c = 1; c <= 38; ++c) seen += static_cast<char>(g_seen.cells[21 * 80 + c].ch);
  EXPECT_EQ(seen, std::string(38, ' '));
  // Bravo's text outlives the menu: 10 characters and 28 blanks fill the 38 columns inside the
  // frame.
  EXPECT_EQ(row_text(21, 1, 38), std::string("The second") + std::string(28, ' '));
  EXPECT_EQ(attr_at(21, 1), 0x1E);
  EXPECT_EQ(window_manager.open_count, 1);
  CloseWindow();
}

void log_help() { g_log.push_back("help " + std::to_string(window_manager.help_category)); }

int g_pushes = 0, g_pops = 0;
int push_ok() {
  ++g_pushes;
  return 0;
}
int push_full() {
  ++g_pushes;
  return kHelpStackFull;
}
int pop_counted() {
  ++g_pops;
  return 0;
}

// The script opens More's submenu (first push), runs Sub's function (second push), then leaves
// both levels. A pop may follow only a push that worked: two with push_ok, none with push_full,
// and the menu runs on either way.
TEST_F(MenuRunTest, TheHelpCategoryIsPushedAroundSubmenusAndFunctions) {
  struct Row {
    const char* label;
    int (*push)();
    int pops;
  };
  const Row rows[] = {
      {"pushed, then popped", push_ok, 2},
      {"a full stack pops nothing", push_full, 0},
  };
  for (const Row& r : rows) {
    g_pushes = g_pops = 0;
    menu_help_hooks.push_current_category = r.push;
    menu_help_hooks.pop_category = pop_counted;
    begin_vertical();
    AddMenuItem(0, 0, " More ", 'M', 1, 0, nullptr, 0, 77);
    BeginMenu(5, 30, 4, 29, 0, 0x1F, kText, nullptr, kMenuVertical);
    AddMenuItem(0, 0, " Sub ", 'S', 10, 0, log_help, 0, 78);
    end_standard(10);
    end_standard();
    g_log.clear();
    type({kKeyEnter, kKeyEnter, kKeyEsc, kKeyEsc});
    EXPECT_EQ(ProcessMenu(), -1) << r.label;
    // Running Sub's function while its menu stays open does not count as choosing a leaf, so no
    // tag is kept.
    EXPECT_EQ(MenuChosenTag(), -1) << r.label;
    EXPECT_EQ(g_pushes, 2) << r.label;  // the submenu, its select function
    EXPECT_EQ(g_pops, r.pops) << r.label;
    EXPECT_EQ(g_log, std::vector<std::string>{"help 78"}) << r.label;  // the item under the bar
    // pop_counted restores nothing, so 77 is set by the menu code itself once the bar is back on
    // More.
    EXPECT_EQ(window_manager.help_category, 77) << r.label;
  }
}

TEST_F(MenuRunTest, AMenuOverTheActiveWindowLeavesItOpen) {
  OpenWindow(5, 5, 12, 40, 0, 0x1F, 0x17, -1, -1);
  // Positions count from inside the frame: 2, 3 is screen row 8, column 9. "Index" starts 4
  // characters into the text and "Topics" 13, hence the item columns 7 and 16, which put the items
  // right over the printed words.
  WindowPrintAt(2, 3, 0x17, "see Index or Topics");
  ASSERT_EQ(BeginMenuOverWindow(), kWinOk);
  AddMenuItem(2, 7, "Index", 'I', 200, 0, nullptr, 0, 0);
  AddMenuItem(2, 16, "Topics", 'T', 201, 0, nullptr, 0, 0);
  EndMenu(200, kMenuQuickKeysMove | 0x07, 0, 0, 0x1B, 0x1B, 0x1B, 0x4F);
  type({kKeyRight, kKeyF1, kKeyEnter});
  EXPECT_EQ(ProcessMenu(), 201);
  // The menu draws in the window that is already there and opens none of its own.
  EXPECT_EQ(g_open_count_seen, 1);
  EXPECT_EQ(g_seen.cells[8 * 80 + 22].attr, 0x4F);  // "Topics" under the bar
  EXPECT_EQ(window_manager.open_count, 1);
  EXPECT_EQ(row_text(8, 9, 19), "see Index or Topics");
  EXPECT_EQ(attr_at(8, 22), 0x4F);  // the bar stays drawn in the window
  CloseWindow();
  EXPECT_EQ(BeginMenuOverWindow(), kWinNoWindow);
}

}  // namespace
