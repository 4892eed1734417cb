// Real interoperability of *.MSG areas with Debian's crashmail, both ways:
//  - it tosses a packet this test writes into *.MSG netmail and echo areas,
//    and the driver reads back every message with its header fields,
//    control lines and text, and scans the counts tossed;
//  - the driver saves a netmail and an echomail message, crashmail's scan
//    exports them, and the packets it writes (read by the test's own packet
//    reader) carry our names, subject, date, MSGID, REPLY, INTL, FMPT,
//    TOPT and text unchanged.
// crashmail keeps 1.msg of every *.MSG area for its high-water mark and
// exports from message 2 on, netmail included; the driver numbers the first
// message of an empty netmail area 1, so each area gets a sent message
// first and the test message is never message 1. crashmail takes zones and
// points of netmail from the INTL, FMPT and TOPT lines only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fido_fixture.h"
#include "support/crashmail.h"
#include "support/crashmail_scenario.h"
#include "support/pktreader.h"
#include "support/pktwriter.h"
#include "yall/datetime.h"

namespace {

using pktfixture::PacketMessage;

class FidoCrashmail : public FidoTest {
 protected:
  void SetUp() override {
    FidoTest::SetUp();
    if (CrashmailTree::Program().empty())
      GTEST_SKIP() << "crashmail is not installed (Debian package crashmail); the *.MSG interoperability test needs it";
  }
  std::unique_ptr<FidoArea> TreeArea(const CrashmailTree& tree, const char* name, uint32_t type) {
    return MakeAreaAt(tree.root() + "/" + name + "/", type, kFormatFts);
  }
};

void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
#define COPY(field, text) Copy(field, sizeof field, text)

TEST_F(FidoCrashmail, TossedMessagesReadBack) {
  namespace scenario = crashmail_scenario;
  CrashmailTree tree;
  ASSERT_FALSE(tree.root().empty());
  auto at = [&](const char* name) { return tree.root() + "/" + name; };
  platform::make_directory(at("one"));
  platform::make_directory(at("two"));
  tree.SetNetmail("MSG", at("netmail"));
  tree.AddArea(scenario::kAreaTags[0], "MSG", at("one"));
  tree.AddArea(scenario::kAreaTags[1], "MSG", at("two"));
  const std::vector<PacketMessage> msgs = scenario::Messages("2:5020/1.7 00000004");
  tree.DropPacket(pktfixture::BuildPacket(scenario::Header(), msgs));
  ASSERT_EQ(tree.Toss(), 0) << tree.output();

  // What the *.MSG header keeps beyond the scenario's texts: addresses only
  // for netmail.
  struct Want {
    uint32_t type;
    ftn_node_address orig, dest;  // as the header holds them
    std::vector<msg_attr> attrs;
  };
  const Want wants[] = {
      {kAreaEcho, {}, {}, {kAttrSnt}},
      {kAreaEcho, {}, {}, {kAttrSnt}},
      {kAreaEcho, {}, {}, {kAttrSnt}},
      {kAreaNet, {2, 5020, 1, 7}, {2, 5020, 9999, 0}, {kAttrPvt, kAttrSnt}},
  };

  // The counts for the area list are the numbers of messages tossed, and
  // numbering starts at 2.
  for (auto [name, tossed] : scenario::kTossedCounts) {
    auto area = TreeArea(tree, name, kAreaEcho);
    area->scan_area();
    EXPECT_EQ(msgnos_.count_mirror, tossed) << name;
  }

  std::string open_name;
  std::unique_ptr<FidoArea> area;
  uint32_t expected_number = 0;
  for (size_t i = 0; i < msgs.size(); ++i) {
    const PacketMessage& m = msgs[i];
    const Want& w = wants[i];
    const std::string dir = scenario::AreaDir(m);
    SCOPED_TRACE(dir + ": " + m.subject);
    if (open_name != dir) {
      if (area) area->close();
      area = TreeArea(tree, dir.c_str(), w.type);
      area->open();
      open_name = dir;
      expected_number = 2;
    }
    ASSERT_EQ(msgnos_.NumberAt(static_cast<int32_t>(expected_number - 1)), expected_number);
    MsgPtr got = Load(*area, expected_number++);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->by, m.from);
    EXPECT_EQ(got->to, m.to);
    EXPECT_EQ(got->subject, m.subject);
    EXPECT_EQ(got->written, 0x65937D25u);  // 02 Jan 24 03:04:05
    EXPECT_EQ(got->orig.compare(w.orig), 0) << got->orig.zone << ":" << got->orig.net << "/" << got->orig.node << "."
                                            << got->orig.point;
    EXPECT_EQ(got->dest.compare(w.dest), 0);
    msg_attribute_set want_attr{};
    for (msg_attr a : w.attrs) want_attr.set(a);
    EXPECT_TRUE(AttrEqual(got->attr, want_attr)) << std::hex << got->attr.word[0];
    scenario::ExpectStoredText(got->txt, m);
  }
  if (area) area->close();
}

// A sent message that keeps the test's message from being number 1.
void Seed(FidoArea& area) {
  MsgPtr seed = NewMsg();
  COPY(seed->by, "Seed");
  COPY(seed->to, "All");
  COPY(seed->subject, "Seed");
  seed->attr.set(kAttrLoc);
  seed->attr.set(kAttrSnt);
  SetText(*seed, "Seed\r");
  EXPECT_TRUE(area.save_msg(kSaveNew, *seed));
}

TEST_F(FidoCrashmail, SavedMessagesAreExported) {
  CrashmailTree tree;
  ASSERT_FALSE(tree.root().empty());
  platform::make_directory(tree.root() + "/echo");
  tree.SetNetmail("MSG", tree.root() + "/netmail");
  tree.AddArea("TEST.ECHO", "MSG", tree.root() + "/echo");
  ytm when;
  when.tm_year = 2024;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 10;
  when.tm_min = 11;
  when.tm_sec = 12;
  const uint32_t written = static_cast<uint32_t>(tm_to_seconds(&when));

  const std::string net_text =
      "\001INTL 2:5020/1 2:5020/9999\r\001TOPT 3\r\001FMPT 4\r\001MSGID: 2:5020/9999.4 abcd0002\r"
      "\001REPLY: 2:5020/1.3 12345678\rOur net text, \x84nderung.\r\rSecond paragraph.\r";
  const std::string echo_text =
      "\001MSGID: 2:5020/9999 abcd0001\r\001REPLY: 2:5020/1 00000001\r\001PID: Yelvar\rOur echo text.\r"
      "--- Yelvar\r * Origin: Home (2:5020/9999)\r";
  struct Saved {
    const char* dir;
    uint32_t type;
    const char* to;
    const char* subject;
    ftn_node_address orig, dest;
    std::string text;
    uint32_t number;  // the driver's number, after the seed
  };
  const Saved saved[] = {
      {"netmail", kAreaNet, "Sys Op", "Our net", {2, 5020, 9999, 4}, {2, 5020, 1, 3}, net_text, 2},
      {"echo", kAreaEcho, "All", "Our \x84" "cho", {2, 5020, 9999, 0}, {}, echo_text, 3},
  };
  for (const Saved& s : saved) {
    SCOPED_TRACE(s.dir);
    auto area = TreeArea(tree, s.dir, s.type);
    area->open();
    Seed(*area);
    MsgPtr m = NewMsg();
    COPY(m->by, "Test User");
    COPY(m->to, s.to);
    COPY(m->subject, s.subject);
    m->oorig = s.orig;
    m->odest = s.dest;
    m->written = written;
    m->attr.set(kAttrLoc);
    if (s.type == kAreaNet) m->attr.set(kAttrPvt);
    SetText(*m, s.text);
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    EXPECT_EQ(m->msgno, s.number);
    area->close();
  }

  ASSERT_EQ(tree.Scan(), 0) << tree.output();
  std::vector<pktfixture::ReadMessage> exported;
  for (const std::string& file : tree.ExportedPackets()) {
    pktfixture::ReadHeader header;
    std::vector<pktfixture::ReadMessage> messages;
    std::string error;
    ASSERT_TRUE(pktfixture::ReadPacket(TempDir::read(file), header, messages, &error)) << file << ": " << error;
    EXPECT_EQ(header.dest.net, 5020);
    EXPECT_EQ(header.dest.node, 1);
    exported.insert(exported.end(), messages.begin(), messages.end());
  }
  ASSERT_EQ(exported.size(), 2u) << tree.output() << tree.LogText();  // the seeds stay at home

  for (const Saved& s : saved) {
    SCOPED_TRACE(s.dir);
    const pktfixture::ReadMessage* found = nullptr;
    for (const auto& e : exported)
      if (e.subject == s.subject) found = &e;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->from, "Test User");
    EXPECT_EQ(found->to, s.to);
    EXPECT_EQ(found->date, "05 Mar 24  10:11:12");
    EXPECT_EQ(found->orig.net, 5020);
    EXPECT_EQ(found->orig.node, 9999);
    std::string text = found->text;
    if (s.type == kAreaEcho) {
      const std::string area_line = "AREA:TEST.ECHO\r";
      ASSERT_EQ(text.substr(0, area_line.size()), area_line);
      text = text.substr(area_line.size());
    } else {
      EXPECT_EQ(found->dest.net, 5020);
      EXPECT_EQ(found->dest.node, 1);
      EXPECT_EQ(found->attribute & 0x0001, 0x0001);  // private
    }
    // Our text travels as we saved it; the tosser only adds behind it
    // (Via, or SEEN-BY and PATH).
    ASSERT_GE(text.size(), s.text.size());
    EXPECT_EQ(text.substr(0, s.text.size()), s.text);
    pktfixture::ReadMessage added;
    added.text = text.substr(s.text.size());
    for (const std::string& line : added.Lines())
      EXPECT_TRUE(line.rfind("\001Via ", 0) == 0 || line.rfind("SEEN-BY: ", 0) == 0 || line.rfind("\001PATH: ", 0) == 0)
          << line;

    // The tosser marked the message sent; the driver reads it so.
    auto area = TreeArea(tree, s.dir, s.type);
    area->open();
    MsgPtr back = Load(*area, s.number, false);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->attr.has(kAttrSnt));
    EXPECT_FALSE(back->attr.has(kAttrUns));
    area->close();
  }
}

}  // namespace
