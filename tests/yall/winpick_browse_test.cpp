// BrowseList on the screen grid, driven by scripted keys: the bar's moves
// over lists of no items, one item, a screenful and 100,000 items, a first
// index above 0 and wrapping; keys that the caller's callback hands back;
// the order of the callbacks, idle ticks, results and the help category.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "winpick_fixture.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "yall/winpick.h"

namespace {

using namespace pick_test;

constexpr int kTop = 2, kLeft = 10;
constexpr uint32_t kWidth = 8;
constexpr int kWindowAttr = 0x17, kBarAttr = 0x70, kBorderAttr = 0x1F;

// The caller's record: a numbered list in a framed window one column wider
// than the list (the scroll bar's column, which ScrollWindow leaves alone).
struct NumberBrowse : BrowseListRecord {
  NumberBrowse(uint32_t count, uint32_t rows) : rows(rows) {
    // For a count of 0 the unsigned subtraction wraps to the largest value, which empty()
    // recognizes as kPickNoItems.
    last_index = count - 1;  // kPickNoItems for no items
    last_row = rows - 1;
  }
  bool empty() const { return last_index == kPickNoItems; }
  // The item shown on row 0. The subtraction needs current_index to be at least current_row: index
  // 19 on row 3 gives 16.
  uint32_t top() const { return current_index - current_row; }
  // Compares the screen with the view that the indexes describe. The + 1 steps over the frame, and
  // the end line of 0 asks for blanks below the last item. With index 19 on row 3, rows 0 to 3
  // must show 16 to 19, row 3 in the bar attribute, and row 4 must be blank.
  std::string fault() const {
    const ViewFrame frame{kTop + 1, kLeft + 1, rows, kWidth, kWindowAttr, kBarAttr, kBorderAttr, 0};
    const ViewState state{empty(), top(), last_index, current_row, true};
    return view_fault(frame, state, [](uint32_t i) { return std::to_string(i); });
  }
  void note(const std::string& what) {
    if (logging) log.push_back(what);
  }

  uint32_t rows;
  bool logging = false;
  std::vector<std::string> log;
  // Not empty at the start, so a list whose close callback never runs fails the check for "".
  std::string final_fault = "not closed";
  int idle_ticks = 0;
};

// The cast is unchecked; it holds because the tests pass nothing but NumberBrowse records to
// BrowseList.
NumberBrowse& of(BrowseListRecord* r) { return *static_cast<NumberBrowse*>(r); }

void print_item(uint32_t index, uint32_t row, int attribute) {
  // Padding to the full width wipes a longer number left on the row and gives the bar its whole
  // width, which view_fault checks column by column.
  WindowPrintField(static_cast<int>(row), 0, attribute, std::to_string(index).c_str(), kWidth, ' ', -1);
}

// Paints all rows in the window attribute, with blanks past the last item. The bar is not drawn
// here; that is left to display_line.
void redraw(BrowseListRecord* r) {
  NumberBrowse& b = of(r);
  for (uint32_t i = 0; i < b.rows; ++i) {
    if (!b.empty() && b.top() + i <= b.last_index)
      print_item(b.top() + i, i, kWindowAttr);
    else
      WindowPrintField(static_cast<int>(i), 0, kWindowAttr, "", kWidth, ' ', -1);
  }
}

void open(BrowseListRecord* r) {
  NumberBrowse& b = of(r);
  b.note("open");
  // With 5 rows the frame spans rows 2 to 8 and columns 10 to 20, which leaves rows 3 to 7 and
  // columns 11 to 19 inside: the 8 list columns and the spare one.
  OpenWindow(kTop, kLeft, kTop + static_cast<int>(b.rows) + 1, kLeft + kWidth + 2, 0, kBorderAttr, kWindowAttr, -1, -1);
  redraw(r);
}

void close(BrowseListRecord* r) {
  NumberBrowse& b = of(r);
  b.note("close");
  // The view has to be checked here, while the window is still open; by the time BrowseList
  // returns it is gone.
  b.final_fault = b.fault();
  CloseWindow();
}

void before_move(BrowseListRecord* r) { of(r).note("before " + std::to_string(r->current_index)); }
void after_display(BrowseListRecord* r) { of(r).note("after"); }

// Draws the current row alone. The bar field selects the attribute, so the same callback both
// shows the bar and takes it away.
void display_line(BrowseListRecord* r) {
  EXPECT_LE(r->current_index, r->last_index);
  print_item(r->current_index, r->current_row, r->bar == 1 ? kBarAttr : kWindowAttr);
}

void scroll(BrowseListRecord* r, int direction) {
  // The index is logged to show that it has already moved when the scroll is asked for: going down
  // from 4 gives "scroll 1 at 5". The direction has the same meaning as in ScrollWindow.
  of(r).note("scroll " + std::to_string(direction) + " at " + std::to_string(r->current_index));
  ScrollWindow(1, direction);
}

// Esc leaves with -1, Enter with the current index; x asks for End, F5 is
// taken, z is handed back untouched.
int other_key(BrowseListRecord* r, KeyCode* key) {
  NumberBrowse& b = of(r);
  if (*key == kKeyIdleTick) {
    b.note("tick");
    // Stops a list that gets no keys: the second tick queues the Esc that ends it.
    if (++b.idle_ticks == 2) StuffKey(kKeyEsc);
    return 0;  // ignored
  }
  char text[16];
  std::snprintf(text, sizeof text, "key %04X", *key);
  b.note(text);
  // For a real key, 0 ends the list and result becomes the return value of BrowseList. 1 keeps the
  // list running, and it then acts on whatever is left in *key: End moves the bar, 0 does nothing.
  switch (*key) {
    case kKeyEsc:
      r->result = -1;
      return 0;
    case kKeyEnter:
      r->result = static_cast<int32_t>(r->current_index);
      return 0;
    case 0x2D78:  // x
      *key = kKeyEnd;
      return 1;
    case 0x2C7A:  // z
      return 1;
    default:
      *key = 0;
      return 1;
  }
}

// The initializers go by position, so their order must follow the members of BrowseListCallbacks.
const BrowseListCallbacks kCallbacks = {open,         close,  before_move, after_display,
                                        display_line, redraw, scroll,      other_key};

class BrowseListTest : public PickTest {
 protected:
  // Runs the list on the script with an Esc added. If the list does not end on that Esc, the key
  // source supplies another and sets ran_dry, so the test fails instead of hanging. A list that
  // ends earlier leaves the Esc in the queue.
  int browse(NumberBrowse& list, const std::string& script, const std::string& label,
             const BrowseListCallbacks& callbacks = kCallbacks) {
    EXPECT_TRUE(type(script + " Esc")) << label;
    const int result = BrowseList(&list, &callbacks);
    EXPECT_FALSE(keys_.ran_dry) << label << ": the list did not end on Esc";
    EXPECT_EQ(window_manager.active, nullptr) << label;
    return result;
  }
};

TEST_F(BrowseListTest, KeysMoveTheBarAndTheView) {
  struct Case {
    const char* label;
    uint32_t count, rows, first;
    uint8_t wrap;
    const char* keys;
    uint32_t index, row;
  };
  // PgDn first moves the bar to the bottom row, then puts the bottom item on top: 4, then 8 with 4
  // to 8 in view. The fifth press shows 16 to 19 with the bar on row 3, and a sixth fills the view
  // again with 15 to 19. End after 17 downs puts item 17 on top, so 19 is on row 2 until a second
  // End realigns it. PgUp mirrors this: from top 15 it goes to 11. With first index 2, four PgUps
  // from 12 pass 8 and 4 and are held at 2.
  const Case cases[] = {
      {"no items: nothing moves", 0, 5, 0, 0, "Dn Up Home End PgDn PgUp ^Dn ^Up", 0, 0},
      {"one item", 1, 5, 0, 0, "Dn Up Home End PgDn PgUp ^Dn ^Up", 0, 0},
      {"screenful: End", 5, 5, 0, 0, "End", 4, 4},
      {"screenful: PgDn", 5, 5, 0, 0, "PgDn PgDn", 4, 4},
      {"screenful: End Home", 5, 5, 0, 0, "End Home", 0, 0},
      {"Down past the last row scrolls", 20, 5, 0, 0, "Dn*5", 5, 4},
      {"Up on row 0 scrolls", 20, 5, 0, 0, "Dn*5 Up*5", 0, 0},
      {"PgDn to the view's bottom", 20, 5, 0, 0, "PgDn", 4, 4},
      {"PgDn on the last row: the bottom item on top", 20, 5, 0, 0, "PgDn*2", 8, 4},
      {"PgDn to the end", 20, 5, 0, 0, "PgDn*5", 19, 3},
      {"PgDn at the end realigns the view", 20, 5, 0, 0, "PgDn*6", 19, 4},
      {"PgDn at the end on the last row", 20, 5, 0, 0, "PgDn*7", 19, 4},
      {"End", 20, 5, 0, 0, "Dn End", 19, 4},
      {"End near the end", 20, 5, 0, 0, "Dn*17 End", 19, 2},
      {"End at the end realigns the view", 20, 5, 0, 0, "Dn*17 End End", 19, 4},
      {"End Home", 20, 5, 0, 0, "End Home", 0, 0},
      {"PgUp to the view's top", 20, 5, 0, 0, "End PgUp", 15, 0},
      {"PgUp on row 0", 20, 5, 0, 0, "End PgUp*2", 11, 0},
      {"PgUp at the top", 20, 5, 0, 0, "PgUp", 0, 0},
      {"Ctrl-Down moves the items under the bar", 20, 5, 0, 0, "^Dn*3", 3, 0},
      {"Ctrl-Up", 20, 5, 0, 0, "Dn*6 ^Up", 5, 4},
      {"Ctrl-Up at the top", 20, 5, 0, 0, "^Up", 0, 0},
      {"wrap: Up on the first item goes to the end", 20, 5, 0, 1, "Up", 19, 4},
      {"wrap: Down on the last item goes to the start", 20, 5, 0, 1, "End Dn", 0, 0},
      {"no wrap: Up on the first item", 20, 5, 0, 0, "Up", 0, 0},
      {"a key the callback turns into End", 20, 5, 0, 0, "x", 19, 4},
      {"a key the callback takes", 20, 5, 0, 0, "F5 Dn", 1, 1},
      {"a key the callback hands back untouched", 20, 5, 0, 0, "z Dn", 1, 1},
      {"first index 2: Up and PgUp stay", 20, 5, 2, 0, "Up PgUp Home", 2, 2},
      {"first index 2: PgUp to it", 20, 5, 2, 0, "Dn PgUp", 2, 2},
      {"first index 2: Home from below the view", 20, 5, 2, 0, "Dn*10 Home", 2, 0},
      {"first index 2: PgUp on row 0 stops at it", 20, 5, 2, 0, "Dn*10 PgUp*4", 2, 0},
      {"100,000: End", 100000, 5, 0, 0, "End", 99999, 4},
      {"100,000: End Up", 100000, 5, 0, 0, "End Up", 99998, 3},
      {"100,000: PgDn", 100000, 5, 0, 0, "PgDn*3", 12, 4},
      {"100,000: End Home", 100000, 5, 0, 0, "End Home", 0, 0},
  };
  for (const Case& c : cases) {
    NumberBrowse list(c.count, c.rows);
    // The row starts equal to the index, so item 0 is on row 0 even with a first index of 2. Items
    // 0 and 1 are then in view, but the bar cannot reach them.
    list.first_index = list.current_index = list.current_row = c.first;
    list.wrap = c.wrap;
    EXPECT_EQ(browse(list, c.keys, c.label), -1) << c.label;
    EXPECT_EQ(list.current_index, c.index) << c.label;
    EXPECT_EQ(list.current_row, c.row) << c.label;
    EXPECT_EQ(list.final_fault, "") << c.label;
  }
}

TEST_F(BrowseListTest, CallbacksComeInTheirOrder) {
  NumberBrowse list(20, 5);
  list.logging = true;
  // From row 3 the first Down stays in the view and the second has to scroll.
  list.current_index = list.current_row = 3;
  browse(list, "Dn*2 F5 Up", "order");
  // A move calls before_move with the old index, then scroll if needed, then after_display. F5
  // moves nothing, yet after_display still follows it; after Esc comes close alone.
  const std::vector<std::string> want = {
      "open",     "after", "before 3", "after", "before 4", "scroll 1 at 5", "after",
      "key 3F00", "after", "before 5", "after", "key 011B", "close",
  };
  EXPECT_EQ(list.log, want);
}

TEST_F(BrowseListTest, ResultsAndIdleTicks) {
  {
    NumberBrowse list(20, 5);
    EXPECT_EQ(browse(list, "Dn*2 Enter", "Enter"), 2);
  }
  {
    keys_.clear();  // the Esc after Enter
    // Nothing is typed in this part, so the ticks are what other_key sees first.
    keyboard_state.idle_enabled = 1;
    keyboard_state.idle_interval = 500;
    NumberBrowse list(20, 5);
    list.logging = true;
    // other_key answers 0 to every tick; the second one queues Esc.
    EXPECT_EQ(BrowseList(&list, &kCallbacks), -1);
    // No "after" follows a tick, unlike a key that was taken: an ignored tick does not lead to a
    // new display.
    EXPECT_EQ(list.log, (std::vector<std::string>{"open", "after", "tick", "tick", "key 011B", "close"}));
  }
}

TEST_F(BrowseListTest, WithoutOtherKeyAnyOtherKeyEndsTheList) {
  BrowseListCallbacks callbacks = kCallbacks;
  callbacks.other_key = nullptr;
  NumberBrowse list(20, 5);
  // Typed directly and not through browse(), whose added Esc would stay unread once F5 has ended
  // the list.
  ASSERT_TRUE(type("Dn F5"));
  // With no callback to set result, the list returns 0. The bar stays on item 1, where Down had
  // put it.
  EXPECT_EQ(BrowseList(&list, &callbacks), 0);
  EXPECT_EQ(list.current_index, 1u);
  EXPECT_EQ(list.final_fault, "");
}

// The hooks are plain functions that get no record, so their log has to be a global.
std::vector<std::string> help_log;
int push_help(int32_t category) {
  help_log.push_back("push " + std::to_string(category));
  return 0;
}
int pop_help() {
  help_log.push_back("pop");
  return 0;
}

TEST_F(BrowseListTest, TheHelpCategoryIsPushedWhileTheListRuns) {
  // The hooks are global and would stay in place for later tests, so they are put back at the end.
  // The check before that is an EXPECT, which does not leave the test when it fails.
  const PickListHelpHooks saved = pick_list_help;
  pick_list_help.push = push_help;
  pick_list_help.pop = pop_help;
  help_log.clear();
  NumberBrowse list(3, 5);
  list.help_category = 7;
  browse(list, "Dn", "help");
  EXPECT_EQ(help_log, (std::vector<std::string>{"push 7", "pop"}));
  pick_list_help = saved;
}

}  // namespace

namespace {

void relayout(BrowseListRecord* r) { of(r).note("relayout"); }

// F5 stands for a screen opened from the list that took a resize itself.
int other_key_taking_resize(BrowseListRecord* r, KeyCode* key) {
  if (*key == 0x3F00) {
    // Raising the count is all that happens here; the screen keeps its size. The list has to
    // notice from the count that someone else took a resize.
    ++keyboard_state.screen_resizes;
    of(r).note("screen");
    *key = 0;
    return 1;
  }
  return other_key(r, key);
}

TEST_F(BrowseListTest, AListThatFollowsTheSizeIsLaidOutAgain) {
  const int rows = platform::screen().rows(), columns = platform::screen().columns();
  BrowseListCallbacks callbacks = kCallbacks;
  callbacks.relayout = relayout;
  callbacks.other_key = other_key_taking_resize;
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows);
    NumberBrowse list(20, 5);
    list.logging = true;
    list.follows_resize = follows ? 1 : 0;
    // Resized before the list starts, so the resize is already waiting when the list reads its
    // first key.
    platform::screen().resize(30, 100);
    browse(list, "Dn F5", "resize", callbacks);
    // The resize is seen at the first key read; the screen opened from the
    // list took the second, which the list notices before its next read.
    const std::vector<std::string> want =
        follows ? std::vector<std::string>{"open",   "after",    "relayout", "after", "before 0", "after",
                                           "screen", "relayout", "after",    "key 011B", "close"}
                : std::vector<std::string>{"open",  "after", "before 0", "after", "screen",
                                           "after", "key 011B", "close"};
    // Each of the two resizes brings a relayout when the list follows the size. When it does not,
    // the log is that of an ordinary Down and a key that was taken.
    EXPECT_EQ(list.log, want);
    // Going back to the old size is a resize as well, so the pending mark is cleared after the
    // mode is set; otherwise the next round would start with it.
    platform::screen().resize(rows, columns);
    Video().SetMode(0);
    keyboard_state.resize_pending = 0;
  }
}

}  // namespace
