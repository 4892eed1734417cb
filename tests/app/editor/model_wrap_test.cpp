// The wrap engine on texts: where lines are split, where the overflow
// goes, what a split quote line keeps, where the cursor goes.

#include "editor_fixture.h"

namespace editor_test {
namespace {

// One row of the wrap table. A line that ends in '\n' is hard; one without it is soft, and its
// paragraph goes on in the next line.
struct WrapCase {
  const char* label;
  Lines before;
  int margin;  // text and quote margin
  Lines after;
};

// At margin 10 a line holds nine characters, and the blank or hard return behind them may take the
// tenth place: twelve letters are cut into nine and three, but "aaaaaaaaa " keeps its blank. In
// the paragraph row "cc " leaves the first line and makes the second "cc dddd eeee ", which is too
// long in turn, so "eeee " moves on and gives "eeee ff\n".
const WrapCase kWrapCases[] = {
    {"a line within its margin", {"aaaa bbbb\n"}, 10, {"aaaa bbbb\n"}},
    {"empty text", {""}, 10, {""}},
    {"the last word moves with its hard return", {"aaaa bbbbbb\n"}, 10, {"aaaa ", "bbbbbb\n"}},
    {"a word longer than the margin is cut", {"aaaaaaaaaaaa\n"}, 10, {"aaaaaaaaa", "aaa\n"}},
    {"a very long word is cut again and again",
     {"abcdefghijklmnopqrstuvwxyz\n"},
     10,
     {"abcdefghi", "jklmnopqr", "stuvwxyz\n"}},
    {"a blank just inside the margin stays", {"aaaaaaaaa bbb\n"}, 10, {"aaaaaaaaa ", "bbb\n"}},
    {"an indented word counts as the first word", {"   abcdefghijkl\n"}, 10, {"   abcdef", "ghijkl\n"}},
    {"a soft line's overflow goes to the front of the next line",
     {"aaaa bbbbbb ", "cc\n"},
     10,
     {"aaaa ", "bbbbbb cc\n"}},
    {"the overflow runs on down the paragraph",
     {"aaaa bbbb cc ", "dddd eeee ", "ff\n"},
     10,
     {"aaaa bbbb ", "cc dddd ", "eeee ff\n"}},
    {"a soft last line gets a line for its overflow", {"aaaa bbbbbb "}, 10, {"aaaa ", "bbbbbb "}},
    {"a quote line below is not touched: a new line takes the overflow",
     {"aaaa bbbbbb ", " AB> q\n"},
     10,
     {"aaaa ", "bbbbbb ", " AB> q\n"}},
    {"short lines are never joined", {"aa ", "bb\n", "cc\n"}, 10, {"aa ", "bb\n", "cc\n"}},
    {"a hard line with a short next line stops the wrap",
     {"aaaa bbbbbb\n", "cc\n", "dddddddddddddd\n"},
     10,
     {"aaaa ", "bbbbbb\n", "cc\n", "dddddddddddddd\n"}},
    {"a split quote line keeps its prefix and ends hard",
     {" AB> aaaa bbbbbb\n"},
     14,
     {" AB> aaaa\n", " AB> bbbbbb\n"}},
    {"a long quoted word is cut behind the prefix",
     {" AB> aaaaaaaaaaaa\n"},
     10,
     {" AB> aaaa\n", " AB> aaaa\n", " AB> aaaa\n"}},
    {"a soft quote line's overflow gets a line of its own before a quote",
     {"> aaaa bbbbbb ", "> next\n"},
     10,
     {"> aaaa\n", "> bbbbbb ", "> next\n"}},
};

// GoogleTest finds this overload through the namespace of WrapCase and prints the label of a
// failing row instead of its raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.label; }

class WrapTest : public EditorTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, SplitsAsExpected) {
  const WrapCase& c = GetParam();
  InternalEditor& ed = open(c.before, 0, 0, 18, c.margin, c.margin);
  // The engine changes the line, column and row it is given, so it gets local variables here. They
  // start at column 0 of the first line, which a split leaves where it is; both numbers must come
  // back as 0.
  MsgLine* line = ed.curr_line;
  int32_t col = 0, row = 0;
  Editwrapdel(ed, line, col, row, false);
  EXPECT_EQ(lines(), c.after);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  EXPECT_TRUE(range_checks().empty());
}

class WrapEngineTest : public EditorTest {};

// GoogleTest takes only letters, digits and underscores in these names and wants each one unique,
// so two labels must not differ in punctuation alone. "empty text" runs as "empty_text".
INSTANTIATE_TEST_SUITE_P(Cases, WrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                           std::string name;
                           for (const char* p = info.param.label; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(WrapEngineTest, ReturnsTheLastLineCreated) {
  InternalEditor& ed = open({"abcdefghijklmnopqrstuvwxyz\n"});
  MsgLine* line = ed.curr_line;
  int32_t col = 0, row = 0;
  MsgLine* last = Editwrapins(ed, line, col, row, false);
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->text, "stuvwxyz\n");
  // Nothing split: the line itself.
  MsgLine* same = Editwrapins(ed, line, col, row, false);
  EXPECT_EQ(same, line);
}

// A moved column is counted from the split point: 11 becomes 11 - 5 = 6, the place of '\n' in
// "bbbbbb\n". Line index and row must advance together with it.
TEST_F(WrapEngineTest, CursorFollowsTheMovedPart) {
  struct Case {
    const char* label;
    int col;
    int line, new_col;
  };
  // 'aaaa bbbbbb\n' splits at 5: columns from 5 on move to the new line.
  const Case kCases[] = {
      {"before the split point", 4, 0, 4},
      {"on the split point", 5, 1, 0},
      {"on the hard return", 11, 1, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    InternalEditor& ed = open({"aaaa bbbbbb\n"}, 0, c.col);
    Editwrapins(ed, ed.curr_line, ed.col, ed.row, false);
    EXPECT_EQ(ed.line_index, c.line);
    EXPECT_EQ(ed.row, c.line);
    EXPECT_EQ(ed.col, c.new_col);
    EXPECT_STREQ(ed.curr_line->text, c.line ? "bbbbbb\n" : "aaaa ");
    // The lines are reached through the editor, so they are released before it is dropped; the
    // next case opens a new one.
    FreeMsgLines(ed.curr_line);
    editor_.reset();
  }
}

TEST_F(WrapEngineTest, CursorOnAQuoteLandsBehindThePrefix) {
  InternalEditor& ed = open({" AB> aaaa bbbbbb\n"}, 0, 12, 18, 14, 14);
  Editwrapins(ed, ed.curr_line, ed.col, ed.row, false);
  EXPECT_STREQ(ed.curr_line->text, " AB> bbbbbb\n");
  // " AB> aaaa " is ten characters long, so column 12 is the third 'b', two places behind the
  // split. The new line repeats the five characters of " AB> ", which puts the same letter at
  // column 7.
  EXPECT_EQ(ed.col, 12 - 10 + 5);
}

TEST_F(WrapEngineTest, PrefixLongerThanTheMarginStillEnds) {
  // Repeating an eight-character prefix in front of what a six-column margin
  // moves would grow the text without end; the prefix is left off then.
  InternalEditor& ed = open({" ABCDE> xx yy zz\n"}, 0, 0, 18, 6, 6);
  Editwrapins(ed, ed.curr_line, ed.col, ed.row, false);
  const Lines after = lines();
  ASSERT_GT(after.size(), 1u);
  for (size_t i = 1; i < after.size(); ++i) EXPECT_LE(after[i].size(), 7u) << after[i];
  // The pieces are joined before the search, so the last word is found even if a cut fell between
  // its letters.
  std::string joined;
  for (const std::string& s : after) joined += s;
  EXPECT_NE(joined.find("zz"), std::string::npos);
}

TEST_F(WrapEngineTest, TinyMarginsStillMakeProgress) {
  InternalEditor& ed = open({"abc def\n"});
  EditSetMargins(ed, false);
  EXPECT_EQ(ed.text_margin, 80);
  EXPECT_EQ(ed.quote_margin, 75);
  // A margin of 0 is raised to 2. As margin 10 holds nine characters, margin 2 holds one, the
  // least with which a cut still gets on; each line is then one character and its ending at most.
  g_config->disp_margin = 0;
  EditSetMargins(ed, false);
  EXPECT_EQ(ed.text_margin, 2);
  EXPECT_EQ(ed.quote_margin, 2);
  Editwrapins(ed, ed.curr_line, ed.col, ed.row, false);
  for (const std::string& s : lines()) EXPECT_LE(s.size(), 2u) << s;
}

TEST_F(WrapEngineTest, MarginsOfARun) {
  struct Case {
    const char* label;
    int display, internet, editor_quote;
    bool internet_area;
    int text, quote;
  };
  // The text margin is the display margin, or in an internet area the smaller of display and
  // internet margin. The quote margin is the editor's own, but never above the text margin: 60, 76
  // and 75 give 60 and 60.
  const Case kCases[] = {
      {"plain area", 79, 76, 75, false, 79, 75},
      {"internet area takes the smaller margin", 79, 76, 75, true, 76, 75},
      {"quote margin lowered to the text margin", 70, 76, 75, false, 70, 70},
      {"internet margin above the display margin", 60, 76, 75, true, 60, 60},
  };
  InternalEditor& ed = open({"\n"});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    g_config->disp_margin = c.display;
    g_config->internet_margin = c.internet;
    g_editor_settings->right_margin = static_cast<uint32_t>(c.editor_quote);
    EditSetMargins(ed, c.internet_area);
    EXPECT_EQ(ed.text_margin, c.text);
    EXPECT_EQ(ed.quote_margin, c.quote);
  }
}

}  // namespace
}  // namespace editor_test
