// Ezycom records byte for byte: what the writer stores, built field by
// field from the layout by test code, and what the loader makes of boards
// written the same way; damaged boards are read as far as they go.

#include <gtest/gtest.h>

#include <string>

#include "ezycom_fixture.h"
#include "yall/datetime.h"
#include "ymb3/msgline.h"

namespace {

using ezycomfixture::Header;
using ezycomfixture::HeaderBytes;
using ezycomfixture::Stamp;

// 2023-11-14 22:13:00
constexpr uint32_t kWritten = 1699999980;

// Writes zone:net/node.point with the point shown even when it is zero, as in 2:281/7.0, so that a
// failed comparison prints a readable address.
std::string Addr(const ftn_node_address& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

// The header that the tests of this file share. Each test changes its own copy, and the text's
// start and length are left out because they depend on where the text lands in the text file.
Header Sample() {
  Header h;
  h.reply_to = 4;
  h.reply_first = 9;
  h.dest[0] = 2, h.dest[1] = 280, h.dest[2] = 5555, h.dest[3] = 1;
  h.orig[0] = 2, h.orig[1] = 281, h.orig[2] = 7, h.orig[3] = 0;
  h.cost = 12;
  // Together these make 0x4A, the value the dump test expects to see.
  h.msgattr = 0x08 | 0x40 | 0x02;  // PVT LOC, unsent in a net area
  h.netattr = 0x01 | 0x20;         // K/S RRQ
  h.extattr = 0x04;
  h.posted = Stamp(2023, 11, 14, 22, 13, 0);
  h.received = Stamp(2023, 11, 14, 22, 13, 0);
  h.to = "Test User";
  h.by = "Some Sender";
  h.subject = "A subject";
  return h;
}

TEST_F(EzycomTest, TheWriterStoresTheLayout) {
  Start();
  // The area must be a net area: the unsent attribute is stored as 0x02 there, which is what the
  // sample header holds, and as another bit in an echo area.
  EzycomArea& a = MakeArea(1, kAreaNet);
  a.open();
  MsgPtr m = NewMsg();
  copy_bounded(m->to, "Test User", sizeof m->to);
  copy_bounded(m->by, "Some Sender", sizeof m->by);
  copy_bounded(m->subject, "A subject", sizeof m->subject);
  m->reply_to = 4;
  m->reply_first = 9;
  m->odest = ftn_node_address(2, 280, 5555, 1);
  m->oorig = ftn_node_address(2, 281, 7, 0);
  m->cost = 12;
  m->attr.set(kAttrPvt);
  m->attr.set(kAttrLoc);
  m->attr.set(kAttrUns);
  m->attr.set(kAttrKs);
  m->attr.set(kAttrRrq);
  m->ezycom_extattr = 0x04;
  m->written = m->arrived = kWritten;
  SetText(*m, "Hello\r");
  ASSERT_TRUE(a.save_msg(kSaveNew, *m));
  a.close();
  Header want = Sample();
  want.txtstart = 0;
  // Six characters of text and the closing zero byte make seven; the stored length counts the
  // zero.
  want.txtlength = 7;
  EXPECT_EQ(Read("msg/AREA1/MSGH001.BBS"), HeaderBytes(want));
  // The explicit length keeps the closing zero in the expected string; without it the literal
  // would end before that byte.
  EXPECT_EQ(Read("msg/AREA1/MSGT001.BBS"), std::string("Hello\r\0", 7));
}

TEST_F(EzycomTest, TheLoaderReadsTheLayout) {
  ezycomfixture::Board b;
  b.add(Sample(), "First\r");
  Header second = Sample();
  // The sum is 0x31, which shares no bit with the first message's 0x4A, so the two records
  // together cover different attributes.
  second.msgattr = 0x20 | 0x10 | 0x01;  // echo unsent, RCV, DEL
  // Every bit except 0x01, the K/S bit: the seven other attributes must load while K/S stays
  // clear.
  second.netattr = 0xFE;
  // This bit records that the message was read, and it loads as a times-read count of 1.
  second.extattr = 0x80;
  second.to = std::string(40, 'x');  // a name longer than its field is cut
  b.add(second, "Second\r");
  platform::make_directory(dir_.file("msg/AREA1"));
  dir_.write("msg/AREA1/MSGH001.BBS", b.hdr);
  dir_.write("msg/AREA1/MSGT001.BBS", b.txt);
  Start();
  // This is an echo area, yet the first message carries the net area's unsent bit 0x02 and must
  // still load as unsent: the loader accepts either bit whatever the kind of area.
  EzycomArea& a = MakeArea(1);
  a.open();
  ASSERT_EQ(a.msgnos->count, 2);
  MsgPtr m = Load(a, 1);
  EXPECT_STREQ(m->to, "Test User");
  EXPECT_STREQ(m->by, "Some Sender");
  EXPECT_STREQ(m->subject, "A subject");
  EXPECT_EQ(Addr(m->oorig), "2:281/7.0");
  EXPECT_EQ(Addr(m->dest), "2:280/5555.1");
  EXPECT_EQ(m->reply_to, 4u);
  EXPECT_EQ(m->reply_first, 9u);
  EXPECT_EQ(m->cost, 12u);
  EXPECT_EQ(m->written, kWritten);
  EXPECT_EQ(m->arrived, kWritten);
  EXPECT_TRUE(m->attr.has(kAttrPvt) && m->attr.has(kAttrLoc) && m->attr.has(kAttrUns));
  EXPECT_TRUE(m->attr.has(kAttrKs) && m->attr.has(kAttrRrq));
  EXPECT_FALSE(m->attr.has(kAttrSnt) || m->attr.has(kAttrDel));
  EXPECT_EQ(m->timesread, 0u);
  EXPECT_STREQ(m->txt, "First\r");
  MsgPtr s = Load(a, 2);
  EXPECT_TRUE(s->attr.has(kAttrDel) && s->attr.has(kAttrRcv) && s->attr.has(kAttrUns));
  for (msg_attr x : {kAttrSnt, kAttrAtt, kAttrCra, kAttrFrq, kAttrRrq, kAttrArq, kAttrRrc}) EXPECT_TRUE(s->attr.has(x));
  EXPECT_FALSE(s->attr.has(kAttrKs));
  EXPECT_EQ(s->timesread, 1u);
  EXPECT_EQ(static_cast<uint8_t>(s->ezycom_extattr), 0x80);
  // The field holds 35 characters, so five of the forty are dropped.
  EXPECT_EQ(std::string(s->to), std::string(35, 'x'));
  EXPECT_STREQ(s->txt, "Second\r");
  EXPECT_FALSE(Load(a, 3)) << "past the last record";
  a.close();
}

TEST_F(EzycomTest, TheDumpShowsTheStoredFields) {
  ezycomfixture::Board b;
  b.add(Sample(), "Text\r");
  platform::make_directory(dir_.file("msg/AREA1"));
  dir_.write("msg/AREA1/MSGH001.BBS", b.hdr);
  dir_.write("msg/AREA1/MSGT001.BBS", b.txt);
  Start();
  EzycomArea& a = MakeArea(1);
  a.open();
  MsgPtr m = NewMsg();
  m->msgno = 1;
  MsgLine* head = nullptr;
  ASSERT_NE(a.make_dump_msg(&head, *m), nullptr);
  std::vector<std::string> lines;
  // The text is copied out of each line because the list belongs to the caller and is freed before
  // the checks.
  for (MsgLine* l = head; l; l = l->next) lines.push_back(l->text);
  FreeMsgLines(head);
  // Stops the test before the fixed indexes below could read past the end of a shorter dump.
  ASSERT_GE(lines.size(), 35u);
  EXPECT_EQ(lines[0], "Hexdump of Ezycom-style message header and text");
  EXPECT_EQ(lines[1], std::string(78, '-'));
  EXPECT_EQ(lines[3], "Msgbase  : " + msgbase());
  EXPECT_EQ(lines[4], "BoardNo  : 1");
  EXPECT_EQ(lines[8], "Orig     : 2:281/7.0");
  EXPECT_EQ(lines[9], "Dest     : 2:280/5555.1");
  EXPECT_EQ(lines[10], "Reply    : 4  See : 9");
  EXPECT_EQ(lines[12], "MsgAttr  : 4Ah (01001010b)");
  EXPECT_EQ(lines[13], "NetAttr  : 21h (00100001b)");
  EXPECT_EQ(lines[14], "ExtAttr  : 04h (00000100b)");
  // The dump prints the stamp with its upper and lower 16 bits exchanged, so the expected hex
  // value is built by swapping the halves of the packed stamp.
  EXPECT_EQ(lines[15], "PostDate : 2023-11-14 22:13:00 (" + [] {
              char t[16];
              std::snprintf(t, sizeof t, "%08X", (Stamp(2023, 11, 14, 22, 13, 0) >> 16) | (Stamp(2023, 11, 14, 22, 13, 0) << 16));
              return std::string(t);
            }() + "h)");
  EXPECT_EQ(lines[17], "StartPos : 0");
  // Five characters and the closing zero.
  EXPECT_EQ(lines[18], "MsgLength: 6");
  // The number is the default of the fixture's Start, and the name is the first configured user's.
  EXPECT_EQ(lines[19], "UserRecno: 3 (Test User)");
  EXPECT_EQ(lines[21], "Hexdump of message header:");
  // The 23 lines before the hexdump are followed by the 186-byte header: 11 times 16 is 176, which
  // leaves 10 bytes for a twelfth line.
  EXPECT_EQ(lines.size(), 23u + 12u) << "eleven lines of 16 bytes and one of 10";
  a.close();
}

// Damage is read as far as the files go and logged, never trusted for an
// allocation or a read past the end.
TEST_F(EzycomTest, DamagedBoardsReadAsFarAsTheyGo) {
  ezycomfixture::Board b;
  b.add(Sample(), "Short");
  Header huge = Sample();
  b.add(huge, "x");
  // Message 2's header begins at byte 186, and its text length lies 8 bytes in, so bytes 194 to
  // 197 are overwritten in this copy.
  std::string hdr = b.hdr;
  // Message 2's text claims 4 GiB; a third record is cut short.
  hdr[186 + 8] = hdr[186 + 9] = hdr[186 + 10] = hdr[186 + 11] = '\xFF';
  // The file is now 372 + 100 = 472 bytes long, and the tail is shorter than a 186-byte record.
  hdr += std::string(100, 'z');
  platform::make_directory(dir_.file("msg/AREA1"));
  dir_.write("msg/AREA1/MSGH001.BBS", hdr);
  dir_.write("msg/AREA1/MSGT001.BBS", b.txt);
  Start();
  EzycomArea& a = MakeArea(1);
  a.open();
  EXPECT_EQ(a.msgnos->count, 2) << "only whole records are messages";
  MsgPtr m = Load(a, 2);
  ASSERT_TRUE(m);
  // The text file holds "Short", a zero, "x" and a zero, 8 bytes in all. Message 2 starts at
  // offset 6, so just 2 bytes are left to load despite the claimed length.
  EXPECT_STREQ(m->txt, "x");
  EXPECT_FALSE(Load(a, 3));
  EXPECT_NE(log_.raw().find("message 2, offset 6: the text runs past the end of the text file"), std::string::npos)
      << log_.raw();
  // Offset 372 is where the third record would start, after two whole ones of 186 bytes.
  EXPECT_NE(log_.raw().find("message 3, offset 372: the file ends inside the message header"), std::string::npos);
  // A new message goes after the whole records and the cut one is gone.
  EXPECT_EQ(SaveNew(a, "New", "T"), 3u);
  EXPECT_STREQ(Load(a, 3)->subject, "New");
  a.close();
}

}  // namespace
