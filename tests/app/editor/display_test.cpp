// The editor's rows on the cell grid: the window that paints nothing when
// it opens, lines in the colours of their kinds, the display characters,
// the end-of-text line, clearing, scrolling as the text changes.

#include "editor_fixture.h"

namespace editor_test {
namespace {

// Distinct colours for every editor role of the reader group.
constexpr int kText = 0x07, kCursor = 0x3E, kControl = 0x05, kBorder = 0x06, kTear = 0x0C, kBlock = 0x70,
              kOrigin = 0x09, kTagline = 0x0A, kQuote = 0x0E, kQuote2 = 0x0B, kSignature = 0x03;

// The colours are set before a test opens its editor, since open() draws at once. As the roles
// differ in colour, one attribute read from a row tells which role it was drawn in.
class DisplayTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    uint32_t* c = g_config->colours;
    auto reader = [c](int slot, int value) { c[ColourSlot(kColourReader, slot)] = static_cast<uint32_t>(value); };
    reader(0, 0);
    reader(1, kText);
    reader(3, kCursor);
    reader(4, kQuote);
    reader(5, kControl);
    reader(6, kBorder);
    reader(7, kTear);
    reader(8, kBlock);
    reader(9, kOrigin);
    reader(10, kTagline);
    c[kColourQuote2] = kQuote2;
    c[kColourSignature] = kSignature;
  }
  int row_attr(int row, int col = 0) const { return window_test::attr_at(editor_->top + row, col); }
};

TEST_F(DisplayTest, OpeningPaintsNothingAndTheEndLeavesTheText) {
  window_test::pattern_screen(25, 80);
  const window_test::Grid before = window_test::snapshot();
  {
    // Built directly, because open() would draw a text. Rows 6 to 23 are 18 rows, and max_row is
    // the last index within the window, 23 - 6 = 17. The inner scope ends the editor while the
    // screen can still be compared.
    InternalEditor ed(0, 6, 79, 23, kNoFrameBox);
    EXPECT_EQ(ed.max_col, 79);
    EXPECT_EQ(ed.max_row, 17);
    EXPECT_EQ(ed.insert, 1);
    EXPECT_EQ(current_editor, &ed);
    EXPECT_GRID_EQ(window_test::snapshot(), before);
    MsgLine* text = make_text({"hello\n"});
    Editdispline(ed, text, 0);
    // The lines were never linked to the editor, so the test frees them itself.
    FreeMsgLines(text);
  }
  EXPECT_EQ(current_editor, nullptr);
  EXPECT_EQ(window_manager.active, nullptr);
  // The drawn row stays; the rows never drawn keep what was there.
  EXPECT_EQ(window_test::row_text(6, 0, 6), "hello ");
  const window_test::Grid after = window_test::snapshot();
  for (int c = 0; c < 80; ++c) EXPECT_EQ(after.cells[7 * 80 + c], before.cells[7 * 80 + c]) << c;
}

TEST_F(DisplayTest, OneLineOnSeventeenRows) {
  // A marker just below the window: 17 rows from row 6 end at row 22, so row 23 must keep its 'z'.
  platform::screen().set(6 + 17, 0, platform::Cell{'z', 0x07});
  open({"only line\n"}, 0, 0, 17);
  EXPECT_EQ(shown(0), "only line");
  EXPECT_EQ(row_attr(0), kText);
  EXPECT_EQ(shown(1), std::string(80, '\xC4'));
  EXPECT_EQ(row_attr(1), kBorder);
  EXPECT_EQ(row_attr(1, 79), kBorder);
  for (int r = 2; r < 17; ++r) {
    EXPECT_EQ(shown(r), "") << r;
    EXPECT_EQ(row_attr(r), kText) << r;
  }
  // Nothing below the window.
  EXPECT_EQ(window_test::char_at(6 + 17, 0), 'z');
}

TEST_F(DisplayTest, ColoursByLineKind) {
  struct Case {
    const char* label;
    const char* text;
    uint32_t type;
    int colour;
  };
  const Case kCases[] = {
      {"plain text", "text\n", 0, kText},
      {"odd quote depth", " AB> text\n", 0, kQuote},
      {"even quote depth", " AB>> text\n", 0, kQuote2},
      {"hidden control line", "\x01X-THING: 1\n", 0, kControl},
      {"known kludge", "SEEN-BY: 1/2\n", LineKludge, kControl},
      {"tagline", "... tag\n", LineTagline, kTagline},
      {"tearline", "--- tear\n", LineTearline, kTear},
      {"origin", " * Origin: x (1:2/3)\n", LineOrigin, kOrigin},
      {"signature", "sig\n", LineSignature, kSignature},
      {"the block anchor over a quote", " AB> text\n", LineBlockAnchor, kBlock},
      {"a tagline that looks like a quote", " AB> tag\n", LineTagline, kTagline},
  };
  std::vector<std::string> texts;
  for (const Case& c : kCases) texts.emplace_back(c.text);
  InternalEditor& ed = open(texts);
  MsgLine* line = Editfindfirstline(ed);
  for (const Case& c : kCases) {
    // The bits are added to those make_text has already set from the text, so the cases with type
    // 0 test that detection alone. open() drew the rows before this change, hence the Editrefresh
    // that follows.
    line->type |= c.type;
    line = line->next;
  }
  Editrefresh(ed, Editfindfirstline(ed), 0);
  // The eleven cases fit in the default 18 rows, so a case's index is also its row.
  int row = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(row_attr(row), c.colour);
    EXPECT_EQ(row_attr(row, 79), c.colour);  // the padding too
    ++row;
  }
}

TEST_F(DisplayTest, DisplayCharactersShowBlanksAndHardReturns) {
  g_editor_settings->return_mark_char = '<';
  g_editor_settings->blank_mark_char = '.';
  // The first line has no hard return, so it ends in the mark of its trailing blank and gets no
  // '<'. The empty third line shows neither mark.
  open({"a soft line ", "a hard line\n", ""}, 0, 0, 5);
  EXPECT_EQ(shown(0), "a.soft.line.");
  EXPECT_EQ(shown(1), "a.hard.line<");
  EXPECT_EQ(shown(2), "");
  // The end-of-text line is drawn in its own colour, untranslated.
  EXPECT_EQ(shown(3), std::string(80, '\xC4'));
  // Explicit colours leave the text alone.
  InternalEditor& ed = *editor_;
  Editdispstring(ed, "x y\n", 4, 0x1F);
  EXPECT_EQ(window_test::row_text(ed.top + 4, 0, 4), "x y\n");
  EXPECT_EQ(row_attr(4), 0x1F);
}

TEST_F(DisplayTest, RowsAreCutToTheWindow) {
  platform::screen().set(6 + 5, 0, platform::Cell{'z', 0x07});
  InternalEditor& ed = open({"x\n"}, 0, 0, 5);
  // Ninety characters against 80 columns: the check fires, yet the first 80 are still drawn. Row 1
  // keeps its end-of-text line, which shows that the other ten did not run over.
  const std::string wide(90, 'w');
  Editdispstring(ed, wide.c_str(), 0, -1);
  EXPECT_EQ(shown(0), std::string(80, 'w'));
  EXPECT_EQ(window_test::char_at(ed.top + 1, 0), 0xC4);
  EXPECT_EQ(range_checks(), (std::vector<std::string>{"_length > (maxcol+1)"}));
  // Five rows have indexes 0 to 4, so row 5 is the first one outside. This check and the one for
  // the null string are added behind the length check, which is why they are found at index 1 and
  // at the back.
  Editdispstring(ed, "y", 5, -1);
  Editdispstring(ed, nullptr, 0, -1);
  EXPECT_EQ(range_checks().back(), "__string == NULL");
  EXPECT_EQ(range_checks()[1], "__row > maxrow");
  // The row below the window is not drawn on.
  EXPECT_EQ(window_test::char_at(ed.top + 5, 0), 'z');
}

TEST_F(DisplayTest, ClearToTheEndOfARow) {
  InternalEditor& ed = open({"abcdef\n"}, 0, 0, 5);
  Editgotorowcol(ed, 3, 0);
  EXPECT_EQ(ed.screen_col, 3);
  EXPECT_EQ(ed.screen_row, 0);
  EXPECT_EQ(Video().cursor_row, ed.top);
  EXPECT_EQ(Video().cursor_column, 3);
  // With -1 for both, clearing starts at the position Editgotorowcol stored, column 3 of row 0.
  // The explicit columns further down leave that stored position as it is.
  Editclreol(ed, -1, -1);
  EXPECT_EQ(shown(0), "abc");
  Editclreol(ed, 1, 0);
  EXPECT_EQ(shown(0), "a");
  EXPECT_EQ(row_attr(0, 1), kText);
  Editclreol(ed, 80, 0);  // past the right edge: nothing
  EXPECT_EQ(shown(0), "a");
  // Column 80 is one past max_col. Unlike Editclreol, which ignores it silently, this call fires a
  // check and keeps the old column 3.
  Editgotorowcol(ed, 80, 0);
  EXPECT_EQ(range_checks(), (std::vector<std::string>{"__col > maxcol"}));
  EXPECT_EQ(ed.screen_col, 3);
}

TEST_F(DisplayTest, WrapOpensARowBelow) {
  InternalEditor& ed = open({"aaaa bbbb\n", "next\n", "last\n"}, 0, 9, 5);
  // The tenth character reaches the text margin of 10, so the line breaks at its blank. The cursor
  // follows its word: from column 10 of the long line to column 5 of the new row, after "bbbbb".
  run("b");
  EXPECT_EQ(shown(0), "aaaa");
  EXPECT_EQ(shown(1), "bbbbb");
  EXPECT_EQ(shown(2), "next");
  EXPECT_EQ(shown(3), "last");
  EXPECT_EQ(shown(4), std::string(80, '\xC4'));
  EXPECT_EQ(ed.row, 1);
  EXPECT_EQ(Video().cursor_row, ed.top + 1);
  EXPECT_EQ(Video().cursor_column, 5);
}

TEST_F(DisplayTest, OverflowIntoTheNextLineIsDrawn) {
  open({"aaaa bbbb ", "cccc\n"}, 0, 4, 5);
  // The first line ends softly, so the pushed-out word joins the line below: "bbbb " and "cccc"
  // make nine characters, which fit. No row is added, and the end-of-text line stays on row 2.
  run("x");
  EXPECT_EQ(shown(0), "aaaax");
  EXPECT_EQ(shown(1), "bbbb cccc");
  EXPECT_EQ(shown(2), std::string(80, '\xC4'));
}

TEST_F(DisplayTest, WrapOnTheBottomRowScrollsTheWindowUp) {
  InternalEditor& ed = open({"zero\n", "one\n", "two\n", "aaaa bbbb\n"}, 3, 9, 4);
  EXPECT_EQ(shown(3), "aaaa bbbb");
  // The cursor's line goes from index 3 to 4 but the bottom row is 3, so the top line becomes 4 -
  // 3 = 1, "one".
  run("b");
  EXPECT_EQ(ed.row, 3);
  EXPECT_EQ(ed.line_index, 4);
  EXPECT_EQ(shown(0), "one");
  EXPECT_EQ(shown(1), "two");
  EXPECT_EQ(shown(2), "aaaa");
  EXPECT_EQ(shown(3), "bbbbb");
}

TEST_F(DisplayTest, DeletingRedrawsBelow) {
  open({"abc\n", "def\n", "ghi\n"}, 0, 3, 5);
  // Column 3 is the hard return, so deleting it joins the two lines. Row 3 held the end-of-text
  // line before and must be blanked once that has moved up to row 2.
  run("{Del}");
  EXPECT_EQ(shown(0), "abcdef");
  EXPECT_EQ(shown(1), "ghi");
  EXPECT_EQ(shown(2), std::string(80, '\xC4'));
  EXPECT_EQ(shown(3), "");
}

TEST_F(DisplayTest, StyleCodesAreDrawnOverTheRow) {
  g_config->switch_bytes[kSwitchStyleCodes] = 1;
  g_config->colours[ColourSlot(kColourStyleCodes, 2)] = 0x4F;
  open({"a *bold* word\n"}, 0, 0, 3);
  EXPECT_EQ(shown(0), "a *bold* word");
  EXPECT_EQ(row_attr(0, 0), kText);
  // Column 3 is the 'b' of "bold" and column 10 lies in "word". Only attributes change: the
  // asterisks stay in the row, so the columns still match the text.
  EXPECT_EQ(row_attr(0, 3), 0x4F);
  EXPECT_EQ(row_attr(0, 10), kText);
}

}  // namespace
}  // namespace editor_test
