// The Hudson and Yelvbase drivers on real files: start-up on a new base,
// saving and loading across text blocks, counters and last-read numbers,
// the export lists, deletes, the scans and the open counting. Behaviour
// both formats share runs over both.

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "support/userfile_builder.h"
#include "yall/datetime.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "ymb3/msgline.h"

namespace {

using boardfixture::get;

UserFields User(const char* name) {
  UserFields u;
  u.name = name;
  return u;
}

UserFormat UserFormatOf(Format f) { return f == Format::hudson ? UserFormat::hudson : UserFormat::yelvbase; }

TEST_P(BoardTest, StartOnAnEmptyDirectoryCreatesTheBase) {
  Start();
  const auto s = sizes();
  EXPECT_EQ(log_.lines().at(0), "* Creating new msgbase at " + base_dir() + "/");
  // Both files are compared with whole records of zero bytes whose sizes come from the format, so
  // the test fails on a wrong length as well as on a wrong value.
  EXPECT_EQ(File("msginfo"), std::string(s.info, '\0'));
  EXPECT_EQ(File("lastread"), std::string(s.lastread, '\0'));
  for (const char* stem : {"msghdr", "msgtxt", "msgidx", "msgtoidx", "users"}) {
    SCOPED_TRACE(stem);
    EXPECT_TRUE(file_exists(path_of(stem).c_str()));
    EXPECT_EQ(File(stem), "");
  }
  // A second start finds the base and creates nothing.
  HudsExit();
  YelvExit();
  Start();
  int creating = 0;
  // The prefix test yields 0 or 1 and is summed. The log still holds the lines of the first start,
  // so a total of 1 means that the second start added none.
  for (const std::string& l : log_.lines()) creating += l.rfind("* Creating", 0) == 0;
  EXPECT_EQ(creating, 1);
}

TEST_P(BoardTest, MissingBaseDirectoryIsMade) {
  dir_.write("dummy", "");
  TempDir other;
  // Only the parent exists at this point. The path inside it is not made by the test, so finding
  // the header file there shows that start-up made the directory too.
  const std::string nested = other.file("new");
  if (format_ == Format::hudson)
    HudsonInit(nested.c_str(), nullptr, 0);
  else
    YelvbaseInit(nested.c_str(), nullptr, 0);
  EXPECT_TRUE(file_exists((nested + "/msghdr" + ext()).c_str()));
}

TEST_P(BoardTest, MessageRoundTripsWithEveryStoredField) {
  Start();
  auto area = MakeArea(7, kAreaNet);
  area->open();
  MsgPtr m = NewMsg();
  // The stored name field holds 35 characters. This one comes back as "A receiver whose name is
  // longer tha", which is why the check after loading compares with the first 35 only.
  std::snprintf(m->to, sizeof m->to, "%s", "A receiver whose name is longer than thirty-five");
  std::snprintf(m->by, sizeof m->by, "%s", "Test User");
  std::snprintf(m->subject, sizeof m->subject, "%s", "About things");
  m->oorig = {2, 5020, 9, 0};
  m->odest = {1, 234, 56, 0};
  m->reply_to = 0;
  m->cost = 12;
  m->timesread = 3;
  ytm t;
  t.tm_year = 2026;
  t.tm_mon = 11;
  t.tm_mday = 28;
  t.tm_hour = 9;
  t.tm_min = 41;
  // The time is set to the minute only, because these bases store it as "hh:mm". A seconds part
  // would be lost in the file and the comparison after loading would fail.
  m->written = static_cast<uint32_t>(tm_to_seconds(&t));
  m->attr.set(kAttrPvt);
  m->attr.set(kAttrKs);
  m->attr.set(kAttrLoc);
  m->attr.set(kAttrUns);
  SetText(*m, "Hello\rThere\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  EXPECT_EQ(m->msgno, 1u);
  ASSERT_EQ(msgnos_.count, 1);
  EXPECT_EQ(msgnos_.NumberAt(1), 1u);

  MsgPtr back = Load(*area, 1);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::string(back->to), std::string("A receiver whose name is longer than thirty-five").substr(0, 35));
  EXPECT_STREQ(back->by, "Test User");
  EXPECT_STREQ(back->subject, "About things");
  EXPECT_EQ(back->oorig.zone, 2);
  EXPECT_EQ(back->oorig.net, 5020);
  EXPECT_EQ(back->oorig.node, 9);
  EXPECT_EQ(back->odest.net, 234);
  EXPECT_EQ(back->dest.node, 56);
  EXPECT_EQ(back->cost, 12u);
  EXPECT_EQ(back->timesread, 3u);
  EXPECT_EQ(back->written, m->written);
  EXPECT_EQ(back->board, 7u);
  EXPECT_TRUE(back->attr.has(kAttrPvt));
  EXPECT_TRUE(back->attr.has(kAttrKs));
  EXPECT_TRUE(back->attr.has(kAttrUns));
  EXPECT_FALSE(back->attr.has(kAttrSnt));
  EXPECT_STREQ(back->txt, "Hello\rThere\r");
  area->close();
}

TEST_P(BoardTest, TextCrossesTheBlocksOf255Characters) {
  Start();
  auto area = MakeArea(1);
  area->open();
  // A text is stored together with its terminator, so a case needs (chars + 1) / 255 blocks,
  // rounded up. For 1000 characters that is 1001 = 3 * 255 + 236, hence three full blocks and one
  // of 236.
  struct Case {
    size_t chars;
    std::vector<uint32_t> lengths;  // the length byte of each block written
  };
  const Case cases[] = {
      {300, {255, 46}},        // 301 with the terminator
      {254, {255}},            // exactly one full block with the terminator
      {255, {255, 1}},         // the terminator alone in the second
      {0, {1}},                // an empty text is its terminator
      {1000, {255, 255, 255, 236}},
  };
  // The expected start of the next text, counted in blocks. It grows by the blocks of each case,
  // so the five texts start at 0, 2, 3, 5 and 6, which also shows that a new text goes straight
  // behind the one before it.
  uint32_t first_block = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chars);
    std::string text;
    for (size_t i = 0; i < c.chars; ++i) text += static_cast<char>('a' + i % 26);
    uint32_t n = SaveNew(*area, text);
    MsgPtr m = Load(*area, n);
    ASSERT_TRUE(m);
    EXPECT_EQ(std::string(m->txt), text);
    EXPECT_EQ(m->txtstart, first_block);
    EXPECT_EQ(m->txtlength, c.lengths.size());
    const std::string txt = File("msgtxt");
    // A block takes 256 bytes in the file, its length byte first and then room for 255 characters.
    // The length byte of block k is therefore at k * 256: the two blocks of the third case, 3 and
    // 4, have theirs at 768 and 1024.
    for (size_t b = 0; b < c.lengths.size(); ++b)
      EXPECT_EQ(static_cast<uint8_t>(txt.at((first_block + b) * 256)), c.lengths[b]);
    first_block += static_cast<uint32_t>(c.lengths.size());
  }
  area->close();
}

// A changed text, shorter or longer, goes behind the last block: rewritten
// in its old blocks, a save cut short would leave it half old and half new.
TEST_P(BoardTest, RewritingMovesTheTextToTheEnd) {
  Start();
  auto area = MakeArea(1);
  area->open();
  // With the terminator this is 401 characters, so it fills blocks 0 and 1, and the next message
  // takes block 2. The later start numbers in this test count on from there.
  uint32_t a = SaveNew(*area, std::string(400, 'a'));
  uint32_t b = SaveNew(*area, "second");
  MsgPtr m = Load(*area, a);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->txtstart, 0u);
  SetText(*m, "short now");
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(m->txtstart, 3u);  // two blocks of the first text, one of the second
  EXPECT_EQ(m->txtlength, 1u);
  EXPECT_STREQ(Load(*area, a)->txt, "short now");
  m = Load(*area, a);
  SetText(*m, std::string(600, 'z'));
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  // The one-block rewrite took block 3, so the longer text starts at 4. It needs three blocks (601
  // = 255 + 255 + 91), and none of the blocks given up earlier is used again.
  EXPECT_EQ(m->txtstart, 4u);
  EXPECT_EQ(std::string(Load(*area, a)->txt), std::string(600, 'z'));
  EXPECT_STREQ(Load(*area, b)->txt, "second");
  // A header save keeps the text.
  m = Load(*area, b, false);
  std::snprintf(m->subject, sizeof m->subject, "%s", "changed");
  // The message was loaded without its text, so there is none to write. The save has to leave the
  // stored text position alone, or the text could no longer be found.
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  MsgPtr again = Load(*area, b);
  EXPECT_STREQ(again->subject, "changed");
  EXPECT_STREQ(again->txt, "second");
  area->close();
}

TEST_P(BoardTest, CountersFollowSavesAndDeletes) {
  Start();
  auto area = MakeArea(3);
  area->open();
  uint32_t n1 = SaveNew(*area, "one");
  uint32_t n2 = SaveNew(*area, "two");
  uint32_t n3 = SaveNew(*area, "three");
  BoardBaseState& s = *State();
  EXPECT_EQ(s.low(), n1);
  EXPECT_EQ(s.high(), n3);
  EXPECT_EQ(s.total(), 3u);
  EXPECT_EQ(s.active(3), 3u);
  const std::string info = File("msginfo");
  // The bytes one message number takes in the files, 2 or 4 depending on the format. Offsets into
  // the records are built from it, so the same checks serve both.
  const int w = static_cast<int>(sizes().width);
  EXPECT_EQ(get(info, 0, w), n1);
  EXPECT_EQ(get(info, w, w), n3);
  // The info record begins with three numbers of w bytes, followed by a two-byte count for each
  // board from board 1 on. Board 3 has the third count, at byte 3 * 2 + 4 = 10 with two-byte
  // numbers and at 16 with four-byte ones.
  EXPECT_EQ(get(info, 3 * w + 2 * 2, 2), 3u);

  // Deleting the lowest: the first remaining number becomes the lowest.
  MsgPtr m = Load(*area, n1, false);
  EXPECT_TRUE(area->del_msg(*m));
  EXPECT_EQ(s.low(), n2);
  EXPECT_EQ(s.total(), 2u);
  EXPECT_EQ(s.active(3), 2u);
  // The name is a Pascal string: one length byte and the 11 characters of "* Deleted *" make 12
  // bytes. Whatever follows them in the field is left unchecked.
  EXPECT_EQ(File("msgtoidx").substr(0, 12), boardfixture::pascal("* Deleted *", 35).substr(0, 12));
  // In the index a deleted message has its number overwritten with all one bits, as wide as the
  // format's numbers. The header record, checked next, still carries the real number.
  EXPECT_EQ(get(File("msgidx"), 0, w), sizes().width == 2 ? 0xFFFFu : 0xFFFFFFFFu);
  // The deleted header keeps its fields, marked deleted.
  const std::string hdr = File("msghdr");
  EXPECT_EQ(get(hdr, 0, w), n1);
  // The highest likewise.
  m = Load(*area, n3, false);
  EXPECT_TRUE(area->del_msg(*m));
  EXPECT_EQ(s.high(), n2);
  // The only one left: both stay.
  m = Load(*area, n2, false);
  EXPECT_TRUE(area->del_msg(*m));
  // Low and high are not cleared when the base runs empty. The high number is what the next save
  // counts on from, so clearing it would start the numbering over.
  EXPECT_EQ(s.low(), n2);
  EXPECT_EQ(s.high(), n2);
  EXPECT_EQ(s.total(), 0u);
  area->close();
  area->open();
  EXPECT_EQ(msgnos_.count, 0);
  // New numbers go on from the highest number left in the info record.
  EXPECT_EQ(SaveNew(*area, "four"), n2 + 1);
  area->close();
}

TEST_P(BoardTest, ExportListsHoldEachUnsentMessageOnce) {
  Start();
  struct Case {
    uint32_t type;
    const char* list;
    const char* other;
  };
  const Case cases[] = {{kAreaNet, "netmail", "echomail"}, {kAreaEcho, "echomail", "netmail"}};
  uint32_t board = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    auto area = MakeArea(board++, c.type);
    area->open();
    // The export lists hold positions in the index, not message numbers. The count of index
    // records before the save is thus the entry to expect. It is read anew for each case, since
    // the second one works on a base the first has already filled.
    const uint32_t first_index = State()->index_records();
    uint32_t n = SaveNew(*area, "text", "All", 1);
    const int w = static_cast<int>(sizes().width);
    std::string list = SysFile(c.list);
    ASSERT_EQ(list.size(), static_cast<size_t>(w));
    EXPECT_EQ(get(list, 0, w), first_index);
    EXPECT_FALSE(SysExists(c.other));
    // Saving it again does not list it twice.
    MsgPtr m = Load(*area, n);
    EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
    EXPECT_EQ(SysFile(c.list).size(), static_cast<size_t>(w));
    // A second one is listed behind it, a sent one not at all.
    uint32_t n2 = SaveNew(*area, "more", "All", 1);
    SaveNew(*area, "sent");
    list = SysFile(c.list);
    ASSERT_EQ(list.size(), 2u * w);
    // The position follows directly on the first one although that message was saved twice, so
    // saving a changed message adds no index record.
    EXPECT_EQ(get(list, w, w), first_index + 1);
    // Deleting removes the entry; the last one out deletes the file.
    m = Load(*area, n, false);
    EXPECT_TRUE(area->del_msg(*m));
    EXPECT_EQ(SysFile(c.list).size(), static_cast<size_t>(w));
    m = Load(*area, n2, false);
    EXPECT_TRUE(area->del_msg(*m));
    EXPECT_FALSE(SysExists(c.list));
    area->close();
  }
  // Nothing is listed in the base directory.
  EXPECT_FALSE(file_exists(path_of("netmail").c_str()));
}

TEST_P(BoardTest, LastReadIsSavedPerBoardAtTheLastClose) {
  dir_.write("base/users" + ext(), UserFileBuilder(UserFormatOf(format_))
                                       .add(User("Someone Else"))
                                       .add(User("Test User"))
                                       .bytes());
  // User numbers count from 0, so 1 is "Test User", the second record of the user file written
  // above.
  Start(1);
  {
    auto area = MakeArea(5);
    area->open();
    for (int i = 0; i < 3; ++i) SaveNew(*area, "x");
    // This is a position in the board's list, not a message number. The new base numbered the
    // three messages 1 to 3, so position 2 is saved as number 2.
    area->lastread_index = 2;
    area->close();
  }
  const std::string lr = File("lastread");
  const auto s = sizes();
  // The file has one record for each user and in it one number for each board. User 1 needs two
  // records, and board 5 has the fifth number, at width * 4 within the record.
  ASSERT_EQ(lr.size(), 2u * s.lastread);
  EXPECT_EQ(get(lr, s.lastread + s.width * 4, static_cast<int>(s.width)), 2u);
  EXPECT_EQ(get(lr, s.width * 4, static_cast<int>(s.width)), 0u);  // user 0 untouched
  // The user's highest-read number and posted count went into the user file.
  UserFields u = parse_user_record(format_ == Format::hudson ? UserFormat::hudson : UserFormat::yelvbase,
                                   File("users"), 1, 158);
  EXPECT_EQ(u.highest_read, 2u);
  EXPECT_EQ(u.posted, 3u);

  // Opening again starts at the saved position.
  auto area = MakeArea(5);
  area->open();
  EXPECT_EQ(area->lastread_index, 2u);
  EXPECT_EQ(area->lastread_msgno, 2u);
  area->close();
}

TEST_P(BoardTest, UnknownUserIsAddedAtStartUp) {
  dir_.write("base/users" + ext(), UserFileBuilder(UserFormatOf(format_))
                                       .add(User("Someone Else"))
                                       .bytes());
  // With -1 for the user number, the driver looks the user up by name. The name is missing here,
  // so it is appended behind record 0 and gets number 1.
  Start(-1);
  EXPECT_EQ(State()->userno, 1);
  const auto l = log_.lines();
  ASSERT_GE(l.size(), 3u);  // behind the line of the new base
  EXPECT_EQ(l[1], "* User \"Test User\" not found in " + base_dir() + "/users" + ext() + ".");
  EXPECT_EQ(l[2], "* Now added with user number 1.");
  // Found the next time.
  HudsExit();
  YelvExit();
  Start(-1);
  EXPECT_EQ(State()->userno, 1);
  // The log covers both starts. Three lines in all means that the second one found the user and
  // had nothing to report.
  EXPECT_EQ(log_.lines().size(), 3u);
}

TEST_P(BoardTest, LookupUserCompletesANameWhileABoardIsOpen) {
  dir_.write("base/users" + ext(), UserFileBuilder(UserFormatOf(format_))
                                       .add(User("Joe Sixpack"))
                                       .bytes());
  Start();
  auto area = MakeArea(1);
  char name[kUserNameSize] = "joe*";
  EXPECT_EQ(area->lookup_user(name), nullptr);  // no board open, no file
  area->open();
  // The part before the '*' is matched without regard to case, and the full name is written into
  // the caller's buffer, which is also the return value. The buffer must therefore have room for a
  // whole user name, not just for the pattern.
  EXPECT_EQ(area->lookup_user(name), name);
  EXPECT_STREQ(name, "Joe Sixpack");
  char other[kUserNameSize] = "nobody*";
  EXPECT_EQ(area->lookup_user(other), nullptr);
  EXPECT_EQ(area->renumber(), 0);
  area->close();
}

TEST_P(BoardTest, WideOpenCountsEveryBoardInOnePass) {
  boardfixture::Base b(format_);
  for (uint32_t n = 1; n <= 6; ++n) {
    boardfixture::Message m;
    m.msgno = n;
    // Odd numbers go to board 1 and even ones to board 9. With 7 on board 9 and 8 on board 1 added
    // below, board 1 holds 1, 3, 5 and 8, and board 9 holds 2, 4, 6 and 7.
    m.board = n % 2 ? 1 : 9;
    m.to = n == 5 ? "Test User" : n == 6 ? "second name" : "All";
    b.add(m);
  }
  boardfixture::Message received;
  received.msgno = 7;
  received.board = 9;
  received.to = "Test User";
  // Only the name in the index is replaced, while the header keeps the real receiver. The personal
  // scans below must leave this message out, although it still counts as one of the board's
  // messages.
  received.toidx = "* Received *";
  b.add(received);
  boardfixture::Message old;
  old.msgno = 8;
  old.board = 1;
  old.to = "Test User";
  b.add(old);
  // User 0 has read board 9 up to message 4 and nothing on board 1, so 5 and 8 are both unread
  // there.
  b.lastread(0, 9, 4).lastread(0, 1, 0);
  b.write(base_dir());
  Start();

  auto one = MakeArea(1);
  auto nine = MakeArea(9);
  msgbase_settings.flags = kMsgBaseAllUserNames;
  // Outside a wide open, a personal-mail scan finds the board's mail too.
  one->scan_area_pm();
  ASSERT_EQ(pmlist_.count, 2);
  EXPECT_EQ(pmlist_.NumberAt(2), 8u);
  EXPECT_EQ(State()->use_count, 0);
  EXPECT_TRUE(State()->boards_table.empty());

  WideOpen();
  EXPECT_TRUE(State()->locked || !msgbase_settings.locking);
  // Board 9 gets a list of its own, because the fixture's list takes the finds of board 1 and the
  // two results must be told apart.
  YTag pm9;
  nine->pmlist = &pm9;
  nine->scan_area_pm();
  one->scan_area_pm();
  EXPECT_EQ(nine->msgnos->count_mirror, 4);
  EXPECT_EQ(nine->lastread_index, 2u);  // 2 and 4 read
  EXPECT_EQ(nine->lastread_msgno, 4u);
  // 6 to the second name (all names count), not 7 (received) nor 2, 4 (read).
  ASSERT_EQ(pm9.count, 1);
  EXPECT_EQ(pm9.NumberAt(1), 6u);
  // The scan before the wide open already left 5 and 8 in this list. Still finding two shows that
  // a scan fills the list afresh instead of adding to it.
  ASSERT_EQ(pmlist_.count, 2);
  EXPECT_EQ(pmlist_.NumberAt(1), 5u);
  EXPECT_EQ(pmlist_.NumberAt(2), 8u);
  one->scan_area();
  EXPECT_EQ(msgnos_.count_mirror, 4);
  WideClose();
  EXPECT_FALSE(State()->wide);
  EXPECT_EQ(State()->use_count, 0);

  // The same figures from a scan of a single board.
  YTag numbers;
  nine->msgnos = &numbers;
  nine->scan_area();
  EXPECT_EQ(numbers.count_mirror, 4);
  EXPECT_EQ(nine->lastread_index, 2u);
  nine->open();
  // The scan above was only checked for its count. After the open, the list itself holds the
  // numbers of board 9, with the received message 7 as the last.
  ASSERT_EQ(numbers.count, 4);
  EXPECT_EQ(numbers.NumberAt(1), 2u);
  EXPECT_EQ(numbers.NumberAt(4), 7u);
  nine->close();
}

TEST_P(BoardTest, LastReadPositionWhenItsMessageIsGone) {
  struct Case {
    uint32_t lastread;
    // The index is how many messages have a number up to the stored one, and msgno is the first
    // message not below it, or 0 if there is none. A stored 15 gives index 1 (only 10 is covered)
    // and message 20, while 35 covers all three and leaves no message.
    uint32_t index, msgno;
  };
  // Messages 10, 20, 30.
  const Case cases[] = {{0, 0, 10}, {10, 1, 10}, {15, 1, 20}, {30, 3, 30}, {35, 3, 0}, {5, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastread);
    boardfixture::Base b(format_);
    for (uint32_t n : {10u, 20u, 30u}) {
      boardfixture::Message m;
      m.msgno = n;
      m.board = 2;
      b.add(m);
    }
    b.lastread(0, 2, c.lastread);
    b.write(base_dir());
    Start();
    auto area = MakeArea(2);
    area->open();
    EXPECT_EQ(area->lastread_index, c.index);
    EXPECT_EQ(area->lastread_msgno, c.msgno);
    area->close();
    // The next case writes its files over the same base, so the driver is shut down first and has
    // to read them again at the next start.
    HudsExit();
    YelvExit();
  }
}

TEST_P(BoardTest, TwoBoardsShareOneOpeningOfTheFiles) {
  Start();
  auto a = MakeArea(1, kAreaEcho, "A");
  YTag bn;
  auto b = MakeArea(2, kAreaEcho, "B", &bn);
  a->open();
  b->open();
  // The use count belongs to the base and not to a board. The files stay open until it is back at
  // 0, which is why closing the first board leaves the header file open.
  EXPECT_EQ(State()->use_count, 2);
  SaveNew(*b, "in b");
  // Every open scans: a reopened board sees what the other saved.
  a->close();
  EXPECT_TRUE(State()->hdr.isopen());
  b->close();
  EXPECT_FALSE(State()->hdr.isopen());
  EXPECT_EQ(State()->use_count, 0);
}

TEST_P(BoardTest, ThirdUseOfTheBaseIsFatal) {
  Start();
  auto a = MakeArea(1, kAreaEcho, "A");
  auto b = MakeArea(2, kAreaEcho, "B");
  auto c = MakeArea(3, kAreaEcho, "C");
  const std::string word = format_ == Format::hudson ? "Hudson" : "Yelvbase";
  // The statement runs in a child process that ends with the fatal exit. The opens never happen in
  // this process, so the next check starts from a closed base again.
  EXPECT_EXIT(
      {
        a->open();
        b->open();
        c->open();
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[l.size() - 4], "! Trying to open a " + word + " msgbase more than twice.");
  EXPECT_EQ(l[l.size() - 3], ": C, board 3.");
  // The limit counts openings and not different boards, so opening one board three times ends the
  // same way.
  EXPECT_EXIT(
      {
        a->open();
        a->open();
        a->open();
      },
      ::testing::ExitedWithCode(34), "");
  EXPECT_EXIT(a->close(), ::testing::ExitedWithCode(34), "");
}

TEST_P(BoardTest, CountingAnOpenBoardKeepsItsNumbers) {
  Start();
  auto area = MakeArea(1);
  area->open();
  SaveNew(*area, "one");
  SaveNew(*area, "two");
  // On an open board the counting scan must set count_mirror and leave the list of numbers as it
  // is, since the caller is still using that list.
  area->scan_area();
  ASSERT_EQ(msgnos_.count, 2);
  EXPECT_EQ(msgnos_.NumberAt(2), 2u);
  EXPECT_EQ(msgnos_.count_mirror, 2);
  area->close();
}

TEST_P(BoardTest, SuspendClosesTheFilesAndResumeReopensThem) {
  Start();
  auto area = MakeArea(1);
  area->open();
  SaveNew(*area, "one");
  area->lastread_index = 1;
  area->suspend();
  EXPECT_FALSE(State()->hdr.isopen());
  // Suspending has to write the last-read number as the last close does, because the files are
  // closed from then on. User 0 and board 1 own the very first number of the file.
  EXPECT_EQ(get(File("lastread"), 0, static_cast<int>(sizes().width)), 1u);
  area->resume();
  EXPECT_TRUE(State()->hdr.isopen());
  EXPECT_TRUE(Load(*area, 1));
  area->close();
}

TEST_P(BoardTest, TimesReadUpdateKeepsTheCallersLock) {
  msgbase_settings.locking = 1;
  Start();
  auto area = MakeArea(1);
  area->open();
  uint32_t n = SaveNew(*area, "x");
  MsgPtr m = Load(*area, n);
  // Without a lock of the caller's, the update takes and releases one.
  m->timesread = 4;
  area->update_timesread(*m);
  EXPECT_FALSE(State()->locked);
  EXPECT_EQ(Load(*area, n)->timesread, 4u);
  // Under the caller's lock, the lock stays held afterwards.
  area->lock();
  ASSERT_TRUE(State()->locked);
  m->timesread = 9;
  area->update_timesread(*m);
  // Had the update released a lock it did not take itself, another program could change the base
  // between the caller's remaining steps.
  EXPECT_TRUE(State()->locked);
  area->unlock();
  EXPECT_FALSE(State()->locked);
  EXPECT_EQ(Load(*area, n)->timesread, 9u);
  area->close();
}

TEST_P(BoardTest, LockingTouchesTheUnlockFileWhileAnotherProgramHoldsTheBase) {
  msgbase_settings.locking = 1;
  Start();
  auto area = MakeArea(1);
  area->open();
  struct Svc : ApplicationServices {
    int holder = -1;
    int64_t offset = 0;
    int waits = 0;
    // The first lock retry frees the byte, so the driver's next attempt succeeds. Returning 1
    // means keep trying. The closing call with retry 0 is not counted, which leaves exactly one
    // wait.
    int locked_file_wait(unsigned long retry, int kind, const char*) override {
      if (retry == 1 && kind == 1) platform::unlock_range(holder, offset, 1);
      waits += retry != 0;
      return 1;
    }
  } svc;
  // The lock is on a single byte behind the end of the info record, so it covers no stored data.
  // The holder has to take the very byte the driver asks for, or the save would not wait.
  svc.offset = sizes().info + 1;
  svc.holder = platform::open_file(path_of("msginfo"), platform::kOpenReadWrite, platform::kShareDenyNone);
  ASSERT_EQ(platform::lock_range(svc.holder, svc.offset, 1), 0);
  // The service object is local to this test, so it is registered only after the last ASSERT that
  // could return early, and taken back before the function ends.
  SetApplicationServices(&svc);
  SaveNew(*area, "waited for");
  SetApplicationServices(nullptr);
  platform::close_file(svc.holder);
  EXPECT_EQ(svc.waits, 1);
  EXPECT_TRUE(file_exists((base_dir() + "/mbunlock.now").c_str()));
  EXPECT_TRUE(Load(*area, 1));
  area->close();
}

TEST_P(BoardTest, DumpShowsTheStoredRecords) {
  Start();
  auto area = MakeArea(4, kAreaNet);
  area->open();
  SaveNew(*area, "dumped", "Receiver", 1);
  MsgPtr m = NewMsg();
  m->msgno = 1;
  MsgLine* head = nullptr;
  // The caller passes only the message number. The driver reads the record itself, fills in the
  // message's text on the way and hands over a list of lines that the caller must free.
  MsgLine* last = area->make_dump_msg(&head, *m);
  ASSERT_NE(last, nullptr);
  std::vector<std::string> lines;
  for (MsgLine* l = head; l; l = l->next) lines.push_back(l->text);
  FreeMsgLines(head);
  const bool hudson = format_ == Format::hudson;
  EXPECT_EQ(lines[0], hudson ? "Hexdump of Hudson message header and text" : "Hexdump of Yelvbase message header and text");
  EXPECT_EQ(lines[3], "Msgbase   : " + base_dir() + "/");
  EXPECT_EQ(lines[4], "BoardNo   : 4");
  EXPECT_EQ(lines[6], "To        : Receiver                           ");
  EXPECT_EQ(lines[15], "MsgAttr   : 46h (01000110b)");
  EXPECT_EQ(lines[17], "Msgno     : 1");
  const size_t info_lines = hudson ? 20 : 50, lastread_lines = hudson ? 40 : 100;
  const size_t hex_lines = hudson ? 12 : 13;
  // The fixed parts are the same for both formats and only the three hex blocks differ. Hudson
  // comes to 22 + 3 + 2 + 20 + 3 + 40 + 3 + 12 = 105 lines and Yelvbase to 196.
  EXPECT_EQ(lines.size(), 22 + 3 + 2 + info_lines + 3 + lastread_lines + 3 + hex_lines);
  EXPECT_STREQ(m->txt, "dumped");
  area->close();
}

// Once for the whole test program: every file's BoardTest cases run over both.
INSTANTIATE_TEST_SUITE_P(Formats, BoardTest, ::testing::Values(Format::hudson, Format::yelvbase), FormatName);

}  // namespace
