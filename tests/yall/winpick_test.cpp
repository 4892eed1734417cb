// The pick-list class on the screen grid, driven by scripted keys: the bar's
// movements and the view over lists of no items, one item, a screenful and
// 100,000 items; items that cannot be selected, a first index above 0 and
// wrapping; where place_cursor puts the bar; and a derived list's own
// operations: their order, its Esc and Enter results, tags, idle ticks and
// its help category.

#include "yall/winpick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "winpick_fixture.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

using namespace pick_test;

// The three values differ so that a check of the grid can tell rows, bar and frame apart.
// ShortListShowsTheEndLineAndBlanksUnderItsItems repeats 0x1F and 0x17 as literals, so a change
// here has to be made there too.
constexpr int kWindowAttr = 0x17, kBarAttr = 0x70, kBorderAttr = 0x1F;

// A list of numbered items in a framed window whose interior is one column
// wider than the list: ScrollWindow leaves a framed window's last column to
// its scroll bar. Space tags an item, Enter chooses one, Esc leaves.
class NumberList : public ywinpick {
 public:
  // Needs at least one row, because last_row is rows - 1 in unsigned arithmetic. The window's
  // corner is at row 2, column 10, so the list's first cell is at row 3, column 11, and tests that
  // read the grid directly count from there.
  NumberList(uint32_t count, uint32_t rows) {
    row = 2;
    column = 10;
    height = rows;
    width = 8;
    border_attr = kBorderAttr;
    window_attr = kWindowAttr;
    bar_attr = kBarAttr;
    last_index = count - 1;  // kPickNoItems for no items
    last_row = rows - 1;
  }

  // The first character is the tag, a star or a blank, so item 3 reads "*3" when tagged and " 3"
  // otherwise. draw_row and fault both take the text from here, so what is drawn and what is
  // expected cannot drift apart.
  std::string text_of(uint32_t index) const { return (tags.count(index) ? "*" : " ") + std::to_string(index); }
  // The window as the indexes describe it; "" when it matches.
  std::string fault() const {
    // The search reads the set directly and not through can_select, so a check of the view leaves
    // the call counts alone. It stops at the first selectable item, which keeps it short on the
    // list of 100,000. An empty list skips the loop and counts as having nothing to select, since
    // its last_index is kPickNoItems.
    bool any_selectable = false;
    for (uint32_t i = first_index; !empty() && i <= last_index && !any_selectable; ++i)
      any_selectable = !unselectable.count(i);
    // The list starts one row down and one column right of the window's corner, inside the frame.
    // 0xC4 is the line character expected under the last item of a list shorter than its window.
    const ViewFrame frame{row + 1, column + 1, height, width, kWindowAttr, kBarAttr, kBorderAttr, 0xC4};
    const ViewState state{empty(), top_index(), last_index, current_row, any_selectable};
    return view_fault(frame, state, [this](uint32_t i) { return text_of(i); });
  }
  // Opens the view without running the list, for tests that set the indexes themselves. close_view
  // is then not called, so the test closes the window with CloseWindow and asks fault() itself.
  void show() { open_view(); }
  void note(const std::string& what) {
    if (logging) log.push_back(what);
  }

  std::set<uint32_t> unselectable;
  std::set<uint32_t> tags;
  bool logging = false;
  std::vector<std::string> log;
  // Starts as a text that is not empty, so a list that ends without going through close_view fails
  // the comparison with "" in run.
  std::string final_fault = "not closed";
  // Wider than an index, so that -1 can mean "nothing chosen" without taking a value away from the
  // items.
  int64_t chosen = -1;
  int idle_ticks = 0;
  // The most draw_row and can_select calls that one key caused.
  int draws = 0, checks = 0, max_draws = 0, max_checks = 0;

 protected:
  void open_view() override {
    note("open");
    // The window has to be open before the base class draws the rows into it. For five rows of
    // width 8 the corners are row 2, column 10 and row 8, column 20, which leaves an interior of 5
    // rows and 9 columns.
    OpenWindow(row, column, row + static_cast<int>(height) + 1, column + static_cast<int>(width) + 2, box,
               static_cast<int>(border_attr), static_cast<int>(window_attr), -1, -1);
    ywinpick::open_view();
  }
  void close_view() override {
    note("close");
    // The view is compared before CloseWindow, because afterwards the grid shows what lay under
    // the window.
    final_fault = fault();
    CloseWindow();
  }
  void before_move() override { note("before " + std::to_string(current_index)); }
  // The class calls this when the work of a key is done, so the counts since the last call belong
  // to one key, or to the opening of the view for the first call. A key that ends the list, such
  // as Esc, goes to close_view without a status, and its counts are not taken.
  void update_status() override {
    note("status");
    max_draws = std::max(max_draws, draws);
    max_checks = std::max(max_checks, checks);
    draws = checks = 0;
  }
  void draw_row(uint32_t index, uint32_t r, int selected) override {
    ++draws;
    // On an empty list last_index is kPickNoItems, which lets any index pass here. That case is
    // covered by the count of draws in AnEmptyListDrawsAndChecksNoItem.
    EXPECT_LE(index, last_index);
    EXPECT_LE(r, last_row);
    WindowPrintField(static_cast<int>(r), 0, static_cast<int>(selected ? bar_attr : window_attr),
                     text_of(index).c_str(), static_cast<int>(width), ' ', -1);
  }
  // dir is 1 when the bar goes down past the last row and 0 when it goes up past row 0. The index
  // at the time of the call differs: from item 4 to 5 the log reads "scroll 1 at 5", the new item,
  // but from item 1 to 0 it reads "scroll 0 at 1", the old one.
  void scroll_rows(int dir) override {
    note("scroll " + std::to_string(dir) + " at " + std::to_string(current_index));
    ywinpick::scroll_rows(dir);
  }
  // Receives the keys that the class does not handle itself, so the arrow keys never show up in
  // the log as "key" entries. Returning 1 keeps the list running and 0 ends it, except for an idle
  // tick, where the 0 has no effect.
  int on_key() override {
    if (key == kKeyIdleTick) {
      note("tick");
      // The third tick queues a real key, which gives a test without any typed keys a way to end.
      if (++idle_ticks == 3) StuffKey(kKeyEsc);
      return 0;  // ignored
    }
    char text[16];
    std::snprintf(text, sizeof text, "key %04X", key);
    note(text);
    switch (key) {
      case kKeyEsc:
        // run returns 0 after Esc and after Enter alike, so this flag is what tells a caller that
        // the list was left without a choice.
        aborted = 1;
        return 0;
      case kKeyEnter:
        if (!empty()) chosen = current_index;
        return 0;
      case kKeySpace:
        // Without items current_index names nothing, and tagging would put item 0 into the set.
        if (empty()) return 1;
        // erase returns 0 when the item was not tagged, and only then is it inserted, so a second
        // Space on the same item takes the tag away.
        if (!tags.erase(current_index)) tags.insert(current_index);
        // The row is drawn again while current_index still names the tagged item. Once cursor_down
        // has moved the bar on, the same call would draw the next item and the new star would not
        // be shown by it.
        display_line(1);
        cursor_down();
        return 1;
      default:
        return 1;
    }
  }
  // The range checks hold the class to asking about items that exist, from first_index to
  // last_index, also when it searches past the ends for a selectable one.
  bool can_select(uint32_t index) override {
    ++checks;
    EXPECT_GE(index, first_index);
    EXPECT_LE(index, last_index);
    return !unselectable.count(index);
  }
};

class PickListTest : public PickTest {
 protected:
  // Types the script and Esc, runs the list, and checks what it showed.
  void run(NumberList& list, const std::string& script, const std::string& label) {
    // The added Esc ends a script of movements. A script that ends the list itself, with Enter for
    // example, leaves it unread. A failed ASSERT returns from this helper only, and the calling
    // test goes on with its next case.
    ASSERT_TRUE(type(script + " Esc")) << label;
    EXPECT_EQ(list.run(), 0) << label;
    EXPECT_FALSE(keys_.ran_dry) << label << ": the list did not end on Esc";
    EXPECT_EQ(list.final_fault, "") << label;
    EXPECT_EQ(window_manager.active, nullptr) << label;
  }
};

// The expected row matters as much as the index: index minus row is the item on the top row, so
// the pair fixes the whole view. Index 19 on row 3 means that the view starts at item 16 and ends
// with one row below the items.
struct MoveCase {
  const char* label;
  uint32_t count, rows;
  const char* keys;
  uint32_t index, row;  // the bar afterwards
};

// A page key first takes the bar to the edge of the view and only then turns the page, keeping one
// item in sight. With 20 items in 5 rows PgDn goes to 4, 8, 12 and 16; the fifth puts item 16 on
// top and reaches item 19 on row 3. From the end PgUp goes to 15, then to 11 with item 15 on the
// last row.
TEST_F(PickListTest, PlainListsMoveTheBarAndTheView) {
  const MoveCase cases[] = {
      {"no items: nothing moves", 0, 5, "Dn Up Home End PgDn PgUp ^Dn ^Up Space", 0, 0},
      {"one item", 1, 5, "Dn Up End PgDn Home PgUp ^Dn ^Up", 0, 0},
      {"shorter than the window", 3, 5, "", 0, 0},
      {"shorter: End", 3, 5, "End", 2, 2},
      {"shorter: PgDn", 3, 5, "PgDn", 2, 2},
      {"screenful: End", 5, 5, "End", 4, 4},
      {"screenful: PgDn to the bottom", 5, 5, "PgDn PgDn", 4, 4},
      {"screenful: End Home", 5, 5, "End Home", 0, 0},
      {"screenful: End PgUp", 5, 5, "End PgUp", 0, 0},
      {"screenful: Down past the end", 5, 5, "Dn*9", 4, 4},
      {"screenful: Ctrl-Down shows the end line", 5, 5, "^Dn", 1, 0},
      {"screenful: Ctrl-Up at the top", 5, 5, "End ^Up", 4, 4},
      {"Down to the last row", 20, 5, "Dn*4", 4, 4},
      {"Down past the last row scrolls", 20, 5, "Dn*5", 5, 4},
      {"Up back to row 0", 20, 5, "Dn*5 Up*4", 1, 0},
      {"Up on row 0 scrolls", 20, 5, "Dn*5 Up*5", 0, 0},
      {"Up at the first item", 20, 5, "Up", 0, 0},
      {"PgDn to the view's bottom", 20, 5, "Dn PgDn", 4, 4},
      {"PgDn on the last row: the bottom item on top", 20, 5, "PgDn*2", 8, 4},
      {"PgDn to the end", 20, 5, "PgDn*5", 19, 3},
      {"PgDn at the last item", 20, 5, "PgDn*6", 19, 3},
      {"End", 20, 5, "End", 19, 4},
      {"End Down", 20, 5, "End Dn", 19, 4},
      {"End Home", 20, 5, "End Home", 0, 0},
      {"PgUp to the view's top", 20, 5, "End PgUp", 15, 0},
      {"PgUp on row 0: the top item on the last row", 20, 5, "End PgUp*2", 11, 0},
      {"PgUp to the first item", 20, 5, "End PgUp*5", 0, 0},
      {"PgUp in the first page", 20, 5, "Dn*2 PgUp", 0, 0},
      {"Ctrl-Down moves the items under the bar", 20, 5, "^Dn*3", 3, 0},
      {"Ctrl-Down on a lower row", 20, 5, "Dn*2 ^Dn", 3, 2},
      {"Ctrl-Down until the last item is on the bar's row", 20, 5, "^Dn*19", 19, 0},
      {"Ctrl-Down at the last item steps back", 20, 5, "End ^Dn", 18, 4},
      {"Ctrl-Up", 20, 5, "Dn*6 ^Up", 5, 4},
      {"Ctrl-Up until the view is at the top", 20, 5, "Dn*6 ^Up*3", 4, 4},
      {"Ctrl-Up at the top", 20, 5, "^Up", 0, 0},
      {"one row: Down scrolls", 20, 1, "Dn*3", 3, 0},
      {"one row: End and Up", 20, 1, "End Up", 18, 0},
      {"100,000: End", 100000, 5, "End", 99999, 4},
      {"100,000: End Up", 100000, 5, "End Up", 99998, 3},
      {"100,000: End Home", 100000, 5, "End Home", 0, 0},
      {"100,000: PgDn", 100000, 5, "PgDn*3", 12, 4},
      {"100,000: End PgUp", 100000, 5, "End PgUp*2", 99991, 0},
  };
  for (const MoveCase& c : cases) {
    NumberList list(c.count, c.rows);
    run(list, c.keys, c.label);
    EXPECT_EQ(list.current_index, c.index) << c.label;
    EXPECT_EQ(list.current_row, c.row) << c.label;
    EXPECT_EQ(list.aborted, 1) << c.label;
  }
}

// As MoveCase, with the number of rows left out because it is 5 throughout. first and wrap are
// copied into first_index and wrap before the list runs.
struct SkipCase {
  const char* label;
  uint32_t count;
  std::set<uint32_t> unselectable;
  uint32_t first;
  uint8_t wrap;
  const char* keys;
  uint32_t index, row;
};

// Items that cannot be selected are still shown. With 18 and 19 barred, End shows items 15 to 19
// and puts the bar on 17, row 2. When the last page holds no selectable item, the view moves
// instead: with 6 to 19 barred, End shows items 1 to 5 with the bar on 5, row 4.
TEST_F(PickListTest, ItemsThatCannotBeSelectedFirstIndexAndWrap) {
  std::set<uint32_t> all;
  for (uint32_t i = 0; i < 20; ++i) all.insert(i);
  std::set<uint32_t> tail;
  for (uint32_t i = 6; i < 20; ++i) tail.insert(i);
  // Ten items are two full views of five rows, so the first selectable item, 10, is out of sight
  // when the list stands at the top. Home then shows items 6 to 10 with the bar on row 4.
  std::set<uint32_t> head;
  for (uint32_t i = 0; i < 10; ++i) head.insert(i);
  // Five rows.
  const SkipCase cases[] = {
      {"the first item cannot be selected: the bar starts below it", 20, {0}, 0, 0, "", 1, 1},
      {"Up does not reach it", 20, {0}, 0, 0, "Up", 1, 1},
      {"Home stops at the first selectable item", 20, {0, 1}, 0, 0, "Dn*3 Home", 2, 2},
      {"Down skips items", 20, {2, 3}, 0, 0, "Dn*2", 4, 4},
      {"Up skips items", 20, {2, 3}, 0, 0, "Dn*2 Up", 1, 1},
      {"End stops before the last items", 20, {18, 19}, 0, 0, "End", 17, 2},
      {"Down at the last selectable item turns back", 20, {18, 19}, 0, 0, "End Dn", 17, 2},
      {"End before a tail longer than the window", 20, tail, 0, 0, "End", 5, 4},
      {"End again there", 20, tail, 0, 0, "End End", 5, 4},
      {"PgDn over a page that cannot be selected", 20, {1, 2, 3, 4}, 0, 0, "PgDn", 8, 4},
      {"PgDn onto an item that cannot be selected", 20, {8}, 0, 0, "PgDn PgDn", 7, 3},
      {"Ctrl-Up into items at the top that cannot be selected", 20, {0, 1, 2}, 0, 0, "^Dn*3 Up*2 ^Up*2", 3, 3},
      {"nothing can be selected", 20, all, 0, 0, "Dn End Home PgUp ^Dn ^Up", 0, 0},
      {"first index 2: the bar starts there", 20, {}, 2, 0, "", 2, 2},
      {"first index 2: Home and Up stay", 20, {}, 2, 0, "Home Up", 2, 2},
      {"first index 2: Home from further down", 20, {}, 2, 0, "Dn*10 Home", 2, 2},
      {"first index 2: PgUp stops at it", 20, {}, 2, 0, "Dn*10 PgUp*3", 2, 2},
      {"first index 2: Ctrl-Up", 20, {}, 2, 0, "Dn*6 ^Up*5", 4, 4},
      {"wrap: Up on the first item shows the last", 20, {}, 0, 1, "Up", 19, 4},
      {"wrap: Down on the last item shows the first", 20, {}, 0, 1, "End Dn", 0, 0},
      {"wrap: there and back", 20, {}, 0, 1, "Up Dn", 0, 0},
      {"wrap to a last item that cannot be selected", 20, {19}, 0, 1, "Up", 18, 3},
      {"PgDn near the end past a page that cannot be selected", 7, {1, 2, 3, 4}, 0, 0, "PgDn", 6, 4},
      {"Home when the first selectable item lies below the first page", 20, head, 0, 0, "Dn*5 Home", 10, 4},
  };
  for (const SkipCase& c : cases) {
    NumberList list(c.count, 5);
    list.unselectable = c.unselectable;
    // Items below first_index stay in view, only the bar keeps off them: with first_index 2 it
    // starts on row 2, under items 0 and 1.
    list.first_index = c.first;
    list.wrap = c.wrap;
    run(list, c.keys, c.label);
    EXPECT_EQ(list.current_index, c.index) << c.label;
    EXPECT_EQ(list.current_row, c.row) << c.label;
  }
}

TEST_F(PickListTest, ShortListShowsTheEndLineAndBlanksUnderItsItems) {
  NumberList list(3, 5);
  list.show();
  EXPECT_EQ(list.fault(), "");
  // Items 0 to 2 take screen rows 3 to 5, the line follows on row 6 in the border's attribute, and
  // row 7 is blank in the window's attribute.
  EXPECT_EQ(window_test::row_text(6, 11, 8), std::string(8, '\xC4'));
  EXPECT_EQ(window_test::attr_at(6, 11), 0x1F);
  EXPECT_EQ(window_test::row_text(7, 11, 8), "        ");
  EXPECT_EQ(window_test::attr_at(7, 11), 0x17);
  CloseWindow();
}

TEST_F(PickListTest, AnEmptyListDrawsAndChecksNoItem) {
  NumberList list(0, 5);
  run(list, "Dn End PgDn Enter", "empty");
  EXPECT_EQ(list.chosen, -1);  // Enter ended the list, choosing nothing
  EXPECT_EQ(list.max_draws, 0);
  EXPECT_EQ(list.max_checks, 0);
  EXPECT_EQ(list.aborted, 0);
}

TEST_F(PickListTest, KeysOnALongListCostRowsNotItems) {
  NumberList list(100000, 20);
  run(list, "Dn*30 PgDn*40 End PgUp*30 Up*25 ^Dn*10 ^Up*10 Home End Space*3 PgUp Home", "long");
  // The bound is two full views of 20 rows and two single rows, 42 draws for one key. It depends
  // on the height alone, so a key that walked through the 100,000 items would go far beyond it.
  EXPECT_LE(list.max_draws, 2 * 20 + 2);
  EXPECT_LE(list.max_checks, 4);
}

// ---- place_cursor ------------------------------------------------------------------

struct PlaceCase {
  const char* label;
  uint32_t count;
  int mode;
  uint32_t index, start_row, row;
};

// The mode asks for a row, and the ends of the list correct it so that the view stays filled. With
// 100 items in ten rows the last full view starts at item 90, so item 98 cannot stay on row 4 and
// goes to 98 - 90 = row 8. Near the start item 3 goes to row 3, because no items exist to fill
// more rows above it.
TEST_F(PickListTest, PlaceCursorChoosesTheBarsRow) {
  // Ten rows: the middle row is 4, a quarter 2, three quarters 6.
  const PlaceCase cases[] = {
      {"middle", 100, 0, 50, 0, 4},
      {"middle near the start", 100, 0, 3, 0, 3},
      {"middle near the end", 100, 0, 98, 0, 8},
      {"a quarter", 100, 1, 50, 0, 2},
      {"a quarter near the end: the view is filled", 100, 1, 96, 0, 6},
      {"a quarter at the end", 100, 1, 99, 0, 9},
      {"three quarters", 100, -1, 50, 0, 6},
      {"three quarters near the end", 100, -1, 97, 0, 7},
      {"mode 2 far from the end", 100, 2, 50, 0, 0},
      {"mode 2 near the end", 100, 2, 95, 0, 5},
      {"last row", 100, -2, 50, 0, 9},
      {"last row near the start", 100, -2, 3, 0, 3},
      {"another mode keeps the row", 100, 7, 50, 5, 5},
      {"another mode, a row below the index", 100, 7, 3, 5, 3},
      {"a list that fits", 5, 0, 3, 0, 3},
      {"a list that fits, mode -2", 5, -2, 3, 0, 3},
  };
  for (const PlaceCase& c : cases) {
    NumberList list(c.count, 10);
    list.show();
    // The indexes are set without drawing anything, so the grid still shows the view from show().
    // fault() below passes only if place_cursor has drawn the rows again for the new position.
    list.current_index = c.index;
    list.current_row = c.start_row;
    list.place_cursor(c.mode);
    EXPECT_EQ(list.current_row, c.row) << c.label;
    EXPECT_EQ(list.fault(), "") << c.label;
    CloseWindow();
  }
}

// ---- a derived list ---------------------------------------------------------------

TEST_F(PickListTest, OperationsComeInTheirOrder) {
  NumberList list(20, 5);
  list.logging = true;
  // The view starts at item 0 with the bar on the last row, so the first Down has to scroll. The
  // view then starts at item 1, and the fifth Up is the one that scrolls back.
  list.current_index = list.current_row = 4;
  run(list, "Dn F5 Up Up*4", "order");
  const std::vector<std::string> want = {
      "open",     "status",   "before 4",      "scroll 1 at 5", "status",   "key 3F00", "status",
      "before 5", "status",   "before 4",      "status",        "before 3", "status",   "before 2",
      "status",   "before 1", "scroll 0 at 1", "status",        "key 011B", "close",
  };
  EXPECT_EQ(list.log, want);
}

TEST_F(PickListTest, EscAndEnterResults) {
  struct Row {
    const char* label;
    const char* keys;
    uint8_t aborted;
    int64_t chosen;
  };
  const Row rows[] = {
      {"Esc", "Dn Esc", 1, -1},
      {"Enter", "Dn*2 Enter", 0, 2},
      {"Enter after a key the list ignores", "F5 End Enter", 0, 19},
  };
  for (const Row& r : rows) {
    NumberList list(20, 5);
    // No Esc is added here, unlike in run: each script has to end the list with its own last key,
    // and ran_dry shows whether it did.
    ASSERT_TRUE(type(r.keys));
    EXPECT_EQ(list.run(), 0);
    EXPECT_EQ(list.aborted, r.aborted) << r.label;
    EXPECT_EQ(list.chosen, r.chosen) << r.label;
    EXPECT_FALSE(keys_.ran_dry) << r.label;
  }
}

TEST_F(PickListTest, TheScreenComesBackAfterTheList) {
  const window_test::Grid before = window_test::snapshot();
  NumberList list(100, 8);
  run(list, "PgDn End Up", "restore");
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}

TEST_F(PickListTest, SpaceTagsItemsAndMovesOn) {
  NumberList list(4, 5);
  run(list, "Space Space Dn Space", "tags");
  // Item 3 is the last: tagging it leaves the bar there.
  EXPECT_EQ(list.tags, (std::set<uint32_t>{0, 1, 3}));
  EXPECT_EQ(list.current_index, 3u);
}

// No keys are typed, so the list gets nothing but ticks until the queued Esc. The log shows that a
// tick causes no update_status either, while an ordinary key that keeps the list running does.
TEST_F(PickListTest, IdleTicksNeverEndTheList) {
  keyboard_state.idle_enabled = 1;
  keyboard_state.idle_interval = 500;
  NumberList list(20, 5);
  list.logging = true;
  // on_key answers 0 to every tick; the third one queues Esc.
  EXPECT_EQ(list.run(), 0);
  EXPECT_EQ(list.idle_ticks, 3);
  EXPECT_EQ(list.aborted, 1);
  const std::vector<std::string> want = {"open", "status", "tick", "tick", "tick", "key 011B", "close"};
  EXPECT_EQ(list.log, want);
}

std::vector<std::string> help_log;
// The log is a variable outside the tests because the hooks are plain functions with no object to
// write to. Category 99 plays the full help stack, to show that a failed push gets no matching
// pop.
int push_help(int32_t category) {
  help_log.push_back("push " + std::to_string(category));
  return category == 99 ? kHelpStackFull : 0;
}
int pop_help() {
  help_log.push_back("pop");
  return 0;
}

TEST_F(PickListTest, TheHelpCategoryIsPushedWhileTheListRuns) {
  // The hooks are shared by every list in the program, so the old ones are kept and put back at
  // the end. An ASSERT that fails inside run does not skip that step, as it leaves only run.
  const PickListHelpHooks saved = pick_list_help;
  pick_list_help.push = push_help;
  pick_list_help.pop = pop_help;
  struct Row {
    const char* label;
    uint32_t category;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {"none", 0, {}},
      {"a category", 12, {"push 12", "pop"}},
      {"a push that fails is not popped", 99, {"push 99"}},
  };
  for (const Row& r : rows) {
    help_log.clear();
    NumberList list(3, 5);
    list.help_category = r.category;
    run(list, "Dn", r.label);
    EXPECT_EQ(help_log, r.log) << r.label;
  }
  pick_list_help = saved;
}

// ---- the terminal's size ------------------------------------------------------------

// A list built on the class follows the terminal's size without a relayout
// of its own: its window moves onto a smaller screen and is cut to it, and
// goes back to its place and size on a larger one, the bar on its item.
// The resize comes in the list's own key wait (F5), or while a screen
// opened from the list ran ("z": the child reads the resize itself), and
// then the list lays itself out on return.
class ResizedList : public NumberList {
 public:
  using NumberList::NumberList;
  // Each entry ends with the result of fault(), so a correct view leaves a blank at the end, as in
  // "0,10 6x8 ", and a wrong one adds its description.
  std::vector<std::string> sizes;  // the window after each relayout

 protected:
  void relayout() override {
    // The base class lays the window out first, so the numbers and the fault recorded after it
    // describe the new view.
    NumberList::relayout();
    sizes.push_back(std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(height) + "x" +
                    std::to_string(width) + " " + fault());
  }
  int on_key() override {
    if (key == 0x2C7A) {
      next_size();
      // Plays a child screen that waits for keys and takes the resize key for itself. The list
      // never sees that key and has to notice the new size when on_key returns.
      EXPECT_EQ(ReadKey(kReadResize), kKeyResize) << "the child took the resize";
      return 1;
    }
    return NumberList::on_key();
  }

 public:
  // Static because BindKeyHandler is given it as a plain function. The calls alternate between 8 x
  // 40 and 25 x 80, so a script with two of them leaves the terminal at 25 x 80 again.
  static void next_size() {
    static const int kSizes[][2] = {{8, 40}, {25, 80}};
    platform::screen().resize(kSizes[next][0], kSizes[next][1]);
    next = (next + 1) % 2;
  }
  static int next;
};
int ResizedList::next = 0;

TEST_F(PickListTest, AListFollowsTheTerminalsSizeByDefault) {
  struct Row {
    const char* label;
    const char* keys;
    std::vector<std::string> sizes;
  };
  // The list's window takes rows 2-13 and columns 10-19 (its interior 10 x 8
  // from row 3, column 11): at 8 x 40 it moves up to row 0 and keeps 6 rows.
  const Row rows[] = {
      {"in its own key wait", "Dn*12 F5 Dn F5", {"0,10 6x8 ", "2,10 10x8 "}},
      {"taken by a screen opened from it", "Dn*12 z Dn z", {"0,10 6x8 ", "2,10 10x8 "}},
  };
  for (const Row& r : rows) {
    // The counter outlives each list, so it is set back to make every case start with the small
    // size.
    ResizedList::next = 0;
    BindKeyHandler(kKeyF5, ResizedList::next_size, 0);
    ResizedList list(20, 10);
    run(list, r.keys, r.label);
    EXPECT_EQ(list.sizes, r.sizes) << r.label;
    EXPECT_EQ(list.current_index, 13u) << r.label;
    ClearKeyHandlers();
  }
}

}  // namespace
