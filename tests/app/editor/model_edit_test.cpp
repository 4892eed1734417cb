// Editing at the cursor: typing in insert and overwrite mode, deleting
// with the joining of lines, deleting left, and paragraph reflow, as
// tables of scripts and the lines and cursor they leave.

#include "editor_fixture.h"

namespace editor_test {
namespace {

// The tables fill this by position, so a new field goes at the end with a default, or every row
// must change. In the lines, a final "\n" is a hard return; a line without one is soft and runs on
// into the next.
struct EditCase {
  const char* label;
  Lines before;
  int line, col;       // the cursor before
  const char* script;  // see editor_fixture.h
  Lines after;
  int end_line, end_col;  // the cursor after
  // Most texts are short enough to show wrapping at 10; rows that need a wider line, such as the
  // quotes, give their own value.
  int margin = 10;
};

// GoogleTest finds this by argument lookup and prints the label where it would otherwise dump the
// bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

// GoogleTest accepts only letters, digits and underscores in a test name, so "soft line's" becomes
// "soft_line_s". Names must also be unique within a suite: two labels of one table that differ
// only in punctuation would collide. The cast keeps isalnum defined for negative char values.
std::string case_name(const char* label) {
  std::string name;
  for (const char* p = label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

class EditTest : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

// Also on lines made in blocks, as the text parser makes a message's
// lines: typed into, deleted from and re-flowed the same.
TEST_P(EditTest, LeavesTheLinesAndCursor) {
  const EditCase& c = GetParam();
  // Both passes open the text afresh from c.before, so the second does not see the edits of the
  // first.
  for (const bool in_blocks : {false, true}) {
    SCOPED_TRACE(in_blocks ? "lines made in blocks" : "lines of their own");
    InternalEditor& ed = open(c.before, c.line, c.col, 18, c.margin, c.margin, in_blocks);
    run(c.script);
    EXPECT_EQ(lines(), c.after);
    EXPECT_EQ(ed.line_index, c.end_line);
    // Row and line index agree because 18 rows hold every text in the tables and nothing scrolls;
    // a longer text would need a row of its own in EditCase.
    EXPECT_EQ(ed.row, c.end_line);
    EXPECT_EQ(ed.col, c.end_col);
    // The editor keeps the current line both as a pointer and as an index, and an edit that splits
    // or joins lines has to move the two together.
    EXPECT_STREQ(ed.curr_line->text, line_at(ed.curr_line, c.end_line)->text);
    EXPECT_TRUE(range_checks().empty());
  }
}

const EditCase kTyping[] = {
    {"typing at the end of a text adds a trailing blank", {"abc"}, 0, 3, "x", {"abcx "}, 0, 4},
    {"a blank typed at the end adds nothing more", {"abc"}, 0, 3, " ", {"abc "}, 0, 4},
    {"typing into an empty text", {""}, 0, 0, "ab", {"ab "}, 0, 2},
    {"typing before the hard return", {"ab\n"}, 0, 2, "cd", {"abcd\n"}, 0, 4},
    {"insert mode pushes the rest right", {"abcd\n"}, 0, 1, "XY", {"aXYbcd\n"}, 0, 3},
    {"overwrite mode replaces", {"abcd\n"}, 0, 1, "{Over}XY", {"aXYd\n"}, 0, 3},
    {"overwrite mode does not overwrite the hard return", {"ab\n"}, 0, 1, "{Over}XYZ", {"aXYZ\n"}, 0, 4},
    {"overwrite mode at the end of the text inserts", {"ab"}, 0, 2, "{Over}c", {"abc "}, 0, 3},
    {"overwrite mode replaces a soft line's trailing blank", {"ab "}, 0, 2, "{Over}c", {"abc"}, 0, 3},
    {"typing past the margin wraps at the last blank", {"aaaa bbbb\n"}, 0, 9, "b", {"aaaa ", "bbbbb\n"}, 1, 5},
    {"typing inside a paragraph pushes a word down",
     {"aaaa bbbb ", "cccc\n"},
     0,
     4,
     "xx",
     {"aaaaxx ", "bbbb cccc\n"},
     0,
     6},
    {"a word longer than the margin is cut where it passes it",
     {"\n"},
     0,
     0,
     "abcdefghijkl",
     {"abcdefghi", "jkl\n"},
     1,
     3},
    {"a split quote line keeps its prefix",
     {" AB> aaaa bbbb\n"},
     0,
     14,
     "x",
     {" AB> aaaa\n", " AB> bbbbx\n"},
     1,
     10,
     15},
    {"typing a new word onto a full quote line",
     {" AB> aaaa\n"},
     0,
     9,
     " bbbbbb",
     {" AB> aaaa\n", " AB> bbbbbb\n"},
     1,
     11,
     12},
};
INSTANTIATE_TEST_SUITE_P(Typing, EditTest, ::testing::ValuesIn(kTyping),
                         [](const ::testing::TestParamInfo<EditCase>& i) { return case_name(i.param.label); });

// Deleting the hard return, or a soft line's last blank, pulls up the next line, and the result is
// wrapped again: "aaaabbbb cccc dddd" passes margin 10 and becomes "aaaabbbb " and "cccc dddd\n".
// A quote prefix survives the join only at column 0, where it still starts the line. Backspace at
// a line start leaves the same text and cursor as deleting at the end of the line above.
const EditCase kDeleting[] = {
    {"deleting inside a line", {"abcd\n"}, 0, 1, "{Del}", {"acd\n"}, 0, 1},
    {"deleting the hard return joins the next line", {"abc\n", "def\n"}, 0, 3, "{Del}", {"abcdef\n"}, 0, 3},
    {"deleting a soft line's trailing blank joins with no blank between",
     {"hello ", "world\n"},
     0,
     5,
     "{Del}",
     {"helloworld\n"},
     0,
     5,
     20},
    {"the joined line loses its leading blanks", {"abc\n", "   def\n"}, 0, 3, "{Del}", {"abcdef\n"}, 0, 3},
    {"a quote line joined from column 0 is kept whole",
     {"\n", " AB> text\n"},
     0,
     0,
     "{Del}",
     {" AB> text\n"},
     0,
     0},
    {"a quote line joined elsewhere loses its prefix and blanks",
     {"abc\n", " AB>   text\n"},
     0,
     3,
     "{Del}",
     {"abctext\n"},
     0,
     3},
    {"deleting on the last line joins nothing", {"abc\n"}, 0, 3, "{Del}", {"abc"}, 0, 3},
    {"a join is rewrapped",
     {"aaaa\n", "bbbb cccc dddd\n"},
     0,
     4,
     "{Del}",
     {"aaaabbbb ", "cccc dddd\n"},
     0,
     4},
    {"backspace inside a line", {"abc\n"}, 0, 2, "{BS}", {"ac\n"}, 0, 1},
    {"backspace at a line start joins it to the line above",
     {"abc\n", "def\n"},
     1,
     0,
     "{BS}",
     {"abcdef\n"},
     0,
     3},
    {"backspace at the start of the text does nothing", {"abc\n"}, 0, 0, "{BS}", {"abc\n"}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Deleting, EditTest, ::testing::ValuesIn(kDeleting),
                         [](const ::testing::TestParamInfo<EditCase>& i) { return case_name(i.param.label); });

const EditCase kReflow[] = {
    {"a paragraph is joined and rewrapped up to an empty line",
     {"aaa\n", "bbb\n", "ccc\n", "\n", "ddd\n"},
     0,
     0,
     "{Reflow}",
     {"aaa bbb ", "ccc\n", "\n", "ddd\n"},
     2,
     0},
    {"empty lines before the paragraph are skipped",
     {"\n", "aaa\n", "bbb\n"},
     0,
     0,
     "{Reflow}",
     {"\n", "aaa bbb\n"},
     1,
     4},
    {"on an empty last line nothing happens", {"aaa\n", "\n"}, 1, 0, "{Reflow}", {"aaa\n", "\n"}, 1, 0},
    {"quote prefixes are compared ignoring case",
     {" AB> one\n", " AB> two\n", " ab> three\n", "\n"},
     0,
     0,
     "{Reflow}",
     {" AB> one two three\n", "\n"},
     1,
     0,
     20},
    {"another prefix ends the paragraph",
     {" AB> one\n", " CD> two\n"},
     0,
     0,
     "{Reflow}",
     {" AB> one\n", " CD> two\n"},
     1,
     0,
     20},
    {"text after a quote is another paragraph",
     {" AB> one\n", "two\n"},
     0,
     0,
     "{Reflow}",
     {" AB> one\n", "two\n"},
     1,
     0,
     20},
    {"a word the wrap cut is joined again without a blank",
     {"abcdefghi", "jkl\n"},
     0,
     0,
     "{Reflow}",
     {"abcdefghijkl\n"},
     0,
     9,
     20},
    {"a quoted paragraph is rewrapped with its prefix",
     {" AB> aa\n", " AB> bbbb cccc dd\n"},
     0,
     0,
     "{Reflow}",
     {" AB> aa bbbb\n", " AB> cccc dd\n"},
     1,
     5,
     14},
};
INSTANTIATE_TEST_SUITE_P(Reflow, EditTest, ::testing::ValuesIn(kReflow),
                         [](const ::testing::TestParamInfo<EditCase>& i) { return case_name(i.param.label); });

// Lines that stop a reflow whatever their text.
TEST_F(EditorTest, ReflowStopsAtTrailerAndControlLines) {
  struct Case {
    const char* label;
    uint32_t type;
  };
  // These are the roles that end a paragraph by their type bit alone, one case for each.
  const Case kCases[] = {
      {"tearline", LineTearline}, {"origin", LineOrigin}, {"tagline", LineTagline},
      {"hidden control line", LineHidden}, {"known kludge", LineKludge},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // Margin 40 would hold "one two three" on one line, so only the type bit can keep the lines
    // apart.
    InternalEditor& ed = open({"one\n", "two\n", "three\n"}, 0, 0, 18, 40, 40);
    // The bit is set on a line of plain text, which shows that the reflow looks at the type and
    // not at the words.
    line_at(ed.curr_line, 1)->type |= c.type;
    run("{Reflow}");
    EXPECT_EQ(lines(), (Lines{"one\n", "two\n", "three\n"}));
    // The lines are reached through ed, so they are freed before the fixture's editor is dropped;
    // ed must not be used after the reset.
    FreeMsgLines(ed.curr_line);
    editor_.reset();
  }
}

TEST_F(EditorTest, ReflowEndsOnLongTexts) {
  // Words of every length up to past the margin, hard-ended lines of one
  // to three words: reflow must end, and no line may pass the margin
  // unless it is one cut word.
  Lines text;
  for (int i = 0; i < 40; ++i) {
    std::string line;
    for (int w = 0; w <= i % 3; ++w) line += std::string(1 + (i * 7 + w * 3) % 13, static_cast<char>('a' + w)) + " ";
    // The blank after the last word is turned into the hard return, so no line ends in a blank and
    // a newline together.
    line.back() = '\n';
    text.push_back(line);
  }
  // No line is empty, so the whole text is a single paragraph and one reflow has to work through
  // all forty lines.
  InternalEditor& ed = open(text, 0, 0, 18, 10, 10);
  run("{Reflow}");
  // Blanks and hard returns are left out of both strings because a reflow may add, move or drop
  // them; the letters must all survive in their order.
  std::string before, after;
  for (const std::string& s : text)
    for (char c : s)
      if (c != ' ' && c != '\n') before += c;
  for (const std::string& s : lines()) {
    // The size includes the trailing blank or hard return, so a cut word may have nine letters at
    // most when one of these follows it.
    EXPECT_LE(s.size(), 10u) << s;
    for (char c : s)
      if (c != ' ' && c != '\n') after += c;
  }
  EXPECT_EQ(after, before);
  // With no line after the paragraph, the cursor has to end on the last line of the text.
  EXPECT_EQ(ed.curr_line->next, nullptr);
}

}  // namespace
}  // namespace editor_test
