// Input forms through the screen grid with scripted keys: the values that
// editing gives (insert and overwrite, deleting, case conversion, entry
// modes), accepting and aborting, checks that refuse a value, the order of
// the virtual operations and empty forms.

#include "yall/winput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

using form_test::FormTest;
using form_test::test_form;

// ---- empty forms ---------------------------------------------------------------------------

TEST_F(FormTest, AnEmptyFormEndsOnItsKeysAndCallsNothing) {
  // result is what run returns: 1 when the form was accepted and 0 when it was aborted.
  struct Row {
    const char* label;
    const char* keys;
    int result;
  };
  const Row rows[] = {
      {"Enter accepts", "{Enter}", 1},
      {"Ctrl-Enter accepts", "{CEnter}", 1},
      {"Esc aborts", "{Esc}", 0},
      {"field keys do nothing", "{Tab}{STab}{Up}{Down}{Left}{Right}{CHome}{CEnd}x{BS}{CT}{CR}{Ins}{Ins}{Enter}", 1},
  };
  ASSERT_EQ(window.open(), 0);
  for (const Row& r : rows) {
    test_form form(&window);
    script(r.keys);
    EXPECT_EQ(form.run(0), r.result) << r.label;
    // A form that ended too early would leave keys behind, so this shows that the keys before the
    // last one did not end it.
    EXPECT_TRUE(script_ended()) << r.label;
    EXPECT_TRUE(form.calls.empty()) << r.label;
    ClearStuffedKeys();
    keys_.clear();
  }
}

TEST_F(FormTest, AFormWhoseFieldsCannotBecomeCurrentActsAsAnEmptyOne) {
  ystring a("kept");
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  // kEntryEdited loads the text into the buffer, so accepting writes "kept" back unchanged. A
  // field with kEntryNormal that is never entered would give its empty buffer instead.
  form.add_field(1, 0, 0, 0, &a, 10, kCaseNone, kEntryEdited);
  script("{Tab}x{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  EXPECT_TRUE(form.calls.empty());
  EXPECT_STREQ(a.text(), "kept");
}

// ---- editing one field ---------------------------------------------------------------------

struct EditRow {
  const char* label;
  const char* initial;
  int entry_mode;
  int conversion;
  int buffer_size;
  const char* keys;  // Enter follows
  const char* expected;
};

// With five characters in a buffer of 6, End stops on the last character, because no place is left
// behind it: overwriting there turns "abcde" into "abcdx". One more Right goes behind the text,
// where the x finds no room and is dropped. A hexadecimal escape takes every hex digit that
// follows, so a text that goes on with a digit or a letter from a to f after one has to be split
// into two literals.
const EditRow kEditRows[] = {
    {"untouched", "", kEntryEdited, kCaseNone, 16, "", ""},
    {"Backspace at the start", "abc", kEntryEdited, kCaseNone, 16, "{BS}", "abc"},
    {"Delete at the end", "abc", kEntryEdited, kCaseNone, 16, "{End}{Del}", "abc"},
    {"Ctrl-Backspace at the start", "abc", kEntryEdited, kCaseNone, 16, "{CBS}", "abc"},
    {"Ctrl-T at the end", "abc", kEntryEdited, kCaseNone, 16, "{End}{CT}", "abc"},
    {"insert at the start", "abc", kEntryEdited, kCaseNone, 16, "x", "xabc"},
    {"overwrite at the start", "abc", kEntryEdited, kCaseNone, 16, "{Ins}x", "xbc"},
    {"overwrite past the end appends", "abc", kEntryEdited, kCaseNone, 16, "{Ins}{End}xy", "abcxy"},
    {"insert again after overwrite", "abc", kEntryEdited, kCaseNone, 16, "{Ins}x{Ins}y", "xybc"},
    {"End then type", "abc", kEntryEdited, kCaseNone, 16, "{End}x", "abcx"},
    {"Home after End", "abc", kEntryEdited, kCaseNone, 16, "{End}{Home}x", "xabc"},
    {"Backspace in the middle", "abcd", kEntryEdited, kCaseNone, 16, "{Right}{Right}{BS}", "acd"},
    {"Delete at the cursor", "abcd", kEntryEdited, kCaseNone, 16, "{Right}{Del}", "acd"},
    {"Left inside the text", "abc", kEntryEdited, kCaseNone, 16, "{End}{Left}x", "abxc"},
    {"Ctrl-Backspace takes the blanks", "one two  ", kEntryEdited, kCaseNone, 16, "{End}{CBS}", "one two"},
    {"Ctrl-Backspace again takes the word", "one two  ", kEntryEdited, kCaseNone, 16, "{End}{CBS}{CBS}", "one "},
    {"Ctrl-T takes the word", "one two", kEntryEdited, kCaseNone, 16, "{CT}", " two"},
    {"Ctrl-T again takes the blank", "one two", kEntryEdited, kCaseNone, 16, "{CT}{CT}", "two"},
    {"Ctrl-Right to the next word", "one two", kEntryEdited, kCaseNone, 16, "{CRight}x", "one xtwo"},
    {"Ctrl-Right from the last word", "one two", kEntryEdited, kCaseNone, 16, "{CRight}{CRight}x", "one twox"},
    {"Ctrl-Left to the last word", "one two", kEntryEdited, kCaseNone, 16, "{End}{CLeft}x", "one xtwo"},
    {"Ctrl-Left twice to the start", "one two", kEntryEdited, kCaseNone, 16, "{End}{CLeft}{CLeft}x", "xone two"},
    {"code-page letters are word characters", "caf\x82 ok", kEntryEdited, kCaseNone, 16, "{CRight}x", "caf\x82 xok"},
    {"Ctrl-R brings the destination back", "abc", kEntryEdited, kCaseNone, 16, "xyz{CR}q", "qabc"},
    {"Ctrl-U, Ctrl-Y and F2 do nothing", "abc", kEntryEdited, kCaseNone, 16, "{CU}{CY}{F2}", "abc"},
    {"the destination is cut to the buffer", "abcdefgh", kEntryEdited, kCaseNone, 6, "", "abcde"},
    {"insert stops at the maximum length", "abc", kEntryEdited, kCaseNone, 6, "{End}xyz", "abcxy"},
    {"a full buffer ignores insert", "abcde", kEntryEdited, kCaseNone, 6, "x", "abcde"},
    {"End in a full buffer is on the last character", "abcde", kEntryEdited, kCaseNone, 6, "{Ins}{End}x", "abcdx"},
    {"typing behind a full buffer in overwrite", "abcde", kEntryEdited, kCaseNone, 6, "{Ins}{End}{Right}x", "abcde"},
    {"overwrite inside a full buffer", "abcde", kEntryEdited, kCaseNone, 6, "{Ins}{Right}x", "axcde"},
    {"a one-byte buffer holds nothing", "abc", kEntryEdited, kCaseNone, 1, "x{Ins}x", ""},
    // case conversions
    {"upper case while typing", "", kEntryEdited, kCaseUpper, 16, "ab\x82", "AB\x90"},
    {"upper case at construction", "abc", kEntryEdited, kCaseUpper, 16, "", "ABC"},
    {"lower case while typing", "", kEntryEdited, kCaseLower, 16, "AB\x90", "ab\x82"},
    {"lower case at construction", "ABC", kEntryEdited, kCaseLower, 16, "", "abc"},
    {"words capitalised while typing", "", kEntryEdited, kCaseWords, 16, "john SMITH", "John Smith"},
    {"words capitalised at construction", "JOHN o'neil", kEntryEdited, kCaseWords, 16, "", "John O'neil"},
    {"words capitalised on insert", "john smith", kEntryEdited, kCaseWords, 16, "a ", "A John Smith"},
    {"Ctrl-R converts the reloaded text", "abc", kEntryEdited, kCaseUpper, 16, "{Del}{CR}", "ABC"},
    // entry modes
    {"normal: empty at the start", "old", kEntryNormal, kCaseNone, 16, "", ""},
    {"normal: typed text", "old", kEntryNormal, kCaseNone, 16, "new", "new"},
    {"normal: Ctrl-R loads the destination", "old", kEntryNormal, kCaseNone, 16, "x{CR}", "old"},
    {"clear on first key: a character empties it", "abc", kEntryClearOnKey, kCaseNone, 16, "x", "x"},
    {"clear on first key: untouched", "abc", kEntryClearOnKey, kCaseNone, 16, "", "abc"},
    {"clear on first key: Home keeps the text", "abc", kEntryClearOnKey, kCaseNone, 16, "{Home}x", "xabc"},
    {"clear on first key: Right only switches", "abc", kEntryClearOnKey, kCaseNone, 16, "{Right}x", "abcx"},
    {"clear on first key: Left keeps the text", "abc", kEntryClearOnKey, kCaseNone, 16, "{Left}x", "abxc"},
    {"clear on first key: Backspace keeps the rest", "abc", kEntryClearOnKey, kCaseNone, 16, "{BS}", "ab"},
    {"clear on first key: once only", "abc", kEntryClearOnKey, kCaseNone, 16, "xy", "xy"},
    {"read-only: nothing changes it", "abc", kEntryReadOnly, kCaseNone, 16,
     "x{BS}{Del}{CBS}{CT}{Home}{Del}{CLeft}{CRight}{Ins}x", "abc"},
};

TEST_F(FormTest, EditingOneFieldGivesItsValue) {
  ASSERT_EQ(window.open(), 0);
  for (const EditRow& r : kEditRows) {
    ystring value(r.initial);
    // A new form for each row also brings back insert mode, so an {Ins} in one row does not carry
    // over to the next, and the first {Ins} of a row switches to overwrite.
    test_form form(&window);
    // The field is 20 columns wide and the largest buffer holds 15 characters, so no row depends
    // on scrolling.
    form.add_field(1, 0, 0, 20, &value, r.buffer_size, r.conversion, r.entry_mode);
    script((std::string(r.keys) + "{Enter}").c_str());
    EXPECT_EQ(form.run(0), 1) << r.label;
    EXPECT_TRUE(script_ended()) << r.label;
    EXPECT_STREQ(value.text(), r.expected) << r.label;
    ClearStuffedKeys();
    keys_.clear();
  }
}

TEST_F(FormTest, KeysFromTheKeySourceEditToo) {
  ystring value;
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 20, &value, 16, kCaseNone, kEntryNormal);
  // These keys go through the key source and not through the stuffed keys that script() supplies,
  // so the form's other way of getting a key is used. Going through a std::string leaves out the
  // literal's terminating zero, which would be typed as a key otherwise.
  for (char c : std::string("hiy")) type_char(c);
  type(0x08, 0x08);  // Backspace
  type(0x0D, 0x0D);  // Enter
  script("");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  EXPECT_STREQ(value.text(), "hi");
}

TEST_F(FormTest, AFormThatFillsABufferItselfMeasuresItWithUpdateLength) {
  ystring value;
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 20, &value, 16, kCaseNone, kEntryNormal);
  // Returning false passes a key on to the form's usual handling, so only F3 is taken here.
  form.key_hook = [&](KeyCode key) {
    if (key != 0x3D00) return false;  // F3 fills in a text
    // The limit of 16 is the buffer size given to add_field above, and the two have to stay equal.
    copy_bounded(form.current->buffer, "filled", 16);
    // The copy changes the bytes behind the form's back, and the field's length still belongs to
    // the typed "x". Measuring again also moves the cursor to the end of the new text, so the "!"
    // typed next gives "filled!".
    form.current->update_length();
    return true;
  };
  script("x{F3}!{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  EXPECT_STREQ(value.text(), "filled!") << "the cursor went to the end of the new text";
  EXPECT_EQ(text_at(0, 0, 8), "filled! ");
}

// ---- accepting and aborting ----------------------------------------------------------------

TEST_F(FormTest, AcceptingAssignsEveryBufferAndAbortingNone) {
  struct Row {
    const char* label;
    const char* keys;
    int result;
    const char* a;
    const char* b;
    const char* c;
  };
  const Row rows[] = {
      {"Enter through the last field", "1{Enter}2{Enter}3{Enter}", 1, "1A", "2B", "3C"},
      {"Ctrl-Enter in the first field", "1{CEnter}", 1, "1A", "B", "C"},
      {"Esc after editing every field", "1{Tab}2{Tab}3{Esc}", 0, "A", "B", "C"},
  };
  ASSERT_EQ(window.open(), 0);
  for (const Row& r : rows) {
    ystring a("A"), b("B"), c("C");
    test_form form(&window);
    form.add_field(1, 0, 0, 10, &a, 16, kCaseNone, kEntryEdited);
    form.add_field(2, 1, 0, 10, &b, 16, kCaseNone, kEntryEdited);
    form.add_field(3, 2, 0, 10, &c, 16, kCaseNone, kEntryEdited);
    std::string seen_while_running;
    form.probe = [&] { seen_while_running = a.text(); };
    // F1 goes in behind the first character, so the probe runs when the first buffer already holds
    // "1A" and its destination must still be "A". This needs every script to start with a plain
    // character; one that started with a key name in braces would be torn apart.
    script((std::string(r.keys).insert(1, "{F1}")).c_str());
    EXPECT_EQ(form.run(0), r.result) << r.label;
    EXPECT_TRUE(script_ended()) << r.label;
    EXPECT_EQ(seen_while_running, "A") << r.label << ": only the buffer changes while the form runs";
    EXPECT_STREQ(a.text(), r.a) << r.label;
    EXPECT_STREQ(b.text(), r.b) << r.label;
    EXPECT_STREQ(c.text(), r.c) << r.label;
    ClearStuffedKeys();
    keys_.clear();
  }
}

TEST_F(FormTest, AFormRunsAgainAfterReloadingItsFields) {
  ystring normal("n"), edited("e");
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &edited, 16, kCaseUpper, kEntryClearOnKey);
  form.add_field(2, 1, 0, 10, &normal, 16, kCaseNone, kEntryNormal);
  // Home switches the clear-on-first-key field to editing and keeps its text, so x goes in front
  // of the converted "E" and gives "XE". Ctrl-Enter then accepts without entering the second
  // field.
  script("{Home}x{CEnter}");
  ASSERT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  keys_.clear();
  EXPECT_STREQ(edited.text(), "XE");
  EXPECT_STREQ(normal.text(), "") << "a normal field that was never entered gives its empty buffer";

  edited = "again";
  normal = "kept";
  // The buffers are separate copies, so new values in the destinations stay unseen until this
  // call. It fills each buffer again by its entry mode and conversion and draws the fields at
  // once, before the second run.
  form.reload_fields();
  EXPECT_EQ(text_at(0, 0, 10), "AGAIN     ");
  EXPECT_EQ(text_at(1, 0, 10), std::string(10, ' ')) << "still a fresh normal field";
  script("{End}!{Enter}{Enter}");
  ASSERT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  EXPECT_STREQ(edited.text(), "AGAIN!");
  // The "kept" assigned before the reload is gone: a normal field starts empty, nothing was typed,
  // and accepting assigned the empty buffer.
  EXPECT_STREQ(normal.text(), "");
}

// ---- checks and the order of the virtual operations ----------------------------------------

TEST_F(FormTest, ACheckThatRefusesKeepsTheCursorInTheField) {
  ystring number, name;
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &number, 8, kCaseNone, kEntryNormal);
  form.add_field(2, 1, 0, 10, &name, 8, kCaseNone, kEntryNormal);
  // Refuses field 1 while it is empty. The first two Enter keys each cause a check and nothing
  // more, so no "leave 1" is recorded for them. After the 7 the third check passes, and only then
  // does the form leave the field and enter the next.
  form.refuse = [](const form_field& f) { return f.id == 1 && f.length == 0; };
  script("{Enter}{Enter}7{Enter}x{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  const std::vector<std::string> expected = {"enter 1", "check 1", "check 1", "check 1",
                                             "leave 1", "enter 2", "check 2", "leave 2"};
  EXPECT_EQ(form.calls, expected);
  EXPECT_STREQ(number.text(), "7");
  EXPECT_STREQ(name.text(), "x");
}

TEST_F(FormTest, CtrlEnterAndEscLeaveTheFieldWithoutACheck) {
  const char* scripts[] = {"{CEnter}", "{Esc}"};
  ASSERT_EQ(window.open(), 0);
  for (const char* keys : scripts) {
    ystring value;
    test_form form(&window);
    form.add_field(1, 0, 0, 10, &value, 8, kCaseNone, kEntryNormal);
    // Refuses whatever the field holds, so a form that did check would stay in the field and
    // record a "check 1". With both keys the field is still left properly, and "leave 1" follows
    // "enter 1" directly.
    form.refuse = [](const form_field&) { return true; };
    script(keys);
    form.run(0);
    EXPECT_TRUE(script_ended()) << keys;
    const std::vector<std::string> expected = {"enter 1", "leave 1"};
    EXPECT_EQ(form.calls, expected) << keys;
    ClearStuffedKeys();
    keys_.clear();
  }
}

TEST_F(FormTest, OnKeyReceivesOnlyTheKeysTheTableLeavesAndCanApplyAPicture) {
  ystring digits, answer;
  ASSERT_EQ(window.open(), 0);
  test_form form(&window);
  form.add_field(1, 0, 0, 10, &digits, 8, kCaseNone, kEntryNormal);
  form.add_field(2, 1, 0, 10, &answer, 8, kCaseNone, kEntryNormal);
  // Field 1 takes digits and field 2 takes the y but not the x. The form applies this in on_key,
  // so refused characters never reach the buffers.
  form.picture = [](int id) { return id == 1 ? '#' : 'Y'; };
  script("1a2-3{Left}{Tab}xy{F2}{Enter}");
  EXPECT_EQ(form.run(0), 1);
  EXPECT_TRUE(script_ended());
  EXPECT_STREQ(digits.text(), "123");
  EXPECT_STREQ(answer.text(), "y");
  // Left, Tab and Enter are missing because the form's key table handles them. The refused
  // characters a, - and x are listed, since on_key sees a key before the picture decides on it,
  // and so is F2 (0x3C00), which the table does not handle.
  const std::vector<KeyCode> seen = {
      FormTest::key_of('1'), FormTest::key_of('a'), FormTest::key_of('2'), FormTest::key_of('-'),
      FormTest::key_of('3'), FormTest::key_of('x'), FormTest::key_of('y'), 0x3C00};
  EXPECT_EQ(form.keys_seen, seen);
}

}  // namespace
