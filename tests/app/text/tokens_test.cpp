// @-tokens: every token's value from the records and the areas of the
// fixture; the scan itself (case, "@@", unknown tokens, tokens at the end,
// line feeds, values never scanned again); the answering modes' "@oecho";
// and expansions bounded by the buffer.

#include "app/text/tokens.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "support/compose_fixture.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

class TokensTest : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    MsgRecord& s = *source_;
    copy_bounded(s.realby, " Anna Maria Berg ", sizeof s.realby);
    copy_bounded(s.raw_from, "Anna Berg <anna@example.org>", sizeof s.raw_from);
    copy_bounded(s.raw_to, "carl@example.org", sizeof s.raw_to);
    s.message_id = YSTRDUP("<1234@example.org>");
    copy_bounded(message_->dest_domain, "fidonet", sizeof message_->dest_domain);
    AreaContext& x = context(kEchoArea);
    copy_bounded(x.tagline, "A tagline", sizeof x.tagline);
    copy_bounded(x.tearline, "A tearline", sizeof x.tearline);
    copy_bounded(x.origin, "Somewhere far", sizeof x.origin);
  }

  // The expansion of text for a message in the echo area answering a
  // message of the other echo area.
  std::string Expand(const std::string& text, int32_t mode = kComposeReply, uint32_t source_area = kOtherEchoArea,
                     size_t size = 512) {
    char buffer[512] = {};
    copy_bounded(buffer, text.c_str(), sizeof buffer);
    return ExpandTokens(mode, buffer, size, *message_, *source_, source_area, area(kEchoArea));
  }
};

TEST_F(TokensTest, DegenerateTexts) {
  EXPECT_EQ(ExpandTokens(kComposeNew, nullptr, 10, *message_, *source_, kEchoArea, area(kEchoArea)), nullptr);
  EXPECT_EQ(Expand(""), "");
  EXPECT_EQ(Expand("@"), "@");
  EXPECT_EQ(Expand("@@"), "@");
  EXPECT_EQ(Expand("no tokens"), "no tokens");
}

TEST_F(TokensTest, EveryTokenHasItsValue) {
  struct Case {
    const char* token;
    const char* value;
  };
  const Case cases[] = {
      {"@cecho", "FIDO.CHAT"},
      {"@cdesc", "Chat about everything"},
      {"@oecho", "FIDO.TECH"},
      {"@odesc", "Technical talk"},
      {"@oaddr", "2:5030/7@fidonet"},
      {"@_oaddr", "2:5030/7@fidonet   "},
      {"@oname", "Anna Maria Berg"},
      {"@_oname", "Anna Maria Berg                   "},
      {"@ofname", "Anna"},
      {"@olname", "Berg"},
      {"@odate", "15 Mar 26"},
      {"@otime", "08:09"},
      {"@daddr", "2:5020/100.5"},
      {"@_daddr", "2:5020/100.5       "},
      {"@dname", "Carl Cooper"},
      {"@_dname", "Carl Cooper                       "},
      {"@dfname", "Carl"},
      {"@dlname", "Cooper"},
      {"@taddr", "2:5030/7@fidonet"},
      {"@_taddr", "2:5030/7@fidonet   "},
      {"@tname", "Anna Berg"},
      {"@_tname", "Anna Berg                         "},
      {"@tfname", "Anna"},
      {"@pseudo", "Anna"},
      {"@tlname", "Berg"},
      {"@caddr", "2:5020/100.5"},
      {"@_caddr", "2:5020/100.5       "},
      {"@cname", "Carl Cooper"},
      {"@_cname", "Carl Cooper                       "},
      {"@cfname", "Carl"},
      {"@clname", "Cooper"},
      {"@cdate", "16 Mar 26"},
      {"@ctime", "21:45"},
      {"@version", "3.0.0"},
      {"@ver", "3.0.0"},
      {"@pid", "YLVLNX"},
      {"@longpid", "Yelvar/LNX"},
      {"@os2slash", "/LNX"},
      {"@osslash", "/LNX"},
      {"@subject", "Sunday walk"},
      {"@tagline", "A tagline"},
      {"@tearline", "A tearline"},
      {"@origin", "Somewhere far"},
      {"@gif", ""},
      {"@ofrom", "Anna Berg <anna@example.org>"},
      {"@oto", "carl@example.org"},
      {"@omessageid", "<1234@example.org>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expand(std::string("<") + c.token + ">"), std::string("<") + c.value + ">") << c.token;
  }

  // The build's month and day.
  const std::string rev = Expand("@rev");
  ASSERT_EQ(rev.size(), 4u);
  for (char c : rev) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << rev;
  EXPECT_GE(std::stoi(rev.substr(0, 2)), 1);
  EXPECT_LE(std::stoi(rev.substr(0, 2)), 12);
}

TEST_F(TokensTest, ValuesThatDependOnTheRecords) {
  MsgRecord& m = *message_;
  MsgRecord& s = *source_;
  // Without real names the header names, trimmed.
  s.realby[0] = 0;
  copy_bounded(s.by, "  Anna Berg", sizeof s.by);
  EXPECT_EQ(Expand("@oname|@_oname|"), "Anna Berg|Anna Berg                         |");
  // A real to-name wins over the to-name, but "@tlname" and "@pseudo" read
  // the to-name.
  copy_bounded(m.realto, "Anna B. Berg-Smith", sizeof m.realto);
  EXPECT_EQ(Expand("@tname/@tfname/@tlname/@pseudo"), "Anna B. Berg-Smith/Anna/Berg/Anna");
  copy_bounded(m.pseudonym, "Annie", sizeof m.pseudonym);
  EXPECT_EQ(Expand("@pseudo"), "Annie");
  // A single word is first and last word alike; an empty name gives empty words.
  copy_bounded(s.by, "Sysop", sizeof s.by);
  EXPECT_EQ(Expand("[@ofname|@olname]"), "[Sysop|Sysop]");
  s.by[0] = 0;
  EXPECT_EQ(Expand("[@oname|@ofname|@olname]"), "[||]");
  // An address with a zone of 0 and without a domain.
  s.orig = ftn_node_address(0, 5030, 7, 0);
  s.orig_domain[0] = 0;
  EXPECT_EQ(Expand("@oaddr"), "5030/7");
  // The subject: the source's when answering or forwarding, else the message's.
  EXPECT_EQ(Expand("@subject", kComposeForward), "Sunday walk");
  EXPECT_EQ(Expand("@subject", kComposeComment), "Sunday walk");
  EXPECT_EQ(Expand("@subject", kComposeNew), "Re: Sunday walk");
  EXPECT_EQ(Expand("@subject", kComposeChange), "Re: Sunday walk");
  // The picture: the picture directory and the message's picture name.
  copy_bounded(g_config->gif_dir, "/pictures/", sizeof g_config->gif_dir);
  copy_bounded(m.gif, "CAT", sizeof m.gif);
  EXPECT_EQ(Expand("@gif"), "/pictures/CAT");
  // No Message-ID.
  YFREE(s.message_id);
  s.message_id = nullptr;
  EXPECT_EQ(Expand("[@omessageid]"), "[]");
}

TEST_F(TokensTest, SourceAreaOfTheAnswers) {
  MsgRecord& s = *source_;
  s.area_echoid = AreaByEcho("LOCAL.NOTES")->echoid();
  // The source area does not follow AREA lines: its own echo id.
  EXPECT_EQ(Expand("@oecho (@odesc)", kComposeReply), "FIDO.TECH (Technical talk)");
  // It does: the area the AREA line names, in the answering modes only.
  context(kOtherEchoArea).reply_direct = 1;
  for (int32_t mode : {kComposeReply, kComposeQuoteReply, kComposeComment})
    EXPECT_EQ(Expand("@oecho (@odesc)", mode), "LOCAL.NOTES (Notes)") << mode;
  for (int32_t mode : {kComposeNew, kComposeForward, kComposeChange})
    EXPECT_EQ(Expand("@oecho (@odesc)", mode), "FIDO.TECH (Technical talk)") << mode;
  // An unknown area gives nothing.
  EXPECT_EQ(Expand("[@oecho|@odesc]", kComposeReply, 99), "[|]");
}

TEST_F(TokensTest, AreaWithoutContext) {
  Area& a = area(kLocalArea);
  YFREE(a.context);
  a.context = nullptr;
  char text[64] = "[@cname|@caddr|@tagline]@cecho";
  ExpandTokens(kComposeNew, text, sizeof text, *message_, *message_, kLocalArea, a);
  EXPECT_STREQ(text, "[||]LOCAL.NOTES");
}

TEST_F(TokensTest, Scanning) {
  struct Case {
    const char* label;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"case ignored", "@ONAME, @OName", "Anna Maria Berg, Anna Maria Berg"},
      {"doubled at sign", "@@oname", "@oname"},
      {"doubled at sign, then a token", "@@@oname", "@Anna Maria Berg"},
      {"unknown token", "@foo @ bar@", "@foo @ bar@"},
      {"mail address", "carl@example.org", "carl@example.org"},
      {"token at the end", "Hi @cfname", "Hi Carl"},
      {"token alone", "@cfname", "Carl"},
      {"prefix match", "@versions", "3.0.0s"},
      {"longer name first", "@version/@ver/@verx", "3.0.0/3.0.0/3.0.0x"},
      {"line feeds", "one\ntwo @cfname\n", "one\rtwo Carl\r"},
      {"adjacent tokens", "@cfname@clname", "CarlCooper"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expected) << c.label;
}

TEST_F(TokensTest, ValuesAreNotScannedAgain) {
  copy_bounded(source_->realby, "@cname says @@ and\nmore", sizeof source_->realby);
  EXPECT_EQ(Expand("@oname"), "@cname says @@ and\nmore");
}

TEST_F(TokensTest, ExpansionsStayInsideTheBuffer) {
  // The value is cut; what follows the token is kept.
  EXPECT_EQ(Expand("@_cname!", kComposeNew, kEchoArea, 12), "Carl Coope!");
  EXPECT_EQ(Expand("ab @oname cd", kComposeNew, kEchoArea, 13), "ab Anna M cd");
  // In a full buffer a value keeps the room its token took.
  EXPECT_EQ(Expand("@cname", kComposeNew, kEchoArea, 7), "Carl C");
  EXPECT_EQ(Expand("@cname-tail", kComposeNew, kEchoArea, 12), "Carl C-tail");
  // A size below the text's own counts as the text's.
  EXPECT_EQ(Expand("@cfname and more", kComposeNew, kEchoArea, 1), "Carl and more");

  // A 160-byte field full of tokens stays within it.
  char origin[160];
  std::string text;
  while (text.size() < 150) text += "@_oname";
  copy_bounded(origin, text.c_str(), sizeof origin);
  ExpandTokens(kComposeReply, origin, sizeof origin, *message_, *source_, kEchoArea, area(kEchoArea));
  EXPECT_EQ(std::strlen(origin), sizeof origin - 1);
}

TEST_F(TokensTest, ReplaceToken) {
  struct Case {
    const char* label;
    const char* text;
    const char* token;
    const char* value;
    size_t room;
    int result;
    const char* expected;
    size_t moved;  // how far position moved
  };
  const Case cases[] = {
      {"no match", "@other rest", "@oname", "X", 64, 0, "@other rest", 0},
      {"end of text", "@on", "@oname", "X", 64, 0, "@on", 0},
      {"match", "@oname rest", "@oname", "Anna", 64, 1, "Anna rest", 4},
      {"case ignored, prefix only", "@ONAMEX", "@oname", "Anna", 64, 1, "AnnaX", 4},
      {"empty value", "@oname!", "@oname", "", 64, 1, "!", 0},
      {"value cut to the room", "@oname!", "@oname", "Anna Berg", 5, 1, "Ann!", 3},
  };
  for (const Case& c : cases) {
    char buffer[64];
    copy_bounded(buffer, c.text, sizeof buffer);
    char* position = buffer;
    EXPECT_EQ(ReplaceToken(position, c.room, c.token, c.value), c.result) << c.label;
    EXPECT_STREQ(buffer, c.expected) << c.label;
    EXPECT_EQ(static_cast<size_t>(position - buffer), c.moved) << c.label;
  }
}

}  // namespace
