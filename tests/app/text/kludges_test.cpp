// Recognition of control lines and RFC header lines into the message
// record: the values each name stores, the kind bits, the results for
// names found in no table (configured prefixes, "X-" headers), the "RFC"
// prefix, wrapped values, values asked for or not, and malformed lines
// bounded into their fields.

#include "app/text/kludges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/area/area_list.h"
#include "app/config/config_fixture.h"
#include "app/text/message_io.h"
#include "yall/datetime.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

std::string address(const ftn_node_address& a) {
  char buffer[64];
  return a.print(buffer, nullptr, 0);
}

struct ValueCase {
  const char* label;
  std::string text;  // behind the 0x01, or the header line
  uint32_t id;
  uint32_t kind;
  std::function<void(const MsgRecord&)> check;
  std::function<void(MsgRecord&)> prepare = nullptr;
};

class KludgeTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    msg_ = NewMsgRecord();
    own_message_marker = ' ';
  }
  void TearDown() override {
    FreeMsgLines(lines_);
    FreeMsgRecord(msg_);
    kludge_hooks() = KludgeHooks{};
    own_message_marker = ' ';
    ConfigTest::TearDown();
  }
  // A line at the end of the test's list.
  MsgLine* add_line(const std::string& text, uint32_t type = LineHardEnd) {
    MsgLine* line = AppendTextLine(LastLineOf(lines_), text.c_str());
    if (!lines_) lines_ = line;
    line->type = type;
    return line;
  }
  // Classifies a new line holding text.
  uint32_t classify(const std::string& text, uint32_t mask = kKludgeTableMask, int getvalue = 1) {
    last_ = add_line(text);
    return ClassifyControlLine(*msg_, last_, last_->text, getvalue, mask);
  }
  void add_prefix(const char* prefix) { copy_bounded(g_config->extra_kludges.append().text, prefix, 40); }

  // Each case on a cleared record: recognised as its id with LineKludge and
  // its kind bit, then its check.
  void run(const std::vector<ValueCase>& cases, uint32_t mask) {
    for (const ValueCase& c : cases) {
      SCOPED_TRACE(c.label);
      ClearMessage(*msg_);
      own_message_marker = ' ';
      if (c.prepare) c.prepare(*msg_);
      EXPECT_EQ(classify(c.text, mask), c.id);
      EXPECT_EQ(last_->type & LineKludge, LineKludge);
      EXPECT_EQ(last_->kind, c.kind);
      c.check(*msg_);
    }
  }

  MsgRecord* msg_ = nullptr;
  MsgLine* lines_ = nullptr;
  MsgLine* last_ = nullptr;
};

TEST_F(KludgeTest, DegenerateLines) {
  EXPECT_EQ(ClassifyControlLine(*msg_, nullptr, nullptr, 1, kKludgeTableMask), kKludgeNone);
  EXPECT_EQ(classify(""), kKludgeNone);
  EXPECT_EQ(classify(": value"), kKludgeNone) << "empty name";
  EXPECT_EQ(classify(" MSGID: x"), kKludgeNone) << "empty name before the blank";
  EXPECT_EQ(last_->type, LineHardEnd);
  char text[] = "MSGID: 1:2/3 abc";
  EXPECT_EQ(ClassifyControlLine(*msg_, nullptr, text, 1, kKludgeTableMask), kKlMsgId) << "no line";
  EXPECT_STREQ(msg_->msgid, "1:2/3 abc");
  EXPECT_STREQ(text, "MSGID: 1:2/3 abc") << "the text is not changed";
}

TEST_F(KludgeTest, FtnControlLinesStoreTheirValues) {
  const std::vector<ValueCase> cases = {
      {"MSGID with a domain", "MSGID: 2:5020/100.7@fidonet 1a2b3c4d", kKlMsgId, KindMsgId,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.msgid, "2:5020/100.7@fidonet 1a2b3c4d");
         EXPECT_EQ(address(m.msgid_addr), "2:5020/100.7");
         EXPECT_STREQ(m.orig_domain, "fidonet");
       }},
      {"MSGID without a point", "MSGID: 1:234/5 0000abcd", kKlMsgId, KindMsgId,
       [](const MsgRecord& m) {
         EXPECT_EQ(m.msgid_addr.point, 0);
         EXPECT_EQ(address(m.msgid_addr), "1:234/5");
       }},
      {"REPLY", "REPLY: 1:234/5 0000abcd", kKlReply, KindReply,
       [](const MsgRecord& m) { EXPECT_STREQ(m.reply, "1:234/5 0000abcd"); }},
      {"INTL over the present addresses, points kept", "INTL 2:5020/100 1:234/5", kKlIntl, KindIntl,
       [](const MsgRecord& m) {
         EXPECT_EQ(address(m.dest), "2:5020/100.3");
         EXPECT_EQ(address(m.orig), "1:234/5.4");
       },
       [](MsgRecord& m) {
         m.dest.point = 3;
         m.orig.point = 4;
       }},
      {"INTL with one word", "INTL 2:5020/100", kKlIntl, KindIntl,
       [](const MsgRecord& m) {
         EXPECT_EQ(address(m.dest), "2:5020/100");
         EXPECT_EQ(address(m.orig), "3:3/3.3");
       },
       [](MsgRecord& m) { m.orig = ftn_node_address(3, 3, 3, 3); }},
      {"FMPT", "FMPT 7", kKlFmpt, KindFmpt, [](const MsgRecord& m) { EXPECT_EQ(m.orig.point, 7); }},
      {"FMPT not a number", "FMPT x7", kKlFmpt, KindFmpt, [](const MsgRecord& m) { EXPECT_EQ(m.orig.point, 0); },
       [](MsgRecord& m) { m.orig.point = 9; }},
      {"TOPT", "TOPT 12", kKlTopt, KindTopt, [](const MsgRecord& m) { EXPECT_EQ(m.dest.point, 12); }},
      {"SEEN-BY", "SEEN-BY: 5020/1", kKlSeenBy, KindSeenBy, [](const MsgRecord&) {}},
      {"PATH", "PATH: 5020/1", kKlPath, KindPath, [](const MsgRecord&) {}},
      {"CHRS", "CHRS: LATIN-1 2", kKlChrs, KindCharset, [](const MsgRecord& m) { EXPECT_STREQ(m.charset, ""); }},
      {"CHARSET", "CHARSET: LATIN-1", kKlCharset, KindCharset, [](const MsgRecord&) {}},
      {"I51", "I51", kKlI51, KindCharset, [](const MsgRecord& m) { EXPECT_EQ(m.i51, 1); }},
      {"DOMAIN", "DOMAIN fidonet 2:5020/100 othernet 1:2/3", kKlDomain, 0,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.dest_domain, "fidonet");
         EXPECT_EQ(address(m.dest), "2:5020/100");
         EXPECT_STREQ(m.orig_domain, "othernet");
         EXPECT_EQ(address(m.orig), "1:2/3");
       }},
      {"DOMAIN with missing words", "DOMAIN fidonet", kKlDomain, 0,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.dest_domain, "fidonet");
         EXPECT_EQ(address(m.dest), "");
         EXPECT_STREQ(m.orig_domain, "kept");
         EXPECT_EQ(m.orig.zone, 0);
       },
       [](MsgRecord& m) {
         copy_bounded(m.orig_domain, "kept", sizeof m.orig_domain);
         m.orig = ftn_node_address(1, 2, 3, 4);
         m.dest = ftn_node_address(1, 2, 3, 4);
       }},
      {"ENCLFILE", "ENCLFILE: picture.gif", kKlEnclFile, 0,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "picture.gif"); }},
      {"FLAGS adds", "FLAGS DIR IMM", kKlFlags, KindFlags,
       [](const MsgRecord& m) {
         EXPECT_TRUE(m.attr.has(kAttrDir));
         EXPECT_TRUE(m.attr.has(kAttrImm));
         EXPECT_TRUE(m.attr.has(kAttrPvt)) << "nothing cleared";
       },
       [](MsgRecord& m) { m.attr.set(kAttrPvt); }},
      {"FWDFROM", "FWDFROM Jane Doe", kKlFwdFrom, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdfrom, "Jane Doe"); }},
      {"FWDORIG", "FWDORIG 2:5020/1.2", kKlFwdOrig, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(address(m.fwdorig), "2:5020/1.2"); }},
      {"FWDTO", "FWDTO John", kKlFwdTo, KindForward, [](const MsgRecord& m) { EXPECT_STREQ(m.fwdto, "John"); }},
      {"FWDDEST", "FWDDEST 1:2/3", kKlFwdDest, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(address(m.fwddest), "1:2/3"); }},
      {"FWDSUBJ", "FWDSUBJ Hello there", kKlFwdSubj, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdsubj, "Hello there"); }},
      {"FWDAREA", "FWDAREA FIDO.TEST", kKlFwdArea, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdarea, "FIDO.TEST"); }},
      {"FWDMSGID", "FWDMSGID 1:2/3 abc", kKlFwdMsgId, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdmsgid, "1:2/3 abc"); }},
      {"MSGTO", "MSGTO: 2:5020/1@fidonet", kKlMsgTo, 0,
       [](const MsgRecord& m) {
         EXPECT_EQ(address(m.dest), "2:5020/1");
         EXPECT_STREQ(m.dest_domain, "fidonet");
       }},
      {"DESTADDR", "DESTADDR: 3:1/2.3@othernet", kKlDestAddr, 0,
       [](const MsgRecord& m) {
         EXPECT_EQ(address(m.dest), "3:1/2.3");
         EXPECT_STREQ(m.dest_domain, "othernet");
       }},
      {"PID of this program", "PID: YLVLNX 1.0", kKlPid, KindPid,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.pid, "YLVLNX 1.0");
         EXPECT_EQ(own_message_marker, kOwnMessageMark);
       }},
      {"PID of another program", "PID: GoldED+ 1.1", kKlPid, KindPid,
       [](const MsgRecord&) { EXPECT_EQ(own_message_marker, ' '); }},
      {"REPLYADDR", "REPLYADDR user@example.com", kKlReplyAddr, KindReplyAddr,
       [](const MsgRecord& m) { EXPECT_STREQ(m.replyaddr, "user@example.com"); }},
      {"REPLYTO", "REPLYTO 2:5020/9 UUCP", kKlReplyTo, KindReplyTo,
       [](const MsgRecord& m) { EXPECT_STREQ(m.replyto, "2:5020/9 UUCP"); }},
      {"GIF cut to eight", "GIF: longpicturename", kKlGif, KindGif,
       [](const MsgRecord& m) { EXPECT_STREQ(m.gif, "longpict"); }},
      {"TID only recognised", "TID: Tosser 1.0", kKlTid, 0, [](const MsgRecord& m) { EXPECT_STREQ(m.pid, ""); }},
      {"other table only recognised", "TZUTC: 0100", kKlTzUtc, 0, [](const MsgRecord&) {}},
  };
  run(cases, kKludgeTableMask);
}

TEST_F(KludgeTest, TheAreaLineRefersToAKnownArea) {
  AreaCatalog catalog;
  AreaCatalog* saved = g_area_catalog;
  g_area_catalog = &catalog;
  Area* area = new Area(new SepArea);
  area->driver->names.Build("FIDO.TEST", "", "");
  catalog.AppendArea(area);

  EXPECT_EQ(classify("AREA:fido.test  "), kKlArea);
  EXPECT_EQ(last_->kind, static_cast<uint32_t>(KindArea));
  EXPECT_EQ(msg_->area_echoid, area->echoid()) << "a reference, not a copy";
  ClearMessage(*msg_);
  EXPECT_EQ(classify("AREA:UNKNOWN"), kKlArea);
  EXPECT_EQ(msg_->area_echoid, nullptr);
  g_area_catalog = saved;
}

TEST_F(KludgeTest, RfcHeadersStoreTheirValues) {
  const std::vector<ValueCase> cases = {
      {"From with a quoted name", "From: \"John Doe\" <john@example.com>", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.raw_from, "\"John Doe\" <john@example.com>");
         EXPECT_STREQ(m.from_addr, "john@example.com");
         EXPECT_STREQ(m.realby, "John Doe");
       }},
      {"From with an encoded word", "From: =?ISO-8859-1?Q?J=F6rg_Ba?= <j@x.de>", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.raw_from, "J\xF6rg Ba <j@x.de>");
         EXPECT_STREQ(m.realby, "J\xF6rg Ba");
       }},
      {"From without a name keeps the real name", "From: j@x.de", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.from_addr, "j@x.de");
         EXPECT_STREQ(m.realby, "Kept");
       },
       [](MsgRecord& m) { copy_bounded(m.realby, "Kept", sizeof m.realby); }},
      {"mailbox envelope line", "From john@example.com Tue Jan  5 12:00:00 1999", kRfcFromEnvelope, 0,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.raw_from, "");
         EXPECT_STREQ(m.from_addr, "");
       }},
      {"To with a name in parentheses", "To: a@b.org (Alice)", kRfcTo, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.raw_to, "a@b.org (Alice)");
         EXPECT_STREQ(m.to_addr, "a@b.org");
         EXPECT_STREQ(m.realto, "Alice");
       }},
      {"X-To", "X-To: Bob <bob@c.org>", kRfcXTo, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.to_addr, "bob@c.org");
         EXPECT_STREQ(m.realto, "Bob");
       }},
      {"Cc appended", "Cc: c@d.org", kRfcCc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.cc, "a@b.org, c@d.org"); },
       [](MsgRecord& m) { copy_bounded(m.cc, "a@b.org", sizeof m.cc); }},
      {"Bcc into an empty list", "Bcc: e@f.org", kRfcBcc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.bcc, "e@f.org"); }},
      {"Subject", "Subject: Hello world", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Hello world"); }},
      {"Subject of a file attach", "Subject: Hello world", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "FILE.ZIP"); },
       [](MsgRecord& m) {
         m.attr.set(kAttrAtt);
         copy_bounded(m.subject, "FILE.ZIP", sizeof m.subject);
       }},
      {"Date", "Date: Tue, 5 Jan 99 12:34:56 +0100", kRfcDate, KindRfcHeader,
       [](const MsgRecord& m) {
         ytm t = seconds_to_tm(m.written);
         EXPECT_EQ(t.tm_year, 99);
         EXPECT_EQ(t.tm_mday, 5);
         EXPECT_EQ(t.tm_sec, 56);
       }},
      {"In-Reply-To", "In-Reply-To: <a@b>", kRfcInReplyTo, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.in_reply_to, "<a@b>"); }},
      {"References replaced", "References: <a@b> <c@d>", kRfcReferences, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.references, "<a@b> <c@d>"); },
       [](MsgRecord& m) { m.references = YSTRDUP("<old@x>"); }},
      {"Organization", "Organization: Example Org", kRfcOrganization, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.organization, "Example Org"); }},
      {"X-FTN-To", "X-FTN-To: Sysop", kRfcXFtnTo, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.realto, "Sysop"); }},
      {"X-Mailreader of this program", "X-Mailreader: Yelvar 1.0", kRfcXMailreader, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.pid, "Yelvar 1.0");
         EXPECT_EQ(own_message_marker, kOwnMessageMark);
       }},
      {"X-Newsreader", "X-Newsreader: tin", kRfcXNewsreader, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.pid, "tin"); }},
      {"Content-Type kind only", "Content-Type: text/plain; charset=iso-8859-1", kRfcContentType, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.charset, ""); }},
      {"Sender kind only", "Sender: x@y", kRfcSender, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.from_addr, ""); }},
      {"Lines without a kind", "Lines: 12", kRfcLines, 0, [](const MsgRecord&) {}},
      {"header names ignore case", "SUBJECT: Loud", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Loud"); }},
      {"RFC prefix with a hyphen", "RFC-Subject: Gated", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Gated"); }},
      {"RFC prefix in lower case", "rfcSubject: Joined", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Joined"); }},
  };
  run(cases, kKludgeTableRfc);
}

TEST_F(KludgeTest, ReplyToIsStoredAlsoWithoutValuesAndCutsItsLine) {
  EXPECT_EQ(classify("Reply-To: Bob <bob@x.org> (at work)", kKludgeTableRfc, 0), kRfcReplyTo);
  EXPECT_STREQ(msg_->replyto_addr, "bob@x.org");
  EXPECT_STREQ(last_->text, "Reply-To: Bob <bob@x.org>");
  EXPECT_EQ(last_->kind, static_cast<uint32_t>(KindRfcHeader));
  ClearMessage(*msg_);
  EXPECT_EQ(classify("Reply-To: (nobody)", kKludgeTableRfc, 0), kRfcReplyTo);
  EXPECT_STREQ(msg_->replyto_addr, "") << "an empty address is not stored";
}

TEST_F(KludgeTest, WithoutValuesOnlyTheBitsAreSet) {
  struct Case {
    const char* text;
    uint32_t mask;
    uint32_t kind;
  };
  const Case cases[] = {
      {"MSGID: 1:2/3 abc", kKludgeTableMask, KindMsgId},
      {"INTL 1:2/3 4:5/6", kKludgeTableMask, KindIntl},
      {"PID: Yelvar", kKludgeTableMask, KindPid},
      {"Subject: x", kKludgeTableRfc, KindRfcHeader},
      {"Date: 5 Jan 99 12:00", kKludgeTableRfc, KindRfcHeader},
      {"From: a@b", kKludgeTableRfc, KindRfcHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearMessage(*msg_);
    classify(c.text, c.mask, 0);
    EXPECT_EQ(last_->kind, c.kind);
    EXPECT_EQ(last_->type & LineKludge, LineKludge);
    EXPECT_STREQ(msg_->msgid, "");
    EXPECT_STREQ(msg_->subject, "");
    EXPECT_STREQ(msg_->raw_from, "");
    EXPECT_EQ(msg_->dest.zone, 0);
    EXPECT_EQ(msg_->written, 0u);
    EXPECT_EQ(own_message_marker, ' ');
  }
  classify("I51", kKludgeTableMask, 0);
  EXPECT_EQ(msg_->i51, 1) << "the I51 flag is set anyway";
}

TEST_F(KludgeTest, NamesFoundInNoTable) {
  struct Case {
    const char* label;
    const char* text;
    uint32_t mask;
    uint32_t result;
    bool kludge;
  };
  const std::string long_name = std::string(300, 'N') + ": v";
  const Case cases[] = {
      {"core names compare exactly", "msgid: 1:2/3 abc", kKludgeTableMask, kKludgeUnknown, false},
      {"unknown with ':'", "Whatever: x", kKludgeTableMask, kKludgeUnknown, false},
      {"unknown with a blank", "Whatever x", kKludgeTableMask, kKludgeNone, false},
      {"unknown alone", "Whatever", kKludgeTableMask, kKludgeNone, false},
      {"X- header in a header block", "X-Spam-Score: 0", kKludgeTableRfc, kKludgeRfcExtension, true},
      {"X- header as a control line", "X-Spam-Score: 0", kKludgeTableMask, kKludgeRfcExtension, true},
      {"X- header without RFC table", "X-Spam-Score: 0", kKludgeTableCore | kKludgeTableFtn, kKludgeUnknown, false},
      {"X- header with a blank", "X-Spam-Score 0", kKludgeTableRfc, kKludgeNone, false},
      {"Resent- header", "resent-from: a@b", kKludgeTableRfc, kKludgeRfcExtension, true},
      {"RFC and a blank", "RFC Date: 5 Jan 99 12:00", kKludgeTableMask, kKludgeNone, false},
      {"over-long name", long_name.c_str(), kKludgeTableMask, kKludgeUnknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(classify(c.text, c.mask), c.result);
    EXPECT_EQ((last_->type & LineKludge) != 0, c.kludge);
    EXPECT_EQ(last_->kind, 0u);
  }
  EXPECT_EQ(msg_->written, 0u);
}

TEST_F(KludgeTest, ConfiguredPrefixes) {
  add_prefix("MSG");
  add_prefix("Via");
  EXPECT_EQ(classify("msgid: 1:2/3 abc"), kKludgePrefix) << "case ignored";
  EXPECT_EQ(last_->type & LineKludge, LineKludge);
  EXPECT_STREQ(msg_->msgid, "") << "nothing stored";
  EXPECT_EQ(classify("VIAX something"), kKludgePrefix) << "no ':' needed";
  EXPECT_EQ(classify("X-Msg: 1"), kKludgeRfcExtension);
  EXPECT_EQ(classify("MSGID: 1:2/3 abc"), kKlMsgId) << "a table row wins";
  EXPECT_EQ(classify("MSG" + std::string(300, 'X') + ": v"), kKludgePrefix) << "over-long name";

  // A line already marked keeps LineKludge and returns what the steps gave.
  MsgLine* marked = add_line("Whatever: x", LineKludge);
  EXPECT_EQ(ClassifyControlLine(*msg_, marked, marked->text, 1, kKludgeTableMask), kKludgeNone);
}

TEST_F(KludgeTest, WrappedValuesAreJoinedWithTheirContinuations) {
  MsgLine* subject = add_line("Subject: a subject that", LineWrapped);
  add_line("goes on ", LineWrapped);
  add_line("and ends", LineHardEnd);
  add_line("Not part of it");
  EXPECT_EQ(ClassifyControlLine(*msg_, subject, subject->text, 1, kKludgeTableRfc), kRfcSubject);
  EXPECT_STREQ(msg_->subject, "a subject that goes on and ends");

  MsgLine* id = add_line("Message-ID: <very.long.identifier", LineWrapped);
  add_line("@example.com>");
  EXPECT_EQ(ClassifyControlLine(*msg_, id, id->text, 1, kKludgeTableRfc), kRfcMessageId);
  EXPECT_STREQ(msg_->message_id, "<very.long.identifier@example.com>") << "joined without blanks";

  MsgLine* msgid = add_line("MSGID: 2:5020/1", LineWrapped);
  add_line("12345678");
  EXPECT_EQ(ClassifyControlLine(*msg_, msgid, msgid->text, 1, kKludgeTableMask), kKlMsgId);
  EXPECT_STREQ(msg_->msgid, "2:5020/1 12345678");
}

TEST_F(KludgeTest, JoinWrappedValue) {
  EXPECT_EQ(JoinWrappedValue(nullptr, "x", 1), nullptr);
  MsgLine* plain = add_line("Subject: x");
  EXPECT_EQ(JoinWrappedValue(plain, "x", 1), nullptr);
  MsgLine* first = add_line("To: a", LineWrapped);
  add_line("b", LineWrapped);
  add_line("");
  char* joined = JoinWrappedValue(first, "a", 1);
  EXPECT_STREQ(joined, "a b ") << "a blank before each piece, the empty one too";
  YFREE(joined);
  joined = JoinWrappedValue(first, "", 0);
  EXPECT_STREQ(joined, "b");
  YFREE(joined);
  MsgLine* last = add_line("end", LineWrapped);
  joined = JoinWrappedValue(last, "end", 1);
  EXPECT_STREQ(joined, "end") << "the last line has no continuation";
  YFREE(joined);
}

char* fake_message_id(const char* id, char* out, const char* echoid, const char* name, size_t size) {
  std::snprintf(out, size, "\x01%s: %s %s", name, id, echoid);
  return out;
}
const char* fake_echoid() { return "INET.TEST"; }

TEST_F(KludgeTest, MessageIdGivesTheMsgIdThroughTheMapping) {
  copy_bounded(msg_->msgid, "kept", sizeof msg_->msgid);
  msg_->message_id = YSTRDUP("<old@x>");
  EXPECT_EQ(classify("Message-ID: <abc@host>", kKludgeTableRfc), kRfcMessageId);
  EXPECT_STREQ(msg_->message_id, "<abc@host>");
  EXPECT_STREQ(msg_->msgid, "kept") << "no mapping installed";

  kludge_hooks().message_id_to_kludge = fake_message_id;
  kludge_hooks().current_echoid = fake_echoid;
  classify("Message-ID: <abc@host>", kKludgeTableRfc);
  EXPECT_STREQ(msg_->msgid, "<abc@host> INET.TEST");

  // The FTN form is cut to 200 characters.
  classify("Message-ID: <" + std::string(300, 'a') + "@host>", kKludgeTableRfc);
  EXPECT_EQ(std::strlen(msg_->msgid), 200u);
}

TEST_F(KludgeTest, MalformedValuesAreBoundedIntoTheirFields) {
  const std::string big(3000, 'v');
  const std::vector<ValueCase> ftn = {
      {"MSGID without a value", "MSGID", kKlMsgId, KindMsgId,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.msgid, "");
         EXPECT_EQ(m.msgid_addr.net, 0);
       }},
      {"FMPT without a value", "FMPT", kKlFmpt, KindFmpt, [](const MsgRecord& m) { EXPECT_EQ(m.orig.point, 0); }},
      {"INTL without a value", "INTL", kKlIntl, KindIntl, [](const MsgRecord& m) { EXPECT_EQ(m.dest.net, 0); }},
      {"MSGID over-long", "MSGID: " + big, kKlMsgId, KindMsgId,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.msgid), 200u); }},
      {"PID over-long", "PID: " + big, kKlPid, KindPid, [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.pid), 79u); }},
      {"INTL with over-long words", "INTL " + big + " " + big, kKlIntl, KindIntl, [](const MsgRecord&) {}},
      {"DOMAIN over-long", "DOMAIN " + big + " 1:2/3 " + big, kKlDomain, 0,
       [](const MsgRecord& m) {
         EXPECT_EQ(std::strlen(m.dest_domain), 40u);
         EXPECT_EQ(std::strlen(m.orig_domain), 40u);
       }},
      {"FWDAREA over-long", "FWDAREA " + big, kKlFwdArea, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.fwdarea), 80u); }},
      {"FWDMSGID over-long", "FWDMSGID " + big, kKlFwdMsgId, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.fwdmsgid), 200u); }},
      {"REPLYADDR over-long", "REPLYADDR " + big, kKlReplyAddr, KindReplyAddr,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.replyaddr), 127u); }},
      {"ENCLFILE over-long", "ENCLFILE " + big, kKlEnclFile, 0,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.subject), 1300u); }},
  };
  run(ftn, kKludgeTableMask);
  const std::vector<ValueCase> rfc = {
      {"Subject without a value", "Subject:", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, ""); }},
      {"Date without a value", "Date:", kRfcDate, KindRfcHeader, [](const MsgRecord& m) { EXPECT_EQ(m.written, 0u); }},
      {"Subject over-long", "Subject: " + big, kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.subject), 1300u); }},
      {"From over-long", "From: " + big + " <" + big + "@x>", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_EQ(std::strlen(m.raw_from), 127u);
         EXPECT_EQ(std::strlen(m.from_addr), 127u);
       }},
      {"To over-long", "To: " + big, kRfcTo, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_EQ(std::strlen(m.raw_to), 511u);
         EXPECT_EQ(std::strlen(m.to_addr), 127u);
       }},
      {"Cc over-long", "Cc: " + big, kRfcCc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.cc), 511u); },
       [](MsgRecord& m) { copy_bounded(m.cc, "a@b", sizeof m.cc); }},
      {"Cc on a full list", "Cc: c@d", kRfcCc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.cc), 511u); },
       [](MsgRecord& m) { std::memset(m.cc, 'x', 510), m.cc[510] = 0; }},
      {"Organization over-long", "Organization: " + big, kRfcOrganization, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.organization), 127u); }},
      {"Reply-To over-long", "Reply-To: <" + big + ">", kRfcReplyTo, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.replyto_addr), 127u); }},
  };
  run(rfc, kKludgeTableRfc);
}

TEST_F(KludgeTest, TheHeaderFieldHookDecodesWithTheRecordsLevel) {
  InstallHeaderFieldDecoder();
  ASSERT_NE(message_text_hooks().decode_header_field, nullptr);
  char field[64];
  copy_bounded(field, "=?utf-8?B?SGVsbG8gV29ybGQ=?=", sizeof field);
  message_text_hooks().decode_header_field(field, sizeof field, *msg_);
  EXPECT_STREQ(field, "Hello World");
  message_text_hooks() = MessageTextHooks{};
}

}  // namespace
