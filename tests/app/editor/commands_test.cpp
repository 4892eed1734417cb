// The editor's commands through the keys of the built-in editor key set:
// tables of texts, key scripts and the lines, cursor and screen they
// leave.

#include "app/keys/command_ids.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

struct KeyCase {
  const char* label;
  Lines before;
  int line, col;       // the cursor before
  const char* keys;    // see press() in editor_fixture.h
  Lines after;
  int end_line, end_col;  // the cursor after
  int margin = 20;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

std::string case_name(const char* label) {
  std::string name;
  for (const char* p = label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

class KeyTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, LeavesTheLinesCursorAndScreen) {
  const KeyCase& c = GetParam();
  InternalEditor& ed = open(c.before, c.line, c.col, 18, c.margin, c.margin);
  press(c.keys);
  EXPECT_EQ(lines(), c.after);
  EXPECT_EQ(ed.line_index, c.end_line);
  EXPECT_EQ(ed.row, c.end_line);
  EXPECT_EQ(ed.col, c.end_col);
  EXPECT_EQ(ed.curr_line, line_at(ed.curr_line, c.end_line));
  expect_screen_matches_text();
  EXPECT_TRUE(range_checks().empty());
}

#define KEY_CASES(name, table) \
  INSTANTIATE_TEST_SUITE_P(name, KeyTest, ::testing::ValuesIn(table), \
                           [](const ::testing::TestParamInfo<KeyCase>& i) { return case_name(i.param.label); })

const KeyCase kCursor[] = {
    {"left at the first character of the text does nothing", {"abc\n"}, 0, 0, "{LEFT}", {"abc\n"}, 0, 0},
    {"right at the end of the last line does nothing", {"abc\n"}, 0, 3, "{RIGHTARROW}", {"abc\n"}, 0, 3},
    {"right on a hard return goes to the next line", {"ab\n", "cd\n"}, 0, 2, "{RIGHTARROW}", {"ab\n", "cd\n"}, 1, 0},
    {"left at a line start lands on the line above's end", {"ab\n", "cd\n"}, 1, 0, "{LEFT}", {"ab\n", "cd\n"}, 0, 2},
    {"home and end of a hard line", {"abcd\n"}, 0, 2, "{HOME}{END}", {"abcd\n"}, 0, 4},
    {"end of a soft line is its trailing blank", {"abcd ", "x\n"}, 0, 0, "{END}", {"abcd ", "x\n"}, 0, 4},
    {"up onto a shorter line goes to its end", {"ab\n", "abcdef\n"}, 1, 5, "{UP}", {"ab\n", "abcdef\n"}, 0, 2},
    {"word left onto the word's first character", {"foo bar baz\n"}, 0, 9, "{CTRLLEFT}", {"foo bar baz\n"}, 0, 8},
    {"word left over blanks to the word before",
     {"foo bar baz\n"}, 0, 8, "{CTRLLEFT}", {"foo bar baz\n"}, 0, 4},
    {"word left at column 0 goes to the line above's end", {"ab\n", "cd\n"}, 1, 0, "{CTRLLEFT}", {"ab\n", "cd\n"}, 0, 2},
    {"word right to the next word", {"foo bar\n"}, 0, 0, "{CTRLRIGHT}", {"foo bar\n"}, 0, 4},
    {"word right stops on a hard return first", {"foo bar\n", "baz\n"}, 0, 4, "{CTRLRIGHT}", {"foo bar\n", "baz\n"}, 0, 7},
    {"word right from a hard return goes to the next line",
     {"foo bar\n", "baz\n"}, 0, 4, "{CTRLRIGHT}{CTRLRIGHT}", {"foo bar\n", "baz\n"}, 1, 0},
    {"word right at a soft line's end goes straight to the next line",
     {"foo bar ", "baz\n"}, 0, 4, "{CTRLRIGHT}", {"foo bar ", "baz\n"}, 1, 0},
    {"word right at the end of the last soft line steps back",
     {"foo "}, 0, 0, "{CTRLRIGHT}", {"foo "}, 0, 3},
    {"word characters include the code page's letters",
     {"a\x84\x81z b\n"}, 0, 0, "{CTRLRIGHT}", {"a\x84\x81z b\n"}, 0, 5},
    {"to the last line and back to the first",
     {"a\n", "bb\n", "c\n"}, 1, 1, "{CTRLEND}", {"a\n", "bb\n", "c\n"}, 2, 0},
    {"to the first line", {"a\n", "bb\n", "c\n"}, 2, 1, "{CTRLHOME}", {"a\n", "bb\n", "c\n"}, 0, 0},
    {"to the bottom row stops at the last line", {"a\n", "bb\n", "c\n"}, 0, 1, "{CTRLPGDN}", {"a\n", "bb\n", "c\n"}, 2, 0},
    {"to the top row", {"a\n", "bb\n", "c\n"}, 2, 1, "{CTRLPGUP}", {"a\n", "bb\n", "c\n"}, 0, 0},
};
KEY_CASES(Cursor, kCursor);

const KeyCase kDeleting[] = {
    {"word left deletes the word and the blanks before it", {"foo bar\n"}, 0, 7, "{^BS}", {"foo\n"}, 0, 3},
    {"word left on blanks after the line start deletes everything", {"  bar\n"}, 0, 5, "{CTRLF5}", {"\n"}, 0, 0},
    {"word left on blanks deletes the blanks", {"foo   bar\n"}, 0, 6, "{^BS}", {"foobar\n"}, 0, 3},
    {"word left at a line start joins like backspace", {"ab\n", "cd\n"}, 1, 0, "{^BS}", {"abcd\n"}, 0, 2},
    {"word left after punctuation deletes one character", {"a,b\n"}, 0, 2, "{^BS}", {"ab\n"}, 0, 1},
    {"word right leaves the next word", {"bar baz\n"}, 0, 0, "{^T}", {"baz\n"}, 0, 0},
    {"word right on blanks deletes the blanks", {"foo   bar\n"}, 0, 3, "{CTRLF6}", {"foobar\n"}, 0, 3},
    {"word right keeps the hard return", {"foo bar\n"}, 0, 4, "{^T}", {"foo \n"}, 0, 4},
    {"word right on the last character joins the next line", {"abc\n", "def\n"}, 0, 3, "{^T}", {"abcdef\n"}, 0, 3},
    {"to the line's end keeps a hard return", {"abcdef\n"}, 0, 3, "{@K}", {"abc\n"}, 0, 3},
    {"to the line's end of a soft line", {"abcdef ", "x\n"}, 0, 3, "{@Y}", {"abc", "x\n"}, 0, 3},
    {"a line goes and the next takes its place", {"a\n", "bb\n", "c\n"}, 1, 1, "{@D}", {"a\n", "c\n"}, 1, 1},
    {"the last line leaves an empty line", {"a\n", "b\n"}, 1, 0, "{^Y}", {"a\n", ""}, 1, 0},
    {"the only line leaves an empty line", {"x\n"}, 0, 0, "{@D}", {""}, 0, 0},
    {"undelete brings the newest line back first",
     {"a\n", "b\n", "c\n", "d\n"}, 1, 0, "{@D}{@D}{^U}{^U}", {"a\n", "b\n", "c\n", "d\n"}, 1, 0},
    {"undelete with an empty stack does nothing", {"a\n"}, 0, 0, "{^U}", {"a\n"}, 0, 0},
    {"zap removes the quotes and blank lines below and leaves one empty line",
     {"top\n", " AB> q1\n", " AB> q2\n", "\n", "text\n"}, 1, 0, "{@Z}", {"top\n", "\n", "text\n"}, 1, 0},
    {"zap on a text line opens an empty line above it", {"top\n", "text\n"}, 1, 0, "{@Z}", {"top\n", "\n", "text\n"}, 1, 0},
    {"zapped lines can be undeleted", {"top\n", "> q\n", "text\n"}, 1, 0, "{@Z}{^U}", {"top\n", "> q\n", "\n", "text\n"}, 1, 0},
};
KEY_CASES(Deleting, kDeleting);

const KeyCase kLines[] = {
    {"enter splits the line, the rest ends hard below", {"abcdef\n"}, 0, 3, "{ENTER}", {"abc\n", "def\n"}, 1, 0},
    {"enter at the end of a soft text opens an empty line", {"abc "}, 0, 4, "{ENTER}", {"abc \n", ""}, 1, 0},
    {"enter inside a soft paragraph ends it hard there",
     {"aaaa bbbb ", "cccc\n"}, 0, 5, "{ENTER}", {"aaaa \n", "bbbb ", "cccc\n"}, 1, 0},
    {"enter inside a quote's text repeats the prefix",
     {" AB> one two\n"}, 0, 9, "{ENTER}", {" AB> one \n", " AB> two\n"}, 1, 0},
    {"enter on a quote's hard return opens a plain line", {" AB> one\n"}, 0, 8, "{ENTER}", {" AB> one\n", "\n"}, 1, 0},
    {"enter at a quote's start moves it down whole", {" AB> one\n"}, 0, 0, "{ENTER}", {"\n", " AB> one\n"}, 1, 0},
    {"duplicate the line and go onto the copy", {"a\n", "b\n"}, 0, 0, "{F4}", {"a\n", "a\n", "b\n"}, 1, 0},
    {"the characters above are typed", {"abc\n", "\n"}, 1, 0, "{^-}{^-}", {"abc\n", "ab\n"}, 1, 2},
    {"past the end of the line above a blank is typed", {"a\n", "\n"}, 1, 0, "{^-}{^-}", {"a\n", "a \n"}, 1, 2},
    {"upper case under the cursor", {"abc\n"}, 0, 1, "{@1}", {"aBc\n"}, 0, 1},
    {"lower case under the cursor", {"ABC\n"}, 0, 1, "{@2}", {"AbC\n"}, 0, 1},
    {"toggled case", {"aBc\n"}, 0, 0, "{@3}{RIGHTARROW}{@3}", {"Abc\n"}, 0, 1},
    {"code page 437 letters change case", {"\x81\x9A\n"}, 0, 0, "{@1}{RIGHTARROW}{@2}", {"\x9A\x81\n"}, 0, 1},
    {"case keeps the hard return", {"a\n"}, 0, 1, "{@1}", {"a\n"}, 0, 1},
    {"tab at column 5 types three blanks", {"abcdefg\n"}, 0, 5, "{TABULATOR}", {"abcde   fg\n"}, 0, 8},
    {"tab at column 4 types four blanks", {"abcdefg\n"}, 0, 4, "{TABULATOR}", {"abcd    efg\n"}, 0, 8},
    {"tab in overwrite mode moves only", {"abcdefg\n"}, 0, 1, "{INS}{TABULATOR}", {"abcdefg\n"}, 0, 4},
    {"tab in overwrite mode stops on the hard return", {"ab\n"}, 0, 1, "{INS}{TABULATOR}", {"ab\n"}, 0, 2},
    {"tab in overwrite mode at the end of the text stops", {"abcde"}, 0, 5, "{INS}{TABULATOR}", {"abcde"}, 0, 5},
    {"shift-tab deletes back to the tab stop", {"abcdefgh\n"}, 0, 6, "{SHIFTTAB}", {"abcdgh\n"}, 0, 4},
    {"shift-tab in overwrite mode moves only", {"abcdefgh\n"}, 0, 6, "{INS}{SHIFTTAB}", {"abcdefgh\n"}, 0, 4},
    {"overwrite mode from the insert key", {"abcd\n"}, 0, 0, "{INS}xy{INS}z", {"xyzcd\n"}, 0, 3},
};
KEY_CASES(Lines, kLines);

const KeyCase kTyping[] = {
    {"typing past the margin wraps at the last blank", {"\n"}, 0, 0, "aaaa bbbb cc", {"aaaa bbbb ", "cc\n"}, 1, 2, 10},
    {"a split quote line keeps its quote prefix",
     {" AB> aaaa\n"}, 0, 9, " bbbbbb", {" AB> aaaa\n", " AB> bbbbbb\n"}, 1, 11, 12},
    {"a hard end stops the wrap, a soft end carries it on",
     {"aaaa bbbb ", "cc\n", "dd\n"}, 0, 0, "xx", {"xxaaaa ", "bbbb cc\n", "dd\n"}, 0, 2, 10},
    {"backspace at a line start joins the paragraph and rewraps",
     {"aaaa \n", "bbbb cccc dd\n"}, 1, 0, "{BS}", {"aaaa bbbb ", "cccc dd\n"}, 0, 5, 10},
    {"delete at a soft end joins with no blank", {"hello ", "world\n"}, 0, 5, "{DEL}", {"helloworld\n"}, 0, 5},
    {"reflow through its key", {"aa\n", "bb\n", "\n"}, 0, 0, "{@B}", {"aa bb\n", "\n"}, 1, 0},
};
KEY_CASES(Typing, kTyping);

const KeyCase kBlocks[] = {
    {"copy a block and paste it above a line",
     {"a\n", "b\n", "c\n"}, 0, 0, "{@A}{DOWN}{@C}{DOWN}{@P}", {"a\n", "b\n", "a\n", "b\n", "c\n"}, 2, 0},
    {"pasting twice inserts the buffer twice",
     {"a\n", "b\n"}, 0, 0, "{@A}{@C}{DOWN}{@P}{@P}", {"a\n", "a\n", "a\n", "b\n"}, 1, 0},
    {"cut the block; the line after it takes its place",
     {"a\n", "b\n", "c\n", "d\n"}, 1, 1, "{@A}{DOWN}{@M}", {"a\n", "d\n"}, 1, 0},
    {"cut an anchor below the cursor", {"a\n", "b\n", "c\n", "d\n"}, 2, 0, "{@A}{UP}{@M}", {"a\n", "d\n"}, 1, 0},
    {"cut to the end of the text; the line before takes the cursor",
     {"a\n", "b\n", "c\n"}, 1, 0, "{@A}{DOWN}{@M}", {"a\n"}, 0, 0},
    {"cutting the whole text leaves one hard line", {"a\n", "b\n"}, 0, 0, "{@A}{CTRLEND}{@M}", {"\n"}, 0, 0},
    {"cut and paste moves the block", {"a\n", "b\n", "c\n"}, 0, 0, "{@A}{@M}{DOWN}{@P}", {"b\n", "a\n", "c\n"}, 1, 0},
    {"without an anchor copy, cut and paste do nothing", {"a\n", "b\n"}, 1, 0, "{@C}{@M}{@P}", {"a\n", "b\n"}, 1, 0},
};
KEY_CASES(Blocks, kBlocks);

using CommandTest = EditorTest;

TEST_F(CommandTest, CodesWithoutActionGoToTheMacros) {
  InternalEditor& ed = open({"abc\n"}, 0, 1);
  for (CommandId code : {CommandId{0xFEC6}, CommandId{0xFEE4}, CommandId{0xFEE9}, CommandId{0xFEEA}, CommandId{0x1234}})
    EXPECT_FALSE(Editdispatch(ed, code)) << std::hex << code;
  EXPECT_TRUE(Editdispatch(ed, cmd::EDITORNOTHING));
  // The lookups are handled even while the nodelist is not behind them.
  for (CommandId code : {cmd::EDITLOOKUPDEST, cmd::EDITLOOKUPORIG, cmd::EDITLOOKUPCURSOR})
    EXPECT_TRUE(Editdispatch(ed, code)) << std::hex << code;
  EXPECT_EQ(lines(), (Lines{"abc\n"}));
  EXPECT_EQ(ed.col, 1);
}

// The lookup keys run the nodelist's lookup in their modes (the cursor's
// with the rest of the line), and Ctrl-Z saves.
TEST_F(CommandTest, TheLookupKeysReachTheNodelistAndCtrlZSaves) {
  static std::vector<std::string> ran;
  ran.clear();
  editor_command_hooks.nodelist_lookup = [](MsgRecord*, const char* text, int mode) {
    ran.push_back(std::to_string(mode) + ":" + text);
  };
  InternalEditor& ed = open({"see 2:3/4 now\n"}, 0, 4);
  press("{@L}{F10}{SHIFTF10}{^Z}");
  EXPECT_EQ(ran, (std::vector<std::string>{"2:2:3/4 now\n", "1:", "0:"}));
  EXPECT_EQ(ed.exit_code, kEditSave);
}

TEST_F(CommandTest, AKeyMacroOfTheEditorRunsForAnUnassignedCode) {
  InternalEditor& ed = open({"abc\n"});
  KeyMacro& macro = g_config->key_macros.append();
  macro.key = 0xFEE4;
  macro.mode = kKeySetEditor;
  macro.keys[0] = 'x';
  EXPECT_TRUE(Editdispatch(ed, 0xFEE4));
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKey(0), KeyCode{'x'});
}

TEST_F(CommandTest, AnchorMovesAndGoesAway) {
  InternalEditor& ed = open({"a\n", "b\n", "c\n"});
  press("{@A}{DOWN}{@C}");
  EXPECT_EQ(texts_of(edit_stores.paste_first), (Lines{"a\n", "b\n"}));
  EXPECT_TRUE(line_at(ed.curr_line, 0)->type & LineBlockAnchor);
  // Moving the anchor empties the paste buffer; the old anchor's row is
  // drawn again in its own colour.
  press("{DOWN}{@A}");
  EXPECT_EQ(edit_stores.paste_first, nullptr);
  EXPECT_FALSE(line_at(ed.curr_line, 0)->type & LineBlockAnchor);
  EXPECT_EQ(Editfindanchor(ed), line_at(ed.curr_line, 2));
  EXPECT_EQ(window_test::attr_at(ed.top, 0), EditorColoursNow().text);
  EXPECT_EQ(window_test::attr_at(ed.top + 2, 0), EditorColoursNow().block);
  // On the anchored line it goes away, and the paste buffer with it.
  press("{@C}{@A}");
  EXPECT_EQ(Editfindanchor(ed), nullptr);
  EXPECT_EQ(edit_stores.paste_first, nullptr);
  EXPECT_EQ(window_test::attr_at(ed.top + 2, 0), EditorColoursNow().text);
}

TEST_F(CommandTest, BlockBufferIsInTextOrder) {
  InternalEditor& ed = open({"a\n", "b\n", "c\n"}, 2);
  // The anchor below the cursor: the cursor line comes first.
  press("{@A}{UP}{UP}{@C}");
  EXPECT_EQ(texts_of(edit_stores.paste_first), (Lines{"a\n", "b\n", "c\n"}));
  EXPECT_TRUE(LastLineOf(edit_stores.paste_first)->type & LineBlockAnchor);
  // Pasted copies carry no anchor; the buffer keeps its lines.
  press("{CTRLEND}{@P}");
  EXPECT_EQ(lines(), (Lines{"a\n", "b\n", "a\n", "b\n", "c\n", "c\n"}));
  EXPECT_EQ(Editfindanchor(ed), line_at(ed.curr_line, 5));
  EXPECT_EQ(texts_of(edit_stores.paste_first), (Lines{"a\n", "b\n", "c\n"}));
  int anchors = 0;
  for (MsgLine* l = Editfindfirstline(ed); l; l = l->next) anchors += (l->type & LineBlockAnchor) != 0;
  EXPECT_EQ(anchors, 1);
  // The cut lines themselves, anchor and all, become the buffer.
  press("{CTRLHOME}{@A}{DOWN}{@M}");
  EXPECT_EQ(texts_of(edit_stores.paste_first), (Lines{"a\n", "b\n"}));
  EXPECT_TRUE(edit_stores.paste_first->type & LineBlockAnchor);
  EXPECT_EQ(Editfindanchor(ed), nullptr);
}

TEST_F(CommandTest, DuplicatesAndUndeletesKeepOneAnchor) {
  InternalEditor& ed = open({"a\n", "b\n"});
  press("{@A}{F4}");
  EXPECT_EQ(lines(), (Lines{"a\n", "a\n", "b\n"}));
  EXPECT_FALSE(ed.curr_line->type & LineBlockAnchor);
  press("{UP}{@D}{@A}{^U}");
  int anchors = 0;
  for (MsgLine* l = Editfindfirstline(ed); l; l = l->next) anchors += (l->type & LineBlockAnchor) != 0;
  EXPECT_EQ(anchors, 1);
}

TEST_F(CommandTest, EmptyingTheStoresSoundsJobDone) {
  open({"a\n", "b\n"});
  press("{@D}{@A}{@C}");
  ASSERT_NE(edit_stores.undelete_top, nullptr);
  ASSERT_NE(edit_stores.paste_first, nullptr);
  press("{ALTF5}{ALTF6}");
  EXPECT_EQ(edit_stores.undelete_top, nullptr);
  EXPECT_EQ(edit_stores.paste_first, nullptr);
}

TEST_F(CommandTest, InsertIndicatorFollowsTheMode) {
  InternalEditor& ed = open({"a\n"});
  press("{INS}");
  EXPECT_EQ(ed.insert, 0);
  EXPECT_EQ(window_test::row_text(ed.top - 1, 74, 5), std::string(5, '\xC4'));
  press("{INS}");
  EXPECT_EQ(ed.insert, 1);
  EXPECT_EQ(window_test::row_text(ed.top - 1, 74, 5), " Ins ");
}

// Page motion over twelve lines on four rows.
class PageTest : public EditorTest {
 protected:
  InternalEditor& open_pages(int line, int row) {
    Lines text;
    for (int i = 0; i < 12; ++i) text.push_back("line " + std::to_string(i) + "\n");
    InternalEditor& ed = open(text, 0, 0, 4);
    for (int i = 0; i < line; ++i) EditGoDown(ed);
    // The cursor row asked for, the window drawn to match.
    ed.row = row;
    Editrefresh(ed, Editfindtopline(ed), 0);
    return ed;
  }
  void expect_at(int line, int row, int col = 0) {
    EXPECT_EQ(editor_->line_index, line);
    EXPECT_EQ(editor_->row, row);
    EXPECT_EQ(editor_->col, col);
    EXPECT_EQ(editor_->curr_line, line_at(editor_->curr_line, line));
    expect_screen_matches_text();
  }
};

TEST_F(PageTest, PageDownAndUp) {
  struct Case {
    const char* label;
    int line, row;
    const char* keys;
    int end_line, end_row;
  };
  const Case kCases[] = {
      {"down: the bottom line goes to the top, the cursor keeps its row", 1, 1, "{PGDN}", 4, 1},
      {"down near the end: the cursor goes to the last line", 9, 1, "{PGDN}", 11, 3},
      {"down on the last line stays there", 11, 3, "{PGDN}", 11, 3},
      {"up: a window back, the cursor keeps its row", 7, 2, "{PGUP}", 4, 2},
      {"up near the start: the first line on top, the cursor keeps its row", 3, 2, "{PGUP}", 2, 2},
      {"up with the first line on top goes to it", 2, 2, "{PGUP}", 0, 0},
      {"up on the first line", 0, 0, "{PGUP}", 0, 0},
      {"down and up again", 1, 1, "{PGDN}{PGUP}", 1, 1},
      {"to the bottom row", 5, 1, "{CTRLPGDN}", 7, 3},
      {"to the top row", 5, 1, "{CTRLPGUP}", 4, 0},
      {"to the last line", 2, 2, "{CTRLEND}", 11, 3},
      {"to the first line", 8, 2, "{CTRLHOME}", 0, 0},
      {"down past the bottom row scrolls", 3, 3, "{DOWN}{DOWN}", 5, 3},
      {"up past the top row scrolls", 5, 0, "{UP}{UP}", 3, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    open_pages(c.line, c.row);
    press(c.keys);
    expect_at(c.end_line, c.end_row);
    EXPECT_TRUE(range_checks().empty());
    FreeMsgLines(editor_->curr_line);
    editor_.reset();
  }
}

TEST_F(PageTest, PageMotionGoesToTheEndOfShorterLines) {
  Lines text = {"a long first line\n", "x\n", "y\n", "z\n", "another long line\n", "w\n"};
  InternalEditor& ed = open(text, 0, 10, 4);
  press("{PGDN}");
  EXPECT_EQ(ed.line_index, 3);
  EXPECT_EQ(ed.col, 1);
  ed.col = 10;
  press("{PGUP}");
  EXPECT_EQ(ed.line_index, 0);
  EXPECT_EQ(ed.col, 10);
  expect_screen_matches_text();
}

TEST_F(PageTest, EnterOnTheBottomRowScrolls) {
  InternalEditor& ed = open_pages(3, 3);
  press("{END}{ENTER}x");
  expect_at(4, 3, 1);
  EXPECT_STREQ(ed.curr_line->text, "x\n");
}

TEST_F(PageTest, CuttingAboveTheWindow) {
  InternalEditor& ed = open_pages(1, 1);
  press("{@A}{PGDN}{@M}");
  // The block's first line was above the window: the line after it goes
  // to the top row.
  EXPECT_EQ(lines().size(), 8u);
  expect_at(1, 0);
  EXPECT_STREQ(ed.curr_line->text, "line 5\n");
}

}  // namespace
}  // namespace editor_test
