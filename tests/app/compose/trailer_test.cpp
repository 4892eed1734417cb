// Tagline, tearline and origin: the origin text fitted to 79 columns with
// the address, the tearline text, and the trailer lines that replace the
// old ones at the end of a message by the area's settings, saved once or
// twice.

#include "app/compose/trailer.h"

#include <functional>

#include "writer_fixture.h"
#include "support/text_cases.h"
#include "yall/strutil.h"

namespace {

// Fixture for the trailer made when a message is saved. Message builds a fresh area and message,
// Append puts the trailer on as saving a new message would, and the tests compare the lines left
// in the list. Calling Append again stands for a second save, since it works on the lines and
// texts the first one left.
class TrailerTest : public WriterTest {
 protected:
  // A message from 2:200/300.4 in a new area of the type; the area's origin
  // is "My Point" and its tagline switch off.
  void Message(uint32_t type, const std::vector<std::string>& lines) {
    // The area comes first, because context() in the next lines is that of the area just made.
    // Clearing the message empties its origin text, so Append makes one from the area's "My Point"
    // unless a test fills it.
    MakeArea(type);
    context().tagline_support = 0;
    copy_bounded(context().origin, "My Point", sizeof context().origin);
    ClearMessage(*msg_);
    msg_->orig.set("2:200/300.4");
    copy_bounded(msg_->tearline, "Yelvar/LNX 3.0.0", sizeof msg_->tearline);
    AddAll(lines);
  }
  // The fixed part takes 11 columns, which leaves 68 of the 79 for the origin text with its
  // address.
  std::string OriginLine() const { return std::string(" * Origin: ") + msg_->origin; }
  void Append() { AppendTrailerLines(*area_, kComposeNew, *msg_); }
};

struct OriginCase {
  const char* label;
  std::string text;
  // Goes inside the parentheses before the address, as in "(Net 2:200/300)".
  const char* prefix;
  const char* address;  // the message's origin
  std::string origin;   // the origin text made
};

TEST_F(TrailerTest, OriginTextsFitTheLine) {
  const std::string seventy(70, 'x');
  const std::string fifty_six(56, 'x');
  // The limit worked out: " (2:200/300)" takes 12 of the 68 columns, so 56 are left for text. 57
  // characters lose one. When the line is too long the prefix goes first: 50 characters with
  // "LongPrefix" would need 73 columns, and without it they fit uncut in 62. In the case with
  // blanks the cut at 56 leaves six of them at the end, and these are trimmed.
  const std::vector<OriginCase> cases = {
      {"empty text", "", "", "2:200/300", " (2:200/300)"},
      {"text and point address", "My Point", "", "2:200/300.4", "My Point (2:200/300.4)"},
      {"a prefix is trimmed and gets one blank", "Home", "  Net  ", "2:200/300", "Home (Net 2:200/300)"},
      {"a long text is cut to the address", seventy, "", "2:200/300", fifty_six + " (2:200/300)"},
      {"one column too many", std::string(57, 'x'), "", "2:200/300", fifty_six + " (2:200/300)"},
      {"exactly 79 columns stays", fifty_six, "", "2:200/300", fifty_six + " (2:200/300)"},
      {"a cut drops the prefix", std::string(50, 'y'), "LongPrefix", "2:200/300", std::string(50, 'y') + " (2:200/300)"},
      {"trailing blanks at the cut go", std::string(50, 'z') + std::string(10, ' ') + "tail", "", "2:200/300",
       std::string(50, 'z') + " (2:200/300)"},
      {"without a net the area's address", "Text", "", "0:0/0", "Text (2:200/300)"},
      {"a zone of 0 is not printed", "Text", "", "0:200/300.4", "Text (200/300.4)"},
  };
  MakeArea(kAreaEcho);
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.label);
    msg_->orig.set(c.address);
    EXPECT_EQ(MakeOriginLine(*area_, *msg_, c.text.c_str(), c.prefix), c.origin);
    EXPECT_LE(OriginLine().size(), 79u);
  }
  msg_->orig.set("2:200/300.4");
  MakeOriginLine(*area_, *msg_, "My Point", "");
  // 11 columns of fixed text, 8 of "My Point" and 14 for the blank and the address with its point.
  EXPECT_EQ(OriginLine().size(), 33u);
  msg_->orig.set("2:200/300");
  // A null prefix is allowed and means the same as an empty one.
  MakeOriginLine(*area_, *msg_, seventy.c_str(), nullptr);
  EXPECT_EQ(OriginLine().size(), 79u);
}

TEST_F(TrailerTest, RandomOriginsAreFittedToo) {
  MakeArea(kAreaEcho);
  // Longer than the line can hold, so the text from the file must go through the same cut. The
  // prefix "Pre" is lost in it, and the line end of the file is no part of the text.
  dir_.write("origins.txt", std::string(90, 'r') + "\r\n");
  msg_->orig.set("2:200/300");
  MakeOriginLine(*area_, *msg_, "@origins.txt", "Pre");
  EXPECT_EQ(std::string(msg_->origin), std::string(56, 'r') + " (2:200/300)");
  // A file that cannot be read leaves the name as the text.
  MakeOriginLine(*area_, *msg_, "@missing.txt", "");
  EXPECT_STREQ(msg_->origin, "@missing.txt (2:200/300)");
}

TEST_F(TrailerTest, Tearlines) {
  // With no text there is no blank after the dashes either. A name that cannot be read is kept as
  // plain text, so the tearline is never lost to a missing file.
  const TextCase cases[] = {
      {"empty", "", "---"},
      {"blanks only", "   ", "---"},
      {"trimmed", "  Yelvar/LNX 3.0.0  ", "--- Yelvar/LNX 3.0.0"},
      {"a file that cannot be read", "@missing.txt", "--- @missing.txt"},
  };
  for (const TextCase& c : cases) {
    copy_bounded(msg_->tearline, c.input, sizeof msg_->tearline);
    char line[kTearlineSize];
    EXPECT_STREQ(MakeTearline(*msg_, line, sizeof line), c.expected) << c.label;
  }
  dir_.write("tears.txt", "  Random tear  \n");
  copy_bounded(msg_->tearline, "@tears.txt", sizeof msg_->tearline);
  char line[kTearlineSize];
  EXPECT_STREQ(MakeTearline(*msg_, line, sizeof line), "--- Random tear");
  // The chosen text replaces the "@" name in the message, so a later save keeps this tearline and
  // does not draw another.
  EXPECT_STREQ(msg_->tearline, "Random tear");
  // The longest text fits the line.
  memset(msg_->tearline, 't', sizeof msg_->tearline - 1);
  // The field takes 79 characters and "--- " adds 4, so the line buffer has to hold 83 and the
  // ending zero. The memset leaves the field's last byte alone, as it must stay zero.
  EXPECT_EQ(std::strlen(MakeTearline(*msg_, line, sizeof line)), 83u);
}

TEST_F(TrailerTest, EchomailGetsTearlineAndOrigin) {
  Message(kAreaEcho, {"Hello"});
  Append();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "", "--- Yelvar/LNX 3.0.0",
                                               " * Origin: My Point (2:200/300.4)"}));
  const MsgLine* last = LastLineOf(msg_->lines);
  EXPECT_TRUE(last->type & LineOrigin);
  // The roles matter as much as the text: a later save finds the old trailer by them and not by
  // how the lines look.
  EXPECT_TRUE(last->prev->type & LineTearline);
  // The index of visible lines has to be brought up to date along with the list.
  EXPECT_EQ(VisibleLines(), Lines());
}

TEST_F(TrailerTest, SavingTwiceLeavesOneTrailer) {
  Message(kAreaEcho, {"Hello"});
  context().tagline_support = 1;
  copy_bounded(msg_->tagline, " Just a tag ", sizeof msg_->tagline);
  Append();
  std::vector<std::string> once = Lines();
  EXPECT_EQ(once, (std::vector<std::string>{"Hello", "", "... Just a tag", "--- Yelvar/LNX 3.0.0",
                                            " * Origin: My Point (2:200/300.4)"}));
  EXPECT_TRUE(msg_->lines->next->next->type & LineTagline);
  // The old trailer lines go and new ones are made. The empty line from the first save is body
  // text by now, and being blank it stops a second one from being added.
  Append();
  EXPECT_EQ(Lines(), once);
}

TEST_F(TrailerTest, TrailerSettingsByAreaType) {
  const struct {
    const char* label;
    uint32_t type;
    std::vector<std::string> lines;
  } cases[] = {
      {"netmail: tearline", kAreaNet, {"Hello", "", "--- Yelvar/LNX 3.0.0"}},
      {"local: neither", kAreaLocal, {"Hello", ""}},
      {"e-mail: neither", kAreaNet | kAreaEmail, {"Hello", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->ctlinfo_email = 0;
    Message(c.type, {"Hello"});
    Append();
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(TrailerTest, TheLineBeforeTheTrailer) {
  using Line = std::pair<std::string, uint32_t>;  // text and role
  // An empty line goes before the trailer unless the last line left is blank or starts with three
  // equal characters, like the rule "===". The lines of one and two characters are there because
  // such a test must not look past their end. A message left with no lines also gets one empty
  // line.
  const struct {
    const char* label;
    std::vector<Line> lines;
    std::vector<std::string> body;  // what stands before the trailer
  } cases[] = {
      {"no lines", {}, {""}},
      {"only trailer lines", {{"--- Old", LineTearline}, {" * Origin: Old (1:1/1)", LineOrigin}}, {""}},
      {"a rule of three equal characters", {{"Text", 0}, {"===", 0}}, {"Text", "==="}},
      {"a last blank line", {{"Text", 0}, {"  ", 0}}, {"Text", "  "}},
      {"two characters", {{"Text", 0}, {"ab", 0}}, {"Text", "ab", ""}},
      {"one character", {{"Text", 0}, {"a", 0}}, {"Text", "a", ""}},
      {"an old trailer in the middle goes", {{"--- Old", LineTearline}, {"Text", 0}}, {"Text", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Message(kAreaNet, {});
    for (const auto& [text, role] : c.lines) Add(text, LineHardEnd | role);
    Append();
    std::vector<std::string> expected = c.body;
    expected.push_back("--- Yelvar/LNX 3.0.0");
    EXPECT_EQ(Lines(), expected);
    // Some cases remove the first line of the list, so the new head must not point back to a
    // removed one.
    EXPECT_EQ(msg_->lines->prev, nullptr);
  }
}

TEST_F(TrailerTest, AnOldAddressIsReplacedTextAndPrefixKept) {
  // The last parenthesis is taken for the address, so "(b)" stays in the text. A word before an
  // address is a prefix and is kept, as "Net" is, but a parenthesis without an address is dropped
  // whole. If nothing stands before it the text is empty, and the blank before the new address
  // remains.
  const struct {
    const char* old;
    const char* origin;
  } cases[] = {
      {"Text (Net 1:1/1)", "Text (Net 2:200/300.4)"},
      {"Text (1:1/1)", "Text (2:200/300.4)"},
      {"Text (no address)", "Text (2:200/300.4)"},
      {"A (b) c (1:1/1.5)", "A (b) c (2:200/300.4)"},
      {"No parenthesis", "No parenthesis (2:200/300.4)"},
      {"(1:1/1)", " (2:200/300.4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old);
    Message(kAreaEcho, {"Hello"});
    copy_bounded(msg_->origin, c.old, sizeof msg_->origin);
    Append();
    EXPECT_STREQ(msg_->origin, c.origin);
    EXPECT_EQ(Lines().back(), std::string(" * Origin: ") + c.origin);
  }
}

TEST_F(TrailerTest, Taglines) {
  // With the switch off a tagline line stays where it is and none is added
  // (it starts with three equal characters: no empty line before the
  // tearline).
  Message(kAreaNet, {"Text", "... Old tag"});
  // The role has to be set by hand, since the added line would otherwise be plain text that only
  // looks like a tagline.
  msg_->lines->next->type |= LineTagline;
  copy_bounded(msg_->tagline, "New tag", sizeof msg_->tagline);
  Append();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Text", "... Old tag", "--- Yelvar/LNX 3.0.0"}));

  // With it on the old one goes; a random tagline from a file, the area's
  // tagline character.
  dir_.write("tags.txt", "  Random tag  \r\n");
  Message(kAreaNet, {"Text", "... Old tag"});
  msg_->lines->next->type |= LineTagline;
  context().tagline_support = 1;
  context().tagline_char = '_';
  copy_bounded(msg_->tagline, "@tags.txt", sizeof msg_->tagline);
  Append();
  // With the old tagline gone, "Text" is the last line again, so this time the empty line is
  // added.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Text", "", "___ Random tag", "--- Yelvar/LNX 3.0.0"}));
  EXPECT_STREQ(msg_->tagline, "Random tag");

  // An empty tagline gives no line.
  Message(kAreaNet, {"Text"});
  context().tagline_support = 1;
  Append();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Text", "", "--- Yelvar/LNX 3.0.0"}));
}

TEST_F(TrailerTest, AnEmptyOriginIsMadeFromTheArea) {
  Message(kAreaEcho, {"Hello"});
  // The area's netname serves as the prefix when the origin is made from the area's text.
  copy_bounded(context().netname, "Point", sizeof context().netname);
  dir_.write("origins.txt", "From a file\n");
  copy_bounded(context().origin, "@origins.txt", sizeof context().origin);
  Append();
  EXPECT_EQ(Lines().back(), " * Origin: From a file (Point 2:200/300.4)");
  // Once made, the message's origin text stays.
  copy_bounded(context().origin, "Other", sizeof context().origin);
  Append();
  EXPECT_EQ(Lines().back(), " * Origin: From a file (Point 2:200/300.4)");
}

TEST_F(TrailerTest, TokensOfTheTexts) {
  Message(kAreaEcho, {"Hello"});
  copy_bounded(context().username, "Test User", sizeof context().username);
  context().tagline_support = 1;
  dir_.write("tags.txt", "Tagged by @cname\n");
  copy_bounded(msg_->tagline, "@tags.txt", sizeof msg_->tagline);
  // This starts with "@" like a file name but names no file, so it stays text and its tokens are
  // replaced afterwards. The replaced form is also what the message keeps.
  copy_bounded(msg_->tearline, "@longpid @version", sizeof msg_->tearline);
  copy_bounded(context().origin, "@cname's point", sizeof context().origin);
  Append();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "", "... Tagged by Test User", "--- Yelvar/LNX 3.0.0",
                                               " * Origin: Test User's point (2:200/300.4)"}));
  EXPECT_STREQ(msg_->tearline, "Yelvar/LNX 3.0.0");
}

}  // namespace
