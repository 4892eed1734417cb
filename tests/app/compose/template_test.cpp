// Templates: the built-in template in the reply and quote modes, the
// sections each mode and area keeps, the quote prefix and the quoting of
// quotes, the choice of the file (missing files, the picker, the
// destination), the commands, random paragraphs, the source text of a
// forward or change, robot mail, the trailer and the fatal report.

#include "app/compose/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/compose/template_quote.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/lang/language_strings.h"
#include "support/compose_fixture.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// Fixture for ProcessTemplate on top of the areas, message and source that ComposeTest prepares.
// It pins down the settings that show in the text (tagline switch, quote string, tearline and
// origin), so that a test can compare the whole result with one literal. Tests then write a
// template, run it in a mode and an area, and read the message back. Message, source and settings
// live on from one run to the next within a test, so the order of runs matters wherever a run or a
// line between them changes one.
class TemplateTest : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    // The five areas get the same quote string, so a prefix such as " AB> " depends on the
    // source's writer and not on the area a run picks.
    for (uint32_t n : {kNetArea, kEchoArea, kOtherEchoArea, kLocalArea, kEmailArea}) {
      context(n).tagline_support = 0;
      copy_bounded(context(n).quote_string, " FL> ", sizeof context(n).quote_string);
    }
    copy_bounded(message_->tearline, "Yelvar test", sizeof message_->tearline);
    copy_bounded(message_->origin, "Home (2:5020/100.5)", sizeof message_->origin);
  }

  // With ctlinfo at 0 neither tearline nor origin is added, and SetUp has switched the tagline
  // off, so the expected strings below hold template output alone. Call it before the runs it
  // should affect.
  void NoTrailer() {
    for (uint32_t n : {kNetArea, kEchoArea, kOtherEchoArea, kLocalArea, kEmailArea}) context(n).ctlinfo = 0;
  }
  // The raw text a template gives for a message in an area answering a
  // source message in another (the same by default).
  std::string Run(int32_t mode, const std::string& file = "", uint32_t in_area = kEchoArea,
                  uint32_t source_area = kEchoArea) {
    // The return value is kept for the tests that check whether the template changed the message's
    // header or loaded a language file. Raw then gives the lines with "|" after each, so "a||b|"
    // is three lines with an empty one in the middle.
    changed_ = ProcessTemplate(mode, *message_, *source_, file.c_str(), source_area, area(in_area));
    return Raw(*message_);
  }
  // Writes over test.tpl on each call, so several templates can be run one after the other in one
  // test.
  std::string RunText(int32_t mode, const std::string& text, uint32_t in_area = kEchoArea,
                      uint32_t source_area = kEchoArea) {
    write("test.tpl", text);
    return Run(mode, "test.tpl", in_area, source_area);
  }
  // The built-in template goes through a temporary file whose name starts with YLVTPL, as the
  // fatal report test shows. A run that ends normally has to remove it, and this looks for one
  // left in the test directory.
  bool TemporaryFileLeft() const {
    for (const std::string& name : platform::list_directory(dir_.path()))
      if (name.rfind("YLVTPL", 0) == 0) return true;
    return false;
  }

  // -1 stands for "no run yet", so neither an expected 0 nor an expected 1 can pass before Run has
  // stored a result.
  int changed_ = -1;
};

// ---- the built-in template ------------------------------------------------------

TEST_F(TemplateTest, ReplyWithTheDefaultTemplate) {
  // The @position marks come through as lines of their own: this step leaves them in the raw text
  // instead of replacing them.
  EXPECT_EQ(Run(kComposeReply),
            "Hello Anna.|@position|Replying to a msg dated 15 Mar 26 08:09, from Anna Berg to Carl Cooper.|"
            "@position||Carl||--- Yelvar test| * Origin: Home (2:5020/100.5)|");
  EXPECT_EQ(changed_, 0);
  EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(TemplateTest, QuoteWithTheDefaultTemplate) {
  // One line for each rule of quoting: trailing blanks, an empty line, a quote without and with
  // initials, a control character at the end, and four trailer or control lines. The last four
  // must not be taken for the new message's own, so "---" turns into "-+-", " * Origin" into " +
  // Origin", "SEEN-BY" into "SEEN+BY" and the leading \x01 into "@".
  SetLines(*source_, {{"Hello Carl,   "},
                      {""},
                      {"> earlier text"},
                      {" CC> older"},
                      {"Bye \x01"},
                      {"--- Other 1.0", LineTearline | LineHardEnd},
                      {" * Origin: There (2:5030/7)", LineOrigin | LineHardEnd},
                      {"SEEN-BY: 5020/1", LineKludge | LineHardEnd, KindSeenBy},
                      {"\x01PATH: 5030/7", LineKludge | LineHardEnd, KindPath}});
  EXPECT_EQ(Run(kComposeQuoteReply),
            "Hello Anna.|@position|15 Mar 26 08:09, Anna Berg wrote to Carl Cooper:|@position|"
            " AB> Hello Carl,|| >> earlier text| CC>> older| AB> Bye| AB> -+- Other 1.0|"
            " AB>  + Origin: There (2:5030/7)| AB> SEEN+BY: 5020/1| AB> @PATH: 5030/7|"
            "|Carl||--- Yelvar test| * Origin: Home (2:5020/100.5)|");
  // The source lost its trailing blanks and the marks of its quoted trailer.
  EXPECT_STREQ(source_->visible[0]->text, "Hello Carl,");
  // Only the hard end is left of the type. The tearline and origin roles are taken off in the
  // source itself, so a test that needs them again has to call SetLines once more.
  EXPECT_EQ(source_->visible[5]->type, static_cast<uint32_t>(LineHardEnd));
  EXPECT_EQ(source_->visible[6]->type, static_cast<uint32_t>(LineHardEnd));
  EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(TemplateTest, QuoteBufferModeKeepsOnlyItsLines) {
  SetLines(*source_, {{"Text"}});
  // This mode gives just the attribution and the quote, with empty lines around the first.
  // Greeting, signature and trailer are missing although NoTrailer was not called.
  EXPECT_EQ(Run(kComposeQuoteBuffer), "|15 Mar 26 08:09, Anna Berg wrote to Carl Cooper:|| AB> Text|");
}

// ---- quoting -----------------------------------------------------------------------

TEST_F(TemplateTest, QuotePrefixFromTheInitials) {
  struct Case {
    const char* label;
    const char* quote_string;
    const char* name;
    const char* expected;
  };
  // F, M and L in the quote string stand for the first, middle and last initials, and other
  // characters are copied. A missing part gives nothing: "Anna Berg" with "FML>" has no middle, so
  // it gives "AB>", and one word fills F only. The limit of nine counts from the front, so of the
  // eleven words a to k the last initial is i, not k. Letters keep the case they have in the name.
  const Case cases[] = {
      {"no name", " FL> ", "", " > "},
      {"first and last", " FL> ", "Anna Berg", " AB> "},
      {"one word", " FL> ", "Sysop", " S> "},
      {"leading blanks", " FL> ", "   Anna Berg", " AB> "},
      {"lower case letters", "fl>", "anna berg", "ab>"},
      {"middle initials", "FML>", "John Ronald Reuel Tolkien", "JRRT>"},
      {"middle of two", "FML>", "Anna Berg", "AB>"},
      {"dots separate words", "FML>", "J.R.R. Tolkien", "JRRT>"},
      {"an at sign ends the name", "FL>", "anna@example.org", "a>"},
      {"upper bytes are letters", "FL>", "\x8Eke Zorn", "\x8EZ>"},
      {"nine initials at most", "FML", "a b c d e f g h i j k", "abcdefghi"},
      {"other characters stay", "[F-L]", "Anna Berg", "[A-B]"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotePrefix(c.quote_string, c.name), c.expected) << c.label;
  // A hyphen parts words like a blank does, and runs of blanks give no empty initials.
  EXPECT_EQ(QuoteInitials("  Anna-Maria  Berg"), "AMB");
}

TEST_F(TemplateTest, QuotingLines) {
  NoTrailer();
  // The real name goes before the writer's name when it is filled, so the prefix is " S> " here
  // and not the " AB> " of the other tests.
  copy_bounded(source_->realby, "Sysop", sizeof source_->realby);
  SetLines(*source_, {{"plain"},
                      {"   "},
                      {"> one level"},
                      {">> two levels"},
                      {" AB> named"},
                      {" AB>> named twice"},
                      {"XY> other initials"},
                      {"> > spaced levels"}});
  // A line that is already quoted gets one more ">" and keeps its own initials; the new writer's
  // are not added. Only the first group grows: "> > spaced levels" becomes " >> > spaced levels".
  // The line of three blanks counts as empty and gets no prefix.
  EXPECT_EQ(RunText(kComposeQuoteReply, "@quote\n"),
            " S> plain|| >> one level| >>> two levels| AB>> named| AB>>> named twice| XY>> other initials|"
            " >> > spaced levels|");
  // Empty lines quoted too; a wider indent.
  g_config->switch_bytes[kSwitchTemplate] = 1;
  // The indent of the quote string is used for requoted lines too: three blanks before "F>" turn
  // "> b" into "   >> b". The quoted empty line loses the blank after its prefix and ends at "S>".
  copy_bounded(context(kEchoArea).quote_string, "   F> ", sizeof context(kEchoArea).quote_string);
  SetLines(*source_, {{"a"}, {""}, {"> b"}});
  EXPECT_EQ(RunText(kComposeComment, "@quote\n"), "   S> a|   S>|   >> b|");
}

TEST_F(TemplateTest, QuoteWithoutReplacementPairs) {
  NoTrailer();
  // An empty search text switches its replacement off. Tearline and origin lines are then left out
  // of the quote, since unchanged they would look like the new message's trailer, while the
  // SEEN-BY line is quoted as it stands.
  g_config->inv_tearline_find[0] = 0;
  g_config->inv_origin_find[0] = 0;
  g_config->inv_seenby_find[0] = 0;
  SetLines(*source_, {{"Text"},
                      {"--- Other", LineTearline | LineHardEnd},
                      {" * Origin: There (2:5030/7)", LineOrigin | LineHardEnd},
                      {"SEEN-BY: 5020/1"}});
  EXPECT_EQ(RunText(kComposeQuoteReply, "@quote\n"), " AB> Text| AB> SEEN-BY: 5020/1|");
}

TEST_F(TemplateTest, QuoteOnlyInTheQuotingModes) {
  NoTrailer();
  SetLines(*source_, {{"Text"}});
  for (int32_t mode : {kComposeQuoteReply, kComposeComment, kComposeQuoteBuffer})
    EXPECT_EQ(RunText(mode, "@quote\n"), " AB> Text|") << mode;
  // Outside the quoting modes the command's line vanishes completely. It leaves no empty line, or
  // the result would be "|".
  for (int32_t mode : {kComposeReply, kComposeNew, kComposeForward, kComposeChange})
    EXPECT_EQ(RunText(mode, "@quote\n"), "") << mode;
}

// ---- sections -------------------------------------------------------------------------

TEST_F(TemplateTest, SectionsChosenPerMode) {
  NoTrailer();
  // A condition is followed by its text with no blank between them, so "@quotedQuoted" and
  // "@quotebufBuffer" also check that the longer names are not read as @quote with text behind it.
  const std::string text =
      "@newNew\n@replyReply\n@quotedQuoted\n@commentComment\n@forwardForward\n@changedChanged\n"
      "@quotebufBuffer\nAll\n";
  struct Case {
    int32_t mode;
    const char* expected;
  };
  // The line without a condition goes to the ordinary modes, but change and quote-buffer keep only
  // text that names them, hence "Changed|" and "Buffer|" without "All|". A receipt has no section
  // of its own here and gets just the common line.
  const Case cases[] = {
      {kComposeNew, "New|All|"},         {kComposeReply, "Reply|All|"},     {kComposeQuoteReply, "Quoted|All|"},
      {kComposeComment, "Comment|All|"}, {kComposeForward, "Forward|All|"}, {kComposeChange, "Changed|"},
      {kComposeQuoteBuffer, "Buffer|"},  {kComposeReceipt, "All|"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunText(c.mode, text), c.expected) << c.mode;
}

TEST_F(TemplateTest, SectionsChosenPerArea) {
  NoTrailer();
  // Two conditions on one line must both hold, so "@net@reply" is dropped for a new netmail
  // message and for a reply in echomail. The last line checks that case does not matter; the blank
  // between the conditions and the one after them stay, which gives the two blanks before "Upper".
  const std::string text = "@netNet\n@echoEcho\n@localLocal\n@net@replyNet reply\n@NET @REPLY Upper\n";
  EXPECT_EQ(RunText(kComposeReply, text, kNetArea, kNetArea), "Net|Net reply|  Upper|");
  EXPECT_EQ(RunText(kComposeNew, text, kNetArea, kNetArea), "Net|");
  // An e-mail area counts as netmail for the @net condition.
  EXPECT_EQ(RunText(kComposeReply, text, kEmailArea, kEmailArea), "Net|Net reply|  Upper|");
  EXPECT_EQ(RunText(kComposeReply, text, kEchoArea, kEchoArea), "Echo|");
  EXPECT_EQ(RunText(kComposeReply, text, kLocalArea, kLocalArea), "Local|");
}

TEST_F(TemplateTest, MovedAnswers) {
  NoTrailer();
  const std::string text = "@movedIn @oecho (@odesc)\n";
  // An answer counts as moved when the source's area differs from the message's, so the same area
  // on both sides drops the line. A forward into another area is not an answer and drops it too.
  EXPECT_EQ(RunText(kComposeReply, text, kEchoArea, kEchoArea), "");
  EXPECT_EQ(RunText(kComposeReply, text, kEchoArea, kOtherEchoArea), "In FIDO.TECH (Technical talk)|");
  EXPECT_EQ(RunText(kComposeForward, text, kEchoArea, kOtherEchoArea), "");
  // The source's FWDAREA names this area.
  copy_bounded(source_->fwdarea, "fido.chat", sizeof source_->fwdarea);
  // The names are compared without regard to case: the source says "fido.chat" in small letters,
  // and still the answer is seen as staying in its own area.
  EXPECT_EQ(RunText(kComposeReply, text, kEchoArea, kOtherEchoArea), "");
  source_->fwdarea[0] = 0;
  // Its AREA line does, and its area follows AREA lines.
  source_->area_echoid = area(kEchoArea).echoid();
  EXPECT_EQ(RunText(kComposeReply, text, kEchoArea, kOtherEchoArea), "In FIDO.TECH (Technical talk)|");
  // The switch belongs to the area the source was read in, not to the one written in. The run
  // before this line shows that the AREA name alone, without the switch, does not stop the line.
  context(kOtherEchoArea).reply_direct = 1;
  EXPECT_EQ(RunText(kComposeReply, text, kEchoArea, kOtherEchoArea), "");
}

TEST_F(TemplateTest, TemplateWithOnlySomeSections) {
  NoTrailer();
  // Covers what is text and what is not: ";" starts a comment even after blanks, "@@" gives one
  // "@" and so hides the condition name behind it, and a name that is no token stays as typed. The
  // empty last line is real text and gives the second "|" at the end.
  const std::string text =
      "; a comment\n"
      "   ; an indented comment\n"
      "@replyThanks, @ofname!\n"
      "Mail me at carl@@example.org; @unknown stays\n"
      "@@reply is no condition\n"
      "\n";
  EXPECT_EQ(RunText(kComposeReply, text),
            "Thanks, Anna!|Mail me at carl@example.org; @unknown stays|@reply is no condition||");
  EXPECT_EQ(RunText(kComposeNew, text), "Mail me at carl@example.org; @unknown stays|@reply is no condition||");
  // Change mode drops lines without a condition, so nothing in this template is left for it.
  EXPECT_EQ(RunText(kComposeChange, text), "");
  // A file without line ends and with CR LF ones.
  EXPECT_EQ(RunText(kComposeNew, "one\r\ntwo"), "one|two");
}

// ---- the file ----------------------------------------------------------------------------

TEST_F(TemplateTest, MissingTemplateFileGivesTheDefault) {
  NoTrailer();
  // Taken before any template is configured, so it is the built-in text to compare the later
  // fallbacks with.
  const std::string expected = Run(kComposeReply, "");
  EXPECT_EQ(Run(kComposeReply, "missing.tpl"), expected);
  EXPECT_EQ(Run(kComposeReply, path("missing.tpl")), expected);
  EXPECT_FALSE(TemporaryFileLeft());

  // With templates configured, the one chosen in the picker.
  write("chosen.tpl", "Chosen\n");
  write("second.tpl", "Second\n");
  // The fallback goes in steps: the file asked for, then the configured entry at template_current,
  // then the built-in text. The runs below take away one step at a time.
  TemplateEntry& first = g_config->templates.append();
  copy_bounded(first.file, "chosen.tpl", sizeof first.file);
  TemplateEntry& second = g_config->templates.append();
  copy_bounded(second.file, "second.tpl", sizeof second.file);
  EXPECT_EQ(Run(kComposeReply, "missing.tpl"), "Chosen|");
  g_config->template_current = 1;
  EXPECT_EQ(Run(kComposeReply, "missing.tpl"), "Second|");
  // An existing file is taken as given.
  write("given.tpl", "Given\n");
  EXPECT_EQ(Run(kComposeReply, "given.tpl"), "Given|");
  EXPECT_EQ(Run(kComposeReply, path("given.tpl")), "Given|");
  // The chosen template missing too: the default.
  g_config->template_current = 0;
  // Only the file goes; its entry stays in the list and stays chosen. second.tpl still exists but
  // is not tried in its place.
  remove_file(path("chosen.tpl").c_str());
  EXPECT_EQ(Run(kComposeReply, "missing.tpl"), expected);
  EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(TemplateTest, TemplateByDestination) {
  NoTrailer();
  write("given.tpl", "Given\n");
  write("zone2.tpl", "Zone 2\n");
  write("other.tpl", "Other\n");
  TemplateEntry& none = g_config->templates.append();
  copy_bounded(none.file, "other.tpl", sizeof none.file);  // no address: never by destination
  TemplateEntry& other = g_config->templates.append();
  copy_bounded(other.file, "other.tpl", sizeof other.file);
  // This entry comes before the matching one and must be passed over: the message's destination is
  // in zone 2. Both wrong entries name other.tpl, so choosing either would show as "Other|".
  other.address.set("1:*");
  TemplateEntry& zone2 = g_config->templates.append();
  copy_bounded(zone2.file, "zone2.tpl", sizeof zone2.file);
  zone2.address.set("2:*");

  // Until the area's template_match is set, the addresses in the list are not looked at.
  EXPECT_EQ(Run(kComposeReply, "given.tpl"), "Given|");
  context(kEchoArea).template_match = 1;
  context(kNetArea).template_match = 1;
  context(kEmailArea).template_match = 1;
  EXPECT_EQ(Run(kComposeReply, "given.tpl"), "Zone 2|");
  // New messages, comments and forwards in echomail keep the given file;
  // in netmail they go by destination too.
  EXPECT_EQ(Run(kComposeNew, "given.tpl"), "Given|");
  EXPECT_EQ(Run(kComposeComment, "given.tpl"), "Given|");
  EXPECT_EQ(Run(kComposeNew, "given.tpl", kNetArea, kNetArea), "Zone 2|");
  // Not in internet areas, and not once a template was picked.
  EXPECT_EQ(Run(kComposeReply, "given.tpl", kEmailArea, kEmailArea), "Given|");
  // A non-zero template_current means a template was picked, and that choice goes before the match
  // by address. It has to return to 0 before the last case, which would otherwise pass without
  // trying the patterns.
  g_config->template_current = 1;
  EXPECT_EQ(Run(kComposeReply, "given.tpl"), "Given|");
  g_config->template_current = 0;
  // No pattern matches.
  message_->dest.set("3:633/1");
  // The destination is now in zone 3, which neither "1:*" nor "2:*" covers, so the file asked for
  // is used.
  EXPECT_EQ(Run(kComposeReply, "given.tpl"), "Given|");
}

TEST_F(TemplateTest, UnreadableTemplateIsFatal) {
  // The directory does not exist, so missing.tpl is not found and the temporary file for the
  // built-in template cannot be made either. That second failure is the fatal one.
  copy_bounded(g_config->template_dir, path("no/such/dir/").c_str(), sizeof g_config->template_dir);
  // The exit happens in a child process of the death test. The log is a file, so the parent can
  // read here what the child wrote before it ended with code 34.
  EXPECT_EXIT(Run(kComposeReply, "missing.tpl"), ::testing::ExitedWithCode(34), "");
  const std::vector<std::string> lines = log_.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("! Open error exit at [template.cpp,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "! A template file could not be opened.");
  // The report shows the name pattern with its X characters not filled in, because no file was
  // created from it.
  EXPECT_EQ(lines[2], ": " + path("no/such/dir/YLVTPLXXXXXX"));
  EXPECT_EQ(lines[3].rfind(": ", 0), 0u);
}

// ---- commands -------------------------------------------------------------------------------

TEST_F(TemplateTest, HeaderCommands) {
  NoTrailer();
  MsgRecord& m = *message_;
  // The set commands fill empty fields only, so the subject is cleared to let @setsubj act. The
  // writer is left filled, which is why "@setfrom Nobody" has no effect.
  m.subject[0] = 0;
  EXPECT_EQ(RunText(kComposeReply,
                    "@setsubj  \"Re: @subject\"  \n@setfrom Nobody\n@forceto 'Anna B.'\n@attrib pvt, Cra and K/S\n"
                    "Text\n"),
            "Text|");
  EXPECT_EQ(changed_, 1);
  // @subject is the source's subject, as the message's own was just emptied. The blanks around the
  // argument and the quotes about it are gone, and the @forceto name loses its single quotes
  // likewise.
  EXPECT_STREQ(m.subject, "Re: Sunday walk");
  EXPECT_STREQ(m.by, "Carl Cooper");
  EXPECT_STREQ(m.to, "Anna B.");
  // The attribute list takes names in either case, parted by blanks or commas, and steps over a
  // word that is none, like "and".
  EXPECT_TRUE(m.attr.has(kAttrPvt));
  EXPECT_TRUE(m.attr.has(kAttrCra));
  EXPECT_TRUE(m.attr.has(kAttrKs));

  EXPECT_EQ(RunText(kComposeReply, "@forcesubj New subject\n@forcefrom Someone Else\n@setto Ignored\n"), "");
  // One command that takes effect is enough for a result of 1; the @setto that did nothing does
  // not bring it back to 0.
  EXPECT_EQ(changed_, 1);
  EXPECT_STREQ(m.subject, "New subject");
  EXPECT_STREQ(m.by, "Someone Else");
  EXPECT_STREQ(m.to, "Anna B.");

  // A set command on a filled field changes nothing.
  EXPECT_EQ(RunText(kComposeReply, "@setsubj Other\n"), "");
  EXPECT_EQ(changed_, 0);
  EXPECT_STREQ(m.subject, "New subject");
}

TEST_F(TemplateTest, SettingCommands) {
  NoTrailer();
  // Both commands trim their argument but leave tokens alone: "@File" has to reach the setting as
  // typed. They change settings and not the message, so the result stays 0.
  EXPECT_EQ(RunText(kComposeReply, "@spellchecker   aspell -c @File\n@xlatexport  LATIN-1  \n"), "");
  EXPECT_EQ(changed_, 0);
  EXPECT_STREQ(g_editor_settings->text(g_editor_settings->spell_checker), "aspell -c @File");
  EXPECT_STREQ(context(kEchoArea).export_charset, "LATIN-1");

  // A language file read in the middle changes the lines after it.
  write("extra.lng", "DATEFORMAT \"%Y-%m-%d\"\n");
  // Lines are worked through in order, so the same token gives the old date format above the
  // command and the new one below it.
  EXPECT_EQ(RunText(kComposeReply, "@odate\n@loadlanguage extra.lng\n@odate\n"), "15 Mar 26|2026-03-15|");
  EXPECT_EQ(changed_, 1);
}

TEST_F(TemplateTest, CommandsInQuoteBufferMode) {
  NoTrailer();
  SetLines(*source_, {{"Text"}});
  write("extra.lng", "TIMEFORMAT \"%H.%M\"\n");
  write("inc.txt", "Included\n");
  // Header commands and @include do nothing in this mode, but @loadlanguage and @quote work even
  // without a @quotebuf condition. The language file alone makes the result 1, and its format
  // shows in "08.09".
  EXPECT_EQ(RunText(kComposeQuoteBuffer,
                    "@forcesubj Changed\n@include inc.txt\n@attrib PVT\n@loadlanguage extra.lng\n@quote\n"
                    "@quotebuf@otime\n"),
            " AB> Text|08.09|");
  EXPECT_STREQ(message_->subject, "Re: Sunday walk");
  EXPECT_FALSE(message_->attr.has(kAttrPvt));
  EXPECT_EQ(changed_, 1);
}

TEST_F(TemplateTest, IncludedFiles) {
  NoTrailer();
  write("inc.txt", "Dear @dfname,   \n\ntext\n");
  const std::string elsewhere = path("sub");
  make_dir(elsewhere.c_str());
  // The second file lies in a subdirectory and is named by its full path. It has no line end after
  // "@cname", and that last line must still come through.
  dir_.write("sub/sig.txt", "-- \n@cname");
  // Included lines have their tokens replaced and their trailing blanks cut, so the "-- " of a
  // signature becomes "--". A file that is not there adds no line.
  EXPECT_EQ(RunText(kComposeReply, "@include  inc.txt \n@include " + elsewhere + "/sig.txt\n@include nothing.txt\nEnd\n"),
            "Dear Carl,||text|--|Carl Cooper|End|");
}

TEST_F(TemplateTest, RandomParagraphs) {
  NoTrailer();
  // Without a name @random reads RANDOM.TXT. An empty line ends a paragraph, so a "+" alone on a
  // line is the way to put an empty line inside one. With a single paragraph the choice is certain
  // and the text can be compared exactly.
  write("RANDOM.TXT", "First line of @cfname  \n+\nlast line\n\n");
  EXPECT_EQ(RunText(kComposeReply, "@random\nEnd\n"), "First line of Carl||last line|End|");
  EXPECT_TRUE(file_exists(path("RANDOM.mdx").c_str()));

  // Two paragraphs: one of them; the second word of the line is not the index.
  write("quotes.txt", "one\n\ntwo\nmore\n");
  const std::string got = RunText(kComposeReply, "@random quotes.txt other.idx\n");
  // The choice is random, so either paragraph passes, but a mix of both or a paragraph cut short
  // does not.
  EXPECT_TRUE(got == "one|" || got == "two|more|") << got;
  // The index takes the name of the text file with the ending mdx, and a second word after the
  // file name has no say in it.
  EXPECT_TRUE(file_exists(path("quotes.mdx").c_str()));
  EXPECT_FALSE(file_exists(path("other.idx").c_str()));

  // Files without paragraphs, or none at all.
  write("empty.txt", "");
  EXPECT_EQ(RunText(kComposeReply, "@random empty.txt\n@random missing.txt\nEnd\n"), "End|");
}

// ---- the source text ------------------------------------------------------------------------

TEST_F(TemplateTest, SourceTextOfAForwardAndAChange) {
  NoTrailer();
  // The first line has no hard end, so it is a wrapped line and must be joined to the next with
  // one blank. "Next " keeps its trailing blank, which a quote would cut.
  const std::vector<LineSpec> lines = {{"First part", 0},
                                       {"second part."},
                                       {""},
                                       {"Next "},
                                       {"\x01MSGID: 2:5030/7 1234"},
                                       {"--- Old", LineTearline | LineHardEnd},
                                       {" * Origin: Old (2:5030/7)", LineOrigin | LineHardEnd},
                                       {"SEEN-BY: 5020/1"}};
  // Set anew before each run, because a forward takes the tearline and origin marks off the source
  // lines.
  SetLines(*source_, lines);
  EXPECT_EQ(RunText(kComposeForward, "@message\n"),
            "First part second part.||Next |@MSGID: 2:5030/7 1234|-+- Old| + Origin: Old (2:5030/7)|SEEN+BY: 5020/1|");
  EXPECT_EQ(source_->visible[5]->type, static_cast<uint32_t>(LineHardEnd));

  SetLines(*source_, lines);
  // A change has to give back the message as it was: the \x01 and the trailer lines stay
  // untouched, where the forward above disguised them.
  EXPECT_EQ(RunText(kComposeChange, "@message\n"),
            "First part second part.||Next |\x01MSGID: 2:5030/7 1234|--- Old| * Origin: Old (2:5030/7)|SEEN-BY: 5020/1|");

  // Without pairs a forward keeps the tearline and drops the origin.
  g_config->inv_tearline_find[0] = 0;
  g_config->inv_origin_find[0] = 0;
  SetLines(*source_, lines);
  EXPECT_EQ(RunText(kComposeForward, "@message\n"),
            "First part second part.||Next |@MSGID: 2:5030/7 1234|--- Old|SEEN+BY: 5020/1|");

  // Only in the forward and change modes.
  EXPECT_EQ(RunText(kComposeReply, "@message\n"), "");
}

// ---- robot mail and the trailer -----------------------------------------------------------

TEST_F(TemplateTest, RobotMail) {
  // This file must not show in the robot's message, so its text in a result tells that the robot
  // case was not taken.
  write("test.tpl", "Template text\n");
  copy_bounded(g_config->robot_names.append().text, "AreaFix", sizeof(RobotName::text));
  g_editor_settings->options |= kEditKeepReturns;
  copy_bounded(message_->to, "areafix", sizeof message_->to);
  // Mail to a robot gets an empty line and the program's own tearline, not the "Yelvar test" of
  // the message. The name matches without regard to case.
  EXPECT_EQ(Run(kComposeNew, "test.tpl", kNetArea, kNetArea), "|--- Yelvar/LNX 3.0.0|");
  EXPECT_EQ(changed_, 0);
  // The keep-returns flag was set before the run to make its clearing visible. It is set again
  // below to show that ordinary messages leave it alone.
  EXPECT_FALSE(g_editor_settings->options & kEditKeepReturns);

  // Not in echomail, not in a reply, not to other names.
  g_editor_settings->options |= kEditKeepReturns;
  NoTrailer();
  EXPECT_EQ(Run(kComposeNew, "test.tpl", kEchoArea, kEchoArea), "Template text|");
  EXPECT_EQ(Run(kComposeReply, "test.tpl", kNetArea, kNetArea), "Template text|");
  copy_bounded(message_->to, "Anna Berg", sizeof message_->to);
  EXPECT_EQ(Run(kComposeNew, "test.tpl", kNetArea, kNetArea), "Template text|");
  EXPECT_TRUE(g_editor_settings->options & kEditKeepReturns);
}

TEST_F(TemplateTest, Trailer) {
  write("test.tpl", "Text\n");
  AreaContext& x = context(kEchoArea);
  x.tagline_support = 1;
  // The character is written three times before the tagline, giving "... ". The text has its token
  // replaced and its trailing blanks cut.
  x.tagline_char = '.';
  copy_bounded(x.tagline, "@cfname's tag   ", sizeof x.tagline);
  x.ctlinfo = 3;
  EXPECT_EQ(Run(kComposeReply, "test.tpl"), "Text|... Carl's tag|--- Yelvar test| * Origin: Home (2:5020/100.5)|");
  // Each part by its own setting; an empty tearline text gives "---".
  x.tagline_support = 0;
  // ctlinfo works by bits: 1 adds the tearline, and 3 adds the origin as well.
  x.ctlinfo = 1;
  message_->tearline[0] = 0;
  EXPECT_EQ(Run(kComposeReply, "test.tpl"), "Text|---|");
  // A tearline from a file.
  write("tears.txt", "@longpid rules\n");
  copy_bounded(message_->tearline, "@tears.txt", sizeof message_->tearline);
  // The file's line has its tokens replaced after it is read, so @longpid becomes "Yelvar/LNX".
  EXPECT_EQ(Run(kComposeReply, "test.tpl"), "Text|--- Yelvar/LNX rules|");
  // No trailer in the change and quote-buffer modes.
  x.ctlinfo = 3;
  EXPECT_EQ(Run(kComposeChange, "test.tpl"), "");
  EXPECT_EQ(Run(kComposeQuoteBuffer, "test.tpl"), "");
}

}  // namespace
