// WildCat! records byte for byte: what the writer stores, built field by
// field from the layout by test code, and what the loader makes of areas
// written the same way.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "wcat_fixture.h"
#include "yall/datetime.h"
#include "ymb3/msgline.h"

namespace {

using wcatfixture::Get16;
using wcatfixture::Get32;
using wcatfixture::Header;
using wcatfixture::HeaderBytes;
using wcatfixture::Le16;
using wcatfixture::Le32;

std::string Addr(const ftn_node_address& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

// 1 March 2001, 12:00:00.
uint32_t March2001() {
  ytm t;
  t.tm_year = 2001;
  t.tm_mon = 2;
  t.tm_mday = 1;
  t.tm_hour = 12;
  return static_cast<uint32_t>(tm_to_seconds(&t));
}

Header Sample() {
  Header h;
  h.msgno = 1;
  h.from = "JOHN SMITH";
  h.from_title = "Sysop";
  h.from_id = 7;
  h.to = "TEST USER";
  h.to_id = 9;
  h.subject = "A subject";
  h.network = "FTSC";
  h.written_date = static_cast<uint16_t>(day_number(2001, 3, 1) - 1);
  h.written_time = 12 * 3600 + 1;
  h.flags = 0x0002 | 0x0001 | 0x0010 | 0x0100;  // new, PVT, a kept word-1 bit, replied
  h.reference = 4;
  h.orig[0] = 2, h.orig[1] = 281, h.orig[2] = 7;
  h.dest[0] = 2, h.dest[1] = 280, h.dest[2] = 5555, h.dest[3] = 1;
  h.int_attach = "INT.ATT";
  h.prev_unread = 3;
  h.fido_attr = 0x0001 | 0x0100 | 0x0080;  // PVT LOC K/S
  h.cost = 12;
  h.reserved = std::string("reserved bytes kept!", 20);
  return h;
}

TEST_F(WCatTest, ANewAreaGetsTheHeadAndItsFirstMessageNumberOne) {
  WCatArea& a = MakeArea();
  a.open();
  EXPECT_EQ(Read("area.IX"), std::string("\x06\0\0\0\x01\0", 6));
  MsgPtr next = NewMsg();
  a.new_msgno(*next);
  EXPECT_EQ(next->msgno, 1u);
  ASSERT_EQ(SaveNew(a, "First", "Text\r"), 1u);
  EXPECT_EQ(Read("area.IX"), std::string("\x06\0\x01\0\x02\0", 6) + Le16(1) + Le32(0));
  a.close();
}

TEST_F(WCatTest, TheWriterStoresTheLayout) {
  WCatArea& a = MakeArea("area", kAreaNet);
  a.open();
  MsgPtr m = NewMsg();
  copy_bounded(m->by, "John Smith", sizeof m->by);
  copy_bounded(m->wcat_orig_title, "Sysop", sizeof m->wcat_orig_title);
  m->wcat_orig_userid = 7;
  copy_bounded(m->to, "Test User", sizeof m->to);
  m->wcat_dest_userid = 9;
  copy_bounded(m->subject, "A subject", sizeof m->subject);
  m->written = March2001();
  m->attr.set(kAttrPvt);
  m->attr.set(kAttrLoc);
  m->attr.set(kAttrKs);
  m->attr.word[1] |= 0x01000000u;
  m->reply_to = 4;
  m->reply_first = 11;
  m->orig = ftn_node_address(2, 281, 7, 0);
  m->dest = ftn_node_address(2, 280, 5555, 1);
  copy_bounded(m->wcat_int_attach, "INT.ATT", sizeof m->wcat_int_attach);
  m->wcat_prev_unread = 3;
  m->cost = 12;
  std::memcpy(m->wcat_reserved, "reserved bytes kept!", 20);
  SetText(*m, "\001MSGID: 2:281/7 1\rHello\r");
  ASSERT_TRUE(a.save_msg(kSaveNew, *m));
  EXPECT_STREQ(m->wcat_network, "FTSC") << "the record gets the network name too";
  a.close();
  const std::string text("\0MSGID: 2:281/7 1\rHello\r", 24);
  EXPECT_EQ(Read("area.DAT"), HeaderBytes(Sample(), text.size()) + text);
}

TEST_F(WCatTest, TheLoaderReadsTheLayout) {
  wcatfixture::Area area;
  Header h = Sample();
  h.flags = 0x0004 | 0x0200 | 0x0400;  // RCV, DEL, a kept word-1 bit; not PVT although the attribute word says so
  h.fido_attr = 0x0001 | 0x0100;       // PVT LOC
  h.read_date = h.written_date;
  h.read_time = 13 * 3600 + 1;
  area.add(h, std::string("\0PID: x\rBody\r", 13));
  Header unsent = Sample();
  unsent.msgno = 0;
  unsent.from = "MARY-ANN O.NEIL";
  unsent.flags = 0;
  unsent.fido_attr = 0x0100;  // LOC, not SNT: unsent
  unsent.written_date = 0;    // no date: no time
  area.add(unsent, "Two\r");
  Write("area", area);

  WCatArea& a = MakeArea();
  a.open();
  ASSERT_EQ(a.msgnos->count, 2);
  MsgPtr m = Load(a, 1);
  ASSERT_TRUE(m);
  EXPECT_STREQ(m->by, "John Smith");
  EXPECT_STREQ(m->to, "Test User");
  EXPECT_STREQ(m->subject, "A subject");
  EXPECT_STREQ(m->wcat_orig_title, "Sysop");
  EXPECT_EQ(m->wcat_orig_userid, 7u);
  EXPECT_EQ(m->wcat_dest_userid, 9u);
  EXPECT_STREQ(m->wcat_network, "FTSC");
  EXPECT_STREQ(m->wcat_int_attach, "INT.ATT");
  EXPECT_EQ(m->wcat_prev_unread, 3u);
  EXPECT_EQ(m->cost, 12u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->wcat_reserved), 20), "reserved bytes kept!");
  EXPECT_EQ(m->written, March2001());
  EXPECT_EQ(m->received, March2001() + 3600);
  EXPECT_EQ(m->reply_to, 4u);
  EXPECT_EQ(Addr(m->oorig), "2:281/7.0");
  EXPECT_EQ(Addr(m->orig), "2:281/7.0");
  EXPECT_EQ(Addr(m->dest), "2:280/5555.1");
  EXPECT_FALSE(m->attr.has(kAttrPvt)) << "the flags override the attribute word";
  EXPECT_TRUE(m->attr.has(kAttrRcv));
  EXPECT_TRUE(m->attr.has(kAttrDel));
  EXPECT_TRUE(m->attr.has(kAttrLoc));
  EXPECT_EQ(m->attr.word[1] & kAttrWord1WildCat, 0x00400000u);
  EXPECT_TRUE(m->attr.has(kAttrUns)) << "LOC without SNT";
  EXPECT_EQ(m->txtlength, 13u);
  EXPECT_STREQ(m->txt, "\001PID: x\rBody\r");

  MsgPtr two = Load(a, 2);
  ASSERT_TRUE(two);
  EXPECT_STREQ(two->by, "Mary-Ann O.Neil");
  EXPECT_EQ(two->written, 0u);
  EXPECT_TRUE(two->attr.has(kAttrUns));
  a.close();
}

// A loaded message saved again is stored byte for byte as it was: the
// names in their stored case, the flags, the reserved bytes.
TEST_F(WCatTest, ALoadedHeaderSavedAgainIsTheSameBytes) {
  wcatfixture::Area area;
  area.add(Sample(), "Text\r");
  Write("area", area);
  WCatArea& a = MakeArea("area", kAreaNet);
  a.open();
  MsgPtr m = Load(a, 1, false);
  ASSERT_TRUE(m);
  ASSERT_TRUE(a.save_hdr(kSaveChanged, *m));
  a.close();
  EXPECT_EQ(Read("area.DAT"), area.dat);
}

// A changed text is written as a new copy at the end and the old copy
// marked as moved, whether it grew or shrank: the entry is pointed at the
// new copy before the old one is touched, so that no moment of the change
// leaves the message without a whole copy.
TEST_F(WCatTest, AChangedTextMovesToTheEndAndTheOldCopyIsMarked) {
  for (const std::string& changed : {std::string("Text!\r"), std::string("Tx\r")}) {
    SCOPED_TRACE(changed);
    TempDir round;
    WCatArea& a = MakeArea("changed" + std::to_string(changed.size()));
    a.open();
    ASSERT_EQ(SaveNew(a, "One", "Text\r"), 1u);
    ASSERT_EQ(SaveNew(a, "Two", "Other\r"), 2u);
    MsgPtr m = Load(a, 1);
    ASSERT_TRUE(m);
    SetText(*m, changed);
    ASSERT_TRUE(a.save_msg(kSaveChanged, *m));
    const std::string name = a.path();
    a.close();
    const std::string dat = TempDir::read(name + ".DAT"), ix = TempDir::read(name + ".IX");
    const size_t second = wcatfixture::kHeader + 5, end = second + wcatfixture::kHeader + 6;
    EXPECT_EQ(Get32(dat, 0), wcatfixture::kMoved);
    EXPECT_EQ(Get32(dat, second), wcatfixture::kMagic);
    EXPECT_EQ(Get32(ix, 8), end) << "the entry points at the new copy";
    EXPECT_EQ(Get16(ix, 2), 2) << "no entry is added";
    EXPECT_EQ(dat.substr(end + wcatfixture::kHeader), changed);
    std::map<uint32_t, wcatfixture::ReadMessage> read;
    EXPECT_EQ(wcatfixture::ReadArea(ix, dat, read), "");
    EXPECT_EQ(read[1].text, changed);
    EXPECT_EQ(read[2].text, "Other\r");
  }
}

// A header saved alone (a reply link, the received mark) keeps the text
// the base holds, whatever length the record carries.
TEST_F(WCatTest, AHeaderAloneKeepsTheStoredText) {
  WCatArea& a = MakeArea();
  a.open();
  ASSERT_EQ(SaveNew(a, "One", "The stored text\r"), 1u);
  MsgPtr m = NewMsg();
  m->msgno = 1;
  copy_bounded(m->subject, "Relinked", sizeof m->subject);
  m->reply_first = 5;
  ASSERT_TRUE(a.save_hdr(kSaveChanged, *m));
  MsgPtr back = Load(a, 1);
  ASSERT_TRUE(back);
  EXPECT_STREQ(back->subject, "Relinked");
  EXPECT_STREQ(back->txt, "The stored text\r");
  EXPECT_EQ(Get16(Read("area.DAT"), 270) & 0x0100, 0x0100) << "a message with a reply is flagged";
  a.close();
}

TEST_F(WCatTest, ADeletedMessageKeepsItsEntryAndIsFlagged) {
  WCatArea& a = MakeArea();
  a.open();
  ASSERT_EQ(SaveNew(a, "One", "Text\r"), 1u);
  ASSERT_EQ(SaveNew(a, "Two", "Text\r"), 2u);
  MsgPtr m = Load(a, 1);
  ASSERT_TRUE(a.del_msg(*m));
  a.close();
  EXPECT_EQ(Get16(Read("area.DAT"), 270), 0x0002 | 0x0200);
  a.open();
  ASSERT_EQ(a.msgnos->count, 2);
  EXPECT_EQ(a.msgnos->NumberAt(1), 1u);
  MsgPtr gone = Load(a, 1);
  ASSERT_TRUE(gone);
  EXPECT_TRUE(gone->attr.has(kAttrDel));
  a.close();
}

TEST_F(WCatTest, TheDumpShowsTheStoredFieldsAndTheHeaderBytes) {
  wcatfixture::Area area;
  area.add(Sample(), "Text\r");
  Write("area", area);
  WCatArea& a = MakeArea();
  a.open();
  MsgPtr m = NewMsg();
  m->msgno = 1;
  MsgLine* head = nullptr;
  MsgLine* last = a.make_dump_msg(&head, *m);
  ASSERT_NE(last, nullptr);
  std::vector<std::string> lines;
  for (MsgLine* l = head; l; l = l->next) lines.push_back(l->text ? l->text : "");
  FreeMsgLines(head);
  ASSERT_GE(lines.size(), 36u);
  EXPECT_EQ(lines[0], "Hexdump of WildCat! message header and text");
  EXPECT_EQ(lines[1], std::string(78, '-'));
  EXPECT_EQ(lines[4], "MagicNumber: 001A1A1Bh");
  EXPECT_EQ(lines[6], "Orig       : JOHN SMITH") << "strings as stored";
  EXPECT_EQ(lines[14], "MsgTime    : 01 Mar 01  12:00:00 (" + std::to_string(day_number(2001, 3, 1) - 1) + ", 43201)");
  EXPECT_EQ(lines[16], "mFlags     : 275 (0113h)");
  EXPECT_EQ(lines[18], "FidoFrom   : 2:281/7.0");
  EXPECT_EQ(lines[27], "Reserved   : 72 65 73 65 72 76 65 64 20 62 79 74 65 73 20 6B 65 70 74 21");
  EXPECT_EQ(lines[29], "UserRecno  : 0 (Test User)");
  EXPECT_EQ(lines[31], "Hexdump of message header:");
  // 21 lines of 16 bytes and one of 12.
  EXPECT_EQ(lines.size(), 33u + 22u);
  EXPECT_EQ(lines.back().substr(0, 7), "0150   ");
  EXPECT_STREQ(m->txt, "Text\r");
  a.close();
}

}  // namespace

namespace {

// Names are upper-cased by the ASCII rule: a byte above 0x7F (a code-page
// letter) is stored as it is, since the base does not say its code page.
TEST_F(WCatTest, NamesAreUpperCasedByTheAsciiRule) {
  WCatArea& a = MakeArea();
  a.open();
  MsgPtr m = NewMsg();
  copy_bounded(m->by, "J\x82r\x94me Smith", sizeof m->by);
  copy_bounded(m->to, std::string(80, 'a').c_str(), sizeof m->to);
  SetText(*m, "T\r");
  ASSERT_TRUE(a.save_msg(kSaveNew, *m));
  a.close();
  const std::string dat = Read("area.DAT");
  EXPECT_EQ(wcatfixture::GetStr(dat, 6, 70), "J\x82R\x94ME SMITH");
  EXPECT_EQ(wcatfixture::GetStr(dat, 92, 70), std::string(70, 'A')) << "cut to the field";
}

}  // namespace
