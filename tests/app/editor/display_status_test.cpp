// The editor's status line after each key (the position, the abbreviation
// completion, the comment lookup), the cursor cell and the insert-mode
// indicator.

#include "editor_fixture.h"
#include "yall/services.h"

namespace editor_test {
namespace {

class StatusTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Both tables take strings in pairs, first what is typed and then what it brings, so the order
    // of these calls matters.
    YEditTrigger& completions = g_editor_settings->completion_triggers;
    completions.AddString("btw");
    completions.AddString("by the way");
    YEditTrigger& comments = g_editor_settings->comment_triggers;
    comments.AddString("");
    comments.AddString("an empty word never matches");
    comments.AddString("fido");
    comments.AddString("a network");
  }
  // A key typed as the main loop types it, then the status line.
  void type(InternalEditor& ed, const char* text) {
    for (const char* p = text; *p; ++p) {
      // Set before each character because Editstatusline completes an abbreviation only after a
      // typed character; at 0 it leaves the text as it stands.
      ed.typed_char = 1;
      Editinsertchar(ed, static_cast<unsigned char>(*p));
      // Called after every character, since a completion changes the text and moves the cursor at
      // which the next character goes in.
      Editstatusline(ed);
    }
  }
};

TEST_F(StatusTest, PositionAndComment) {
  InternalEditor& ed = open({"first\n", "second\n"}, 1, 3);
  Editstatusline(ed);
  EXPECT_STREQ(StatusText(), "Edit 2,4. ");
  ed.col = 0;
  // The line becomes FiDosecond with the cursor at column 4: the lookup takes just the letters
  // before the cursor and ignores their case. One more letter makes FiDox, which has no comment.
  type(ed, "FiDo");
  EXPECT_STREQ(StatusText(), "Edit 2,5. a network");
  type(ed, "x");
  EXPECT_STREQ(StatusText(), "Edit 2,6. ");
}

TEST_F(StatusTest, CompletionReplacesTheAbbreviation) {
  struct Case {
    const char* label;
    const char* typed;
    const char* line;
  };
  const Case kCases[] = {
      {"expanded as soon as its last letter is typed", "say btw", "say by the way\n"},
      {"the case must match", "say BTW", "say BTW\n"},
      {"an abbreviation inside a word is expanded too", "abtw", "aby the way\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // Margins of 40 keep the 14 characters of "say by the way" on one line; the default of 10
    // would wrap them.
    InternalEditor& ed = open({"\n"}, 0, 0, 5, 40, 40);
    type(ed, c.typed);
    EXPECT_EQ(lines(), (Lines{c.line}));
    EXPECT_EQ(ed.col, static_cast<int>(std::strlen(c.line)) - 1);
    // The lines are reached through the editor, so they go first. With editor_ then null, the
    // close() in the next open() frees nothing twice.
    FreeMsgLines(editor_->curr_line);
    editor_.reset();
  }
}

TEST_F(StatusTest, CompletionOnlyAfterATypedCharacter) {
  InternalEditor& ed = open({"btw\n"}, 0, 3);
  ed.typed_char = 0;
  Editstatusline(ed);
  EXPECT_EQ(lines(), (Lines{"btw\n"}));
}

TEST_F(StatusTest, CursorCellInTheCursorColour) {
  g_config->colours[ColourSlot(kColourReader, 3)] = 0x4E;
  g_editor_settings->return_mark_char = '<';
  // Column 2 is the hard return, drawn as '<' because the mark is set before open() draws. The
  // cursor changes only the attribute there.
  InternalEditor& ed = open({"ab\n"}, 0, 2);
  const int before = window_test::attr_at(ed.top, 2);
  EditCursorCell cell = EditShowCursorCell(ed);
  EXPECT_EQ(window_test::attr_at(ed.top, 2), 0x4E);
  EXPECT_EQ(window_test::char_at(ed.top, 2), '<');
  EditRestoreCursorCell(cell);
  EXPECT_EQ(window_test::attr_at(ed.top, 2), before);
  EXPECT_EQ(window_test::char_at(ed.top, 2), '<');
  // -1 keeps the cell's own colour.
  g_config->colours[ColourSlot(kColourReader, 3)] = static_cast<uint32_t>(-1);
  cell = EditShowCursorCell(ed);
  EXPECT_EQ(window_test::attr_at(ed.top, 2), before);
  EditRestoreCursorCell(cell);
}

TEST_F(StatusTest, InsertIndicatorOnTheHeadersSeparatorRow) {
  g_config->colours[ColourSlot(kColourHeader, 8)] = 0x1E;
  g_config->colours[ColourSlot(kColourHeader, 6)] = 0x17;
  static int header = 0;
  header = OpenWindow(0, 0, 5, 79, 5, 0x07, 0x07, -1, -1);
  editor_hooks.header_window = [] { return header; };
  InternalEditor& ed = open({"a\n"});
  Editdispins(ed);
  EXPECT_EQ(window_test::row_text(5, 74, 5), " Ins ");
  EXPECT_EQ(window_test::attr_at(5, 74), 0x1E);
  // Leaving insert mode must put the separator back, not blanks: five line characters in the
  // colour of slot 6.
  ed.insert = 0;
  Editdispins(ed);
  EXPECT_EQ(window_test::row_text(5, 74, 5), std::string(5, '\xC4'));
  EXPECT_EQ(window_test::attr_at(5, 74), 0x17);
}

}  // namespace
}  // namespace editor_test
