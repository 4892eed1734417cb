// The bytes the Hudson and Yelvbase drivers write, against the record
// layouts as the test support spells them out, and reading bases built
// from those layouts; then what only one of the formats does: the user
// file's two forms (Hudson), numbers and boards beyond 16 bits (Yelvbase),
// and the start-up refusals.

#include <gtest/gtest.h>

#include <cstdlib>

#include "board_fixture.h"
#include "support/userfile_builder.h"
#include "yall/datetime.h"

namespace {

using boardfixture::Base;
using boardfixture::get;
using boardfixture::Message;

// The year goes in whole and the month counts from zero, so Seconds(2026, 12, 28, 9, 5) fills in
// tm_year 2026 and tm_mon 11.
uint32_t Seconds(int year, int month, int day, int hour, int minute) {
  ytm t;
  t.tm_year = year;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return static_cast<uint32_t>(tm_to_seconds(&t));
}

// Saves one message into an empty base, then compares whole files with what the test support
// builds from the same fields, so a shifted field or a stray byte in a padding area shows up too.
TEST_P(BoardTest, SavedNetmailIsByteForByteTheLayout) {
  Start();
  auto area = MakeArea(3, kAreaNet);
  area->open();
  MsgPtr m = NewMsg();
  std::snprintf(m->to, sizeof m->to, "%s", "Receiver Name");
  std::snprintf(m->by, sizeof m->by, "%s", "Sender Name");
  std::snprintf(m->subject, sizeof m->subject, "%s", "The subject");
  // The addresses are set in oorig and odest, in the order zone, net, node, point; the header is
  // expected to hold the first three of each as its orig and dest fields.
  m->oorig = {2, 5020, 1, 0};
  m->odest = {1, 234, 5, 0};
  m->reply_to = 0;
  m->reply_first = 0;
  m->cost = 7;
  m->written = Seconds(2026, 12, 28, 9, 5);
  m->attr.set(kAttrPvt);
  m->attr.set(kAttrLoc);
  m->attr.set(kAttrUns);
  m->attr.set(kAttrKs);
  m->attr.set(kAttrFrq);
  SetText(*m, "Hi\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  area->close();

  Message want;
  want.msgno = 1;
  want.board = 3;
  want.to = "Receiver Name";
  want.by = "Sender Name";
  want.subject = "The subject";
  want.orig_zone = 2;
  want.orig_net = 5020;
  want.orig_node = 1;
  want.dest_zone = 1;
  want.dest_net = 234;
  want.dest_node = 5;
  want.cost = 7;
  want.time = "09:05";
  want.date = "12-28-26";
  // Together 0x4E. No attribute set above stands for the netmail bit; it goes with the area being
  // a net one.
  want.msgattr = 0x08 | 0x40 | 0x04 | 0x02;  // private, local, netmail, unmoved net
  want.netattr = 0x01 | 0x80;                // kill/sent, file request
  // The text is the first in the file and fits one block, hence start block 0 and block count 1.
  EXPECT_EQ(File("msghdr"), Base::header(format_, want, 0, 1));
  // One block: its length byte, the text and its terminator, zeros.
  std::string block(256, '\0');
  // The length byte counts the terminator as well: three characters of text and one zero give 4.
  block[0] = 4;
  block.replace(1, 3, "Hi\r");
  EXPECT_EQ(File("msgtxt"), block);
  Base b(format_);
  b.add(want);
  EXPECT_EQ(File("msgidx"), b.idx());
  EXPECT_EQ(File("msgtoidx"), b.toidx());
  EXPECT_EQ(File("msginfo"), b.info());
  // One entry as wide as the format's numbers. It is all zero bytes because the message took the
  // first header, and entries count headers from 0.
  std::string list(sizes().width, '\0');
  EXPECT_EQ(SysFile("netmail"), list);  // header index 0
}

TEST_P(BoardTest, BaseBuiltFromTheLayoutReadsBack) {
  Base b(format_);
  Message m;
  m.msgno = 12;
  m.board = 4;
  m.reply = 11;
  m.see = 13;
  m.timesread = 2;
  m.to = "Test User";
  m.by = "Far Away";
  m.subject = "Old message";
  m.date = "05-17-94";
  m.time = "23:59";
  m.orig_zone = 2;
  m.orig_net = 5020;
  m.orig_node = 77;
  m.msgattr = 0x10;  // received
  // 305 characters, more than the 255 that one block holds, so reading has to join two blocks
  // without a gap or a lost character at the seam.
  m.text = std::string(300, 'q') + "\rend\r";
  b.add(m);
  b.write(base_dir());
  Start();
  auto area = MakeArea(4);
  area->open();
  ASSERT_EQ(msgnos_.count, 1);
  MsgPtr got = Load(*area, 12);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->reply_to, 11u);
  EXPECT_EQ(got->reply_first, 13u);
  EXPECT_EQ(got->timesread, 2u);
  EXPECT_STREQ(got->by, "Far Away");
  EXPECT_EQ(got->orig.node, 77);
  EXPECT_EQ(got->written, Seconds(1994, 5, 17, 23, 59));
  EXPECT_TRUE(got->attr.has(kAttrRcv));
  EXPECT_EQ(std::string(got->txt), m.text);
  // txtlength counts blocks here, not characters: 255 characters in the first and the remaining 50
  // in the second.
  EXPECT_EQ(got->txtlength, 2u);
  area->close();
}

TEST_P(BoardTest, TwoDigitYearsBelow80AreThisCentury) {
  Start();
  auto area = MakeArea(1);
  area->open();
  // The header keeps only two digits of the year, 99 and 30 here, so each time must come back with
  // its century worked out again on loading.
  for (uint32_t when : {Seconds(1999, 1, 2, 3, 4), Seconds(2030, 6, 7, 8, 9)}) {
    MsgPtr m = NewMsg();
    m->written = when;
    SetText(*m, "x");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    EXPECT_EQ(Load(*area, m->msgno)->written, when);
  }
  area->close();
}

TEST_P(BoardTest, RecordCountsThatDisagreeEndStartUp) {
  Base b(format_);
  for (uint32_t n = 1; n <= 10; ++n) {
    Message m;
    m.msgno = n;
    b.add(m);
  }
  b.write(base_dir());
  const size_t index = sizes().index;
  // Nine whole index records and a tenth that lacks its last byte. The broken tenth matters: with
  // the index ending on a whole record, one more header and receiver record would look like an
  // unfinished save, which start-up repairs instead of refusing.
  boardfixture::write_file(path_of("msgidx"), b.idx().substr(0, 9 * index + index - 1));
  // The exit takes place in a child process, so the test itself goes on and can check the report
  // that the child logged.
  EXPECT_EXIT(Start(), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  const std::string e = ext(), dir = base_dir() + "/";
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0].rfind("! Index error exit at [", 0), 0u) << l[0];
  EXPECT_EQ(l[1], std::string("! The ") + (format_ == Format::hudson ? "Hudson" : "Yelvbase") +
                      " msgbase files do not have the same number of records.");
  EXPECT_EQ(l[2], ": " + dir + "msghdr" + e + "   (10 records).");
  // Only whole records are counted, so the cut tenth one does not appear.
  EXPECT_EQ(l[3], ": " + dir + "msgidx" + e + "   (9 records).");
  EXPECT_EQ(l[4], ": " + dir + "msgtoidx" + e + " (10 records).");
  EXPECT_EQ(l[5], "+ Advice: You need to run a msgbase index rebuild utility.");
}

// What a save killed before its index record leaves: a header and a
// receiver record (or part of one) behind a whole index. Start-up cuts them
// off and goes on; the messages the index names stay.
TEST_P(BoardTest, RecordsOfAnUnfinishedSaveAreCutOffAtStartUp) {
  Base b(format_);
  for (uint32_t n = 1; n <= 3; ++n) {
    Message m;
    m.msgno = n;
    m.subject = "S" + std::to_string(n);
    b.add(m);
  }
  const size_t header = sizes().header;
  // The save may have died after the header was complete or halfway through it; both leftovers
  // must go, although the second is no whole record.
  for (const std::string& extra : {b.hdr().substr(0, header), b.hdr().substr(0, header / 2)}) {
    SCOPED_TRACE(extra.size());
    // Written afresh in each round, because the save at the end of the round before added a fourth
    // message to the files.
    b.write(base_dir());
    boardfixture::write_file(path_of("msghdr"), b.hdr() + extra);
    boardfixture::write_file(path_of("msgtoidx"), b.toidx() + b.toidx().substr(0, 36));
    Start();
    EXPECT_EQ(File("msghdr"), b.hdr());
    EXPECT_EQ(File("msgtoidx"), b.toidx());
    auto area = MakeArea(1);
    area->open();
    ASSERT_EQ(area->msgnos->count, 3);
    EXPECT_STREQ(Load(*area, 3)->subject, "S3");
    // A base that was cut back must still take new messages, not just be readable.
    EXPECT_NE(SaveNew(*area, "after"), 0u);
    area->close();
  }
}

// ---- Hudson alone ------------------------------------------------------------------

class HudsonTest : public BoardFixture, public ::testing::Test {};

TEST_F(HudsonTest, UserFileFormIsDecidedByItsLength) {
  struct Case {
    size_t length;
    const char* messages_ra;  // the first word of messages.ra, null: no file
    int32_t form;
  };
  // Hudson user records are 158 bytes and RA2 ones 1016, so 316 and 2032 are two records of one
  // form each. Lengths that divide by both, 0 among them, say nothing by themselves. For an empty
  // file the first word of messages.ra then decides, low byte first: bytes 00 02 make 512.
  const Case cases[] = {
      {316, nullptr, kUserFormHudson},
      {2032, nullptr, kUserFormRA2},
      {158 * 1016, nullptr, kUserFormRA2},  // both: RA2 wins
      {0, nullptr, kUserFormRA2},
      {0, "\x01\x01", kUserFormHudson},  // 257 is below 512
      {0, "\x00\x02", kUserFormRA2},     // 512
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TempDir ra;
    // The length is given outright because one of the strings begins with a zero byte and would
    // otherwise end up empty.
    if (c.messages_ra) ra.write("messages.ra", std::string(c.messages_ra, 2));
    // Must be set before the driver starts, since the form is settled during start-up.
    setenv("RA", ra.path().c_str(), 1);
    dir_.write("base/users.bbs", std::string(c.length, '\0'));
    HudsonInit(base_dir().c_str(), nullptr, 0);
    EXPECT_EQ(HudsonState()->userkind, c.form);
    if (c.form == kUserFormRA2) {
      EXPECT_NE(dynamic_cast<RA2User*>(HudsonState()->user.get()), nullptr);
    }
    HudsExit();
    unsetenv("RA");
  }
}

TEST_F(HudsonTest, UserFileOfImpossibleLengthEndsStartUp) {
  dir_.write("base/users.bbs", std::string(300, '\0'));
  EXPECT_EXIT(HudsonInit(base_dir().c_str(), nullptr, 0), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0].rfind("! Index error exit at [", 0), 0u) << l[0];
  EXPECT_EQ(l[1], "! The users.bbs file has an incorrect size.");
  EXPECT_EQ(l[2], ": " + base_dir() + "/users.bbs, 300 bytes.");
  // The two sizes in the report are the length rounded down to whole records: 300 holds no record
  // of 1016 bytes and one of 158.
  EXPECT_EQ(l[3], ": Should be 0 bytes if it's in RA2 format.");
  EXPECT_EQ(l[4], ": Should be 158 bytes if it's in Hudson format.");
  EXPECT_EQ(l[5], "+ Advice: Run a userbase packing utility.");
}

TEST_F(HudsonTest, Ra2UserIsAddedWithItsCompanionRecords) {
  dir_.write("base/users.bbs", UserFileBuilder(UserFormat::ra2).add([] {
                                   UserFields u;
                                   u.name = "Other One";
                                   return u;
                                 }())
                                   .bytes());
  // User number -1 names no record. The file holds only another user, so the first configured name
  // is appended and gets number 1, counted from 0.
  HudsonInit(base_dir().c_str(), nullptr, -1, 16000000, kUserFormRA2);
  EXPECT_EQ(HudsonState()->userno, 1);
  EXPECT_EQ(File("users").size(), 2u * 1016);
  // Neither companion file existed before. The new record is placed by user number, so room for
  // user 0 comes before it and the file is two records long.
  EXPECT_EQ(TempDir::read(base_dir() + "/usersidx.bbs").size(), 2u * 8);  // at the new user's number
  EXPECT_EQ(TempDir::read(base_dir() + "/usersxi.bbs").size(), 2u * 200);
  EXPECT_FALSE(HudsonState()->usersidx.isopen());
}

TEST_F(HudsonTest, FullNumberRangeRefusesANewMessage) {
  Base b(Format::hudson);
  Message m;
  m.msgno = 65534;
  b.add(m);
  b.write(base_dir());
  HudsonInit(base_dir().c_str(), nullptr, 0);
  auto area = MakeArea(1);
  area->open();
  // Taken before the attempt, so that a refused save can be shown to leave the header file as it
  // was.
  const std::string hdr = File("msghdr");
  // 65535 would read as a deleted index record.
  SaveNew(*area, "no room");
  EXPECT_EQ(File("msghdr"), hdr);
  EXPECT_EQ(msgnos_.count, 1);
  bool reported = false;
  for (const std::string& l : log_.lines()) reported |= l.rfind("! The Hudson msgbase is full", 0) == 0;
  EXPECT_TRUE(reported);
  area->close();
}

TEST_F(HudsonTest, TextFileBeyondTheSizeLimitWarnsAndStartUpGoesOn) {
  // This first start creates the base's files; the text file is then replaced by one of 1024
  // bytes, which is over the limit of 1000 but under that of 2000.
  HudsonInit(base_dir().c_str(), nullptr, 0);
  HudsExit();
  dir_.write("base/msgtxt.bbs", std::string(1024, '\0'));
  // Static, because a lambda without captures can reach it only that way.
  static int shown = 0;
  board_size_warning_help = [] { ++shown; };
  HudsonInit(base_dir().c_str(), nullptr, 0, 1000);
  HudsExit();
  HudsonInit(base_dir().c_str(), nullptr, 0, 2000);
  // The hook is global, so it is cleared before later tests start a driver.
  board_size_warning_help = nullptr;
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(HudsonState()->refused);
}

// ---- Yelvbase alone ----------------------------------------------------------------

class YelvbaseTest : public BoardFixture, public ::testing::Test {
 protected:
  // The fixture starts out as Hudson; file names, record sizes and the driver started all follow
  // this field.
  YelvbaseTest() { format_ = Format::yelvbase; }
};

TEST_F(YelvbaseTest, NumbersAbove65535AreStoredAndFound) {
  Base b(Format::yelvbase);
  Message m;
  m.msgno = 70000;
  m.board = 500;
  b.add(m);
  Message bad;
  bad.msgno = 70001;
  bad.board = 501;
  b.add(bad);
  b.lastread(0, 500, 69999);
  b.write(base_dir());
  YelvbaseInit(base_dir().c_str(), nullptr, 0);
  auto area = MakeArea(500);
  area->open();
  ASSERT_EQ(msgnos_.count, 1);
  EXPECT_EQ(msgnos_.NumberAt(1), 70000u);
  // Message 69999 is not in the board and lies below its first one, so the index stays 0, while
  // lastread_msgno gives the next message that exists.
  EXPECT_EQ(area->lastread_index, 0u);
  EXPECT_EQ(area->lastread_msgno, 70000u);
  EXPECT_TRUE(Load(*area, 70000));
  uint32_t n = SaveNew(*area, "next");
  // Not 70001: that number is taken by the message on the invalid board, and new numbers follow
  // the highest in the whole base.
  EXPECT_EQ(n, 70002u);
  EXPECT_EQ(Load(*area, n)->msgno, 70002u);
  // A last-read number beyond 16 bits goes in whole into lastread.dat and
  // raises the user's highest-read number.
  area->lastread_index = 2;
  area->close();
  // Boards count from 1 and each takes four bytes, so board 500 of user 0 is at 499 * 4 = 1996.
  // Closing turns list index 2 into its message number.
  EXPECT_EQ(get(File("lastread"), 499 * 4, 4), 70002u);
  EXPECT_EQ(parse_user_record(UserFormat::yelvbase, File("users"), 0, 158).highest_read, 0u);

  // Board 501 counts as invalid in the board pass.
  WideOpen();
  area->scan_area();
  WideClose();
  bool invalid = false;
  for (const std::string& l : log_.lines())
    invalid |= l == "! Found 1 msgs with an invalid board number (0 or >500).";
  EXPECT_TRUE(invalid);
}

TEST_F(YelvbaseTest, LastReadRaisesTheUsersHighestRead) {
  dir_.write("base/users.dat", UserFileBuilder(UserFormat::yelvbase).add([] {
                                   UserFields u;
                                   u.name = "Test User";
                                   return u;
                                 }())
                                   .bytes());
  Base b(Format::yelvbase);
  Message m;
  m.msgno = 100000;
  m.board = 2;
  b.add(m);
  b.write(base_dir());
  YelvbaseInit(base_dir().c_str(), nullptr, 0);
  auto area = MakeArea(2);
  area->open();
  area->lastread_index = 1;
  // Closing is what writes the number to the user record, so the file is read only afterwards.
  area->close();
  EXPECT_EQ(parse_user_record(UserFormat::yelvbase, File("users"), 0, 158).highest_read, 100000u);
}

TEST_F(YelvbaseTest, HeaderIndexAbove65535IsListedInFull) {
  // 65536 deleted headers before the new one; the files are sparse.
  const uint64_t records = 65536;
  Base b(Format::yelvbase);
  b.write(base_dir());
  for (const char* stem : {"msghdr", "msgidx", "msgtoidx"}) {
    const uint64_t size = std::string(stem) == "msghdr" ? 198 : std::string(stem) == "msgidx" ? 6 : 36;
    yfile f(path_of(stem).c_str(), platform::kOpenReadWrite);
    ASSERT_EQ(f.chsize(static_cast<int64_t>(records * size)), 0);
  }
  {
    // Growing the file left zeros; bytes of FF make these index records deleted ones, so they
    // belong to no board yet still take up header positions 0 to 65535.
    std::string idx(records * 6, '\xFF');
    boardfixture::write_file(path_of("msgidx"), idx);
  }
  Start();
  ASSERT_FALSE(YelvbaseState()->refused);
  auto area = MakeArea(1, kAreaNet);
  area->open();
  SaveNew(*area, "far out", "All", 1);
  const std::string list = SysFile("netmail");
  ASSERT_EQ(list.size(), 4u);
  // 65536 does not fit in 16 bits; an entry cut to two bytes would read as header 0.
  EXPECT_EQ(get(list, 0, 4), 65536u);
  area->close();
}

TEST_F(YelvbaseTest, UserFileOfAnyLengthIsAccepted) {
  // 300 is no multiple of the 158-byte record, a length that ends start-up for Hudson.
  dir_.write("base/users.dat", std::string(300, '\0'));
  YelvbaseInit(base_dir().c_str(), nullptr, 0);
  EXPECT_FALSE(YelvbaseState()->refused);
  EXPECT_NE(dynamic_cast<YelvbaseUser*>(YelvbaseState()->user.get()), nullptr);
}

}  // namespace
