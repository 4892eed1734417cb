// Real interoperability: Debian's crashmail tosses a packet this test
// writes into JAM areas, and the driver reads back every message with its
// header fields, control lines and text, and scans the counts tossed.
//
// crashmail fills the index CRCs and the base header's active count with
// garbage and links no replies with its linking off. Personal mail is still
// found in such a base, by the headers' receiver names (reply links are
// tested on the driver's own bases).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "jam_fixture.h"
#include "support/crashmail.h"
#include "support/pktwriter.h"

namespace {

using pktfixture::Address;
using pktfixture::PacketMessage;

class JamCrashmail : public JamTest {
 protected:
  void SetUp() override {
    JamTest::SetUp();
    if (CrashmailTree::Program().empty())
      GTEST_SKIP() << "crashmail is not installed (Debian package crashmail); the JAM interoperability test needs it";
  }
};

TEST_F(JamCrashmail, TossedMessagesReadBack) {
  CrashmailTree tree;
  ASSERT_FALSE(tree.root().empty());
  auto at = [&](const char* name) { return tree.root() + "/" + name; };
  tree.SetNetmail("JAM", at("netmail"));
  tree.AddArea("TEST.ONE", "JAM", at("one"));
  tree.AddArea("TEST.TWO", "JAM", at("two"));

  pktfixture::PacketHeader ph;
  ph.orig = {2, 5020, 1, 0};
  ph.dest = {2, 5020, 9999, 0};
  std::vector<PacketMessage> msgs;
  PacketMessage m;
  m.orig = {2, 5020, 1, 0};
  m.dest = {2, 5020, 9999, 0};
  m.from = "Sender One";
  m.to = "All";
  m.subject = "First echo";
  m.area = "TEST.ONE";
  m.kludges = {"MSGID: 2:5020/1 00000001", "PID: Tester 1.0", "CHRS: CP437 2"};
  m.body = "Hello \x81" "ber all.\r\rLine three\r--- Tester\r * Origin: Uplink (2:5020/1)\r";
  m.seen_by = {"5020/1 9999"};
  m.path = {"5020/1"};
  msgs.push_back(m);
  PacketMessage r = m;
  r.from = "Second Sender";
  r.to = "Sender One";
  r.subject = "Re: First echo";
  r.kludges = {"MSGID: 2:5020/2 00000002", "REPLY: 2:5020/1 00000001", "PID: Tester 1.0"};
  r.body = "A reply.\r--- Tester\r * Origin: Elsewhere (2:5020/2)\r";
  r.seen_by = {"5020/1 2 9999"};
  r.path = {"5020/2 1"};
  msgs.push_back(r);
  PacketMessage t = m;
  t.area = "TEST.TWO";
  t.to = "Test User";
  t.subject = "Gr\x81\xE1" "e aus K\x94ln";
  t.kludges = {"MSGID: 2:5020/1 00000003", "CHRS: CP437 2"};
  t.body = "\x8E\x99\x9A \xB0\xB1\xB2 box \xC9\xCD\xBB\r--- Tester\r * Origin: Uplink (2:5020/1)\r";
  msgs.push_back(t);
  PacketMessage n;
  n.orig = {2, 5020, 1, 0};
  n.dest = {2, 5020, 9999, 0};
  n.from = "Sender One";
  n.to = "Test User";
  n.subject = "Private";
  n.attribute = 0x0001;
  n.kludges = {"INTL 2:5020/9999 2:5020/1", "FMPT 7", "MSGID: 2:5020/1 00000004", "PID: Tester 1.0"};
  n.body = "Netmail text.\r";
  msgs.push_back(n);
  tree.DropPacket(pktfixture::BuildPacket(ph, msgs));
  ASSERT_EQ(tree.Toss(), 0) << tree.output();

  struct Want {
    const char* area;
    uint32_t type;
    const char* by;
    const char* to;
    const char* subject;
    ftn_node_address orig, dest;
    const char* msgid;
    const char* reply;
    const char* pid;
    std::vector<msg_attr> attrs;
    std::string head;  // control lines and body, exactly
    std::vector<std::string> trailing;  // SEEN-BY and PATH lines as sent (the tosser adds itself)
  };
  const Want wants[] = {
      {"one", kAreaEcho, "Sender One", "All", "First echo", {2, 5020, 1, 0}, {0, 0, 0, 0}, "2:5020/1 00000001", "",
       "Tester 1.0", {kAttrSnt},
       "\001MSGID: 2:5020/1 00000001\r\001PID: Tester 1.0\r\001CHRS: CP437 2\r" + m.body,
       {"SEEN-BY: 5020/1 9999", "\001PATH: 5020/1"}},
      {"one", kAreaEcho, "Second Sender", "Sender One", "Re: First echo", {2, 5020, 2, 0}, {0, 0, 0, 0},
       "2:5020/2 00000002", "2:5020/1 00000001", "Tester 1.0", {kAttrSnt},
       "\001MSGID: 2:5020/2 00000002\r\001REPLY: 2:5020/1 00000001\r\001PID: Tester 1.0\r" + r.body,
       {"SEEN-BY: 5020/1 2 9999", "\001PATH: 5020/2 1"}},
      {"two", kAreaEcho, "Sender One", "Test User", t.subject.c_str(), {2, 5020, 1, 0}, {0, 0, 0, 0},
       "2:5020/1 00000003", "", "", {kAttrSnt}, "\001MSGID: 2:5020/1 00000003\r\001CHRS: CP437 2\r" + t.body,
       {"SEEN-BY: 5020/1 9999", "\001PATH: 5020/1"}},
      {"netmail", kAreaNet, "Sender One", "Test User", "Private", {2, 5020, 1, 7}, {2, 5020, 9999, 0},
       "2:5020/1 00000004", "", "Tester 1.0", {kAttrPvt, kAttrSnt},
       "\001INTL 2:5020/9999 2:5020/1\r\001FMPT 7\r\001MSGID: 2:5020/1 00000004\r\001PID: Tester 1.0\r" + n.body,
       {}},
  };

  // The counts for the area list are the numbers of messages tossed.
  for (auto [name, tossed] : {std::pair<const char*, int>{"one", 2}, {"two", 1}, {"netmail", 1}}) {
    auto area = MakeAreaAt(at(name));
    area->scan_area();
    EXPECT_EQ(msgnos_.count_mirror, tossed) << name;
  }

  std::string open_name;
  std::unique_ptr<JamArea> area;
  uint32_t position = 0;
  for (const Want& w : wants) {
    SCOPED_TRACE(std::string(w.area) + ": " + w.subject);
    if (open_name != w.area) {
      if (area) area->close();
      area = MakeAreaAt(at(w.area), w.type);
      area->open();
      open_name = w.area;
      position = 0;
    }
    MsgPtr got = Load(*area, msgnos_.NumberAt(static_cast<int32_t>(++position)));
    ASSERT_TRUE(got);
    EXPECT_STREQ(got->by, w.by);
    EXPECT_STREQ(got->to, w.to);
    EXPECT_STREQ(got->subject, w.subject);
    EXPECT_EQ(got->written, 0x65937D25u);  // 02 Jan 24 03:04:05
    EXPECT_NE(got->arrived, 0u);
    EXPECT_EQ(got->orig.compare(w.orig), 0) << got->orig.zone << ":" << got->orig.net << "/" << got->orig.node << "."
                                            << got->orig.point;
    EXPECT_EQ(got->dest.compare(w.dest), 0);
    EXPECT_STREQ(got->msgid, w.msgid);
    EXPECT_STREQ(got->reply, w.reply);
    EXPECT_STREQ(got->pid, w.pid);
    msg_attribute_set want_attr{};
    for (msg_attr a : w.attrs) want_attr.set(a);
    EXPECT_TRUE(AttrEqual(got->attr, want_attr)) << std::hex << got->attr.word[0];
    std::string text = got->txt;
    ASSERT_GE(text.size(), w.head.size());
    EXPECT_EQ(text.substr(0, w.head.size()), w.head);
    std::vector<std::string> trailing;
    for (size_t at = w.head.size(); at < text.size();) {
      size_t cr = text.find('\r', at);
      if (cr == std::string::npos) cr = text.size();
      trailing.push_back(text.substr(at, cr - at));
      at = cr + 1;
    }
    ASSERT_EQ(trailing.size(), w.trailing.size());
    for (size_t i = 0; i < trailing.size(); ++i)
      EXPECT_EQ(trailing[i].substr(0, w.trailing[i].size()), w.trailing[i]);

    MsgPtr hdr = Load(*area, got->msgno, false);
    ASSERT_TRUE(hdr);
    EXPECT_STREQ(hdr->subject, w.subject);
  }
  if (area) area->close();
}

TEST_F(JamCrashmail, PersonalMailOfATossedBaseIsFoundByTheReceiverNames) {
  CrashmailTree tree;
  ASSERT_FALSE(tree.root().empty());
  const std::string base = tree.root() + "/pm";
  tree.SetNetmail("JAM", tree.root() + "/netmail");
  tree.AddArea("TEST.PM", "JAM", base);

  pktfixture::PacketHeader ph;
  ph.orig = {2, 5020, 1, 0};
  ph.dest = {2, 5020, 9999, 0};
  std::vector<PacketMessage> msgs;
  // Receivers in order; personal mail is that to the user's first name,
  // "Test User", in any letter case.
  const char* receivers[] = {"All", "Test User", "Somebody", "test user", "Second Name", "Test Users"};
  int serial = 0;
  for (const char* to : receivers) {
    PacketMessage m;
    m.orig = {2, 5020, 1, 0};
    m.dest = {2, 5020, 9999, 0};
    m.from = "Uplink";
    m.to = to;
    m.subject = std::string("For ") + to;
    m.area = "TEST.PM";
    char msgid[40];
    std::snprintf(msgid, sizeof msgid, "MSGID: 2:5020/1 %08x", ++serial);
    m.kludges = {msgid};
    m.body = "Text.\r--- Tester\r * Origin: Uplink (2:5020/1)\r";
    m.seen_by = {"5020/1 9999"};
    m.path = {"5020/1"};
    msgs.push_back(m);
  }
  tree.DropPacket(pktfixture::BuildPacket(ph, msgs));
  ASSERT_EQ(tree.Toss(), 0) << tree.output();

  // The scan of all areas, and the next one: the note is logged once.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    auto area = MakeAreaAt(base);
    area->scan_area_pm();
    ASSERT_EQ(msgnos_.count_mirror, 6);
    std::vector<uint32_t> personal;
    for (int32_t i = 1; i <= pmlist_.count; ++i) personal.push_back(pmlist_.NumberAt(i));
    EXPECT_EQ(personal, (std::vector<uint32_t>{2, 4}));
  }
  int notes = 0;
  for (const std::string& line : log_.lines())
    notes += line.find("the receiver CRCs do not match the headers") != std::string::npos;
  EXPECT_EQ(notes, 1);
}

}  // namespace
