// The text utilities of the composition path: ROT13 of the text lines, a
// text file loaded as a body (hard-return mark, verbatim runs, lines that
// always end hard, tabs, line ends), and the line list written back as raw
// text by the rules of the base formats, with the export translation.

#include "app/text/tokens_text.h"

#include <gtest/gtest.h>

#include <string>

#include "app/compile/charset_compiler.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/text/charset.h"
#include "support/compose_fixture.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// Load runs a file through LoadTextBody and Saved runs a line list through LinesToRawText. Both
// return the message's raw text as Raw shows it, with "|" for a carriage return.
class TextUtilityTest : public ComposeTest {
 protected:
  void TearDown() override {
    // The export test loads a translation pair; freeing the tables keeps it from reaching the next
    // test.
    FreeCharsetTables();
    ComposeTest::TearDown();
  }

  // With the switch on, soft file lines are joined into paragraphs and "<<" marks a hard end; with
  // it off, each file line stays a line and "<<" is plain text.
  void SetMarkerSwitch(bool on) {
    uint8_t& options = g_editor_settings->options;
    options = on ? (options | kEditKeepReturns) : (options & ~kEditKeepReturns);
  }
  std::string Load(const std::string& content) {
    const std::string file = dir_.write("body.txt", content);
    LoadTextBody(*message_, file.c_str());
    return Raw(*message_);
  }
  // The raw text of lines saved in an area of a format.
  std::string Saved(const std::vector<LineSpec>& lines, uint32_t format) {
    // The format stays set on the fixture's area, so a later call in the same test must name its
    // own.
    area(kEchoArea).driver->format = format;
    SetLines(*message_, lines);
    LinesToRawText(*message_, area(kEchoArea));
    return Raw(*message_);
  }
};

TEST_F(TextUtilityTest, Rot13RotatesOnlyTextLines) {
  // A soft line is rotated like a hard one, while digits and bytes above 127 stay. The AREA line
  // has only LineHardEnd among its flags, so the flags alone would not keep it from being rotated.
  SetLines(*message_, {{"Uryyb, Jbeyq!"},
                       {"Nopq xyz 123 \xE9", 0},
                       {"\x01MSGID: 2:5020/1 abc", LineKludge | LineHardEnd, KindMsgId},
                       {"\x01UNKNOWN: abc", LineHidden | LineHardEnd},
                       {"--- Abc", LineTearline | LineHardEnd},
                       {" * Origin: Abc (2:5020/1)", LineOrigin | LineHardEnd},
                       {"AREA:ABC", LineHardEnd, KindArea}});
  Rot13Lines(*message_);
  std::vector<std::string> texts;
  for (MsgLine* l = message_->lines; l; l = l->next) texts.push_back(l->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello, World!", "Abcd klm 123 \xE9", "\x01MSGID: 2:5020/1 abc",
                                             "\x01UNKNOWN: abc", "--- Abc", " * Origin: Abc (2:5020/1)",
                                             "AREA:ABC"}));
  // Twice is the text again.
  Rot13Lines(*message_);
  // 13 and 13 make 26, the whole alphabet, so the second pass undoes the first.
  EXPECT_STREQ(message_->lines->text, "Uryyb, Jbeyq!");
}

TEST_F(TextUtilityTest, LoadTextBodyOfAMissingFileChangesNothing) {
  // Text already in the message shows that a failed load neither clears nor replaces it.
  message_->txt = YSTRDUP("kept\r");
  LoadTextBody(*message_, path("missing.txt").c_str());
  EXPECT_EQ(Raw(*message_), "kept|");
  LoadTextBody(*message_, nullptr);
  EXPECT_EQ(Raw(*message_), "kept|");
}

TEST_F(TextUtilityTest, LoadTextBodyWithTheHardReturnMark) {
  SetMarkerSwitch(true);
  struct Case {
    const char* label;
    std::string content;
    const char* expected;
  };
  // Soft lines are joined with one blank, unless the first already ends in one. A line of "<<"
  // alone opens or closes a verbatim run and itself leaves an empty line: "<<", "keep", "lines",
  // "<<" give "|keep|lines||". A tab becomes a fixed number of blanks and does not fill up to a
  // tab stop, so "a" is followed by four, not three.
  const Case cases[] = {
      {"empty file", "", "|"},
      {"two lines and an empty one", "first part\nsecond part\n\n", "first part second part||"},
      {"a marked end", "para one<<\npara two<<\n", "para one|para two|"},
      {"a soft line ending in a blank", "abc \ndef<<\n", "abc def|"},
      {"the last line without a line feed", "end<<\nlast", "end|last|"},
      {"CR LF line ends", "one\r\ntwo<<\r\n", "one two|"},
      {"a line of blanks ends the paragraph", "one\n   \ntwo<<\n", "one||two|"},
      {"a quote ends the paragraph", "text\n> quoted\nmore<<\n", "text|> quoted|more|"},
      {"a control line", "text\n\x01PID: x\n", "text|\x01PID: x|"},
      {"three equal characters", "text\n---\n", "text|---|"},
      {"an origin line", "text\n * Origin: Home (2:5020/1)\n", "text| * Origin: Home (2:5020/1)|"},
      {"carbon-copy lines", "text\n  cc: Bob\nXC: Ann\n", "text|  cc: Bob|XC: Ann|"},
      {"a SEEN-BY line", "text\nseen-by: 5020/1\n", "text|seen-by: 5020/1|"},
      {"a verbatim run", "<<\nkeep\nlines\n<<\nsoft\n", "|keep|lines||soft|"},
      {"the first tab only", "a\tb\tc<<\n", "a    b\tc|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.content), c.expected) << c.label;
}

TEST_F(TextUtilityTest, LoadTextBodyWithoutTheMarkKeepsEveryLine) {
  SetMarkerSwitch(false);
  EXPECT_EQ(Load("first part\nsecond part\n\nthird<<\n"), "first part|second part||third<<|");
  // The missing line feed makes no difference: the last line still ends hard.
  EXPECT_EQ(Load("a\nb"), "a|b|");
}

TEST_F(TextUtilityTest, LoadTextBodyTabWidth) {
  g_config->tab_size = 8;
  EXPECT_EQ(Load("\tx\n"), "        x|");
  // Eight blanks are the most a tab gives, so a setting of 12 has the same result as 8.
  g_config->tab_size = 12;
  EXPECT_EQ(Load("\tx\n"), "        x|");
}

TEST_F(TextUtilityTest, LoadTextBodyGrowsPastItsSpareBytes) {
  // Every tab becomes four blanks: the text ends up twice the file's length,
  // far beyond the 512 spare bytes.
  std::string content;
  std::string expected;
  // 400 lines of 3 bytes make a file of 1200 bytes, and the 6 bytes each line becomes make 2400.
  for (int i = 0; i < 400; ++i) {
    content += "\tx\n";
    expected += "    x|";
  }
  // With the mark in use the lines would be joined, and the expected text would not hold.
  SetMarkerSwitch(false);
  EXPECT_EQ(Load(content), expected);
}

TEST_F(TextUtilityTest, LinesToRawTextByFormat) {
  // The first line is soft, so the results show what a format does with a soft end: join with a
  // blank, end the line hard, or write a soft return.
  const std::vector<LineSpec> soft = {{"abc", 0}, {"def"}};
  EXPECT_EQ(Saved(soft, kFormatSquish), "abc def|");
  EXPECT_EQ(Saved(soft, kFormatPcb), "abc|def|");
  EXPECT_EQ(Saved(soft, kFormatWCat), "abc|def|");
  // The literal is split because a hex escape takes in all hex digits that follow, and "def"
  // consists of them.
  EXPECT_EQ(Saved(soft, kFormatEzycom), "abc \x8D" "def|");

  // Hard-line mode from the area's switch; Ezycom still gets its blank.
  context(kEchoArea).edit_flag20 = 1;
  EXPECT_EQ(Saved(soft, kFormatJam), "abc|def|");
  EXPECT_EQ(Saved(soft, kFormatEzycom), "abc |def|");
  // The cases below need soft lines to be joined again, which the switch would prevent.
  context(kEchoArea).edit_flag20 = 0;

  struct Case {
    const char* label;
    std::vector<LineSpec> lines;
    const char* expected;
  };
  // Exactly one blank separates joined lines: "abc " brings its own, and " ghi" brings the one
  // that "def" lacks. The continuation of the control line starts with a blank for the same
  // reason. A soft last line still gets a hard end.
  const Case cases[] = {
      {"no lines", {}, ""},
      {"a blank on one side", {{"abc ", 0}, {"def", 0}, {" ghi"}}, "abc def ghi|"},
      {"a soft line before an empty one", {{"abc", 0}, {""}, {"def"}}, "abc||def|"},
      {"an empty soft line adds nothing", {{"abc"}, {"", 0}, {"def"}}, "abc|def|"},
      {"the last line soft", {{"abc", 0}}, "abc|"},
      {"a control line with its continuation",
       {{"\x01PATH: 5020/1", LineKludge | LineWrapped, KindPath}, {" 5020/2", LineKludge, KindPath}, {"text"}},
       "\x01PATH: 5020/1 5020/2|text|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Saved(c.lines, kFormatJam), c.expected) << c.label;
}

TEST_F(TextUtilityTest, LinesToRawTextLineEnds) {
  // The switch adds a line feed after each carriage return in a JAM area, for control lines as
  // well, but a PCB area keeps the bare carriage return.
  g_editor_settings->options |= kEditFlag04;
  EXPECT_EQ(Saved({{"abc"}, {"\x01PID: x", LineKludge | LineHardEnd, KindPid}}, kFormatJam), "abc|\n\x01PID: x|\n");
  EXPECT_EQ(Saved({{"abc"}}, kFormatPcb), "abc|");
}

TEST_F(TextUtilityTest, LinesToRawTextTranslatesIntoTheExportSet) {
  copy_bounded(g_config->charset_dir, (dir_.path() + "/").c_str(), sizeof g_config->charset_dir);
  copy_bounded(g_config->charsets_compiled, "xlat.yew", sizeof g_config->charsets_compiled);
  // LATIN-1 to IBMPC at level 2: e-acute and u-umlaut mapped, every other
  // upper byte to "?".
  std::string source = "1\n1\n2\nLATIN-1\nIBMPC\n";
  // One table line for each byte from 128 to 255, in order. The doubled backslash writes the
  // escape into the file as text, and the table compiler turns it into the byte.
  for (int c = 128; c < 256; ++c) source += c == 0xE9 ? "\\x82\n" : c == 0xFC ? "\\x81\n" : "?\n";
  write("latin1.chs", source);
  CharsetTableEntry& e = g_config->charset_tables.append();
  copy_bounded(e.from, "LATIN-1", sizeof e.from);
  copy_bounded(e.to, "IBMPC", sizeof e.to);
  e.file = YSTRDUP("latin1.chs");
  CompileCharsetTables();
  // An assertion that ends the test, since without the loaded pair nothing below would be
  // translated.
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);

  MsgRecord& m = *message_;
  copy_bounded(m.by, "Ren\xE9", sizeof m.by);
  copy_bounded(m.realto, "J\xFCrgen", sizeof m.realto);
  copy_bounded(m.subject, "Caf\xE9", sizeof m.subject);
  // The control line keeps its \xE9 while the text line gets \x82. Saving also translates the
  // names and the subject inside the record itself, which the next checks rely on.
  EXPECT_EQ(Saved({{"\x01" "CHRS: caf\xE9", LineKludge | LineHardEnd, KindCharset}, {"caf\xE9"}}, kFormatJam),
            "\x01" "CHRS: caf\xE9|caf\x82|");
  EXPECT_STREQ(m.by, "Ren\x82");
  EXPECT_STREQ(m.realto, "J\x81rgen");
  EXPECT_STREQ(m.subject, "Caf\x82");

  // The subject of a file request is a list of file names: untouched.
  copy_bounded(m.subject, "F\xE9.ZIP", sizeof m.subject);
  m.attr.set(kAttrFrq);
  // Only the effect on the subject matters here, so the returned text is ignored.
  Saved({{"x"}}, kFormatJam);
  EXPECT_STREQ(m.subject, "F\xE9.ZIP");
}

}  // namespace
