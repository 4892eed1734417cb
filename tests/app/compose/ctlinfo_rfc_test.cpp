// The RFC header block of e-mail and news messages: the order of its lines
// in both kinds of area, the plain block with its closing empty line, the
// Internet Message-ID and its FTN form, the To, Reply-To and MIME lines by
// the message's values, and the encoded words of names and subjects.

#include <functional>

#include "app/compose/ctlinfo.h"
#include "app/config/switch_keywords.h"
#include "app/text/msgid.h"
#include "writer_fixture.h"
#include "support/text_cases.h"
#include "yall/strutil.h"

namespace {

// The Internet bit next to the net or echo bit is what brings the RFC block:
// NoHeadersOutsideInternetAreas passes the same kinds of area without it and gets no header line.
constexpr uint32_t kEmail = kAreaNet | kAreaEmail;
constexpr uint32_t kNews = kAreaEcho | kAreaNews;

// A test calls Prepare, changes single values of the message or the configuration, calls Write,
// and then reads the result back from the message's own line list through Lines, Headers or
// Header.
class RfcHeaderTest : public WriterTest {
 protected:
  // A message from me@example.org to anna@example.org, written at the
  // fixture's time; the FTN lines that need no test here are off.
  void Prepare(uint32_t type, const char* echoid = "TEST.AREA") {
    // Area and message are set up afresh, so a test may call Prepare again for each case. Changes
    // made before the call to a value set here are lost, which is why tests make theirs
    // afterwards.
    MakeArea(type, echoid);
    ClearMessage(*msg_);
    g_config->use_intl = 0;
    // This stops only the MSGID line. The identifier itself is still made, and EmailBlock and
    // NewsBlock read it from msgid.
    g_config->switch_bytes[kSwitchWriteMsgIdLines] = 0;
    // The offset is written as hours times 100, with its sign: 100 gives "+0100" in the Date line
    // and -500 gives "-0500".
    g_config->timezone_offset = 100;
    // A tearline that names the program keeps the PID line away, so EmailBlock can compare the
    // complete list of lines.
    copy_bounded(msg_->tearline, "Yelvar/LNX 3.0.0", sizeof msg_->tearline);
    copy_bounded(msg_->by, "Test User", sizeof msg_->by);
    copy_bounded(msg_->to, "Anna Berg", sizeof msg_->to);
    copy_bounded(msg_->from_addr, "me@example.org", sizeof msg_->from_addr);
    copy_bounded(msg_->to_addr, "anna@example.org", sizeof msg_->to_addr);
    // The name in brackets behind the address comes from realto, not from to. NewsBlock shows the
    // difference by shortening only this one to "Anna".
    copy_bounded(msg_->realto, "Anna Berg", sizeof msg_->realto);
    copy_bounded(msg_->subject, "Hello", sizeof msg_->subject);
    msg_->orig.set("2:200/300");
    msg_->written = Now();
    Add("Body");
  }
  // The last argument is false for a full rewrite; true would renew the FLAGS line alone. The
  // lines go into the list of msg_ itself, ahead of the body.
  void Write() { InsertControlLines(*area_, kComposeNew, *msg_, false); }
  // The texts of the header lines only.
  std::vector<std::string> Headers() const {
    std::vector<std::string> out;
    // Lines are chosen by their kind and not by their text, so body text that looks like a header
    // is not picked up.
    for (const MsgLine* line = msg_->lines; line; line = line->next)
      if (line->kind == KindRfcHeader) out.push_back(Shown(line->text));
    return out;
  }
  // The one header line starting with name ("^A" in front), or "".
  std::string Header(const std::string& name) const {
    // The match is tied to the start of the line, so "To:" does not find "X-To:". A plain block
    // has no "^A" in front, so nothing in it would be found here.
    for (const std::string& h : Headers())
      if (h.rfind("^A" + name, 0) == 0) return h;
    return "";
  }
};

TEST_F(RfcHeaderTest, EmailBlock) {
  Prepare(kEmail);
  context().internet_msgid = 1;
  Write();
  // This has to stop the test on failure, because the next line builds a std::string from the
  // pointer, which must not be null.
  ASSERT_NE(msg_->message_id, nullptr);
  std::string id = msg_->message_id;
  EXPECT_EQ(id.substr(0, 4), "<YLV");
  EXPECT_EQ(id.substr(12), "@me%example.org>");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"^ATo: anna@example.org (Anna Berg)", "^AFrom: me@example.org (Test User)",
                                               "^ASubject: Hello", "^ADate: Tue, 05 Mar 2024 10:20:30 +0100",
                                               "^AMessage-ID: " + id, "^ASender: me@example.org (Test User)",
                                               "^AX-Mailreader: Yelvar/LNX 3.0.0", "Body"}));
  // The MSGID value is the FTN form of the new Message-ID.
  char kludge[256];
  // The function gives a whole control line including its label, while msgid holds the bare value,
  // so the comparison puts "\001MSGID: " in front of it.
  MessageIdToKludge(msg_->message_id, kludge, "TEST.AREA", "MSGID", sizeof kludge);
  EXPECT_EQ(std::string("\001MSGID: ") + msg_->msgid, kludge);
}

// News differs from e-mail in more than the added lines: Newsgroups takes the place of To, and the
// recipient moves down to X-To. The group name is the area's echo name in lower case.
TEST_F(RfcHeaderTest, NewsBlock) {
  Prepare(kNews, "Comp.Lang.C");
  copy_bounded(msg_->realto, "Anna", sizeof msg_->realto);
  copy_bounded(msg_->organization, "Home", sizeof msg_->organization);
  // The one charset value yields all three MIME lines. "LATIN-1 2" becomes iso-8859-1 with 8bit,
  // and the number behind the name does not appear.
  copy_bounded(msg_->charset, "LATIN-1 2", sizeof msg_->charset);
  msg_->references = YSTRDUP("<a@b>");
  msg_->in_reply_to = YSTRDUP("<c@d>");
  // The message has no Reply-To of its own here, so the configured default supplies the line.
  copy_bounded(g_config->reply_to_default, "replies@example.org", sizeof g_config->reply_to_default);
  Write();
  EXPECT_EQ(Headers(), (std::vector<std::string>{
                           "^AFrom: me@example.org (Test User)",
                           "^ANewsgroups: comp.lang.c",
                           "^ASubject: Hello",
                           "^ADate: Tue, 05 Mar 2024 10:20:30 +0100",
                           "^AReferences: <a@b>",
                           "^AIn-Reply-To: <c@d>",
                           "^AOrganization: Home",
                           "^AMIME-Version: 1.0",
                           "^AContent-Type: text/plain; charset=iso-8859-1",
                           "^AContent-Transfer-Encoding: 8bit",
                           "^AX-To: anna@example.org (Anna)",
                           "^ASender: me@example.org (Test User)",
                           "^AReply-To: replies@example.org",
                           "^AX-Newsreader: Yelvar/LNX 3.0.0",
                       }));
  // Without RFC Message-IDs the identifier is the FTN one and no
  // Message-ID line is written.
  EXPECT_EQ(msg_->message_id, nullptr);
  // Only the address and the blank behind it are compared, since the serial that follows changes
  // with each save.
  EXPECT_EQ(std::string(msg_->msgid).substr(0, 10), "2:200/300 ");
}

TEST_F(RfcHeaderTest, MessageIdDomainSetting) {
  Prepare(kEmail);
  context().internet_msgid = 1;
  copy_bounded(g_config->msgid_domain, "news.example.org", sizeof g_config->msgid_domain);
  // An old ID is in place to show that it is replaced: its own text from position 12 would be
  // ".org>", not the configured domain.
  msg_->message_id = YSTRDUP("<old@example.org>");
  Write();
  EXPECT_EQ(std::string(msg_->message_id).substr(12), "@news.example.org>");

  // No Internet from address: the FTN identifier, the old Message-ID kept.
  Prepare(kEmail);
  context().internet_msgid = 1;
  // Without a from address no new ID can be built even though internet_msgid is set. From and
  // Sender begin with that address, so both lines drop out as well.
  msg_->from_addr[0] = '\0';
  msg_->message_id = YSTRDUP("<old@example.org>");
  Write();
  EXPECT_STREQ(msg_->message_id, "<old@example.org>");
  EXPECT_EQ(Header("From"), "");
  EXPECT_EQ(Header("Sender"), "");
}

TEST_F(RfcHeaderTest, PlainBlockEndsWithAnEmptyLine) {
  Prepare(kEmail);
  context().rfc_headers_plain = 1;
  Write();
  std::vector<std::string> lines = Lines();
  // The size is unsigned, so size() - 3 below would wrap round to a huge index on a shorter list.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "To: anna@example.org (Anna Berg)");
  EXPECT_EQ(lines[lines.size() - 3], "X-Mailreader: Yelvar/LNX 3.0.0");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "Body");

  // Saved again: the empty line is the writer's own and is not doubled.
  Write();
  EXPECT_EQ(Lines(), lines);

  // A text that begins with an empty line needs none.
  Prepare(kEmail);
  context().rfc_headers_plain = 1;
  // Prepare has already added "Body". The list is freed and the pointer cleared before Add builds
  // the new one, or Add would work on freed lines.
  FreeMsgLines(msg_->lines);
  msg_->lines = nullptr;
  Add("");
  Add("Body");
  Write();
  lines = Lines();
  // The third line from the end shows whether an empty line was added: the list should end in
  // header, "", "Body", and with a second empty line this place would hold "".
  EXPECT_EQ(lines[lines.size() - 3], "X-Mailreader: Yelvar/LNX 3.0.0");
}

struct HeaderCase {
  const char* label;
  std::function<void(MsgRecord&)> prepare;
  const char* name;
  std::string expected;  // "" when the line is not written
};

TEST_F(RfcHeaderTest, LinesByTheMessagesValues) {
  // Each case looks at one header line only. The 8-bit texts are in code page 437, so 0x82 appears
  // as =E9 and the pair 0x81 0xE1 as =FC=DF, the Latin-1 codes of the same characters.
  const std::vector<HeaderCase> cases = {
      {"no Internet recipient: no To", [](MsgRecord& m) { m.to_addr[0] = '\0'; }, "To:", ""},
      {"the to-name as address",
       [](MsgRecord& m) {
         // With no address in to_addr, a to-name that is itself an address takes its place. The
         // name in brackets is still the realto that Prepare stored.
         m.to_addr[0] = '\0';
         copy_bounded(m.to, "bob@example.org", sizeof m.to);
       },
       "To:", "^ATo: bob@example.org (Anna Berg)"},
      {"a real name equal to the address is not repeated",
       [](MsgRecord& m) { copy_bounded(m.realto, "ANNA@example.org", sizeof m.realto); }, "To:",
       "^ATo: anna@example.org"},
      {"an 8-bit real name is encoded",
       [](MsgRecord& m) { copy_bounded(m.realto, "Anna B\x82rg", sizeof m.realto); }, "To:",
       "^ATo: anna@example.org (Anna B=?iso-8859-1?Q?=E9?=rg)"},
      {"the real from-name before the from-name",
       [](MsgRecord& m) { copy_bounded(m.realby, "Test B. User", sizeof m.realby); }, "From:",
       "^AFrom: me@example.org (Test B. User)"},
      {"an 8-bit subject is encoded",
       [](MsgRecord& m) { copy_bounded(m.subject, "Gr\x81\xE1 Gott", sizeof m.subject); }, "Subject:",
       "^ASubject: Gr=?iso-8859-1?Q?=FC=DF?= Gott"},
      {"no subject, no line", [](MsgRecord& m) { m.subject[0] = '\0'; }, "Subject:", ""},
      {"the message's Reply-To",
       [](MsgRecord& m) { copy_bounded(m.replyto_addr, "list@example.org", sizeof m.replyto_addr); }, "Reply-To:",
       "^AReply-To: list@example.org"},
      {"a Reply-To equal to the sender is left out",
       [](MsgRecord& m) { copy_bounded(m.replyto_addr, "me@example.org", sizeof m.replyto_addr); }, "Reply-To:",
       ""},
      {"ASCII", [](MsgRecord& m) { copy_bounded(m.charset, "ascii", sizeof m.charset); }, "Content-Type:",
       "^AContent-Type: text/plain; charset=us-ascii"},
      {"ASCII is 7bit", [](MsgRecord& m) { copy_bounded(m.charset, "ASCII", sizeof m.charset); },
       "Content-Transfer-Encoding:", "^AContent-Transfer-Encoding: 7bit"},
      {"LATIN1QP is quoted-printable", [](MsgRecord& m) { copy_bounded(m.charset, "LATIN1QP", sizeof m.charset); },
       "Content-Transfer-Encoding:", "^AContent-Transfer-Encoding: quoted-printable"},
      {"no MIME lines for other sets", [](MsgRecord& m) { copy_bounded(m.charset, "IBMPC 2", sizeof m.charset); },
       "MIME-Version:", ""},
      {"MNEMONIC escapes", [](MsgRecord& m) { copy_bounded(m.charset, "MNEMONIC", sizeof m.charset); },
       "X-Char-Esc:", "^AX-Char-Esc: 29"},
      {"MNEMONIC character set", [](MsgRecord& m) { copy_bounded(m.charset, "MNEMONIC", sizeof m.charset); },
       "X-Charset:", "^AX-Charset: ISO_8859-1"},
      {"no Organization when empty", [](MsgRecord&) {}, "Organization:", ""},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Prepare must run before the case's own function, since it clears the message; it also undoes
    // the changes of the case before.
    Prepare(kEmail);
    c.prepare(*msg_);
    Write();
    EXPECT_EQ(Header(c.name), c.expected);
  }
}

TEST_F(RfcHeaderTest, DateWithAWestZone) {
  Prepare(kEmail);
  // The clock time stays 10:20:30 as with +0100. The offset is only appended, not added to or
  // taken from the time.
  g_config->timezone_offset = -500;
  Write();
  EXPECT_EQ(Header("Date:"), "^ADate: Tue, 05 Mar 2024 10:20:30 -0500");
}

TEST_F(RfcHeaderTest, NoHeadersOutsideInternetAreas) {
  for (uint32_t type : {kAreaNet, kAreaEcho, kAreaLocal}) {
    Prepare(type);
    Write();
    EXPECT_TRUE(Headers().empty()) << type;
  }
}

TEST(Rfc2047EncodeTest, Cases) {
  // One encoded word runs from the first byte that needs encoding to the last one; text outside it
  // is copied. Inside it a blank becomes =20 and = becomes =3D, though both are plain elsewhere.
  const TextCase cases[] = {
      {"empty", "", ""},
      {"plain ASCII is copied", "plain text = fine", "plain text = fine"},
      {"up to and including the last 8-bit byte", "Ab\x82", "Ab=?iso-8859-1?Q?=E9?="},
      {"the rest is copied", "\x82t\x82 = summer", "=?iso-8859-1?Q?=E9t=E9?= = summer"},
      {"a tab needs encoding", "a b\tc", "a b=?iso-8859-1?Q?=09?=c"},
      {"blanks and = inside the word", "x \x82 = y \x81", "x =?iso-8859-1?Q?=E9=20=3D=20y=20=FC?="},
      {"DEL is plain", "a\x7F", "a\x7F"},
      // Code page 437 bytes become the Latin-1 characters they show.
      {"a name", "J\x94rg Sender", "J=?iso-8859-1?Q?=F6?=rg Sender"},
      {"a subject", "Gr\x81\xE1" "e", "Gr=?iso-8859-1?Q?=FC=DF?=e"},
      {"? and _ inside the word", "\x84?_\x84", "=?iso-8859-1?Q?=E4=3F=5F=E4?="},
      // A character Latin-1 lacks makes the whole word UTF-8.
      {"a Greek theta", "\xE9 and \x82", "=?utf-8?Q?=CE=98=20and=20=C3=A9?="},
      {"a box line", "a\xC4", "a=?utf-8?Q?=E2=94=80?="},
  };
  for (const TextCase& c : cases) {
    // The encoder is given no buffer size, so the caller must provide the room. These short inputs
    // fit 128 bytes; other callers can ask Rfc2047EncodedSize.
    char out[128];
    EXPECT_STREQ(Rfc2047Encode(out, c.input), c.expected) << c.label;
  }
  // The worst cases, three UTF-8 bytes and one Latin-1 byte a character,
  // stay within the room the size function gives.
  for (char c : {'\xC4', '\xFF'}) {
    // 0xC4 is a box line, E2 94 80 in UTF-8, so each character takes nine places as "=E2=94=80",
    // and 100 of them take 900 before the frame of the encoded word is counted.
    std::string all(100, c);
    std::vector<char> out(Rfc2047EncodedSize(all.size()), 'x');
    // The fill of 'x' and this closing zero make a missing terminator visible: strlen would then
    // run up to the last byte, and the check below would fail instead of reading past the buffer.
    out.back() = 0;
    Rfc2047Encode(out.data(), all.c_str());
    // The 1 is for the terminating zero, which strlen leaves out; five more bytes must stay free.
    // The cast through unsigned char prints the byte as 196 or 255 where char is signed.
    EXPECT_LE(std::strlen(out.data()) + 5 + 1, out.size()) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

}  // namespace
