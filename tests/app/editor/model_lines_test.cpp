// The primitives on lines and texts, and what a failed precondition does.

#include "editor_fixture.h"
#include "yall/tracked_alloc.h"

namespace editor_test {
namespace {

using LinesTest = EditorTest;

TEST_F(LinesTest, TypeBitsFollowTheText) {
  // Each row gives the type before and after. Quote, hidden and kludge bits are worked out anew
  // from the text, while roles such as tearline, origin and block anchor stay as they were.
  struct Case {
    const char* label;
    const char* text;
    uint32_t before, after;
  };
  const Case kCases[] = {
      {"plain text", "text\n", 0, 0},
      {"a quote", " AB> text\n", 0, LineQuote},
      {"a quote no longer", "text\n", LineQuote, 0},
      {"a control line becomes hidden", "\x01MSGID: 1:2/3 4\n", LineKludge, LineHidden},
      {"a control line whose 0x01 is gone", "MSGID: 1:2/3 4\n", LineHidden | LineKludge, 0},
      {"other roles stay", "--- tear\n", LineTearline | LineBlockAnchor, LineTearline | LineBlockAnchor},
      {"empty text", "", LineQuote | LineOrigin, LineOrigin},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    MsgLine* line = Editinsertlinebelow(nullptr, c.text);
    line->type = c.before;
    Editsetlinetype(line);
    EXPECT_EQ(line->type, c.after);
    FreeMsgLines(line);
  }
  // A null line is reported through the range check and not followed; the report carries the
  // failed condition as text.
  Editsetlinetype(nullptr);
  EXPECT_EQ(range_checks(), (std::vector<std::string>{"__line == NULL"}));
}

TEST_F(LinesTest, InsertAndDeleteCharacters) {
  struct Case {
    const char* label;
    const char* text;
    int c, position;
    const char* after;
  };
  // A character added at the very end of a text without a hard return is followed by a blank, so
  // "ab" plus c is "abc ". A blank typed there adds no second one, and neither does an insertion
  // before the hard return or further left.
  const Case kCases[] = {
      {"into an empty text", "", 'x', 0, "x "},
      {"a blank at the end", "ab", ' ', 2, "ab "},
      {"at the end", "ab", 'c', 2, "abc "},
      {"before the hard return", "ab\n", 'c', 2, "abc\n"},
      {"at the start", "ab", 'c', 0, "cab"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    char* text = YSTRDUP(c.text);
    EXPECT_TRUE(Editstrins(text, c.c, c.position));
    EXPECT_STREQ(text, c.after);
    YFREE(text);
  }
  char* text = YSTRDUP("abc");
  EXPECT_TRUE(Editstrdel(text, 1));
  EXPECT_STREQ(text, "ac");
  EXPECT_TRUE(Editstrdel(text, 1));
  EXPECT_STREQ(text, "a");
  EXPECT_TRUE(range_checks().empty());
  // Out of bounds: reported, nothing touched.
  EXPECT_FALSE(Editstrins(text, 'x', 2));
  EXPECT_FALSE(Editstrdel(text, 1));
  EXPECT_FALSE(Editstrins(text, 'x', -1));
  EXPECT_STREQ(text, "a");
  char* none = nullptr;
  EXPECT_FALSE(Editstrins(none, 'x', 0));
  EXPECT_FALSE(Editstrdel(none, 0));
  // One entry for each failed call, in call order; position -1 is reported under the same
  // condition as one that is too large.
  EXPECT_EQ(range_checks(), (std::vector<std::string>{"__position > _length", "__position >= _length",
                                                       "__position > _length", "__string == NULL",
                                                       "__string == NULL"}));
  YFREE(text);
}

TEST_F(LinesTest, NewLinesAreZeroedAndLinked) {
  MsgLine* first = Editinsertlinebelow(nullptr, "one\n");
  MsgLine* third = Editinsertlinebelow(first, "three\n");
  // Inserted below first once third is already there, so it has to be linked in between. A null
  // text gives an empty string, not a null pointer.
  MsgLine* second = Editinsertlinebelow(first, nullptr);
  EXPECT_EQ(texts_of(first), (Lines{"one\n", "", "three\n"}));
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(second->colour, 0u);
  EXPECT_EQ(second->type, 0u);
  EXPECT_EQ(second->kind, 0u);
  ASSERT_NE(second->text, nullptr);
  FreeMsgLines(first);
}

TEST_F(LinesTest, FindingLines) {
  InternalEditor& ed = open({"a\n", "b\n", "c\n", "d\n", "e\n"}, 3, 0);
  EXPECT_STREQ(Editfindfirstline(ed)->text, "a\n");
  EXPECT_STREQ(Editfindtopline(ed)->text, "a\n");
  // The cursor's line on row 1: the top row shows the line before it.
  ed.row = 1;
  EXPECT_STREQ(Editfindtopline(ed)->text, "c\n");
  // More rows than lines above: the first line.
  ed.row = 9;
  EXPECT_STREQ(Editfindtopline(ed)->text, "a\n");

  // The index is found by counting lines from the start of the text to the one given.
  Editgetthisrow(ed, line_at(ed.curr_line, 2));
  EXPECT_EQ(ed.line_index, 2);
  Editgetthisrow(ed, nullptr);  // not in the text: stops at the last line
  EXPECT_EQ(ed.line_index, 4);

  EXPECT_EQ(Editfindanchor(ed), nullptr);
  // The anchor is put on the last line, below the cursor, so the search has to cover the whole
  // text and not just the part above.
  line_at(ed.curr_line, 4)->type |= LineBlockAnchor;
  EXPECT_STREQ(Editfindanchor(ed)->text, "e\n");
}

// Empty means no text at all or only the hard return; a single blank already counts as content.
// Without a line argument the cursor's line is tested.
TEST_F(LinesTest, EmptyLines) {
  InternalEditor& ed = open({"", "\n", " \n", "x"});
  EXPECT_TRUE(Editlineempty(ed));
  EXPECT_TRUE(Editlineempty(ed, line_at(ed.curr_line, 1)));
  EXPECT_FALSE(Editlineempty(ed, line_at(ed.curr_line, 2)));
  EXPECT_FALSE(Editlineempty(ed, line_at(ed.curr_line, 3)));
}

TEST_F(LinesTest, CursorMotionsScrollAndKeepTheIndex) {
  // Four rows over six lines.
  InternalEditor& ed = open({"zero\n", "one\n", "two\n", "three\n", "four\n", "five five\n"}, 3, 4, 4);
  EXPECT_EQ(shown(3), "three");
  run("{Down}");
  // The index moves on to 4 while the row stays at 3, and every line shown shifts up by one.
  EXPECT_EQ(ed.line_index, 4);
  EXPECT_EQ(ed.row, 3);
  EXPECT_EQ(ed.col, 4);  // "four\n": onto its hard return
  EXPECT_EQ(shown(0), "one");
  EXPECT_EQ(shown(3), "four");
  run("{Down}{Down}");  // the last line: nothing more
  EXPECT_EQ(ed.line_index, 5);
  EXPECT_EQ(ed.col, 4);
  run("{End}");
  EXPECT_EQ(ed.col, 9);
  run("{Up}{Up}{Up}{Up}");
  EXPECT_EQ(ed.line_index, 1);
  EXPECT_EQ(ed.row, 0);
  EXPECT_EQ(ed.col, 3);
  EXPECT_EQ(shown(0), "one");
  EXPECT_EQ(shown(1), "two");
  // Three steps go from column 3 to 0; the fourth moves to the hard return of "zero\n" and scrolls
  // it into view.
  run("{Left}{Left}{Left}{Left}");  // past the line start: the line above's end
  EXPECT_EQ(ed.line_index, 0);
  EXPECT_EQ(ed.col, 4);
  EXPECT_EQ(shown(0), "zero");
  EXPECT_EQ(shown(1), "one");
  // On the first line there is nothing above, so the index must not drop below 0.
  run("{Up}");
  EXPECT_EQ(ed.line_index, 0);
  EXPECT_TRUE(range_checks().empty());
}

TEST_F(LinesTest, RangeChecksGoToTheHook) {
  editor_hooks.range_check = nullptr;
  // Without the hook a failed check is only logged.
  EXPECT_FALSE(Editstrdel(nullptr, 0));
  // Column 7 lies beyond "abc\n" on purpose, so that the next key typed trips a check.
  InternalEditor& ed = open({"abc\n"}, 0, 7);
  struct Seen {
    InternalEditor* editor;
    std::string condition;
    long v1, v2;
    bool with_values;
  };
  // Static, because the hook below is a lambda without captures and could not reach an ordinary
  // local variable.
  static Seen seen;
  seen = Seen{};
  editor_hooks.range_check = [](InternalEditor* e, const char* condition, long v1, long v2, const char*, unsigned,
                                bool with_values) { seen = Seen{e, condition, v1, v2, with_values}; };
  // Zero selects overwrite mode, whose check on the column is the one expected below.
  ed.insert = 0;
  run("x");
  EXPECT_EQ(seen.editor, &ed);
  EXPECT_EQ(seen.condition, "col > _currline_len");
  EXPECT_EQ(seen.v1, 7);
  // The length counts the hard return: three letters and "\n" make 4.
  EXPECT_EQ(seen.v2, 4);
  EXPECT_TRUE(seen.with_values);
  // A failed check gives up the edit before the text is touched.
  EXPECT_EQ(lines(), (Lines{"abc\n"}));
}

}  // namespace
}  // namespace editor_test
