// What the Squish driver writes, byte by byte: a small base built through
// the driver is compared with the bytes this test lays out from the
// published record layouts (base header, frame headers, message headers,
// index entries, the last-read file), so that any other Squish reader
// reads it. No Squish tosser is at hand to read it back: the layouts are
// the contract.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "squish_fixture.h"

namespace {

void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
#define COPY(field, text) Copy(field, sizeof field, text)

// The first difference of two byte strings, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
  for (size_t i = 0; i < got.size() && i < want.size(); ++i)
    if (got[i] != want[i]) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "offset %zu: 0x%02X, want 0x%02X", i, static_cast<unsigned char>(got[i]),
                    static_cast<unsigned char>(want[i]));
      return buf;
    }
  return got.size() == want.size() ? "" : "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

class SquishGolden : public SquishTest {};

TEST_F(SquishGolden, ABaseBuiltByTheDriverMatchesThePublishedLayout) {
  // 2024-01-02 03:04:06 and 2024-01-03 04:05:08.
  const uint32_t written = 1704164646u, arrived = 1704254708u;
  const uint32_t written_stamp = 0x18835822u, arrived_stamp = 0x20A45823u;

  // Two echomail messages, the second answering the first; the first's
  // header then records the reply and its reading; the user has read both.
  auto area = MakeArea("golden", kAreaEcho, "GOLDEN");
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->by, "Test User");
  COPY(m->to, "All");
  COPY(m->subject, "Hello");
  m->oorig = ftn_node_address(2, 5020, 9999, 0);
  m->written = written;
  m->attr.set(kAttrLoc);
  m->attr.set(kAttrPvt);
  SetText(*m, "\001MSGID: 2:5020/9999 1a2b3c4d\rAREA:GOLDEN\rHi there\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));

  MsgPtr r = NewMsg();
  COPY(r->by, "Someone");
  COPY(r->to, "Test User");
  COPY(r->subject, "Re: Hello");
  r->oorig = ftn_node_address(2, 5020, 1, 0);
  r->odest = ftn_node_address(2, 5020, 9999, 0);
  r->written = written;
  r->arrived = arrived;
  r->reply_to = m->msgno;
  r->attr.set(kAttrSnt);
  SetText(*r, "\001MSGID: 2:5020/1 00000001\r\001REPLY: 2:5020/9999 1a2b3c4d\rThanks\rSEEN-BY: 5020/1 9999\r"
              "\001PATH: 5020/1\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *r));

  m->reply_first = r->msgno;
  m->timesread = 1;
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  area->lastread_index = 2;
  area->close();

  squishfixture::Base want;
  want.base_name = base("golden").substr(0, 79);
  squishfixture::Message w1;
  w1.number = 2;
  w1.attr = 0x00020000u | 0x0100u | 0x0001u | 0x00080000u;  // number valid, LOC, PVT, seen
  w1.from = "Test User";
  w1.to = "All";
  w1.subject = "Hello";
  w1.orig = {2, 5020, 9999, 0};
  w1.date_written = written_stamp;
  w1.see[0] = 3;
  w1.date_time = "02 Jan 24  03:04:06";
  w1.ctrl = "\001MSGID: 2:5020/9999 1a2b3c4d\001AREA:GOLDEN";
  w1.text = "Hi there\r";
  want.add(w1);
  squishfixture::Message w2;
  w2.number = 3;
  w2.attr = 0x00020000u | 0x0008u;  // number valid, SNT
  w2.from = "Someone";
  w2.to = "Test User";
  w2.subject = "Re: Hello";
  w2.orig = {2, 5020, 1, 0};
  w2.dest = {2, 5020, 9999, 0};
  w2.date_written = written_stamp;
  w2.date_arrived = arrived_stamp;
  w2.reply = 2;
  w2.date_time = "02 Jan 24  03:04:06";
  w2.ctrl = "\001MSGID: 2:5020/1 00000001\001REPLY: 2:5020/9999 1a2b3c4d";
  w2.text = "Thanks\rSEEN-BY: 5020/1 9999\r\001PATH: 5020/1\r";
  want.add(w2);
  want.set_lastread(0, 3);

  EXPECT_EQ(FirstDifference(File("sqd", "golden"), want.sqd()), "");
  EXPECT_EQ(FirstDifference(File("sqi", "golden"), want.sqi()), "");
  EXPECT_EQ(FirstDifference(File("sql", "golden"), want.sql()), "");
  // The hashes of the index as the format computes them.
  EXPECT_EQ(Sqi32(8, "golden"), 0x0000682Cu);   // "all"
  EXPECT_EQ(Sqi32(20, "golden"), 0x4A67FBC2u);  // "test user"
}

TEST_F(SquishGolden, ABaseLaidOutByTheLayoutReadsBack) {
  squishfixture::Base b;
  squishfixture::Message m;
  m.number = 10;
  m.attr = 0x00020000u | 0x0004u | 0x00010000u;  // RCV, scanned
  m.from = "Another Program";
  m.to = "Test User";
  m.subject = "Written elsewhere";
  m.orig = {1, 2, 3, 4};
  m.dest = {5, 6, 7, 8};
  m.date_written = 0x18835822u;
  m.date_arrived = 0x20A45823u;
  m.reply = 4;
  m.see[0] = 11;
  m.see[1] = 12;
  m.date_time = "02 Jan 24  03:04:06";
  m.ctrl = "\001MSGID: 1:2/3.4 abcd\001PID: Other 1";
  m.text = "Body line\rSecond line\r";
  m.slack = 40;
  b.add(m);
  b.write(base());

  auto area = MakeArea();
  area->open();
  ASSERT_EQ(msgnos_.count, 1);
  MsgPtr r = Load(*area, 10);
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->by, "Another Program");
  EXPECT_STREQ(r->to, "Test User");
  EXPECT_STREQ(r->subject, "Written elsewhere");
  EXPECT_EQ(r->oorig.zone, 1);
  EXPECT_EQ(r->oorig.point, 4);
  EXPECT_EQ(r->odest.node, 7);
  EXPECT_EQ(r->written, 1704164646u);
  EXPECT_EQ(r->arrived, 1704254708u);
  EXPECT_EQ(r->reply_to, 4u);
  EXPECT_EQ(r->reply_first, 11u);
  EXPECT_EQ(r->reply_more[0], 12u);
  EXPECT_TRUE(r->attr.has(kAttrRcv));
  EXPECT_TRUE(r->attr.has(kAttrScn));
  EXPECT_STREQ(r->txt, "\001MSGID: 1:2/3.4 abcd\r\001PID: Other 1\rBody line\rSecond line\r");
  area->close();
}

}  // namespace
