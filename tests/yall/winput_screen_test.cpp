// Input forms through the screen grid with scripted keys: navigation
// between fields, the look of fields by state, scrolling inside a field and
// a field wider than its window, the window the fields are drawn into, and
// insert mode with the cursor shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "yall/relayout.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winput.h"

namespace {

using form_test::FormTest;
using form_test::test_form;

// ---- navigation ------------------------------------------------------------------------------

// Row 0: fields 1 (columns 0-9) and 2 (15-24); row 1: field 3 of width 0;
// row 2: field 4 (10-19); row 4: field 5 (0-29) holding 25 characters.
class NavigationTest : public FormTest {
 protected:
  // Fields 1 to 4 are empty, so the cursor is at the start and the end of the text at once, and a
  // single Left or Right already leaves the field. Field 3 has width 0 and can never become
  // current.
  void build(test_form& form) {
    form.add_field(1, 0, 0, 10, &v[0], 16, kCaseNone, kEntryNormal);
    form.add_field(2, 0, 15, 10, &v[1], 16, kCaseNone, kEntryNormal);
    form.add_field(3, 1, 0, 0, &v[2], 16, kCaseNone, kEntryNormal);
    form.add_field(4, 2, 10, 10, &v[3], 16, kCaseNone, kEntryNormal);
    form.add_field(5, 4, 0, 30, &v[4], 40, kCaseNone, kEntryEdited);
  }
  // The runs in these tests end on Esc, which assigns nothing, so the texts stay the same from
  // case to case although the forms share them.
  ystring v[5] = {"", "", "", "", "abcdefghijklmnopqrstuvwxy"};
};

// Up and Down look for a field by the cursor's column. From column 0 in field 1, Down passes row
// 1, where the field has width 0, and row 2, where field 4 starts only at column 10, and reaches
// field 5. From field 2 the cursor stands at column 15, inside field 4's columns 10 to 19.
TEST_F(NavigationTest, KeysMoveBetweenFieldsThatCanBecomeCurrent) {
  struct Row {
    const char* label;
    const char* keys;          // Esc follows
    std::vector<int> entered;  // after the first field
  };
  const Row rows[] = {
      {"Tab forward, skipping width 0, wrapping", "{Tab}{Tab}{Tab}{Tab}", {2, 4, 5, 1}},
      {"Shift-Tab backward, wrapping", "{STab}{STab}{STab}", {5, 4, 2}},
      {"Enter forward", "{Enter}{Enter}{Enter}", {2, 4, 5}},
      {"Left at the start wraps to the last", "{Left}", {5}},
      {"Right at the end goes on", "{Right}{Right}", {2, 4}},
      {"Ctrl-End and Ctrl-Home", "{CEnd}{CHome}", {5, 1}},
      {"Up from the top row does nothing", "{Up}", {}},
      {"Down skips a row without a field under the cursor", "{Down}", {5}},
      {"Down from field 2 finds field 4 under its cursor", "{Tab}{Down}", {2, 4}},
      {"Up from field 4 finds field 2", "{Tab}{Tab}{Up}", {2, 4, 2}},
      {"Up looks left of the cursor too", "{CEnd}{Up}", {5, 4}},
      {"Down from the bottom field does nothing", "{CEnd}{Down}", {5}},
  };
  ASSERT_EQ(window.open(), 0);
  for (const Row& r : rows) {
    test_form form(&window);
    build(form);
    script((std::string(r.keys) + "{Esc}").c_str());
    EXPECT_EQ(form.run(0), 0) << r.label;
    EXPECT_TRUE(script_ended()) << r.label;
    // The form records its first field as well, so 1 goes in front of the fields that the keys
    // reach.
    std::vector<int> expected = {1};
    expected.insert(expected.end(), r.entered.begin(), r.entered.end());
    EXPECT_EQ(form.entered, expected) << r.label;
    // Keys that a form left unread would otherwise be taken by the form of the next case.
    ClearStuffedKeys();
    keys_.clear();
  }
}

// go_to_field works without a run and takes any column of a field, the last one included: 24
// belongs to field 2, which covers 15 to 24. find_field goes by the id alone, so it also finds the
// field of width 0, and gives null for an unknown id.
TEST_F(NavigationTest, GoToFieldFindsOnlyFieldsThatCanBecomeCurrent) {
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  build(form);
  EXPECT_FALSE(form.go_to_field(1, 0)) << "the width-0 field";
  EXPECT_FALSE(form.go_to_field(0, 12)) << "between fields";
  EXPECT_TRUE(form.go_to_field(0, 24));
  EXPECT_EQ(form.current->id, 2);
  EXPECT_EQ(form.find_field(3)->row, 1);
  EXPECT_EQ(form.find_field(6), nullptr);
}

TEST_F(NavigationTest, TheRunStartsInTheStartField) {
  struct Row {
    const char* label;
    int start_id;
    int first;
  };
  const Row rows[] = {
      {"0 is the first field", 0, 1},
      {"an id", 4, 4},
      {"an unknown id is the first field", 99, 1},
      {"a field of width 0 hands over to the next", 3, 4},
  };
  ASSERT_EQ(window.open(), 0);
  for (const Row& r : rows) {
    test_form form(&window);
    build(form);
    form.start_id = r.start_id;
    script("{Esc}");
    form.run(0);
    // Stops the test before front() is called on an empty vector, in case the form entered no
    // field at all.
    ASSERT_FALSE(form.entered.empty()) << r.label;
    EXPECT_EQ(form.entered.front(), r.first) << r.label;
    ClearStuffedKeys();
    keys_.clear();
  }
}

// ---- the look of the fields ------------------------------------------------------------------

TEST_F(FormTest, FieldsShowTheirStateInAttributeAndFill) {
  ystring a, b("abc"), c("xyz");
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  // The attributes are, in order, for an idle field, for a clear-on-first-key field that has just
  // been entered and for a field being edited. The dot fills the unused cells in the last two
  // states, while an idle field is filled with blanks.
  form.setup(0x07, 0x70, 0x1F, '.', 0);
  form.add_field(1, 0, 0, 6, &a, 16, kCaseNone, kEntryNormal);
  form.add_field(2, 1, 0, 6, &b, 16, kCaseNone, kEntryClearOnKey);
  form.add_field(3, 2, 0, 6, &c, 16, kCaseNone, kEntryEdited);
  struct Look {
    std::string text[3];
    int attr[3];
    int cursor_row, cursor_column;
  };
  std::vector<Look> looks;
  // F1 calls the probe while the form is running, so each look shows the screen between two keys
  // and not the result after the form has ended.
  form.probe = [&] {
    Look l;
    for (int i = 0; i < 3; ++i) l.text[i] = text_at(i, 0, 6), l.attr[i] = attr_at(i, 0);
    l.cursor_row = cursor_row();
    l.cursor_column = cursor_column();
    looks.push_back(l);
  };
  script("{F1}{Tab}{F1}q{F1}{Tab}{F1}{Esc}");
  form.run(0);
  // The script holds four F1 keys, and the checks below index all four looks, so a missing one has
  // to end the test here.
  ASSERT_EQ(looks.size(), 4u);
  // A normal field entered: edit look; the others idle.
  EXPECT_EQ(looks[0].text[0], "......");
  EXPECT_EQ(looks[0].attr[0], 0x1F);
  EXPECT_EQ(looks[0].text[1], "abc   ");
  EXPECT_EQ(looks[0].attr[1], 0x07);
  EXPECT_EQ(looks[0].cursor_row, 0);
  EXPECT_EQ(looks[0].cursor_column, 0);
  // A clear-on-first-key field entered: active look, cursor at the end; the
  // edited field it came from keeps its look.
  EXPECT_EQ(looks[1].text[1], "abc...");
  EXPECT_EQ(looks[1].attr[1], 0x70);
  EXPECT_EQ(looks[1].attr[0], 0x1F);
  EXPECT_EQ(looks[1].cursor_row, 1);
  EXPECT_EQ(looks[1].cursor_column, 3);
  // The first key empties it and switches to the edit look.
  EXPECT_EQ(looks[2].text[1], "q.....");
  EXPECT_EQ(looks[2].attr[1], 0x1F);
  EXPECT_EQ(looks[2].cursor_column, 1);
  // An edited field entered keeps its attribute, cursor at the start.
  EXPECT_EQ(looks[3].text[2], "xyz   ");
  EXPECT_EQ(looks[3].attr[2], 0x07);
  EXPECT_EQ(looks[3].cursor_row, 2);
  EXPECT_EQ(looks[3].cursor_column, 0);
  // Field 2 has been left by now but keeps the edit look, since a key has changed it. An untouched
  // clear-on-first-key field goes back to the idle look instead, as the next test shows.
  EXPECT_EQ(looks[3].text[1], "q.....");
}

TEST_F(FormTest, ALeftClearOnFirstKeyFieldTurnsIdleAgain) {
  ystring a("abc"), b;
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.setup(0x07, 0x70, 0x1F, '.', 0);
  form.add_field(1, 0, 0, 6, &a, 16, kCaseNone, kEntryClearOnKey);
  form.add_field(2, 1, 0, 6, &b, 16, kCaseNone, kEntryNormal);
  int attr = -1;
  std::string text;
  // F1 comes after the Tab, so this reads field 1 once it has been left: the attribute is idle
  // again and the dots of the active look have given way to blanks.
  form.probe = [&] { attr = attr_at(0, 0), text = text_at(0, 0, 6); };
  script("{Tab}{F1}{Esc}");
  form.run(0);
  EXPECT_EQ(attr, 0x07);
  EXPECT_EQ(text, "abc   ");
}

TEST_F(FormTest, ALongTextScrollsInsideItsField) {
  ystring value("abcdefghijklmnopqrstuvwxy");  // 25 characters
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  // Ten columns show a part of at most 29 characters, one less than the buffer's 30 bytes. The
  // cursor needs a cell of its own behind the text, so at the end only nine characters fit: 16 to
  // 24 of the 25, with the cursor in the tenth column.
  form.add_field(1, 1, 4, 10, &value, 30, kCaseNone, kEntryEdited);
  struct Look {
    std::string text;
    int cursor_column;
  };
  std::vector<Look> looks;
  form.probe = [&] { looks.push_back({text_at(1, 4, 10), cursor_column()}); };
  // Ctrl-End puts the cursor behind the 25 characters and Left takes it to character 24, which is
  // column 24 - 16 = 8 of the visible part, so nothing scrolls. Ten times Right from the start
  // reaches character 10, one past the ten visible, and the part shown moves on by one. At the end
  // there is room for four more characters, so the 5 is dropped.
  script(
      "{F1}{End}{F1}{Home}{F1}{CEnd}{Left}{F1}{Home}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}"
      "{Right}{F1}{End}12345{F1}{Esc}");
  form.run(0);
  ASSERT_EQ(looks.size(), 6u);
  EXPECT_EQ(looks[0].text, "abcdefghij");
  EXPECT_EQ(looks[0].cursor_column, 4);
  EXPECT_EQ(looks[1].text, "qrstuvwxy ") << "End shows the last 9 characters";
  EXPECT_EQ(looks[1].cursor_column, 4 + 9);
  EXPECT_EQ(looks[2].text, "abcdefghij");
  EXPECT_EQ(looks[2].cursor_column, 4);
  EXPECT_EQ(looks[3].text, "qrstuvwxy ") << "Left stays inside the visible part";
  EXPECT_EQ(looks[3].cursor_column, 4 + 8);
  EXPECT_EQ(looks[4].text, "bcdefghijk") << "one step past the edge scrolls by one";
  EXPECT_EQ(looks[4].cursor_column, 4 + 9);
  EXPECT_EQ(looks[5].text, "uvwxy1234 ") << "typing scrolls along until the 29 characters of the buffer";
  EXPECT_EQ(looks[5].cursor_column, 4 + 9);
}

TEST_F(FormTest, AFieldWiderThanTheWindowIsEditedInsideIt) {
  ystring value;
  ASSERT_EQ(window.open(), 0);
  const window_test::Grid before = window_test::snapshot();
  test_form form(&window);
  // Columns 20-59 of a window whose interior ends at column 29.
  form.add_field(1, 0, 20, 40, &value, 60, kCaseNone, kEntryNormal);
  std::vector<int> columns;
  std::string shown;
  form.probe = [&] {
    columns.push_back(cursor_column());
    shown = text_at(0, 20, 10);
  };
  script("abcdefghijklmno{F1}{Home}{F1}{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_STREQ(value.text(), "abcdefghijklmno");
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0], 29) << "the cursor stays in the interior's last column";
  EXPECT_EQ(columns[1], 20);
  EXPECT_EQ(shown, "abcdefghij");
  const window_test::Grid after = window_test::snapshot();
  // The grid holds 80 cells for each row, and column 36 is the window's right frame. A field drawn
  // at its full width would overwrite it, and it is compared after the form has ended.
  for (int r = 2; r <= 9; ++r) EXPECT_EQ(after.cells[r * 80 + 36], before.cells[r * 80 + 36]) << "frame row " << r;
}

TEST_F(FormTest, FieldsAreDrawnIntoTheirWindowWhenAnotherIsActive) {
  ystring value("abc");
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &value, 16, kCaseNone, kEntryEdited);
  // This second window becomes the active one before the form runs, so the fields appear in the
  // right place only if the form makes its own window active. It stays active after the run.
  ASSERT_NE(OpenWindow(15, 40, 20, 60, 0, 0x1F, 0x17, -1, -1), 0);
  script("x{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_EQ(text_at(0, 0, 4), "xabc");
  EXPECT_EQ(window_manager.active, window.window);
}

// ---- insert mode and the cursor --------------------------------------------------------------

TEST_F(FormTest, InsertTogglesTheModeAndTheCursorShape) {
  ystring value("ab");
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &value, 16, kCaseNone, kEntryEdited);
  std::vector<int> sizes;
  form.probe = [&] { sizes.push_back(platform::screen().cursor_size); };
  // Starts in overwrite mode, so x replaces a and gives "xb". Ins then switches to insert and y
  // goes in between, which gives "xyb", and the second Ins switches back. The cursor has size 90
  // in overwrite mode and 13 in insert mode.
  form.insert_mode = 0;
  script("{F1}x{Ins}{F1}y{Ins}{F1}{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_EQ(sizes, (std::vector<int>{90, 13, 90}));
  EXPECT_STREQ(value.text(), "xyb");
  EXPECT_EQ(form.insert_mode, 0);
}

TEST_F(FormTest, AHiddenCursorShowsDuringTheRunAndHidesAfterIt) {
  ystring value;
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &value, 16, kCaseNone, kEntryNormal);
  bool visible_during = false;
  form.probe = [&] { visible_during = !CursorIsHidden(); };
  // Hidden before the run starts, so the form has to show the cursor for editing and then restore
  // the state it found, not simply leave it visible.
  HideCursor();
  script("{F1}{Esc}");
  form.run(0);
  EXPECT_TRUE(visible_during);
  EXPECT_TRUE(CursorIsHidden());
}

// ---- the terminal's size ----------------------------------------------------------------------

// A form in a window of its own that takes a resize ("~" shrinks the
// terminal to 8 x 20): the screen below is laid out again and closes every
// window, the form's window opens again moved onto the screen and cut to
// it (rows 0-7, columns 0-19), the fields are drawn again with the cursor
// kept inside the part that shows, and the typing goes on in the same
// buffers.
TEST_F(FormTest, AFormTakingAResizeOpensItsWindowAgainOverTheScreenBelow) {
  // Static so that the layout function below can count in it without a capture. The separate
  // assignment sets it back when the test is run more than once in one process, as the initialiser
  // takes effect only the first time.
  static int laid_out = 0;
  laid_out = 0;
  const ScreenLayout below(
      [](void*) {
        while (window_manager.open_count > 0) CloseWindow();
        ++laid_out;
      },
      nullptr);
  ystring first("abc"), second("0123456789012345678901234");
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &first, 16, kCaseNone, kEntryEdited);
  form.add_field(2, 2, 0, 28, &second, 40, kCaseNone, kEntryEdited);
  std::string seen_row, seen_cursor;
  // The low byte of a key code is its character. Returning true marks the key as used, so "~"
  // itself is not typed into the field; the new size reaches the form while it goes on reading
  // keys.
  form.key_hook = [](KeyCode key) {
    if ((key & 0xFF) != '~') return false;
    platform::screen().resize(8, 20);
    return true;
  };
  form.probe = [&] {
    // With the window at row 0 the frame takes row 0 and the form's row 0 is screen row 1, so
    // field 2 on form row 2 is at screen row 3. The interior is columns 1 to 18.
    seen_row = window_test::row_text(3, 1, 18);
    seen_cursor = std::to_string(platform::screen().cursor_row) + "," + std::to_string(platform::screen().cursor_column);
  };
  script("{End}d{Tab}{End}~{F1}X{CEnter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  EXPECT_EQ(laid_out, 1);
  EXPECT_EQ(window.r1, 0);
  EXPECT_EQ(window.c1, 0);
  EXPECT_EQ(window_test::char_at(0, 0), BoxCharSets[0][kBoxTopLeft]);
  EXPECT_EQ(window.c2, 19);
  EXPECT_EQ(seen_row, "89012345678901234 ") << "field 2 shows its end in the 18 columns left";
  // Of the 25 characters, 8 to 24 are shown, 17 in all, and the cursor takes the eighteenth cell,
  // screen column 1 + 17.
  EXPECT_EQ(seen_cursor, "3,18");
  EXPECT_EQ(std::string(first.text()), "abcd");
  EXPECT_EQ(std::string(second.text()), "0123456789012345678901234X");
  window.discard();
  // The screen is shared by the tests, and others rely on 25 rows of 80 columns, so the usual size
  // is set again before the next one starts.
  platform::screen().resize(25, 80);
  Video().SetMode(0);
}

}  // namespace
