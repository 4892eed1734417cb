// The raw text a composed message is saved with, byte for byte: the
// trailer made twice (edit loop, then the save of an echomail area), the
// control information written and the lines joined as the base stores
// them. Netmail with its routing lines by the INTL setting, echomail with
// tagline, tearline and origin (random lines and @-tokens among them),
// e-mail and news with their RFC header lines; then values from outside
// that carry CR or 0x01, long token values, and token values that look
// like the name of a random-line file.

#include <cstring>
#include <functional>

#include "app/compose/ctlinfo.h"
#include "app/compose/trailer.h"
#include "app/config/switch_keywords.h"
#include "app/text/tokens_text.h"
#include "writer_fixture.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

constexpr uint32_t kEmail = kAreaNet | kAreaEmail;
constexpr uint32_t kNews = kAreaEcho | kAreaNews;

class SavedTextTest;
struct SavedCase {
  const char* label;
  uint32_t type;
  std::function<void(SavedTextTest&, MsgRecord&, AreaContext&)> prepare;
  std::string expected;  // "^A" for 0x01, "|" for CR; "@serial", "@msgid", "@messageid" (WithSerial)
};

class SavedTextTest : public WriterTest {
 public:
  // For the cases' own preparations.
  using ConfigTest::write;
  using WriterTest::Add;

 protected:
  // A message from Test User at 2:200/300.4 to Anna Berg at 2:10/20 with
  // the text "Hello", written at the fixture's time, in a new area of the
  // type whose origin is "My Point" and whose tagline switch is off.
  void Prepare(uint32_t type) {
    MakeArea(type);
    ClearMessage(*msg_);
    StoreSwitchDefaults(g_config->switch_bytes);
    g_config->use_intl = 1;
    context().tagline_support = 0;
    copy_bounded(context().origin, "My Point", sizeof context().origin);
    copy_bounded(context().username, "Test User", sizeof context().username);
    copy_bounded(msg_->tearline, "@longpid @version", sizeof msg_->tearline);
    copy_bounded(msg_->by, "Test User", sizeof msg_->by);
    copy_bounded(msg_->to, "Anna Berg", sizeof msg_->to);
    copy_bounded(msg_->subject, "Greetings", sizeof msg_->subject);
    msg_->orig.set("2:200/300.4");
    msg_->oorig = msg_->orig;
    msg_->dest.set("2:10/20");
    msg_->odest = msg_->dest;
    msg_->written = Now();
    Add("Hello");
  }
  // The save path: the trailer (twice in echomail), the control lines and
  // the raw text. Returns the text with 0x01 as "^A" and CR as "|".
  std::string Save(int32_t mode = kComposeNew) {
    AppendTrailerLines(*area_, mode, *msg_);
    if (area_->driver->type & kAreaEcho) AppendTrailerLines(*area_, mode, *msg_);
    InsertControlLines(*area_, mode, *msg_, false);
    LinesToRawText(*msg_, *area_);
    std::string out;
    for (const char* p = msg_->txt; p && *p; ++p) {
      if (*p == '\001')
        out += "^A";
      else if (*p == '\r')
        out += "|";
      else
        out += *p;
    }
    return out;
  }
  // The serial of the identifier made: the last eight characters of the
  // MSGID value.
  std::string Serial() const {
    std::string id = msg_->msgid;
    return id.size() >= 8 ? id.substr(id.size() - 8) : id;
  }
  // expected with "@serial" replaced by the serial, "@msgid" by the MSGID
  // value and "@messageid" by the Message-ID made (whose form and FTN form
  // the header tests check).
  std::string WithSerial(std::string expected) const {
    const std::pair<std::string, std::string> values[] = {
        {"@serial", Serial()}, {"@msgid", msg_->msgid}, {"@messageid", msg_->message_id ? msg_->message_id : ""}};
    for (const auto& [name, value] : values)
      for (size_t at; (at = expected.find(name)) != std::string::npos;) expected.replace(at, name.size(), value);
    return expected;
  }
  void Run(const std::vector<SavedCase>& cases) {
    for (const SavedCase& c : cases) {
      SCOPED_TRACE(c.label);
      Prepare(c.type);
      c.prepare(*this, *msg_, context());
      std::string saved = Save();
      EXPECT_EQ(saved, WithSerial(c.expected));
    }
  }
};


void set(char* field, size_t size, const std::string& value) { copy_bounded(field, value.c_str(), size); }
#define SET(field, value) set(field, sizeof field, value)

const std::string kNetTrailer = "Hello||--- Yelvar/LNX 3.0.0|";
const std::string kEchoTrailer = "Hello||--- Yelvar/LNX 3.0.0| * Origin: My Point (2:200/300.4)|";

TEST_F(SavedTextTest, Netmail) {
  Run((std::vector<SavedCase>{
      {"INTL setting 1 (always), a point of the origin", kAreaNet, [](SavedTextTest&, MsgRecord&, AreaContext&) {},
       "^AINTL 2:10/20 2:200/300|^AFMPT 4|^AMSGID: 2:200/300.4 @serial|" + kNetTrailer},
      {"INTL setting 2 across zones, to a point, flags, REPLY, character set", kAreaNet,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) {
         g_config->use_intl = 2;
         m.dest.set("1:10/20.7");
         m.odest = m.dest;
         m.attr.set(kAttrDir);
         m.attr.set(kAttrCfm);
         SET(m.reply, "1:10/20.7 0badcafe");
         SET(m.charset, "IBMPC 2");
       },
       "^AINTL 1:10/20 2:200/300|^ATOPT 7|^AFMPT 4|^AFLAGS DIR CFM|^AMSGID: 2:200/300.4 @serial|"
       "^AREPLY: 1:10/20.7 0badcafe|^ACHRS: IBMPC 2|" +
           kNetTrailer},
      {"INTL setting 2 within the zone, no point", kAreaNet,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) {
         g_config->use_intl = 2;
         m.orig.set("2:200/300");
         m.oorig = m.orig;
       },
       "^AMSGID: 2:200/300 @serial|Hello||--- Yelvar/LNX 3.0.0|"},
      {"INTL setting 0 across zones, CHARSET by the CHRS switch", kAreaNet,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) {
         g_config->use_intl = 0;
         g_config->switch_bytes[kSwitchUseChrs] = 0;
         m.dest.set("1:10/20");
         SET(m.charset, "LATIN-1 2");
       },
       "^AFMPT 4|^AMSGID: 2:200/300.4 @serial|^ACHARSET: LATIN-1 2|" + kNetTrailer},
      {"a tearline of the user's own gets the PID line", kAreaNet,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) { SET(m.tearline, "Written by hand"); },
       "^AINTL 2:10/20 2:200/300|^AFMPT 4|^AMSGID: 2:200/300.4 @serial|^APID: YLVLNX 3.0.0|Hello||--- Written by "
       "hand|"},
      {"the gateway's address line for a REPLYADDR", kAreaNet,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) { SET(m.replyaddr, "anna@example.org"); },
       "^AINTL 2:10/20 2:200/300|^AFMPT 4|^AMSGID: 2:200/300.4 @serial|To: anna@example.org||" + kNetTrailer},
      {"MSGID switch off", kAreaNet,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) {
         g_config->switch_bytes[kSwitchWriteMsgIdLines] = 0;
         SET(m.reply, "1:10/20 0badcafe");
       },
       "^AINTL 2:10/20 2:200/300|^AFMPT 4|" + kNetTrailer},
  }));
}

TEST_F(SavedTextTest, Echomail) {
  Run((std::vector<SavedCase>{
      {"tearline and origin, no PID for the long program identifier", kAreaEcho,
       [](SavedTextTest&, MsgRecord&, AreaContext&) {}, "^AMSGID: 2:200/300.4 @serial|" + kEchoTrailer},
      {"a tagline, a prefix inside the origin", kAreaEcho,
       [](SavedTextTest&, MsgRecord& m, AreaContext& x) {
         x.tagline_support = 1;
         SET(m.tagline, "  Tagged by @cname  ");
         SET(x.netname, "Net");
       },
       "^AMSGID: 2:200/300.4 @serial|Hello||... Tagged by Test User|--- Yelvar/LNX 3.0.0| * Origin: My Point (Net "
       "2:200/300.4)|"},
      {"random tagline, tearline and origin", kAreaEcho,
       [](SavedTextTest& t, MsgRecord& m, AreaContext& x) {
         t.write("tags.txt", "A tag for @cname\n");
         t.write("tears.txt", "Torn by @cname\n");
         t.write("origins.txt", "Random origin\n");
         x.tagline_support = 1;
         x.tagline_char = '*';
         SET(m.tagline, "@tags.txt");
         SET(m.tearline, "@tears.txt");
         SET(x.origin, "@origins.txt");
       },
       "^AMSGID: 2:200/300.4 @serial|^APID: YLVLNX 3.0.0|Hello||*** A tag for Test User|--- Torn by Test User| * "
       "Origin: Random origin (2:200/300.4)|"},
      {"an old trailer and an old address are replaced", kAreaEcho,
       [](SavedTextTest& t, MsgRecord& m, AreaContext&) {
         t.Add("", LineHardEnd);
         t.Add("--- Old", LineHardEnd | LineTearline);
         t.Add(" * Origin: Far away (Net 1:1/1)", LineHardEnd | LineOrigin);
         SET(m.origin, "Far away (Net 1:1/1)");
       },
       "^AMSGID: 2:200/300.4 @serial|Hello||--- Yelvar/LNX 3.0.0| * Origin: Far away (Net 2:200/300.4)|"},
      {"the AREA line of a known area", kAreaEcho,
       [](SavedTextTest&, MsgRecord& m, AreaContext&) { m.area_echoid = "TEST.AREA"; },
       "^AAREA:TEST.AREA|^AMSGID: 2:200/300.4 @serial|" + kEchoTrailer},
  }));
}

TEST_F(SavedTextTest, InternetAreas) {
  auto from_me = [](SavedTextTest&, MsgRecord& m, AreaContext&) {
    g_config->use_intl = 0;
    SET(m.from_addr, "me@example.org");
    SET(m.to_addr, "anna@example.org");
    SET(m.realto, "Anna B\x82rg");
    SET(m.organization, "Point Org");
  };
  Run((std::vector<SavedCase>{
      {"e-mail", kEmail, from_me,
       "^AFMPT 4|^AMSGID: 2:200/300.4 @serial|^ATo: anna@example.org (Anna B=?iso-8859-1?Q?=E9?=rg)|^AFrom: "
       "me@example.org (Test User)|^ASubject: Greetings|^ADate: Tue, 05 Mar 2024 10:20:30 +0000|^AOrganization: "
       "Point Org|^ASender: me@example.org (Test User)|^AX-Mailreader: Yelvar/LNX 3.0.0|Hello||"},
      {"e-mail with an Internet Message-ID, plain headers, Latin-1", kEmail,
       [from_me](SavedTextTest& t, MsgRecord& m, AreaContext& x) {
         from_me(t, m, x);
         x.internet_msgid = 1;
         x.rfc_headers_plain = 1;
         SET(m.charset, "LATIN-1 2");
       },
       "^AFMPT 4|^AMSGID: @msgid|^ACHRS: LATIN-1 2|To: anna@example.org (Anna "
       "B=?iso-8859-1?Q?=E9?=rg)|From: me@example.org (Test User)|Subject: Greetings|Date: Tue, 05 Mar 2024 10:20:30 "
       "+0000|Message-ID: @messageid|Organization: Point Org|MIME-Version: 1.0|Content-Type: "
       "text/plain; charset=iso-8859-1|Content-Transfer-Encoding: 8bit|Sender: me@example.org (Test User)|"
       "X-Mailreader: Yelvar/LNX 3.0.0||Hello||"},
      {"news", kNews,
       [from_me](SavedTextTest& t, MsgRecord& m, AreaContext& x) {
         from_me(t, m, x);
         SET(m.subject, "");
       },
       "^AMSGID: 2:200/300.4 @serial|^AFrom: me@example.org (Test User)|^ANewsgroups: test.area|^ADate: Tue, 05 Mar "
       "2024 10:20:30 +0000|^AOrganization: Point Org|^AX-To: anna@example.org (Anna B=?iso-8859-1?Q?=E9?=rg)|^ASender: "
       "me@example.org (Test User)|^AX-Newsreader: Yelvar/LNX 3.0.0|Hello||"},
  }));
}

// Values from outside (the answered message, a gateway, a header) that
// carry CR, LF or 0x01 stay inside their own line.
TEST_F(SavedTextTest, ValuesCannotAddLines) {
  const std::string evil = "x\r\001EVIL\ny";  // one line: "x  EVIL y"
  Run((std::vector<SavedCase>{
      {"netmail: REPLY, forwarding data, the gateway's address, the tearline", kAreaNet,
       [evil](SavedTextTest&, MsgRecord& m, AreaContext&) {
         SET(m.reply, "1:2/3 " + evil);
         SET(m.fwdfrom, evil);
         SET(m.fwdsubj, evil);
         SET(m.fwdmsgid, evil);
         SET(m.replyaddr, evil);
         SET(m.tearline, "@subject");
         SET(m.subject, evil);
       },
       "^AINTL 2:10/20 2:200/300|^AFMPT 4|^AMSGID: 2:200/300.4 @serial|^AREPLY: 1:2/3 x  EVIL y|^APID: YLVLNX "
       "3.0.0|^AFWDFROM x  EVIL y|^AFWDSUBJ x  EVIL y|^AFWDMSGID x  EVIL y|To: x  EVIL y||Hello||--- x  EVIL y|"},
      {"echomail: tagline, tearline and origin from token values", kAreaEcho,
       [evil](SavedTextTest&, MsgRecord& m, AreaContext& x) {
         x.tagline_support = 1;
         SET(m.tagline, "Re: @subject");
         SET(m.tearline, "@longpid @version @subject");
         SET(x.origin, "Point @subject");
         SET(m.subject, evil);
       },
       "^AMSGID: 2:200/300.4 @serial|Hello||... Re: x  EVIL y|--- Yelvar/LNX 3.0.0 x  EVIL y| * Origin: Point x  EVIL "
       "y (2:200/300.4)|"},
      {"news: names, subject, identifiers, organization and Reply-To", kNews,
       [evil](SavedTextTest&, MsgRecord& m, AreaContext&) {
         SET(m.from_addr, "me@example.org" + evil);
         SET(m.to_addr, "anna@example.org" + evil);
         SET(m.realby, "Test" + evil);
         SET(m.subject, "Hi" + evil);
         SET(m.organization, evil);
         SET(m.replyto_addr, evil);
         m.references = YSTRDUP(("<a@b>" + evil).c_str());
         m.in_reply_to = YSTRDUP(("<c@d>" + evil).c_str());
       },
       "^AMSGID: 2:200/300.4 @serial|^AFrom: me@example.orgx  EVIL y (Testx=?iso-8859-1?Q?=0D=01EVIL=0A?=y)|"
       "^ANewsgroups: test.area|^ASubject: Hix=?iso-8859-1?Q?=0D=01EVIL=0A?=y|^ADate: Tue, 05 Mar 2024 10:20:30 +0000|"
       "^AReferences: <a@b>x  EVIL y|^AIn-Reply-To: <c@d>x  EVIL y|^AOrganization: x  EVIL y|^AX-To: "
       "anna@example.orgx  EVIL y|^ASender: me@example.orgx  EVIL y (Testx=?iso-8859-1?Q?=0D=01EVIL=0A?=y)|"
       "^AReply-To: x  EVIL y|^AX-Newsreader: Yelvar/LNX 3.0.0|Hello||"},
  }));
  // The record's own identifier fields are one line too.
  EXPECT_EQ(std::string(msg_->reply).find('\r'), std::string::npos);
}

// Token values longer than their fields: the texts are cut to their widths,
// the origin line keeps its address within 79 columns.
TEST_F(SavedTextTest, LongTokenValuesAreCutToTheirWidths) {
  Prepare(kAreaEcho);
  context().tagline_support = 1;
  SET(msg_->subject, std::string(300, 's'));
  SET(msg_->tagline, "Tag @subject end");
  SET(msg_->tearline, "@longpid @version @subject");
  SET(context().origin, "Origin @subject");
  SET(context().netname, "Net");
  Save();
  const MsgLine* origin = LastLineOf(msg_->lines);
  const MsgLine* tearline = origin->prev;
  const MsgLine* tagline = tearline->prev;
  EXPECT_EQ(std::string(tagline->text), "... Tag " + std::string(75, 's'));
  EXPECT_EQ(std::string(tearline->text), "--- Yelvar/LNX 3.0.0 " + std::string(62, 's'));
  EXPECT_EQ(std::string(origin->text), " * Origin: Origin " + std::string(47, 's') + " (2:200/300.4)");
  EXPECT_EQ(std::strlen(origin->text), 79u);
}

// A token value that looks like "@file" never names a random-line file:
// not when the trailer is made, not when it is made again on the save, and
// not for the template's tearline afterwards.
TEST_F(SavedTextTest, TokenValuesNameNoFile) {
  Prepare(kAreaEcho);
  write("secret.txt", "SECRET\n");
  context().tagline_support = 1;
  SET(msg_->subject, "@secret.txt");
  SET(msg_->tagline, "@subject");
  SET(msg_->tearline, "@subject");
  SET(context().origin, "@subject");
  std::string saved = Save();
  EXPECT_EQ(saved.find("SECRET"), std::string::npos) << saved;
  EXPECT_EQ(saved, WithSerial("^AMSGID: 2:200/300.4 @serial|^APID: YLVLNX 3.0.0|Hello||... @secret.txt|--- "
                              "@secret.txt| * Origin: @secret.txt (2:200/300.4)|"));
  char line[kTearlineSize];
  EXPECT_STREQ(MakeTearline(*msg_, line, sizeof line), "--- @secret.txt");
  // A configured "@file" text still names its file.
  Prepare(kAreaEcho);
  SET(msg_->tearline, "@secret.txt");
  EXPECT_NE(Save().find("--- SECRET|"), std::string::npos);
}

}  // namespace
