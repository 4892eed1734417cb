// The visible-line array under each display switch, the folding of hidden
// quotes, the blank lines between quotes and text, the "@position" marks,
// and the hex-dump view of an area.

#include <cstring>

#include "parser_fixture.h"
#include "yall/services.h"

namespace {

TEST_F(ParserTest, AnEmptyTextShowsNothing) {
  parse("");
  EXPECT_EQ(msg_->lines, nullptr);
  // Even without lines there is an array, holding just the closing null pointer, so a walk up to
  // the null works for an empty message. The check has to stop the test here, because visible[0]
  // is read below.
  ASSERT_NE(msg_->visible, nullptr);
  EXPECT_EQ(msg_->visible_count, 0);
  EXPECT_EQ(msg_->visible[0], nullptr);
}

TEST_F(ParserTest, TheVisibleLinesUnderEachDisplaySwitch) {
  // The two control lines differ in kind: MSGID is shown by the kludges switch, FOO by the hidden
  // switch.
  parse("\x01MSGID: 1:1/1 1\r\x01" "FOO: x\r> quoted\r> more\rtext\r");
  const std::string kludge = "\x01MSGID: 1:1/1 1";
  const std::string hidden = "\x01" "FOO: x";
  struct Case {
    const char* label;
    // In the order in which BuildVisibleLines takes them.
    int hidden, kludges, quotes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the defaults: quotes only", 0, 0, 1, {"> quoted", "> more", "text"}},
      {"hidden lines", 1, 0, 1, {hidden, "> quoted", "> more", "text"}},
      {"control lines", 0, 1, 1, {kludge, "> quoted", "> more", "text"}},
      {"both", 1, 1, 1, {kludge, hidden, "> quoted", "> more", "text"}},
      {"quotes folded", 0, 0, 0, {"> quoted", "text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The text is parsed once and just the visible array is built anew. At this call the area's
    // switches still hold other values, such as those of the preceding case, so the arguments have
    // to win over them.
    BuildVisibleLines(area_.get(), *msg_, c.hidden, c.kludges, c.quotes);
    EXPECT_EQ(visible(), c.lines);
    // The area's own switches stand in for -1.
    context().view_hidden = c.hidden;
    context().view_kludges = c.kludges;
    context().view_quotes = c.quotes;
    BuildVisibleLines(area_.get(), *msg_, -1, -1, -1);
    EXPECT_EQ(visible(), c.lines);
  }
}

TEST_F(ParserTest, HiddenQuotesShowTheFirstLetteredLineOfEachRun) {
  // Set before the loop, because the parse itself builds the visible lines and takes this switch
  // from the area.
  context().view_quotes = 0;
  struct Case {
    const char* label;
    const char* raw;
    std::vector<std::string> lines;
  };
  // In the second case "> " comes before the first lettered line and is dropped, "> one" is shown,
  // "> --" after it is shown too, and "> two" is folded. In the third, going back from ">>" to ">"
  // opens a run of its own, so "> three" appears.
  const Case cases[] = {
      {"five lines of one prefix", "> one\r> two\r> three\r> four\r> five\rtext\r", {"> one", "text"}},
      {"letterless lines before and after the first lettered one",
       "> \r> one\r> --\r> two\r",
       {"> one", "> --"}},
      {"another prefix starts a new run", "> one\r> two\r>> deep\r>> deeper\r> three\r",
       {"> one", ">> deep", "> three"}},
      {"prefixes compared without case", "ab> one\rAB> two\r", {"ab> one"}},
      {"a text line ends the run", "> one\rtext\r> two\r", {"> one", "text", "> two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    parse(c.raw);
    EXPECT_EQ(visible(), c.lines);
  }
}

TEST_F(ParserTest, BlankLinesBetweenQuotesAndText) {
  g_config->switch_bytes[kSwitchQuoteSpace] = 1;
  // A blank line goes in at each change between text and quote. After "> q3" the text already has
  // one, so none is added there.
  parse("text\r> q1\r> q2\rmore\r> q3\r\rend\r");
  const std::vector<std::string> expected = {"text", "", "> q1", "> q2", "", "more", "", "> q3", "", "end"};
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(visible(), expected);
  // Built again, nothing more is inserted.
  BuildVisibleLines(area_.get(), *msg_, -1, -1, -1);
  EXPECT_EQ(texts(), expected);
}

TEST_F(ParserTest, PositionMarksAreTakenOutOfTextLines) {
  ClearMessage(*msg_);
  // The marks are looked for just when the record carries this attribute, so it is set before the
  // parse.
  msg_->attr.set(kAttrPos);
  msg_->txt = YSTRDUP("Hello @POSITION here\r> @position quoted\rlast @position\r");
  ParseMessageText(area_.get(), *msg_, 40, 1);
  // The mark is found in either case and cut out without closing the gap, which leaves two blanks
  // in "Hello  here". The quote and the final line keep theirs.
  const std::vector<Row> expected = {
      {H | LinePosition, "text", "Hello  here"},
      {Q | H, "quote", "> @position quoted"},
      {H, "text", "last @position"},
  };
  EXPECT_EQ(rows(), expected);
  // Without the attribute the marks stay.
  parse("Hello @position here\rx\r");
  EXPECT_EQ(texts()[0], "Hello @position here");
}

TEST_F(ParserTest, TheHexDumpView) {
  driver_->attributes.set(kAttrHex);
  // A dump row holds 16 bytes, so 20 bytes need two rows and the second has G to J left, 47 48 49
  // 4A.
  driver_->reloaded = "0123456789ABCDEFGHIJ";  // 20 bytes
  struct Case {
    const char* label;
    uint32_t format;
    const char* first;
    const char* second;
  };
  // The second offset is the first plus 16: 00BE and 00CE, or 0000 and 0010.
  const Case cases[] = {
      {"a one-file-per-message area counts behind its header", kFormatOpus, "00BE   ", "00CE   "},
      {"the other variant of it", kFormatFts, "00BE   ", "00CE   "},
      {"other formats count from 0", kFormatJam, "0000   ", "0010   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    driver_->format = c.format;
    parse("raw text");
    const std::vector<std::string> lines = texts();
    // Four lines of headings and blanks, then the two dump rows.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Header dump");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Hexdump of message text:");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4].substr(0, 7), c.first);
    EXPECT_EQ(lines[5].substr(0, 7), c.second);
    EXPECT_EQ(lines[5].substr(7, 12), "47 48 49 4A ");
    // The text handed to the parse is replaced by the one the driver reloads.
    EXPECT_STREQ(msg_->txt, "0123456789ABCDEFGHIJ");
    EXPECT_EQ(msg_->visible_count, 6);
    EXPECT_STREQ(WaitWindowText(), "");
  }
  // A dump that fails gives no lines.
  driver_->dump_fails = true;
  parse("raw text");
  EXPECT_EQ(msg_->lines, nullptr);
  // The text is gone as well as the lines, so a caller must expect null in txt after a failed
  // dump.
  EXPECT_EQ(msg_->txt, nullptr);
  EXPECT_EQ(msg_->visible_count, 0);
}

// The comparison is one-sided: next has to begin with current once blanks and soft CRs are left
// out. Hence "> > " continues "> ", but "> " does not continue ">> ". Case matters here, unlike in
// the folding of hidden quotes.
TEST_F(ParserTest, SameQuotePrefix) {
  struct Case {
    const char* label;
    const char* next;
    const char* current;
    bool same;
  };
  const Case cases[] = {
      {"an empty current begins anything", "> ", "", true},
      {"equal", "> ", "> ", true},
      {"blanks left out", ">>", "> > ", true},
      {"a deeper prefix", "> > ", "> ", true},
      {"soft CRs left out", ">\x8D>", ">>", true},
      {"a shorter one", "> ", ">> ", false},
      {"initials differ", "AB> ", "CD> ", false},
      {"case counts", "ab> ", "AB> ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SameQuotePrefix(c.next, c.current), c.same);
  }
}

}  // namespace
