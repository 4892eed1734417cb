// The string picker on the screen grid, driven by scripted keys: the
// column layout, moving the bar and the view, choosing and leaving, the
// first-letter search and tagging.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "picker_fixture.h"
#include "yall/relayout.h"
#include "yall/strpick.h"
#include "yall/video.h"
#include "yall/winmgr.h"

namespace {

using namespace picker_test;

// ---- the string picker: layout -------------------------------------------------------------

TEST_F(PickerTest, RefusalsOpenNoWindow) {
  // Each case is refused with its own code in window_manager.result. With a frame, columns 10 to
  // 30 leave an interior of 19, too narrow for the 21 characters of the longest string, and rows 2
  // to 3 leave no interior row at all.
  struct Row {
    const char* label;
    std::vector<std::string> texts;
    int r2, c2, box;
    int code;
  };
  const Row rows[] = {
      {"no strings", {}, 8, 30, 0, kWinNotFound},
      {"a string wider than the interior", {"abc", "twenty-one characters"}, 8, 30, 0, kWinNoFit},
      {"no interior row", {"abc"}, 3, 30, 0, kWinNoFit},
      {"a box set outside 0-7", {"abc"}, 8, 30, 9, kWinBadBox},
  };
  for (const Row& r : rows) {
    const Grid before = window_test::snapshot();
    Strings s(r.texts);
    EXPECT_EQ(PickString(2, 10, r.r2, r.c2, r.box, kBorder, kNormal, kBar, s.get(), 0, nullptr), -1) << r.label;
    EXPECT_EQ(window_manager.result, r.code) << r.label;
    EXPECT_EQ(window_manager.active, nullptr) << r.label;
    EXPECT_GRID_EQ(window_test::snapshot(), before);
  }
}

TEST_F(PickerTest, ItemsSpreadOverTheColumnsThatFit) {
  // c2 fixes the window's last column, or -1 lets the longest string set it: from column 10, six
  // characters need 10 + 6 + 1 = 17 with a frame and 10 + 6 - 1 = 15 without. first and step count
  // from the interior's left edge, where 0 is its first column.
  struct Row {
    const char* label;
    int count, length;
    int r2, c2, box;
    int columns, first, step;  // interior columns of the items
    int right;                 // the window's last screen column
    bool item_in_last_column;
  };
  // In the first case columns 11 to 50 give an interior of 40. Three items of 10 begin at 3, 15
  // and 27 and the last ends at 36, which leaves three blanks on either side.
  const Row rows[] = {
      {"twelve of 10 in 40: spare 10, gap 2, lead 1", 12, 10, 7, 51, 0, 3, 3, 12, 51, false},
      {"c2 = -1 with a frame: exactly wide enough", 5, 6, 8, -1, 0, 1, 0, 0, 17, true},
      {"c2 = -1 without a frame", 5, 6, 8, -1, kNoFrameBox, 1, 0, 0, 15, true},
      {"room for less than two: one column, gap 1", 3, 10, 8, 24, 0, 1, 1, 0, 24, false},
  };
  for (const Row& r : rows) {
    std::vector<std::string> texts;
    for (int i = 0; i < r.count; ++i) texts.push_back(std::string(static_cast<size_t>(r.length), 'a' + i));
    Strings s(texts);
    // The keys are queued first because PickString returns only when the pick is over. kShot puts
    // the grid into g_shots while the window is still open; after the call it is gone from the
    // screen.
    press({kShot, kEnter});
    EXPECT_EQ(PickString(2, 10, r.r2, r.c2, r.box, kBorder, kNormal, kBar, s.get(), 0, nullptr), 0) << r.label;
    ASSERT_EQ(g_shots.size(), 1u) << r.label;
    const Grid& g = g_shots[0];
    const int b = r.box == kNoFrameBox ? 0 : 1;
    for (int i = 0; i < r.count; ++i) {
      // Items run across a row before they go down. In the first case item 7 lands on row 2 + 1 +
      // 7 / 3 = 5 and column 10 + 1 + 3 + 1 * 12 = 26.
      const int row = 2 + b + i / r.columns, column = 10 + b + r.first + i % r.columns * r.step;
      EXPECT_EQ(grid_row(g, row).substr(static_cast<size_t>(column), static_cast<size_t>(r.length)), texts[i])
          << r.label << ", item " << i;
      EXPECT_EQ(cell(g, row, column).attr, i == 0 ? kBar : kNormal) << r.label << ", item " << i;
    }
    if (b) {
      EXPECT_EQ(cell(g, 2, r.right).ch, BoxCharSets[0][kBoxTopRight]) << r.label;
    }
    // The picker is closed by now, so the second snapshot holds what lay under it. An equal cell
    // just right of the window shows that it is no wider than expected.
    EXPECT_EQ(cell(g, 2, r.right + 1), window_test::snapshot().cells[2 * 80 + r.right + 1]) << r.label;
    EXPECT_EQ(cell(g, 2 + b, r.right - b).attr, r.item_in_last_column ? kBar : kNormal) << r.label;
    g_shots.clear();
  }
}

TEST_F(PickerTest, ShortStringsArePaddedToTheLongest) {
  Strings s{"ab", "a rather long one", "c"};
  press({kShot, kEnter});
  EXPECT_EQ(PickString(2, 10, 8, 40, 0, kBorder, kNormal, kBar, s.get(), 0, nullptr), 0);
  EXPECT_EQ(bar_text(g_shots[0], {3, 11, 7, 39}), "ab               ");
}

// ---- the string picker: keys ---------------------------------------------------------------

// Fourteen items in three columns of a view two rows high: rows 0-3 full,
// row 4 holding i12 and i13.
constexpr Interior kGridView{6, 11, 7, 30};
int pick_grid(const Strings& s, int start) {
  return PickString(5, 10, 8, 31, 0, kBorder, kNormal, kBar, s.get(), start, nullptr);
}

TEST_F(PickerTest, KeysMoveTheBarAndTheView) {
  struct Row {
    const char* label;
    Key key;
    const char* bar;
    int top;
  };
  // Each row goes on from where the one before it left off, so a row added or moved changes what
  // the later ones must expect. A page is six items: PgDn at i05 with top 0 goes to i11 with top
  // 6; the next can only move the view to top 9, where i13 ends it, and one more brings the bar
  // there.
  const Row rows[] = {
      {"Left at the first item", kLeft, "i00", 0},
      {"Up in the first row", kUp, "i00", 0},
      {"Right", kRight, "i01", 0},
      {"Down", kDown, "i04", 0},
      {"Down past the view scrolls a row", kDown, "i07", 3},
      {"Down again", kDown, "i10", 6},
      {"Down into the short last row", kDown, "i13", 9},
      {"Down with nothing three places further", kDown, "i13", 9},
      {"Right at the last item", kRight, "i13", 9},
      {"Up", kUp, "i10", 9},
      {"Up past the view scrolls back a row", kUp, "i07", 6},
      {"Home", kHome, "i00", 0},
      {"End", kEnd, "i13", 9},
      {"PgUp to the view's first item", kPgUp, "i09", 9},
      {"Left past the view scrolls back a row", kLeft, "i08", 6},
      {"Right inside the view", kRight, "i09", 6},
      {"Right", kRight, "i10", 6},
      {"Right", kRight, "i11", 6},
      {"Right past the view scrolls a row", kRight, "i12", 9},
      {"PgUp to the first item again", kPgUp, "i09", 9},
      {"PgUp a page back", kPgUp, "i03", 3},
      {"PgUp not before the first", kPgUp, "i00", 0},
      {"PgDn to the view's last item", kPgDn, "i05", 0},
      {"PgDn a page forward", kPgDn, "i11", 6},
      {"PgDn to a short page: its last row ends the view, the bar a row back", kPgDn, "i11", 9},
      {"PgDn to the last item", kPgDn, "i13", 9},
      {"PgDn at the last item", kPgDn, "i13", 9},
  };
  const std::vector<std::string> texts = numbered(14);
  Strings s(texts);
  for (const Row& r : rows) press({r.key, kShot});
  press({kEnter});
  EXPECT_EQ(pick_grid(s, 0), 13);
  ASSERT_EQ(g_shots.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(bar_text(g_shots[i], kGridView), r.bar) << r.label;
    // The view holds six items, fewer at the end: top 6 ends at i11, while top 9 would end at 14
    // and is cut to 13, the last item.
    const int bottom = r.top + 5 < 13 ? r.top + 5 : 13;
    const std::vector<std::string> view(texts.begin() + r.top, texts.begin() + bottom + 1);
    EXPECT_EQ(words(g_shots[i], kGridView), view) << r.label;
  }
}

// A view moved by one row shows what a picker started there shows (four
// rows, so that the rows the bar leaves alone are checked too).
TEST_F(PickerTest, ScrollingDrawsWhatAFreshStartDraws) {
  struct Row {
    const char* label;
    int c2;
    std::vector<Key> keys;  // from the first item
    int start;              // of the picker to compare with
    std::vector<Key> then;  // in that one
  };
  // In one column, four Downs bring item 4 to the bottom of items 1 to 4, as a start at 4 does.
  // End and four Ups leave the bar on 9, at the top of 9 to 12. A start at 12 shows the same items
  // with the bar at the bottom, so three Ups are needed to match.
  const Row rows[] = {
      {"three columns, Down past the view", 31, {kDown, kDown, kDown, kDown}, 12, {}},
      {"one column just wide enough, Down past the view", -1, {kDown, kDown, kDown, kDown}, 4, {}},
      {"one column just wide enough, Up past the view", -1, {kEnd, kUp, kUp, kUp, kUp}, 12, {kUp, kUp, kUp}},
  };
  Strings s(numbered(14));
  for (const Row& r : rows) {
    press(r.keys);
    press({kShot, kEnter});
    PickString(5, 10, 10, r.c2, 0, kBorder, kNormal, kBar, s.get(), 0, nullptr);
    press(r.then);
    press({kShot, kEnter});
    PickString(5, 10, 10, r.c2, 0, kBorder, kNormal, kBar, s.get(), r.start, nullptr);
    ASSERT_EQ(g_shots.size(), 2u) << r.label;
    EXPECT_GRID_EQ(g_shots[0], g_shots[1]) << r.label;
    g_shots.clear();
  }
}

TEST_F(PickerTest, EnterChoosesAndEscLeaves) {
  struct Row {
    const char* label;
    int esc_allowed, start;
    std::vector<Key> keys;
    int index, code;
  };
  // Fourteen strings have the indices 0 to 13, so 14 is the first start out of range. In the last
  // case the refused Esc is read and dropped, Right moves from 5 to 6 and Enter takes that.
  const Row rows[] = {
      {"Enter on the start", 1, 0, {kEnter}, 0, kWinOk},
      {"a start out of range counts as 0", 1, 14, {kEnter}, 0, kWinOk},
      {"a negative start", 1, -3, {kEnter}, 0, kWinOk},
      {"a start beyond the first page", 1, 12, {kEnter}, 12, kWinOk},
      {"Esc", 1, 5, {kEsc}, -1, kWinEscape},
      {"Esc not allowed", 0, 5, {kEsc, kRight, kEnter}, 6, kWinOk},
  };
  Strings s(numbered(14));
  for (const Row& r : rows) {
    window_manager.esc_allowed = r.esc_allowed;
    g_opened = 0;
    const Grid before = window_test::snapshot();
    press(r.keys);
    EXPECT_EQ(PickString(5, 10, 8, 31, 0, kBorder, kNormal, kBar, s.get(), r.start, count_open), r.index) << r.label;
    EXPECT_EQ(window_manager.result, r.code) << r.label;
    EXPECT_EQ(g_opened, 1) << r.label;
    EXPECT_EQ(window_manager.active, nullptr) << r.label;
    EXPECT_EQ(keys_.pending(), 0u) << r.label;
    EXPECT_GRID_EQ(window_test::snapshot(), before);
  }
}

TEST_F(PickerTest, ALetterFindsTheNextStringThatStartsWithIt) {
  struct Row {
    const char* label;
    // Bytes above 0x7F are code page 437: \x82 is a small e with acute, \x90 its capital, and \x99
    // a capital O with umlaut that must not match. A hex escape takes in every hex digit after it,
    // so a letter from a to f may not follow one directly.
    std::vector<std::string> texts;
    std::vector<Key> keys;
    int index;
  };
  // The search begins after the current string and goes round: among apple, banana, cherry and
  // blue, b finds 1, then 3, then 1 again, and a letter that only the current string has comes
  // back to it. Without a match the bar stays. The empty string at index 2 of the blank case is
  // passed over.
  const Row rows[] = {
      {"a letter no string starts with", {"apple", "banana"}, {chr('z')}, 0},
      {"the letter of the current string only", {"apple", "banana"}, {chr('a')}, 0},
      {"either case", {"apple", "Banana", "cherry"}, {chr('b')}, 1},
      {"two matches in turn", {"apple", "banana", "cherry", "blue"}, {chr('b'), chr('b'), chr('b')}, 1},
      {"the search wraps to the first strings", {"apple", "banana", "avocado"}, {kEnd, chr('A')}, 0},
      {"a leading blank: the second character counts", {" apple", " banana", "", " cherry"}, {chr('c')}, 3},
      {"the blank itself is no match then", {" apple", " banana"}, {kRight, kSpace}, 1},
      {"without tagging, * is a letter too", {"apple", "*star"}, {chr('*')}, 1},
      {"code-page-437 letters in either case", {"apple", "\x99l", "\x90t\x82"}, {chr('\x82')}, 2},
  };
  for (const Row& r : rows) {
    Strings s(r.texts);
    press(r.keys);
    press({kEnter});
    EXPECT_EQ(PickString(2, 10, 10, 40, 0, kBorder, kNormal, kBar, s.get(), 0, nullptr), r.index) << r.label;
  }
}

TEST_F(PickerTest, TaggingMarksTheFirstCharacter) {
  PickTagChar = '+';
  struct Row {
    const char* label;
    std::vector<Key> keys;
    std::vector<std::string> texts;  // afterwards
    int index;
  };
  // The leading blank is the place for the tag, which replaces it: " one" becomes "+one". The
  // empty string has no such place and must stay empty.
  const std::vector<std::string> fresh = {" one", " two", "", " four"};
  // Tagging or untagging a single string also moves the bar on, even from the empty string, where
  // nothing changes: two Downs and Space end at index 3. With * and / the bar stays where it is.
  const Row rows[] = {
      {"Space tags and the bar moves on", {kSpace}, {"+one", " two", "", " four"}, 1},
      {"Space twice toggles back", {kSpace, kUp, kSpace}, {" one", " two", "", " four"}, 1},
      {"+ and Insert tag", {chr('+'), kIns}, {"+one", "+two", "", " four"}, 2},
      {"- and Delete untag", {chr('*'), kHome, chr('-'), kDel}, {" one", " two", "", "+four"}, 2},
      {"* tags all but the empty string", {chr('*')}, {"+one", "+two", "", "+four"}, 0},
      {"/ untags all", {chr('*'), chr('/')}, {" one", " two", "", " four"}, 0},
      {"Space on the last item: nothing further", {kEnd, kSpace}, {" one", " two", "", "+four"}, 3},
      {"the empty string is left alone", {kDown, kDown, kSpace}, {" one", " two", "", " four"}, 3},
  };
  for (const Row& r : rows) {
    // Tags are written into the strings the picker is given, so each case needs its own copies and
    // reads them back through s afterwards.
    Strings s(fresh);
    press(r.keys);
    press({kShot, kEnter});
    EXPECT_EQ(PickString(2, 10, 10, -1, 0, kBorder, kNormal, kBar, s.get(), 0, nullptr), r.index) << r.label;
    std::vector<std::string> texts;
    for (size_t i = 0; i < fresh.size(); ++i) texts.push_back(s[i]);
    EXPECT_EQ(texts, r.texts) << r.label;
    ASSERT_EQ(g_shots.size(), 1u) << r.label;
    for (size_t i = 0; i < fresh.size(); ++i)
      EXPECT_EQ(grid_row(g_shots[0], 3 + static_cast<int>(i)).substr(11, 5), (r.texts[i] + "     ").substr(0, 5))
          << r.label << ", item " << i;
    g_shots.clear();
  }
}

TEST_F(PickerTest, ALetterFindsAStringWhenTheFirstComesTagged) {
  PickTagChar = '+';
  // The + in front of the first string has to count as the blank would, so that second characters
  // are still compared and b finds " banana".
  Strings s{"+apple", " banana", " \x94l"};
  press({chr('b'), kEnter});
  EXPECT_EQ(PickString(2, 10, 10, -1, 0, kBorder, kNormal, kBar, s.get(), 0, nullptr), 1);
  Strings t{"+apple", " banana", " \x94l"};
  press({chr('\x99'), kEnter});
  EXPECT_EQ(PickString(2, 10, 10, -1, 0, kBorder, kNormal, kBar, t.get(), 0, nullptr), 2) << "\u00d6 finds \u00f6";
}

// Every key wait of a terminating program answers Esc: the picker must take
// it even where Esc is switched off, or it would wait for ever.
bool picker_ends_after_termination() {
  keyboard_hooks.on_termination = [] {};
  window_manager.esc_allowed = 0;
  platform::request_termination();
  Strings s{"a", "b"};
  return PickString(2, 10, 8, 30, 0, kBorder, kNormal, kBar, s.get(), 1, nullptr) == -1 &&
         window_manager.result == kWinEscape;
}

TEST_F(PickerTest, TerminationEndsThePickerEvenWithoutEsc) {
  platform::set_key_source(&keys_);  // one that never has a key
  // The statement runs in a child process, so the termination request stays out of the one that
  // runs the other tests. Code 3 is success; 1 means the picker returned with another outcome.
  EXPECT_EXIT(std::exit(picker_ends_after_termination() ? 3 : 1), ::testing::ExitedWithCode(3), "");
}

// ---- the terminal's size ----------------------------------------------------------------------

// F5 resizes the terminal: first to 8 x 40, then back to 25 x 80. The screen
// below notes each size it was laid out at.
int g_resizes = 0;
void resize_terminal() {
  if (g_resizes++ % 2 == 0)
    platform::screen().resize(8, 40);
  else
    platform::screen().resize(25, 80);
}
std::vector<int> g_rows_laid_out;
// Runs once for each resize. The rows come from Video(), so the list also shows that the new size
// was in place before the layout began.
void lay_out_below(void*) {
  while (window_manager.open_count > 0) CloseWindow();
  g_rows_laid_out.push_back(Video().rows);
}

// The picker of rows 2-13 moves up to row 0 on a screen of 8 rows and keeps
// the rows that fit, the bar's item in view; on 25 rows it is back at its
// place. The screen below is laid out first each time.
TEST_F(PickerTest, AResizeMovesThePickerOverTheScreenLaidOutAgain) {
  std::vector<std::string> texts;
  for (int i = 0; i < 20; ++i) texts.push_back("i" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  Strings s(texts);
  const ScreenLayout below(lay_out_below, nullptr);
  g_resizes = 0;
  g_rows_laid_out.clear();
  constexpr Key kF5{0x74, 0, 0};
  BindKeyHandler(0x3F00, resize_terminal, 0);
  press({kEnd, kF5, kShot, kF5, kShot, kEnter});
  EXPECT_EQ(PickString(2, 10, 13, -1, 0, kBorder, kNormal, kBar, s.get(), 0, nullptr), 19);
  EXPECT_EQ(g_rows_laid_out, (std::vector<int>{8, 25}));
  ASSERT_EQ(g_shots.size(), 2u);
  // Twelve rows do not fit on eight, so the window takes rows 0 to 7 and shows six items. With i19
  // in the last of them, the first is 19 - 5 = 14.
  EXPECT_EQ(cell(g_shots[0], 0, 10).ch, BoxCharSets[0][kBoxTopLeft]);
  EXPECT_EQ(cell(g_shots[0], 7, 10).ch, BoxCharSets[0][kBoxBottomLeft]);
  EXPECT_EQ(bar_text(g_shots[0], Interior{1, 11, 6, 13}), "i19");
  EXPECT_EQ(grid_row(g_shots[0], 1).substr(11, 3), "i14") << "the view ends with the bar's row";
  EXPECT_EQ(cell(g_shots[1], 2, 10).ch, BoxCharSets[0][kBoxTopLeft]);
  EXPECT_EQ(cell(g_shots[1], 13, 10).ch, BoxCharSets[0][kBoxBottomLeft]);
  EXPECT_EQ(bar_text(g_shots[1], Interior{3, 11, 12, 13}), "i19");
}

}  // namespace
