// The Squish driver's main paths: a new base, the fields and attributes of
// a message through a save and a load, the control information and text as
// stored, the user's last-read number, personal mail by the name hash, and
// the user file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "squish_fixture.h"
#include "yall/datetime.h"
#include "yall/yuser.h"
#include "ymb3/msgline.h"

namespace {

using squishfixture::get32;
using namespace sqoff;

// Cuts the text to n - 1 characters and terminates it, so an overlong name tests the driver's own
// field widths and not an overrun here.
void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
// The size comes from sizeof, so field has to be a char array such as m->by; with a pointer it
// would be the size of the pointer.
#define COPY(field, text) Copy(field, sizeof field, text)

// Writes the point even when it is 0, so that one string comparison covers all four parts and a
// failure shows the whole address.
std::string Addr(const ftn_node_address& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

// Follows a base from creation through its first save. The file sizes and offsets checked here are
// the ones the other tests build on: 256 bytes of base header, then a 28-byte frame header in
// front of each message.
TEST_F(SquishTest, MissingBaseIsCreatedAndTheFirstMessageLiesAt256) {
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(msgnos_.count, 0);
  std::string sqd = File("sqd");
  ASSERT_EQ(sqd.size(), 256u);
  // Reads the 16-bit header length low byte first: 0x00 + (0x01 << 8) = 256.
  EXPECT_EQ(sqd[0] + (sqd[1] << 8), 256);
  EXPECT_EQ(get32(sqd, kEndFrame), 256u);
  EXPECT_EQ(sqd[130], 28);
  // The counter of a new base starts at 2, so the first message saved is number 2 and not 1.
  EXPECT_EQ(get32(sqd, kNextMsgno), 2u);
  EXPECT_EQ(std::string(sqd.data() + 24), base().substr(0, 79));  // the base name, cut to 79
  EXPECT_EQ(File("sqi"), "");

  // No control lines: CtrlLength 1; a text of n characters: n + 1 bytes.
  EXPECT_EQ(SaveNew(*area, "All", "Hello\r"), 2u);
  // 238 bytes of message header, 1 for the terminator of the empty control information, 6 for
  // "Hello\r" and 1 for its terminator make 246. A frame appended at the end has no spare room, so
  // FrameLength equals TotalLength, and EndFrame becomes 256 + 28 + 246 = 530.
  const uint32_t needed = 238 + 1 + 6 + 1;
  EXPECT_EQ(Sqd32(256 + kFrameLength), needed);
  EXPECT_EQ(Sqd32(256 + kTotalLength), needed);
  EXPECT_EQ(Sqd32(256 + kCtrlLength), 1u);
  EXPECT_EQ(Sqd32(kEndFrame), 256 + 28 + needed);
  EXPECT_EQ(Sqd32(kTotalMsgs), 1u);
  EXPECT_EQ(Sqd32(kNextMsgno), 3u);
  // An index entry takes 12 bytes: the frame offset at 0, the message number at 4 and the name
  // hash at 8.
  EXPECT_EQ(Sqi32(0), 256u);
  EXPECT_EQ(Sqi32(4), 2u);
  EXPECT_EQ(msgnos_.count, 1);
  EXPECT_EQ(msgnos_.NumberAt(1), 2u);
  MsgRecord m{};
  // Gives the number the next save would use, the same 3 that NextMsgno holds after the save
  // above.
  area->new_msgno(m);
  EXPECT_EQ(m.msgno, 3u);
  area->close();
}

// The area is closed and opened again between save and load, so the values compared come from the
// files and not from what the area kept in memory.
TEST_F(SquishTest, EveryHeaderFieldRoundTrips) {
  auto area = MakeArea("fields", kAreaNet);
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->by, "A sender name that is longer than thirty-six");
  COPY(m->to, "Test User");
  COPY(m->subject, "Subject line");
  m->oorig = ftn_node_address(2, 5020, 1, 3);
  m->odest = ftn_node_address(1, 2, 3, 4);
  // A DOS time stamp counts in steps of two seconds. Starting from a stamp and adding an even 64
  // seconds lets both times come back exactly; an odd number of seconds would not.
  m->written = static_cast<uint32_t>(dos_stamp_to_seconds(0x5A215821u, nullptr));
  m->arrived = m->written + 64;
  m->reply_to = 7;
  m->reply_first = 9;
  m->reply_more[0] = 11;
  m->reply_more[1] = 11;  // repeated: read back once
  m->reply_more[2] = 0;   // a gap: skipped
  m->reply_more[3] = 13;
  // Only one bit is stored for this, so any count above 0 comes back as 1.
  m->timesread = 3;
  m->attr.set(kAttrPvt);
  m->attr.set(kAttrLok);
  m->attr.set(kAttrPrn);
  SetText(*m, "Body\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  area->close();

  area->open();
  MsgPtr r = Load(*area, 2);
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->by, "A sender name that is longer than th");
  EXPECT_STREQ(r->to, "Test User");
  EXPECT_STREQ(r->subject, "Subject line");
  EXPECT_EQ(Addr(r->oorig), "2:5020/1.3");
  // The test sets only oorig and odest; the load fills orig and dest as well, from the same stored
  // addresses.
  EXPECT_EQ(Addr(r->orig), "2:5020/1.3");
  EXPECT_EQ(Addr(r->odest), "1:2/3.4");
  EXPECT_EQ(Addr(r->dest), "1:2/3.4");
  EXPECT_EQ(r->written, m->written);
  EXPECT_EQ(r->arrived, m->arrived);
  EXPECT_EQ(r->reply_to, 7u);
  EXPECT_EQ(r->reply_first, 9u);
  EXPECT_EQ(r->reply_more[0], 11u);
  EXPECT_EQ(r->reply_more[1], 13u);
  EXPECT_EQ(r->reply_more[2], 0u);
  EXPECT_EQ(r->timesread, 1u);  // the seen bit
  EXPECT_TRUE(r->attr.has(kAttrPvt));
  EXPECT_TRUE(r->attr.has(kAttrLok));
  EXPECT_TRUE(r->attr.has(kAttrPrn));
  EXPECT_STREQ(r->txt, "Body\r");

  // The written time falls back on the DateTime text when the stamp is 0.
  area->close();
  std::string bytes = File("sqd", "fields");
  // Clears the written stamp, which lies 164 bytes into the message header: 256 + 28 + 164 = 448.
  // The DateTime text stays as it was and becomes the only source of the written time.
  squishfixture::put32(bytes, 256 + 28 + 164, 0);
  WriteFile("sqd", bytes, "fields");
  area->open();
  r = Load(*area, 2, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->written / 60, m->written / 60);  // the text holds whole seconds
  EXPECT_EQ(r->txt, nullptr);                   // a header load reads no text
  area->close();
}

// Checks the stored word as well as what a load makes of it, since the two steps are not mirror
// images: some attributes have no bit of their own, and the same word can read differently by area
// type.
TEST_F(SquishTest, AttributesMapBothWays) {
  struct Case {
    const char* name;
    uint32_t type;
    // Handed to Start. When set, DIR is stored as the pair CRA (0x0002) and HLD (0x0200); when
    // not, it is dropped and only 0x00020000 remains.
    bool direct;
    std::vector<msg_attr> saved;
    uint32_t stored;  // Attr as stored
    // Attributes in neither list are not checked. A case names just those its rule is about.
    std::vector<msg_attr> read_set, read_clear;
  };
  // 0x00020000 marks the number as valid and is part of every stored value. UNS is worked out on
  // loading: 0x00020100, LOC without SNT, reads as unsent in echo and net areas but not in a local
  // one. In the same way 0x00020202 reads as DIR in a net area and as CRA and HLD in an echo area.
  const Case cases[] = {
      {"word 0 bits copied", kAreaEcho, false, {kAttrPvt, kAttrCra, kAttrKs, kAttrHld, kAttrFrq, kAttrUrq},
       0x00020000u | 0x0001 | 0x0002 | 0x0080 | 0x0200 | 0x0800 | 0x8000, {kAttrPvt, kAttrCra, kAttrUrq}, {}},
      {"scanned only without UNS", kAreaEcho, false, {kAttrScn}, 0x00030000u, {kAttrScn}, {kAttrUns}},
      {"unsent echo: LOC, not scanned", kAreaEcho, false, {kAttrLoc, kAttrScn, kAttrUns}, 0x00020100u, {kAttrUns},
       {kAttrScn}},
      {"net: LOC without SNT is unsent", kAreaNet, false, {kAttrLoc}, 0x00020100u, {kAttrUns}, {}},
      {"net: sent is not unsent", kAreaNet, false, {kAttrLoc, kAttrSnt}, 0x00020108u, {}, {kAttrUns}},
      {"local areas have no UNS", kAreaLocal, false, {kAttrLoc}, 0x00020100u, {}, {kAttrUns}},
      {"printed and locked", kAreaEcho, false, {kAttrPrn, kAttrLok}, 0x40060000u, {kAttrPrn, kAttrLok}, {}},
      {"DIR in net: CRA and HLD, read back as DIR", kAreaNet, true, {kAttrDir}, 0x00020202u, {kAttrDir},
       {kAttrCra, kAttrHld}},
      {"DIR in echo: read back as CRA and HLD", kAreaEcho, true, {kAttrDir}, 0x00020202u, {kAttrCra, kAttrHld},
       {kAttrDir}},
      {"DIR without the switch is not kept", kAreaNet, false, {kAttrDir}, 0x00020000u, {}, {kAttrDir}},
      {"bits the format does not keep", kAreaEcho, false, {kAttrDel, kAttrImm, kAttrAs}, 0x00020000u, {},
       {kAttrDel, kAttrImm, kAttrAs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1, c.direct);
    // The position in the table gives each case a base of its own, so its message is the first one
    // and lies at 256. The loop has to take c by reference, as the address of a copy would not
    // give the position.
    std::string name = "attr" + std::to_string(&c - cases);
    auto area = MakeArea(name, c.type);
    area->open();
    MsgPtr m = NewMsg();
    COPY(m->to, "All");
    for (msg_attr a : c.saved) m->attr.set(a);
    SetText(*m, "x\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    // Attr is the first field of the message header, right behind the frame header, at 284.
    EXPECT_EQ(Sqd32(256 + 28, name), c.stored);
    MsgPtr r = Load(*area, m->msgno, false);
    ASSERT_TRUE(r);
    for (msg_attr a : c.read_set) EXPECT_TRUE(r->attr.has(a)) << AttrKeyword(a);
    for (msg_attr a : c.read_clear) EXPECT_FALSE(r->attr.has(a)) << AttrKeyword(a);
    area->close();
  }
}

TEST_F(SquishTest, ControlInformationAndTextAsStored) {
  struct Case {
    const char* name;
    std::string text;
    std::string ctrl;    // stored control information, terminator left out
    std::string body;    // stored text, terminator left out
    std::string loaded;  // the text a load gives back
  };
  // Stored control lines lose their line ends; each begins with Ctrl-A instead, which AREA gains
  // on saving and loses again on loading. Only lines ahead of the body move there, so a PATH line
  // after it stays in the text. In the last case the control line has 15 characters: CtrlLength is
  // 16 and TotalLength 238 + 16 + 0 + 1 = 255.
  const Case cases[] = {
      {"leading empty lines are not stored", "\r\n\r\x8DHello\r", "", "Hello\r", "Hello\r"},
      {"MSGID, AREA and a body line", "\001MSGID: 2:5020/1 1234abcd\rAREA:TEST\rBody\r",
       "\001MSGID: 2:5020/1 1234abcd\001AREA:TEST", "Body\r",
       "\001MSGID: 2:5020/1 1234abcd\rAREA:TEST\rBody\r"},
      {"soft line ends around control lines", "\001PID: x\n\x8D\r\n\001CHRS: CP437 2\rText\r\001PATH: 1/1\r",
       "\001PID: x\001CHRS: CP437 2", "Text\r\001PATH: 1/1\r", "\001PID: x\r\001CHRS: CP437 2\rText\r\001PATH: 1/1\r"},
      {"only control lines", "\001MSGID: 1:1/1 1\r", "\001MSGID: 1:1/1 1", "", "\001MSGID: 1:1/1 1\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = "ctrl" + std::to_string(&c - cases);
    auto area = MakeArea(name);
    area->open();
    uint32_t n = SaveNew(*area, "All", c.text);
    std::string sqd = File("sqd", name);
    const size_t data = 256 + 28 + 238;
    EXPECT_EQ(get32(sqd, 256 + kCtrlLength), c.ctrl.size() + 1);
    EXPECT_EQ(get32(sqd, 256 + kTotalLength), 238 + c.ctrl.size() + 1 + c.body.size() + 1);
    // Compares one byte more than the control information to include its terminator, which is
    // built by count because the literal "\0" would convert to an empty string.
    EXPECT_EQ(sqd.substr(data, c.ctrl.size() + 1), c.ctrl + std::string(1, '\0'));
    // Runs to the end of the file, so it also shows that nothing follows the text's terminator.
    EXPECT_EQ(sqd.substr(data + c.ctrl.size() + 1), c.body + std::string(1, '\0'));
    MsgPtr r = Load(*area, n);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::string(r->txt), c.loaded);
    area->close();
  }

  // Stored control information that does not begin with Ctrl-A gives no
  // control lines; the text begins with the body.
  squishfixture::Base b;
  squishfixture::Message m;
  m.to = "All";
  m.ctrl = "MSGID: 1:1/1 1";
  m.text = "Body\r";
  b.add(m);
  b.write(base("plain"));
  auto area = MakeArea("plain");
  area->open();
  MsgPtr r = Load(*area, 1);
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->txt, "Body\r");
  area->close();
}

TEST_F(SquishTest, NameHashLowersOnlyAsciiLetters) {
  // Both "Test User" spellings hash alike; an accented capital (CP437 0x8E)
  // is not lowered, as other Squish programs do not lower it either.
  EXPECT_EQ(sq_name_hash("TEST USER"), sq_name_hash("test user"));
  EXPECT_EQ(sq_name_hash("Test User"), squishfixture::hash_lower("Test User"));
  // The literal is split because a hex escape takes every hex digit that follows, and B and C
  // would become part of it.
  EXPECT_EQ(sq_name_hash("\x8E" "BC"), squishfixture::hash_lower("\x8E" "bc"));
  EXPECT_NE(sq_name_hash("\x8E" "BC"), sq_name_hash("\x84" "bc"));
  // Long names: only the first 36 characters count, and bit 31 stays clear.
  const std::string longname(60, 'Z');
  EXPECT_EQ(sq_name_hash(longname.c_str()), squishfixture::hash_lower(longname.substr(0, 36)));
  // The index uses bit 31 to mark a message as received. A hash that set it by itself would make
  // unread mail look received and hide it from the personal mail scan.
  EXPECT_EQ(sq_name_hash(longname.c_str()) & 0x80000000u, 0u);
}

// The six messages take positions 1 to 6. With 5 as the stored number the user stands at position
// 2, and the personal mail scan looks at what follows: 9 counts, 10 is already received, and 12
// counts only when every user name is searched. User 1 stands at position 5, and 14 behind it is
// for somebody else.
TEST_F(SquishTest, LastReadAndPersonalMail) {
  squishfixture::Base b;
  auto msg = [&](uint32_t number, const char* to, uint32_t attr) {
    squishfixture::Message m;
    m.number = number;
    m.to = to;
    m.attr = 0x00020000u | attr;
    m.text = "x\r";
    b.add(m);
  };
  msg(2, "Test User", 0);      // before the last-read position
  msg(5, "test user", 0);      // the last-read message
  msg(9, "TEST USER", 0);      // personal
  msg(10, "Test User", 0x04);  // received: bit 31 of the hash
  msg(12, "Second Name", 0);   // the second name, counted only with the flag
  msg(14, "Somebody", 0);
  b.set_lastread(0, 5);
  b.set_lastread(1, 12);
  b.write(base());

  struct Case {
    const char* name;
    int32_t userno;
    int32_t flags;
    uint32_t lastread_index, lastread_msgno;
    std::vector<uint32_t> pm;
  };
  const Case cases[] = {
      {"user 0, main name only", 0, 0, 2, 5, {9}},
      {"user 0, every name", 0, kMsgBaseAllUserNames, 2, 5, {9, 12}},
      {"user 1: from 12 on", 1, kMsgBaseAllUserNames, 5, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1, false, 2, c.userno);
    msgbase_settings.flags = c.flags;
    auto area = MakeArea();
    area->scan_area_pm();
    // This scan leaves the number list itself empty and reports the number of messages only
    // through count_mirror.
    EXPECT_EQ(msgnos_.count, 0);
    EXPECT_EQ(msgnos_.count_mirror, 6);
    EXPECT_EQ(area->lastread_index, c.lastread_index);
    EXPECT_EQ(area->lastread_msgno, c.lastread_msgno);
    // Has to stop the test on a mismatch, since the loop below reads as many entries as are
    // expected. NumberAt counts from 1.
    ASSERT_EQ(pmlist_.count, static_cast<int32_t>(c.pm.size()));
    for (size_t i = 0; i < c.pm.size(); ++i) EXPECT_EQ(pmlist_.NumberAt(static_cast<int32_t>(i) + 1), c.pm[i]);
  }

  // Last-read numbers between, below and above the stored ones.
  struct Pos {
    uint32_t stored, index, msgno;
  };
  // The index is the count of numbers at or below the stored one, and msgno the first number at or
  // above it, or 0 if there is none. Stored 6 has 2 and 5 below it, giving position 2, and 9 is
  // the next number; 99 is past all six and gives 6 and 0.
  for (Pos p : {Pos{6, 2, 9}, Pos{1, 0, 2}, Pos{99, 6, 0}, Pos{0, 0, 2}}) {
    SCOPED_TRACE(p.stored);
    // Used only for the bytes of its last-read file. The messages stay those of the base written
    // above.
    squishfixture::Base lr;
    lr.set_lastread(0, p.stored);
    WriteFile("sql", lr.sql());
    Start();
    auto area = MakeArea();
    area->open();
    EXPECT_EQ(area->lastread_index, p.index);
    EXPECT_EQ(area->lastread_msgno, p.msgno);
    area->close();
  }

  // The last close writes the number the reader reached, at user * 4.
  Start(1, false, 2, 1);
  auto area = MakeArea();
  area->open();
  // A position, while the file keeps a message number: position 3 is message 9, which is what user
  // 1's entry at offset 4 must hold.
  area->lastread_index = 3;
  area->close();
  EXPECT_EQ(get32(File("sql"), 4), 9u);
}

TEST_F(SquishTest, VerboseScanLine) {
  msgbase_settings.verbose = 1;
  squishfixture::Base b;
  for (uint32_t n : {3u, 4u, 8u}) {
    squishfixture::Message m;
    m.number = n;
    m.to = "Test User";
    b.add(m);
  }
  b.set_lastread(0, 4);
  b.write(base());
  auto area = MakeArea();
  area->scan_area_pm();
  area->scan_area();
  const auto lines = log_.lines();
  ASSERT_GE(lines.size(), 2u);
  // Last-read number 4 is at position 2, hence l:2. All three messages are for the main user, but
  // only 8 lies behind that position, so pm is 1. The plain scan logs -1 in place of a count.
  EXPECT_EQ(lines[lines.size() - 2], "- TEST.ECHO: t:3, l:2, fm:3, hm:8, lr:4, u:0, pm:1");
  EXPECT_EQ(lines.back(), "- TEST.ECHO: t:3, l:2, fm:3, hm:8, lr:4, u:0, pm:-1");
}

TEST_F(SquishTest, UserFileNumbersTheUserAndCompletesNames) {
  // With user number -1 the main user is looked up and added.
  Start(1, false, 2, -1);
  EXPECT_EQ(SquishDriverSettings()->userno, 1);
  const std::string file = dir_.file("user.bbs");
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"* User \"Test User\" not found in " + file + ".",
                                                    "* Now added with user number 1."}));
  Start(1, false, 2, -1);
  EXPECT_EQ(SquishDriverSettings()->userno, 1);  // found this time
  // Still the two lines of the first start: a user who is found logs nothing.
  EXPECT_EQ(log_.lines().size(), 2u);
  Start(1, false, 2, 4);
  EXPECT_EQ(SquishDriverSettings()->userno, 4);  // a configured number stands

  auto area = MakeArea();
  // The lookup completes the name in place, so it needs a writable buffer with room for a full
  // user name, not just for the pattern.
  char name[kUserNameSize] = "test*";
  ASSERT_NE(area->lookup_user(name), nullptr);
  EXPECT_STREQ(name, "Test User");
  char other[kUserNameSize] = "nobody";
  EXPECT_EQ(area->lookup_user(other), nullptr);
}

// Each step first makes the buffer differ from the file, then checks which of the two a header
// load returns. The replaced subjects are as long as the old ones, so no other byte of the file
// moves.
TEST_F(SquishTest, HeaderLoadsReadAheadOnlyWhileTheBytesAreFresh) {
  auto area = MakeArea();
  area->open();
  for (int i = 0; i < 3; ++i) SaveNew(*area, "All", "Text\r", "Before");
  ASSERT_TRUE(Load(*area, 2, false));  // fills the buffer
  // Another program changes the second subject behind the driver's back.
  std::string sqd = File("sqd");
  // The second index entry starts at 12 and gives the frame of message 3. Its subject lies behind
  // the 28-byte frame header, 76 bytes into the message header.
  const size_t second = squishfixture::get32(File("sqi"), 12);
  sqd.replace(second + 28 + 76, 6, "Behind");
  WriteFile("sqd", sqd);
  EXPECT_STREQ(Load(*area, 3, false)->subject, "Before");  // read ahead a moment ago
  EXPECT_STREQ(Load(*area, 3, true)->subject, "Behind");   // a message load reads the file
  // Moves the test's clock to the age limit without waiting. The steps after this one leave the
  // clock alone, so there age cannot be what drops the buffer.
  log_.clock().advance_ms(kJamReadAheadMs);
  EXPECT_STREQ(Load(*area, 3, false)->subject, "Behind");  // no longer trusted
  // The driver's own writes and a scan drop the buffer at once.
  Load(*area, 2, false);
  MsgPtr m = Load(*area, 4, false);
  std::snprintf(m->subject, sizeof m->subject, "%s", "Saved");
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  EXPECT_STREQ(Load(*area, 4, false)->subject, "Saved");
  // Fills the buffer again with the headers from message 2 on. Without this the load after the
  // scan would read the file anyway and prove nothing about the scan.
  Load(*area, 2, false);
  sqd = File("sqd");
  sqd.replace(squishfixture::get32(File("sqi"), 24) + 28 + 76, 5, "Again");
  WriteFile("sqd", sqd);
  area->scan();
  EXPECT_STREQ(Load(*area, 4, false)->subject, "Again");
  area->close();
}

TEST_F(SquishTest, DumpShowsTheStoredRecords) {
  auto area = MakeArea();
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->by, "Someone");
  COPY(m->to, "Test User");
  COPY(m->subject, "Dumped");
  m->oorig = ftn_node_address(2, 5020, 1, 0);
  SetText(*m, "\001MSGID: 2:5020/1 1\rBody\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  // Needs only the number: the dump loads the message itself and leaves its text in this record,
  // as the last check shows.
  MsgPtr d = NewMsg();
  d->msgno = 2;
  MsgLine* head = nullptr;
  MsgLine* last = area->make_dump_msg(&head, *d);
  ASSERT_NE(last, nullptr);
  std::vector<std::string> lines;
  // The lines are copied because the list is freed right after; a null text becomes an empty
  // string, since a std::string cannot be made from a null pointer.
  for (MsgLine* l = head; l; l = l->next) lines.push_back(l->text ? l->text : "");
  FreeMsgLines(head);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(lines[0], "Hexdump of Squish-style message header and text");
  EXPECT_EQ(lines[1], std::string(78, '-'));
  EXPECT_EQ(lines[3], "Msgbase        : " + base());
  EXPECT_EQ(lines[4], "From           : Someone                             ");
  EXPECT_EQ(lines[8], "OrigAddr       : 2:5020/1.0");
  EXPECT_EQ(lines[10], "Umsgid         : 2");
  EXPECT_EQ(lines[13], "Attr           : 00020000h (100000000000000000b)");
  EXPECT_EQ(lines[17], "UserRecno      : 0 (Test User)");
  // Finds a line wherever it stands, so these checks do not depend on how many lines come before
  // it.
  auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
  EXPECT_TRUE(has("TotalMsgs      : 1"));
  EXPECT_TRUE(has("NextMsgno      : 3"));
  EXPECT_TRUE(has("FirstFrame     : 00000100h (256)"));
  EXPECT_TRUE(has("FrameOffset    : 00000100h (256)"));
  EXPECT_TRUE(has("Frame-ID       : AFAE4453h"));
  // The 18 characters of the control line, Ctrl-A included, and the terminator.
  EXPECT_TRUE(has("CtrlLength     : 19"));
  EXPECT_TRUE(has("Max/Skip/Days  : 0  0  0"));
  EXPECT_EQ(lines.back(), "");
  EXPECT_STREQ(d->txt, "\001MSGID: 2:5020/1 1\rBody\r");
  area->close();
}

}  // namespace
