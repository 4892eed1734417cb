// The editor form of parsed lines and the way back, and the program-wide
// line stores.

#include "app/editor/model_form.h"

#include "editor_fixture.h"

namespace editor_test {
namespace {

// A line as the parser leaves it: no newline in the text, its ending held in the type bits
// instead.
struct Parsed {
  const char* text;
  uint32_t type;
};

// Chains the rows in order and returns the first line, or null for no rows. The type is assigned
// after the append, so it replaces whatever the append had set.
MsgLine* parsed(const std::vector<Parsed>& rows) {
  MsgLine* first = nullptr;
  MsgLine* last = nullptr;
  for (const Parsed& p : rows) {
    last = AppendTextLine(last, p.text);
    last->type = p.type;
    if (!first) first = last;
  }
  return first;
}

using FormTest = EditorTest;

TEST_F(FormTest, IntoEditorForm) {
  struct Case {
    const char* label;
    bool keep_hidden, keep_kludges;
    Lines expected;
  };
  // All three cases convert the same seven lines. Trailing white space is trimmed and the line end
  // goes into the text: the wrapped "para one   " keeps one blank, the hard "goes on  \t" ends in
  // "\n". Kludge and hidden lines are kept or removed by separate flags.
  const Case kCases[] = {
      {"control and hidden lines removed", false, false, {"para one ", "goes on\n", "\n", "> quote\n", "--- tear\n"}},
      {"control lines kept",
       false,
       true,
       {"\x01MSGID: 1:2/3 1\n", "para one ", "goes on\n", "\n", "> quote\n", "--- tear\n"}},
      {"hidden lines kept",
       true,
       false,
       {"para one ", "goes on\n", "\n", "> quote\n", "\x01X-UNKNOWN: y\n", "--- tear\n"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // A hex escape takes in every hex digit that follows, so a control line starting with A to F
    // would need its literal split after \x01.
    MsgLine* first = parsed({{"\x01MSGID: 1:2/3 1", LineKludge | LineHardEnd},
                             {"para one   ", LineWrapped},
                             {"goes on  \t", LineHardEnd},
                             {"", LineHardEnd},
                             {"> quote", LineQuote | LineHardEnd},
                             {"\x01X-UNKNOWN: y", LineHidden | LineHardEnd},
                             {"--- tear", LineTearline | LineHardEnd}});
    // The first line may be among those removed, so from here on only the returned head is used,
    // also for freeing.
    MsgLine* head = LinesToEditorForm(first, c.keep_hidden, c.keep_kludges);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_EQ(texts_of(head), c.expected);
    // The parser's roles stay.
    EXPECT_TRUE(LastLineOf(head)->type & LineTearline);
    FreeMsgLines(head);
  }
  // When every line is removed the result is null, and nothing is left to free.
  MsgLine* only_kludges = parsed({{"\x01PID: x", LineKludge | LineHardEnd}});
  EXPECT_EQ(LinesToEditorForm(only_kludges, false, false), nullptr);
}

TEST_F(FormTest, BackFromEditorForm) {
  // The text is the editor's form and the type what the line carried before. The first row has a
  // stale LineHardEnd, which must go because its text has no "\n"; "four " gains the bit because a
  // quote follows.
  struct Case {
    const char* label;
    const char* text;
    uint32_t type;
    const char* expected;
    bool hard;
  };
  // In one text, in this order: the marks depend on the next line.
  const Case kCases[] = {
      {"a soft line", "one two ", LineHardEnd, "one two", false},
      {"a hard line", "three  \n", 0, "three", true},
      {"a soft line before a quote ends hard", "four ", 0, "four", true},
      {"a quote", " AB> five\n", LineQuote, " AB> five", true},
      {"an empty soft text", "", 0, "", false},
      {"the signature separator", "--\n", 0, "-- ", true},
      {"a soft last line", "last ", 0, "last", false},
  };
  for (bool internet : {false, true}) {
    SCOPED_TRACE(internet ? "internet area" : "FTN area");
    MsgLine* first = nullptr;
    MsgLine* last = nullptr;
    for (const Case& c : kCases) {
      // A null line above starts a new text; after that each line goes below the last, which keeps
      // the table's order.
      last = Editinsertlinebelow(last, c.text);
      last->type = c.type;
      if (!first) first = last;
    }
    LinesFromEditorForm(first, internet);
    // The conversion works in place and keeps even the empty line, so lines and cases can be
    // walked side by side.
    MsgLine* line = first;
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.label);
      ASSERT_NE(line, nullptr);
      // The signature separator gets its trailing blank back only in an internet area; elsewhere
      // it stays "--".
      if (std::string(c.text) == "--\n" && !internet) EXPECT_STREQ(line->text, "--");
      else EXPECT_STREQ(line->text, c.expected);
      EXPECT_EQ((line->type & LineHardEnd) != 0, c.hard);
      line = line->next;
    }
    FreeMsgLines(first);
  }
}

TEST_F(FormTest, UndeleteStackKeepsTheNewestLines) {
  MsgLine* text = make_text({"a\n", "b\n", "c\n", "d\n"});
  MsgLine* rest = text;
  for (int i = 0; i < 3; ++i) {
    // The push takes the line out of the text and relinks it, so its successor has to be read
    // first.
    MsgLine* next = rest->next;
    PushUndelete(rest);
    rest = next;
  }
  EXPECT_EQ(texts_of(rest), (Lines{"d\n"}));
  // The top is the line pushed last, and older ones hang on prev, so the stack reads c, b, a.
  EXPECT_STREQ(edit_stores.undelete_top->text, "c\n");
  EXPECT_EQ(edit_stores.undelete_top->next, nullptr);
  EXPECT_STREQ(edit_stores.undelete_top->prev->text, "b\n");

  // Trimming to two drops the oldest line, a, and leaves c and b to be popped.
  TrimUndeleteStack(2);
  MsgLine* top = PopUndelete();
  ASSERT_NE(top, nullptr);
  EXPECT_STREQ(top->text, "c\n");
  // A popped line is cut off from the stack. Otherwise freeing top could reach "b\n", which is
  // popped and freed separately.
  EXPECT_EQ(top->prev, nullptr);
  MsgLine* below = PopUndelete();
  ASSERT_NE(below, nullptr);
  EXPECT_STREQ(below->text, "b\n");
  EXPECT_EQ(PopUndelete(), nullptr);
  FreeMsgLines(top);
  FreeMsgLines(below);

  // This hands the last line of the text to the stack, and trimming to 0 then discards it, so rest
  // is not freed here.
  PushUndelete(rest);
  TrimUndeleteStack(0);
  EXPECT_EQ(edit_stores.undelete_top, nullptr);
}

TEST_F(FormTest, PasteBufferInTextOrder) {
  MsgLine* text = make_text({"a\n", "b\n"});
  PasteBufferAppend(EditCopyLine(text));
  PasteBufferAppend(EditCopyLine(text->next));
  // Set after the first two copies were made, so only the third can carry the bit, which shows
  // that a copy takes the type along.
  text->type |= LineBlockAnchor;
  PasteBufferAppend(EditCopyLine(text));
  EXPECT_EQ(texts_of(edit_stores.paste_first), (Lines{"a\n", "b\n", "a\n"}));
  EXPECT_TRUE(LastLineOf(edit_stores.paste_first)->type & LineBlockAnchor);
  // The source text keeps its two lines, as the buffer holds copies; that is also why buffer and
  // text are freed separately.
  EXPECT_EQ(texts_of(text), (Lines{"a\n", "b\n"}));
  FreeEditBuffers();
  EXPECT_EQ(edit_stores.paste_first, nullptr);
  FreeMsgLines(text);
}

}  // namespace
}  // namespace editor_test
