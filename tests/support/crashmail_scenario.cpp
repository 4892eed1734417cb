// The toss scenario shared by the drivers' crashmail tests.

#include "support/crashmail_scenario.h"

#include <gtest/gtest.h>

namespace crashmail_scenario {

using pktfixture::PacketMessage;

const char* const kAreaTags[2] = {"TEST.ONE", "TEST.TWO"};
// These counts restate what Messages builds and AreaDir sorts, so a message added there needs its
// number changed here.
const std::pair<const char*, int> kTossedCounts[3] = {{"one", 2}, {"two", 1}, {"netmail", 1}};

pktfixture::PacketHeader Header() {
  pktfixture::PacketHeader ph;
  ph.orig = {2, 5020, 1, 0};
  ph.dest = {2, 5020, 9999, 0};
  return ph;
}

std::vector<PacketMessage> Messages(const std::string& netmail_msgid) {
  std::vector<PacketMessage> msgs;
  PacketMessage m;
  m.orig = {2, 5020, 1, 0};
  m.dest = {2, 5020, 9999, 0};
  m.from = "Sender One";
  m.to = "All";
  m.subject = "First echo";
  m.area = kAreaTags[0];
  m.kludges = {"MSGID: 2:5020/1 00000001", "PID: Tester 1.0", "CHRS: CP437 2"};
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
  // "be" of "ber" would become part of \x81.
  m.body = "Hello \x81" "ber all.\r\rLine three\r--- Tester\r * Origin: Uplink (2:5020/1)\r";
  m.seen_by = {"5020/1 9999"};
  m.path = {"5020/1"};
  msgs.push_back(m);
  // The reply starts as a copy of the first message and keeps its area and addresses. Its REPLY
  // line must repeat that message's MSGID text for the two to be linked.
  PacketMessage r = m;
  r.from = "Second Sender";
  r.to = "Sender One";
  r.subject = "Re: First echo";
  r.kludges = {"MSGID: 2:5020/2 00000002", "REPLY: 2:5020/1 00000001", "PID: Tester 1.0"};
  r.body = "A reply.\r--- Tester\r * Origin: Elsewhere (2:5020/2)\r";
  r.seen_by = {"5020/1 2 9999"};
  r.path = {"5020/2 1"};
  msgs.push_back(r);
  // Copied from the first message and not from the reply, so its SEEN-BY and PATH are those of the
  // uplink alone.
  PacketMessage t = m;
  t.area = kAreaTags[1];
  t.to = "Test User";
  t.subject = "Gr\x81\xE1" "e aus K\x94ln";
  t.kludges = {"MSGID: 2:5020/1 00000003", "CHRS: CP437 2"};
  t.body = "\x8E\x99\x9A \xB0\xB1\xB2 box \xC9\xCD\xBB\r--- Tester\r * Origin: Uplink (2:5020/1)\r";
  msgs.push_back(t);
  // Starts empty instead of as a copy: the empty area is what makes AreaDir answer "netmail", and
  // without seen_by and path Trailing returns nothing.
  PacketMessage n;
  n.orig = {2, 5020, 1, 0};
  n.dest = {2, 5020, 9999, 0};
  n.from = "Sender One";
  n.to = "Test User";
  n.subject = "Private";
  n.attribute = 0x0001;
  // INTL names the destination first and then the origin. The sender's point is given only by
  // FMPT, as the point in orig is 0.
  n.kludges = {"INTL 2:5020/9999 2:5020/1", "FMPT 7", "MSGID: " + netmail_msgid, "PID: Tester 1.0"};
  n.body = "Netmail text.\r";
  msgs.push_back(n);
  return msgs;
}

std::string AreaDir(const PacketMessage& m) {
  if (m.area.empty()) return "netmail";
  return m.area == kAreaTags[0] ? "one" : "two";
}

std::string Head(const PacketMessage& m) {
  std::string head;
  for (const std::string& k : m.kludges) head += "\001" + k + "\r";
  return head + m.body;
}

std::vector<std::string> Trailing(const PacketMessage& m) {
  std::vector<std::string> lines;
  for (const std::string& s : m.seen_by) lines.push_back("SEEN-BY: " + s);
  for (const std::string& p : m.path) lines.push_back("\001PATH: " + p);
  return lines;
}

// A failed ASSERT leaves only this function, and the caller goes on. The length check has to come
// before the comparison so that a short text is reported as such.
void ExpectStoredText(const std::string& text, const PacketMessage& m) {
  const std::string head = Head(m);
  ASSERT_GE(text.size(), head.size());
  EXPECT_EQ(text.substr(0, head.size()), head);
  std::vector<std::string> lines;
  for (size_t at = head.size(); at < text.size();) {
    size_t cr = text.find('\r', at);
    // A last line without a CR still counts as a line.
    if (cr == std::string::npos) cr = text.size();
    lines.push_back(text.substr(at, cr - at));
    at = cr + 1;
  }
  const std::vector<std::string> want = Trailing(m);
  ASSERT_EQ(lines.size(), want.size());
  // Only the start is compared: "SEEN-BY: 5020/1 9999" also matches when more nodes follow it. The
  // size check above keeps want[i] in range.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, want[i].size()), want[i]);
}

}  // namespace crashmail_scenario
