// Real interoperability: Debian's crashmail tosses a packet this test
// writes into JAM areas, and the driver reads back every message with its
// header fields, control lines and text, and scans the counts tossed.
//
// crashmail fills the index CRCs and the base header's active count with
// garbage and links no replies with its linking off, so neither is checked
// here (personal mail and reply links are tested on the driver's own bases).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "jam_fixture.h"
#include "support/crashmail.h"
#include "support/crashmail_scenario.h"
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
  namespace scenario = crashmail_scenario;
  CrashmailTree tree;
  ASSERT_FALSE(tree.root().empty());
  auto at = [&](const std::string& name) { return tree.root() + "/" + name; };
  tree.SetNetmail("JAM", at("netmail"));
  tree.AddArea(scenario::kAreaTags[0], "JAM", at("one"));
  tree.AddArea(scenario::kAreaTags[1], "JAM", at("two"));
  const std::vector<PacketMessage> msgs = scenario::Messages("2:5020/1 00000004");
  tree.DropPacket(pktfixture::BuildPacket(scenario::Header(), msgs));
  ASSERT_EQ(tree.Toss(), 0) << tree.output();

  // What JAM keeps beyond the scenario's texts, message by message.
  struct Want {
    uint32_t type;
    ftn_node_address orig, dest;
    const char* msgid;
    const char* reply;
    const char* pid;
    std::vector<msg_attr> attrs;
  };
  const Want wants[] = {
      {kAreaEcho, {2, 5020, 1, 0}, {0, 0, 0, 0}, "2:5020/1 00000001", "", "Tester 1.0", {kAttrSnt}},
      {kAreaEcho, {2, 5020, 2, 0}, {0, 0, 0, 0}, "2:5020/2 00000002", "2:5020/1 00000001", "Tester 1.0", {kAttrSnt}},
      {kAreaEcho, {2, 5020, 1, 0}, {0, 0, 0, 0}, "2:5020/1 00000003", "", "", {kAttrSnt}},
      {kAreaNet, {2, 5020, 1, 7}, {2, 5020, 9999, 0}, "2:5020/1 00000004", "", "Tester 1.0", {kAttrPvt, kAttrSnt}},
  };

  // The counts for the area list are the numbers of messages tossed.
  for (auto [name, tossed] : scenario::kTossedCounts) {
    auto area = MakeAreaAt(at(name));
    area->scan_area();
    EXPECT_EQ(msgnos_.count_mirror, tossed) << name;
  }

  std::string open_name;
  std::unique_ptr<JamArea> area;
  uint32_t position = 0;
  for (size_t i = 0; i < msgs.size(); ++i) {
    const PacketMessage& m = msgs[i];
    const Want& w = wants[i];
    const std::string dir = scenario::AreaDir(m);
    SCOPED_TRACE(dir + ": " + m.subject);
    if (open_name != dir) {
      if (area) area->close();
      area = MakeAreaAt(at(dir), w.type);
      area->open();
      open_name = dir;
      position = 0;
    }
    MsgPtr got = Load(*area, msgnos_.NumberAt(static_cast<int32_t>(++position)));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->by, m.from);
    EXPECT_EQ(got->to, m.to);
    EXPECT_EQ(got->subject, m.subject);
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
    scenario::ExpectStoredText(got->txt, m);

    MsgPtr hdr = Load(*area, got->msgno, false);
    ASSERT_TRUE(hdr);
    EXPECT_EQ(hdr->subject, m.subject);
  }
  if (area) area->close();
}

}  // namespace
