// The body view on the screen: the page state that attach works out, the
// paging operations and their bounds, the scroll bar, the lines the display
// switches let through, and the colours the lines are drawn in.

#include <string>
#include <vector>

#include "app/text/stylecodes.h"
#include "app/text/tokens_text.h"
#include "viewer_fixture.h"

namespace viewer_test {
namespace {

using Body = ViewerTest;

TEST_F(Body, AnEmptyMessageShowsBlankRows) {
  plain_lines(0);
  show_body(5);
  EXPECT_EQ(body_.first, 0);
  EXPECT_EQ(body_.more_below, 0);
  EXPECT_EQ(body_.scrollbar_shown, 0);
  for (int row = 0; row < 18; ++row) {
    EXPECT_EQ(body_row(row), "") << row;
    EXPECT_EQ(attr_at(6 + row, 0), kBodyText) << row;
  }
  EXPECT_EQ(body_.go_top(1), 1);  // forced, it draws all the same
  EXPECT_EQ(body_.line_down(), 0);
  EXPECT_EQ(body_.page_down_if_more(), 0);
}

TEST_F(Body, AShortMessageFitsAndNothingPages) {
  plain_lines(10);
  show_body(0, 20);
  EXPECT_EQ(body_.scrollbar_shown, 0);
  EXPECT_EQ(body_.text_width, 80);
  EXPECT_EQ(body_.more_below, 0);
  EXPECT_EQ(body_row(0), "line 0");
  EXPECT_EQ(body_row(9), "line 9");
  EXPECT_EQ(body_row(10), "");
  // The picture is taken before the calls, so a call that returned 0 but still drew something
  // different would be caught.
  const window_test::Grid before = window_test::snapshot();
  EXPECT_EQ(body_.go_top(0), 0);
  EXPECT_EQ(body_.go_bottom(), 0);
  EXPECT_EQ(body_.page_up(), 0);
  EXPECT_EQ(body_.page_down(), 0);
  EXPECT_EQ(body_.line_up(), 0);
  EXPECT_EQ(body_.line_down(), 0);
  EXPECT_EQ(body_.page_down_if_more(), 0);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}

TEST_F(Body, AttachHoldsTheFirstLineWithinTheText) {
  plain_lines(30);
  struct Case {
    const char* label;
    int top, first, last, more;
  };
  const Case cases[] = {
      {"from the start", 0, 0, 19, 1},
      {"a negative top", -4, 0, 19, 1},
      {"in the middle", 12, 12, 31, 0},
      {"past the end", 500, 29, 48, 0},
  };
  for (const Case& c : cases) {
    show_body(c.top, 20);
    EXPECT_EQ(body_.first, c.first) << c.label;
    EXPECT_EQ(body_.last, c.last) << c.label;
    EXPECT_EQ(body_.more_below, c.more) << c.label;
    EXPECT_EQ(body_row(0, 79), "line " + std::to_string(c.first)) << c.label;
  }
}

TEST_F(Body, ASearchHitInTheBodyMovesThePageToIt) {
  struct Case {
    const char* label;
    int hit, first;
  };
  const Case cases[] = {
      {"a third of the page above the hit", 50, 43},
      {"not above the first line", 3, 0},
      {"not past the last page", 95, 79},
  };
  for (const Case& c : cases) {
    // The message is built anew for each case, so the hit marked in the previous one is gone.
    plain_lines(100);
    msg_->visible[c.hit]->type |= LineSearchHit;
    // The line's flag is not enough to move the page; this value has to report a hit in the body
    // too. With 0x01, further down, the same flagged line leaves the page at 7.
    msg_->search_hits[0] = 0x08;
    show_body(0, 21);
    EXPECT_EQ(body_.first, c.first) << c.label;
    EXPECT_EQ(body_row(c.hit - c.first, 79), "line " + std::to_string(c.hit)) << c.label;
    EXPECT_EQ(attr_at(6 + c.hit - c.first, 0), kBodyHigh) << c.label;
    // Column 78 is the last one of the text, next to the scroll bar.
    EXPECT_EQ(attr_at(6 + c.hit - c.first, 78), kBodyHigh) << c.label << ": padded in the colour";
  }
  // A hit elsewhere in the message leaves the page where the caller put it.
  plain_lines(100);
  msg_->visible[50]->type |= LineSearchHit;
  msg_->search_hits[0] = 0x01;
  show_body(7, 21);
  EXPECT_EQ(body_.first, 7);
}

TEST_F(Body, PagingDownAndUp) {
  plain_lines(30);
  show_body(0, 20);
  EXPECT_EQ(body_.scrollbar_shown, 1);
  EXPECT_EQ(body_.text_width, 79);

  ASSERT_EQ(body_.page_down(), 1);
  EXPECT_EQ(body_.first, 19);
  EXPECT_EQ(body_.last, 38);
  EXPECT_EQ(body_.more_below, 0);
  EXPECT_EQ(body_row(0, 79), "line 19");
  EXPECT_EQ(body_row(10, 79), "line 29");
  for (int row = 11; row < 20; ++row) EXPECT_EQ(body_row(row, 79), "") << row;
  EXPECT_EQ(body_.page_down(), 0) << "nothing more below";
  EXPECT_EQ(body_.page_down_if_more(), 0);

  ASSERT_EQ(body_.page_up(), 1);
  EXPECT_EQ(body_.first, 0);
  EXPECT_EQ(body_.last, 19);
  EXPECT_EQ(body_.more_below, 1);
  EXPECT_EQ(body_row(0, 79), "line 0");
  EXPECT_EQ(body_.page_up(), 0) << "at the top";

  EXPECT_EQ(body_.page_down_if_more(), 1);
  EXPECT_EQ(body_.first, 19);
}

TEST_F(Body, HomeEndAndGotoLine) {
  plain_lines(30);
  show_body(0, 20);
  ASSERT_EQ(body_.go_bottom(), 1);
  // 30 lines less 20 rows: going to the end fills the page, whereas paging down from the top stops
  // at 19 with blank rows below.
  EXPECT_EQ(body_.first, 10);
  EXPECT_EQ(body_.last, 29);
  EXPECT_EQ(body_.more_below, 0);
  EXPECT_EQ(body_row(19, 79), "line 29");
  ASSERT_EQ(body_.go_top(0), 1);
  EXPECT_EQ(body_.first, 0);
  EXPECT_EQ(body_.more_below, 1);
  EXPECT_EQ(body_row(0, 79), "line 0");

  // The line asked for goes on top even though a full page would have to start at 10.
  ASSERT_EQ(body_.goto_line(25), 1);
  EXPECT_EQ(body_.first, 25);
  EXPECT_EQ(body_.more_below, 0);
  EXPECT_EQ(body_row(4, 79), "line 29");
  EXPECT_EQ(body_row(5, 79), "");
  // An index outside the text is not limited, and draws blank rows.
  ASSERT_EQ(body_.goto_line(-3), 1);
  EXPECT_EQ(body_row(0, 79), "");
  EXPECT_EQ(body_row(3, 79), "line 0");
  EXPECT_EQ(body_.line_up(), 0);
  ASSERT_EQ(body_.goto_line(40), 1);
  EXPECT_EQ(body_row(0, 79), "");
  // Moving up needs only a first line above 0, so it goes from 40 to 39 and the row is still
  // blank.
  EXPECT_EQ(body_.line_up(), 1) << "first is above 0";
  EXPECT_EQ(body_row(0, 79), "");
  EXPECT_EQ(body_.line_down(), 0) << "the last line is above the page";
}

TEST_F(Body, LineByLineKeepsTheScrollBarColumn) {
  plain_lines(30);
  show_body(0, 20);
  // Collects the bar's column over the 20 body rows, so that its whole picture can be compared at
  // once.
  auto bar = [] {
    std::string column;
    for (int row = 6; row < 26; ++row) column += static_cast<char>(char_at(row, 79));
    return column;
  };
  const std::string bar_at_top = bar();
  EXPECT_EQ(char_at(6, 79), 24);
  EXPECT_EQ(char_at(25, 79), 25);
  for (int row = 6; row < 26; ++row)
    EXPECT_TRUE(attr_at(row, 79) == kBodyBar || attr_at(row, 79) == ReverseAttribute(kBodyBar)) << row;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(body_.line_down(), 1) << i;
  EXPECT_EQ(body_.line_down(), 0) << "the last line is shown";
  EXPECT_EQ(body_.first, 10);
  EXPECT_EQ(body_.more_below, 0);
  EXPECT_EQ(body_row(0, 79), "line 10");
  EXPECT_EQ(body_row(19, 79), "line 29");
  EXPECT_NE(bar(), bar_at_top) << "the thumb moved";
  // The end cells stay in place while the text beside them scrolls.
  EXPECT_EQ(char_at(6, 79), 24);

  ASSERT_EQ(body_.line_up(), 1);
  EXPECT_EQ(body_.first, 9);
  EXPECT_EQ(body_.more_below, 1);
  EXPECT_EQ(body_row(0, 79), "line 9");
  EXPECT_EQ(body_row(19, 79), "line 28");
  for (int i = 0; i < 9; ++i) ASSERT_EQ(body_.line_up(), 1);
  EXPECT_EQ(body_.line_up(), 0);
  // Back at the first line, the column must equal the one saved at the start, so the ten steps
  // down and up leave no trace in it.
  EXPECT_EQ(bar(), bar_at_top);
}

TEST_F(Body, WithoutTheScrollBarSwitchTheTextUsesTheWholeWidth) {
  // The 30 lines still overflow the 20 rows; the switch alone keeps the bar away, and column 79
  // goes to the text.
  g_config->switch_bytes[kSwitchScrollBarMsg] = 0;
  plain_lines(30);
  show_body(0, 20);
  EXPECT_EQ(body_.scrollbar_shown, 0);
  EXPECT_EQ(body_.text_width, 80);
  EXPECT_EQ(char_at(6, 79), ' ');
  EXPECT_EQ(attr_at(6, 79), 0x71) << "the line's colour to the last column";
  EXPECT_EQ(body_.line_down(), 1);
  EXPECT_EQ(body_row(0), "line 1");
}

TEST_F(Body, TheDisplaySwitchesChooseTheControlAndHiddenLines) {
  struct Case {
    const char* label;
    int hidden, kludges;
    std::vector<std::string> rows;
  };
  // The two switches work independently: one lets the MSGID line through, the other the unknown
  // control line, and neither affects the ordinary text or the tear line.
  const Case cases[] = {
      {"neither", 0, 0, {"Hello", "--- tear"}},
      {"control lines", 0, 1, {"\x01MSGID: 2:5020/1 1234abcd", "Hello", "--- tear"}},
      {"hidden lines", 1, 0, {"\x01XUNKNOWN: value", "Hello", "--- tear"}},
      {"both", 1, 1, {"\x01MSGID: 2:5020/1 1234abcd", "\x01XUNKNOWN: value", "Hello", "--- tear"}},
  };
  for (const Case& c : cases) {
    parse("\x01MSGID: 2:5020/1 1234abcd\r\x01XUNKNOWN: value\rHello\r--- tear\r", 79, 1);
    BuildVisibleLines(area_.get(), *msg_, c.hidden, c.kludges, 1);
    show_body(0, 18);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      // The console shows 0x01 as it is; the row holds the line's text.
      EXPECT_EQ(body_row(static_cast<int>(i)), c.rows[i]) << c.label << " row " << i;
    }
    // The row after the last expected one must be blank, otherwise an extra line would go
    // unnoticed.
    EXPECT_EQ(body_row(static_cast<int>(c.rows.size())), "") << c.label;
  }
}

TEST_F(Body, LinesKeepTheColoursOfTheirRoles) {
  parse("\x01MSGID: 2:5020/1 1\rText\r> quoted\r>> deeper\r... tagline\r--- tear\r * Origin: here (2:5020/1)\r",
        79, 1);
  BuildVisibleLines(area_.get(), *msg_, 1, 1, 1);
  show_body(0, 18);
  struct Expect {
    const char* text;
    int colour;
  };
  // Each kind of line has a colour of its own, so a line taken for another kind fails here even if
  // its text is right.
  const Expect expected[] = {
      {"\x01MSGID: 2:5020/1 1", 0x75}, {"Text", 0x71},     {"> quoted", 0x74},
      {">> deeper", 0x7D},              {"... tagline", 0x7A}, {"--- tear", 0x77},
      {" * Origin: here (2:5020/1)", 0x79},
  };
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(body_row(row, 79), expected[row].text) << row;
    EXPECT_EQ(attr_at(6 + row, 0), expected[row].colour) << row;
    EXPECT_EQ(attr_at(6 + row, 78), expected[row].colour) << row << ": padded in the line's colour";
  }
  // 0x70, the view's own colour, differs from the 0x71 of plain text, so a blank row can be told
  // from an empty text line.
  EXPECT_EQ(attr_at(6 + 7, 0), kBodyText) << "below the text: the blank line";
}

TEST_F(Body, TheHexDumpAndRot13FormsAreShownAsTheyAre) {
  // Set before parsing, since it makes the parser produce the dump; the raw text "ignored" does
  // not appear on the checked rows.
  driver_->attributes.set(kAttrHex);
  driver_->reloaded = "0123456789ABCDEFGHIJ";
  parse("ignored\r", 79, 1);
  show_body(0, 18);
  EXPECT_EQ(body_row(0), "Header dump");
  EXPECT_EQ(body_row(2), "Hexdump of message text:");
  EXPECT_EQ(body_row(4).substr(0, 7), "0000   ");

  // Cleared again, or the next text would be turned into a dump as well.
  driver_->attributes.clear(kAttrHex);
  parse("Uryyb jbeyq\r", 79, 1);
  Rot13Lines(*msg_);
  // The view is still open from show_body, so attaching and painting again are enough to show the
  // changed lines.
  body_.attach(area_.get(), msg_, 0);
  body_.paint();
  EXPECT_EQ(body_row(0), "Hello world");
}

TEST_F(Body, StyleCodesAreDrawnWhenSwitchedOn) {
  uint32_t* c = g_config->colours;
  c[ColourSlot(kColourStyleCodes, 1 + kStyleBold)] = 0x5E;
  parse("a *bold* word\r", 79, 1);
  struct Case {
    const char* label;
    int on, strip;
    const char* row;
    int bold_column;
  };
  // The text is parsed once, before the loop, so the switches take effect when the view shows the
  // line. Hiding the codes does nothing while styles are off. Column 2 is the opening asterisk
  // when codes are shown, coloured like the word, and the "b" when they are stripped.
  const Case cases[] = {
      {"off", 0, 1, "a *bold* word", -1},
      {"shown with the codes", 1, 0, "a *bold* word", 2},
      {"stripped", 1, 1, "a bold word", 2},
  };
  for (const Case& k : cases) {
    g_config->switch_bytes[kSwitchStyleCodes] = static_cast<uint8_t>(k.on);
    g_config->stylecode_hide = static_cast<uint8_t>(k.strip);
    show_body(0, 18);
    EXPECT_EQ(body_row(0), k.row) << k.label;
    if (k.bold_column >= 0) {
      EXPECT_EQ(attr_at(6, k.bold_column), 0x5E) << k.label;
      EXPECT_EQ(attr_at(6, 0), 0x71) << k.label;
    } else {
      // Column 3 is the "b" here, because the asterisk before it is still shown.
      EXPECT_EQ(attr_at(6, 3), 0x71) << k.label;
    }
  }
}

TEST_F(Body, AStyledLineStaysWithinTheTextWidth) {
  // A line wider than the view (parsed wider than the screen) whose styled
  // word reaches into the scroll bar's column.
  g_config->colours[ColourSlot(kColourStyleCodes, 1 + kStyleBold)] = 0x5E;
  // 73 letters and a blank put the opening asterisk at column 74, so with its codes the word
  // covers columns 74 to 79, the last being the scroll bar's.
  const std::string wide = std::string(73, 'x') + " *bold* xxxx";
  // The width of 200 keeps the line from being wrapped, and the 40 empty lines make the text
  // longer than the page, so that the bar appears.
  parse(wide + "\r" + std::string(40, '\r'), 200, 1);
  ASSERT_GT(msg_->visible_count, 18);
  g_config->switch_bytes[kSwitchStyleCodes] = 1;
  // The codes have to stay visible: without the two asterisks the word would end before column 79.
  g_config->stylecode_hide = 0;
  show_body(0, 18);
  EXPECT_EQ(body_.text_width, 79);
  EXPECT_EQ(attr_at(6, 74), 0x5E);
  // The "d" at column 78 is the last cell that may take the bold colour; the closing asterisk is
  // cut off.
  EXPECT_EQ(attr_at(6, 78), 0x5E);
  EXPECT_EQ(char_at(6, 79), 24) << "the styled word does not run over the scroll bar";
}

}  // namespace
}  // namespace viewer_test
