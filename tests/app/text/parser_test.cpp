// The text parser's golden cases: a raw text in, the typed line list out
// (type bits, colour class, text), for wrapping with the hard-end rule,
// tabs, line feeds, soft CRs, quotes and their re-prefix, control lines,
// the tagline, tearline, origin and SEEN-BY lines, signatures, and the
// re-flow of paragraphs; then the same text at several widths.

#include <functional>

#include "parser_fixture.h"

namespace {

// One table row: raw is parsed at width and the resulting rows must equal expected, in order and
// in full, so an empty expected list means the parse must yield no line at all.
struct GoldenCase {
  const char* label;
  std::string raw;
  // A negative width asks for re-flow at its absolute value, so -20 wraps at 20 columns and also
  // joins lines; zero is accepted and acts as one.
  int width;
  std::vector<Row> expected;
  // Runs after run() has put back its defaults and just before the parse, so what it sets wins for
  // that row; rows that leave it out keep the defaults.
  std::function<void(ParserTest&)> prepare = nullptr;
};

class ParserGoldenTest : public ParserTest {
 protected:
  // Sets the quote re-prefix, area type and soft CR switch anew for each row, so a prepare that
  // changes one of these cannot leak into the next row. Other settings, such as tab_size or the
  // extra quote characters, are not put back here: a row that changes them must stand last in its
  // table, or the rows below it would be parsed with its setting.
  void run(const std::vector<GoldenCase>& cases) {
    for (const GoldenCase& c : cases) {
      SCOPED_TRACE(c.label);
      context().quote_wrap = 1;
      driver_->type = kAreaEcho;
      g_config->switch_bytes[kSwitchSoftCrAsText] = 0;
      // An empty std::function tests false; calling one would throw std::bad_function_call.
      if (c.prepare) c.prepare(*this);
      parse(c.raw, c.width);
      // A non-fatal check, so a wrong row is reported under its label and the remaining rows still
      // run.
      EXPECT_EQ(rows(), c.expected);
    }
  }
};

// Line feeds and soft CRs alone start no line, while a single CR does end one, which is empty. At
// width 0 the text "ab" is cut after each character, giving two lines.
TEST_F(ParserGoldenTest, DegenerateTexts) {
  run({
      {"empty text", "", 20, {}},
      {"only line feeds and soft CRs", "\n\x8D\n", 20, {}},
      {"one CR", "\r", 20, {{H, "text", ""}}},
      {"zero width counts as one", "ab", 0, {{W, "text", "a"}, {W, "text", "b"}}},
  });
}

// For "aaaa bbb cccc" at 10, the first ten characters are "aaaa bbb c"; the last blank among them
// is at index 8, so the line ends before it and the next starts at "cccc". A CR right after a full
// line ends that line and adds no empty one. Both tab rows fill up to column 8: two blanks after
// six characters, four after four.
TEST_F(ParserGoldenTest, WrappingAndHardEnds) {
  run({
      {"exactly the width before a CR", "0123456789\rnext", 10, {{H, "text", "0123456789"}, {H, "text", "next"}}},
      {"broken at the last blank, the blank in neither line",
       "aaaa bbb cccc\r",
       10,
       {{W, "text", "aaaa bbb"}, {H, "text", "cccc"}}},
      {"blanks at the break are skipped", "aaaa bbbbb   cc\r", 10, {{W, "text", "aaaa bbbbb"}, {H, "text", "cc"}}},
      {"a word longer than the width is cut hard, the end at the width stays wrapped",
       "abcdefghij",
       5,
       {{W, "text", "abcde"}, {W, "text", "fghij"}}},
      {"empty lines and a line feed after the CR",
       "a\r\n\rb\r",
       10,
       {{H, "text", "a"}, {H, "text", ""}, {H, "text", "b"}}},
      {"line feeds inside a line are dropped", "a\nb\r", 10, {{H, "text", "ab"}}},
      {"a tab after six characters gives two blanks", "abcdef\tg\r", 20, {{H, "text", "abcdef  g"}}},
      {"a tab at a tab stop gives a whole tab", "abcd\tg\r", 20, {{H, "text", "abcd    g"}}},
      {"tab width 0 gives one blank",
       "ab\tc\r",
       20,
       {{H, "text", "ab c"}},
       [](ParserTest&) { g_config->tab_size = 0; }},
  });
}

// The literals are split after \x8D where a "c" follows, because a hex escape takes in every hex
// digit after it; "\x8Dote" needs no split, as "o" is not one.
TEST_F(ParserGoldenTest, SoftReturns) {
  run({
      {"dropped in a text line", "ab\x8D" "cd\r", 20, {{H, "text", "abcd"}}},
      {"ends a quote line", "> qu\x8Dote\r", 20, {{Q | H, "quote", "> qu"}, {H, "text", "ote"}}},
      {"an ordinary character with the switch",
       "ab\x8D" "cd\r",
       20,
       {{H, "text", "ab\x8D" "cd"}},
       [](ParserTest&) { g_config->switch_bytes[kSwitchSoftCrAsText] = 1; }},
  });
}

// In the Cyrillic code pages 0x8D is the letter "Н": a message in one of
// them keeps it, at a line's start and inside words, whichever tells the
// set: its CHRS line (also when the text is parsed again as the save
// does), else the area's import set, else the local set.
TEST_F(ParserGoldenTest, ALetterInACyrillicSetIsNoSoftReturn) {
  const std::string nash = "\x8D\xA0\xE8 \xE3\xA7\xA5\xAB";  // "Наш узел"
  // Here 0x8D is the second byte, inside a word, where nash has it at the start of a line.
  const std::string ona = "\x8E\x8D\xA0";                      // "ОНа"
  struct Case {
    const char* label;
    std::string raw;
    bool reparsed;  // parsed as local text (TOU), as a save parses it
    const char* import;
    const char* local;
    // An empty second is not compared, which serves rows whose raw text gives just one line after
    // the control line.
    std::string first, second;  // the lines after any control line
  };
  const Case cases[] = {
      {"declared CP866", "\x01" "CHRS: CP866 2\r" + nash + "\r" + ona + "\r", false, "", "", nash, ona},
      {"declared +7_FIDO", "\x01" "CHRS: +7_FIDO 2\r" + nash + "\r", false, "", "", nash, ""},
      {"declared CP866, parsed again", "\x01" "CHRS: CP866 2\r" + nash + "\r" + ona + "\r", true, "", "", nash, ona},
      {"the area's import set", nash + "\r" + ona + "\r", false, "CP866", "", nash, ona},
      {"the local set", nash + "\r" + ona + "\r", true, "", "CP866", nash, ona},
      {"a declared set overrides the local one", "\x01" "CHRS: LATIN-1 2\rab\x8D" "cd\r", false, "", "CP866", "abcd", ""},
      {"code page 437 keeps the soft return", "\x01" "CHRS: IBMPC 2\rab\x8D" "cd\r", false, "", "", "abcd", ""},
  };
  // Both character sets are written for every row, also when empty, so no row inherits the set of
  // the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    copy_bounded(context().import_charset, c.import, sizeof context().import_charset);
    copy_bounded(g_config->local_charset, c.local, sizeof g_config->local_charset);
    // This branch goes around parse() because the attribute must be on the message before
    // ParseMessageText runs. The message gets its own copy of the text, since a parse can write
    // into it, as SoftCrOfAQuoteBecomesACrInTheText shows.
    if (c.reparsed) {
      ClearMessage(*msg_);
      msg_->attr.set(kAttrTou);
      msg_->txt = YSTRDUP(c.raw.c_str());
      ParseMessageText(area_.get(), *msg_, 40, 1);
    } else {
      parse(c.raw, 40);
    }
    // Leaves out lines that begin with 0x01, so body[0] is the first text line whether or not the
    // row declares a CHRS line. Empty lines are kept and count in the index.
    std::vector<std::string> body;
    for (const std::string& t : texts())
      if (t.empty() || t[0] != '\x01') body.push_back(t);
    // A fatal check, as body[0] below would read past the end of an empty vector.
    ASSERT_GE(body.size(), 1u);
    EXPECT_EQ(body[0], c.first);
    if (!c.second.empty()) {
      ASSERT_GE(body.size(), 2u);
      EXPECT_EQ(body[1], c.second);
    }
  }
  // Leaves both sets empty whatever the last row of the table used.
  copy_bounded(context().import_charset, "", sizeof context().import_charset);
  copy_bounded(g_config->local_charset, "", sizeof g_config->local_charset);
}

// The stored text itself changes, not just the line list: the byte at index 4 turns from 0x8D into
// a CR and the length stays the same.
TEST_F(ParserGoldenTest, SoftCrOfAQuoteBecomesACrInTheText) {
  parse("> qu\x8Dote\r");
  EXPECT_STREQ(msg_->txt, "> qu\rote\r");
}

// The colour class follows the depth: one ">" gives quote, two give quote2, and initials before
// the ">" add no depth. At width 11 "> aaaa bbbb" fills the line exactly, so "cccc" moves on and
// gets "> " again; the following "> > dd" then loses its own prefix and joins it as "> cccc dd".
// At width 4 the prefix "JD> " would leave no room for text, so the rest goes on as plain text.
TEST_F(ParserGoldenTest, Quotes) {
  run({
      {"odd and even depths", "> one\r>> two\rJD> three\r",
       20,
       {{Q | H, "quote", "> one"}, {Q | H, "quote2", ">> two"}, {Q | H, "quote", "JD> three"}}},
      {"a wrapped quote goes on with its prefix",
       "> aaaa bbbb cccc\r",
       11,
       {{Q | H | W, "quote", "> aaaa bbbb"}, {Q | H, "quote", "> cccc"}}},
      {"a deeper quote joins the continuation, another prefix starts anew",
       "> aaaa bbbb cccc\r> > dd\rXY> ee\r",
       11,
       {{Q | H | W, "quote", "> aaaa bbbb"}, {Q | H, "quote", "> cccc dd"}, {Q | H, "quote", "XY> ee"}}},
      {"an empty line ends the joining",
       "> aaaa bbbb cccc\r\r> dd\r",
       11,
       {{Q | H | W, "quote", "> aaaa bbbb"}, {Q | H, "quote", "> cccc"}, {H, "text", ""}, {Q | H, "quote", "> dd"}}},
      {"without the re-prefix the continuation is text",
       "> aaaa bbbb cccc\r",
       11,
       {{Q | H | W, "quote", "> aaaa bbbb"}, {H, "text", "cccc"}},
       [](ParserTest& t) { t.context().quote_wrap = 0; }},
      {"a prefix as wide as the line is not repeated in the continuations",
       "JD> aaaa bb\r",
       4,
       {{Q | H | W, "quote", "JD> "}, {W, "text", "aaaa"}, {H, "text", "bb"}}},
      {"an extra quote character",
       "| quoted\r",
       20,
       {{Q | H, "quote", "| quoted"}},
       [](ParserTest&) { SetExtraQuoteChars("|"); }},
  });
  // The extra quote characters are set outside the fixture's context and run() does not reset
  // them, so they are cleared here for the tests that follow.
  SetExtraQuoteChars("");
}

// What a trailer line is depends on its place as well as its start: a tagline must stand right
// above the tearline, an origin must not have a tearline below it, and just the lowest tearline
// counts. In the last row, at width 12, the control line breaks at its two blanks, then
// "0123456789abcdef" is cut hard after twelve characters, leaving "cdef"; each part keeps the
// control type, so none shows up as body text.
TEST_F(ParserGoldenTest, ControlLinesAndTrailers) {
  run({
      {"control lines, body, tagline, tearline, origin, SEEN-BY and PATH",
       "\x01MSGID: 2:5020/1 abcd\r\x01" "FOOBAR: x\rHello\r... My tagline\r--- Yelvar 1.0\r"
       " * Origin: Somewhere (2:5020/1)\rSEEN-BY: 5020/1\r\x01PATH: 5020/1\r",
       40,
       {{K | H, "kludge", "\x01MSGID: 2:5020/1 abcd"},
        {LineHidden | H, "kludge", "\x01" "FOOBAR: x"},
        {H, "text", "Hello"},
        {LineTagline | H, "tag", "... My tagline"},
        {LineTearline | H, "tear", "--- Yelvar 1.0"},
        {LineOrigin | H, "origin", " * Origin: Somewhere (2:5020/1)"},
        {K | H, "kludge", "SEEN-BY: 5020/1"},
        {K | H, "kludge", "\x01PATH: 5020/1"}}},
      {"an AREA line at the top", "AREA:TEST.ECHO\rText\r", 40, {{K | H, "kludge", "AREA:TEST.ECHO"}, {H, "text", "Text"}}},
      {"an AREA line lower down is text", "Text\rAREA:TEST.ECHO\r", 40,
       {{H, "text", "Text"}, {H, "text", "AREA:TEST.ECHO"}}},
      {"an origin with its remainder line before the SEEN-BY",
       " * Origin: A long origin (2:5020/\r1)\rSEEN-BY: 1/1\r",
       40,
       {{LineOrigin | H, "origin", " * Origin: A long origin (2:5020/"},
        {LineOrigin | H, "origin", "1)"},
        {K | H, "kludge", "SEEN-BY: 1/1"}}},
      {"three dashes and a letter are no tearline", "---x\r--- \r", 40,
       {{H, "text", "---x"}, {LineTearline | H, "tear", "--- "}}},
      {"only the lowest tearline counts", "---\r---\r", 40, {{H, "text", "---"}, {LineTearline | H, "tear", "---"}}},
      {"a tagline not above the tearline is text", "... first\rmore\r", 40,
       {{H, "text", "... first"}, {H, "text", "more"}}},
      {"an origin above a tearline is text", " * Origin: x\r---\r", 40,
       {{H, "text", " * Origin: x"}, {LineTearline | H, "tear", "---"}}},
      {"a long control line is a control line in every part",
       "\x01MSGID: 2:5020/1 0123456789abcdef\rBody\r",
       12,
       {{K | H | W, "kludge", "\x01MSGID:"}, {K | W, "kludge", "2:5020/1"}, {K | W, "kludge", "0123456789ab"},
        {K | H, "kludge", "cdef"}, {H, "text", "Body"}}},
  });
}

// The same raw text is read differently by area type alone: "-- " starts a signature in e-mail and
// news areas but is ordinary text in the default echomail area. At width 8 "John Doe" fills the
// line, and this wrapped signature line carries H as well as W, unlike wrapped body text.
TEST_F(ParserGoldenTest, Signatures) {
  const std::string raw = "Body\r-- \rJohn\r";
  run({
      {"no signature in an echomail area", raw, 40, {{H, "text", "Body"}, {H, "text", "-- "}, {H, "text", "John"}}},
      {"a signature in an e-mail area",
       raw,
       40,
       {{H, "text", "Body"}, {LineSignature | H, "sig", "-- "}, {LineSignature | H, "sig", "John"}},
       [](ParserTest& t) { t.driver_->type = kAreaNet | kAreaEmail; }},
      {"in a news area, lines below it that wrap become hard ends",
       "-- \rJohn Doe the sig\r",
       8,
       {{LineSignature | H, "sig", "-- "}, {LineSignature | W | H, "sig", "John Doe"}, {LineSignature | H, "sig", "the sig"}},
       [](ParserTest& t) { t.driver_->type = kAreaEcho | kAreaNews; }},
  });
}

// "aaaa bbbb cccc ddddd" is exactly 20 characters, so "eeee" is left over; with re-flow the next
// line is joined to it after one blank, giving "eeee fghi". The two-character rule compares with
// the start of the raw line, not of the leftover: "aaxx" matches "aaaa", though the leftover
// begins with "ee". The other rows start their lines with different letters so that this rule does
// not hide the one under test.
TEST_F(ParserGoldenTest, Reflow) {
  const std::string raw = "aaaa bbbb cccc ddddd eeee\rfghi\r\rgggg\r";
  run({
      {"without re-flow each line stands", raw, 20,
       {{W, "text", "aaaa bbbb cccc ddddd"}, {H, "text", "eeee"}, {H, "text", "fghi"}, {H, "text", ""},
        {H, "text", "gggg"}}},
      {"re-flow takes in the lines up to an empty one", raw, -20,
       {{W, "text", "aaaa bbbb cccc ddddd"}, {H, "text", "eeee fghi"}, {H, "text", ""}, {H, "text", "gggg"}}},
      {"re-flow stops at a line with the same two first characters",
       "aaaa bbbb cccc ddddd eeee\raaxx\r", -20,
       {{W, "text", "aaaa bbbb cccc ddddd"}, {H, "text", "eeee"}, {H, "text", "aaxx"}}},
      {"re-flow stops at three equal characters, a quote and a control line",
       "aaaa bbbb cccc ddddd eeee\r=== x\rbbbb cccc dddd eeeee ff\r> q\rcccc dddd eeee fffff gg\r\x01PID: x\r",
       -20,
       {{W, "text", "aaaa bbbb cccc ddddd"}, {H, "text", "eeee"}, {H, "text", "=== x"},
        {W, "text", "bbbb cccc dddd eeeee"}, {H, "text", "ff"}, {Q | H, "quote", "> q"},
        {W, "text", "cccc dddd eeee fffff"}, {H, "text", "gg"}, {K | H, "kludge", "\x01PID: x"}}},
      {"re-flow stops at the origin",
       "aaaa bbbb cccc ddddd eeee\r * Origin: o\r",
       -20,
       {{W, "text", "aaaa bbbb cccc ddddd"}, {H, "text", "eeee"}, {LineOrigin | H, "origin", " * Origin: o"}}},
      {"leading blanks of a joined line are skipped",
       "aaaa bbbb cccc ddddd eeee\r  fghi\r",
       -20,
       {{W, "text", "aaaa bbbb cccc ddddd"}, {H, "text", "eeee fghi"}}},
  });
}

TEST_F(ParserGoldenTest, TheSameTextAtSeveralWidths) {
  const std::string raw = "The quick brown fox jumps over the lazy dog\r";
  struct Case {
    int width;
    std::vector<std::string> lines;
  };
  // At width 10 "The quick " keeps its blank as the tenth character, while "jumps over" is full
  // without one and the blank after it is skipped. The text is 43 characters long, so width 43 is
  // the smallest at which it stays on one line.
  const Case cases[] = {
      // A blank that is the width's last character stays at the line's end.
      {10, {"The quick ", "brown fox ", "jumps over", "the lazy", "dog"}},
      {12, {"The quick", "brown fox", "jumps over", "the lazy dog"}},
      {15, {"The quick brown", "fox jumps over ", "the lazy dog"}},
      {25, {"The quick brown fox jumps", "over the lazy dog"}},
      {43, {"The quick brown fox jumps over the lazy dog"}},
      {80, {"The quick brown fox jumps over the lazy dog"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    parse(raw, c.width);
    EXPECT_EQ(texts(), c.lines);
    EXPECT_EQ(msg_->wrap_width, c.width);
    // Every line but the last was broken at the width.
    for (const MsgLine* l = msg_->lines; l; l = l->next) EXPECT_EQ((l->type & W) != 0, l->next != nullptr);
  }
  // The message records the width with its sign, so code that needs a column count from wrap_width
  // must take the absolute value.
  parse(raw, -25);
  EXPECT_EQ(msg_->wrap_width, -25);
}

}  // namespace
