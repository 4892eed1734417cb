// Damaged Hudson and Yelvbase bases: each damage is reported and read as
// far as the files go, or refused with the fatal report; never a crash, a
// read past a file, or a write into a base that failed its checks.

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "yall/services.h"
#include "ymb3/msgline.h"

namespace {

using boardfixture::Base;
using boardfixture::Message;

bool HasLine(const LogCapture& log, const std::string& line) {
  for (const std::string& l : log.lines())
    if (l == line) return true;
  return false;
}

Message Msg(uint32_t n, uint32_t board, const std::string& text = "text") {
  Message m;
  m.msgno = n;
  m.board = board;
  m.text = text;
  return m;
}

// Services whose fatal exit returns, as under the fuzz target: what the
// driver does after its report must still be safe. The first fatal exit
// of a process is the only one that reaches the services, and every later
// one returns at once, so such a check runs in a child process of its own
// (Isolated), which ends with 0 when the check held.
struct ReturningExit : ApplicationServices {
  int exits = 0;
  ReturningExit() { SetApplicationServices(this); }
  ~ReturningExit() override { SetApplicationServices(nullptr); }
  void error_exit(int) override { ++exits; }
};

#define ISOLATED(check) EXPECT_EXIT(std::exit((check) ? 0 : 1), ::testing::ExitedWithCode(0), "")

TEST_P(BoardTest, RecordsWithImpossibleBoardsAreReportedAndSkipped) {
  const uint32_t beyond = sizes().boards + 1;
  Base b(format_);
  b.add(Msg(1, 1)).add(Msg(2, 0)).add(Msg(3, beyond)).add(Msg(4, 1));
  b.write(base_dir());
  Start();
  WideOpen();
  auto area = MakeArea(1);
  area->scan_area();
  area->scan_area_pm();
  WideClose();
  EXPECT_EQ(msgnos_.count_mirror, 2);
  EXPECT_TRUE(HasLine(log_, "! Found 2 msgs with an invalid board number (0 or >" + std::to_string(sizes().boards) + ")."));
  EXPECT_TRUE(HasLine(log_, std::string("! In the ") + (format_ == Format::hudson ? "Hudson" : "Yelvbase") +
                                " msgbase at " + base_dir() + "/."));
  // A board outside the range reads as empty.
  auto outside = MakeArea(beyond);
  outside->open();
  EXPECT_EQ(msgnos_.count, 1);  // record 3 carries that board
  outside->close();
}

TEST_P(BoardTest, CountThatDisagreesWithTheInfoFileIsReportedAndHidesNothing) {
  Base b(format_);
  b.add(Msg(1, 2)).add(Msg(2, 2)).add(Msg(3, 2));
  b.active(2, 1);
  b.write(base_dir());
  Start();
  auto area = MakeArea(2, kAreaEcho, "SOME.ECHO");
  area->open();
  ASSERT_EQ(msgnos_.count, 3);
  const std::string word = format_ == Format::hudson ? "Hudson" : "Yelvbase";
  EXPECT_TRUE(HasLine(log_, "! Counted 3 active msgs in " + word + " board 2 (SOME.ECHO)."));
  EXPECT_TRUE(HasLine(log_, "! According to msginfo" + ext() + " there should be 1 active msgs."));
  area->close();
  WideOpen();
  area->scan_area();
  WideClose();
  EXPECT_TRUE(HasLine(log_, "! Counted 3 active msgs in " + word + " board 2."));
}

TEST_P(BoardTest, TextOutsideTheTextFileIsReadAsFarAsItGoes) {
  struct Case {
    const char* label;
    int64_t startrec, numrecs;
    size_t txt_cut;  // bytes cut from the end of the text file
    std::string want;
  };
  const std::string two = std::string(255, 'a') + "bc";  // two blocks
  const Case cases[] = {
      {"start past the end", 50, 1, 0, ""},
      {"chain past the end", 1, 5, 0, "bc"},
      {"huge block count", 0, 65535, 0, two},
      {"last block cut short", 0, 2, 254, std::string(255, 'a') + "b"},
      {"no blocks", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Base b(format_);
    b.add(Msg(1, 1, two));
    Message pointing = Msg(2, 1);
    pointing.startrec = c.startrec;
    pointing.numrecs = c.numrecs;
    b.add(pointing);
    b.write(base_dir());
    std::string txt = b.txt();
    boardfixture::write_file(path_of("msgtxt"), txt.substr(0, txt.size() - c.txt_cut));
    Start();
    const size_t logged_before = log_.lines().size();
    auto area = MakeArea(1);
    area->open();
    MsgPtr m = Load(*area, 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(std::string(m->txt), c.want);
    // Every block count the file does not hold is logged as damage.
    const std::string damage =
        std::string("! A damaged ") + area->base_word() + " message: " + path_of("msgtxt") + ", message 2, offset ";
    int logged = 0;
    const std::vector<std::string> lines = log_.lines();
    for (size_t i = logged_before; i < lines.size(); ++i) logged += lines[i].rfind(damage, 0) == 0;
    // Once per finding for the run: the huge count ends at the offset the
    // chain case before it ended at, in the same file, and is not logged again.
    const bool seen_before = std::string(c.label) == "huge block count";
    EXPECT_EQ(logged, c.numrecs > 0 && !seen_before ? 1 : 0);
    MsgLine* head = nullptr;
    MsgPtr d = NewMsg();
    d->msgno = 2;
    if (area->make_dump_msg(&head, *d)) FreeMsgLines(head);
    area->close();
    HudsExit();
    YelvExit();
  }
}

TEST_P(BoardTest, HeaderCutShortIsAbsent) {
  Base b(format_);
  b.add(Msg(1, 1)).add(Msg(2, 1));
  b.write(base_dir());
  Start();
  auto area = MakeArea(1);
  area->open();
  ASSERT_EQ(msgnos_.count, 2);
  // Another program cuts the header file while the board is open.
  const auto s = sizes();
  boardfixture::write_file(path_of("msghdr"), b.hdr().substr(0, s.header + s.header / 2));
  EXPECT_TRUE(Load(*area, 1));
  EXPECT_FALSE(Load(*area, 2));
  MsgLine* head = nullptr;
  MsgPtr d = NewMsg();
  d->msgno = 2;
  EXPECT_EQ(area->make_dump_msg(&head, *d), nullptr);
  area->close();
}

TEST_P(BoardTest, IndexOutOfOrderGivesEachNumberOnceInOrder) {
  Base b(format_);
  b.add(Msg(5, 1)).add(Msg(3, 1)).add(Msg(5, 1)).add(Msg(4, 1));
  b.lastread(0, 1, 4);
  b.write(base_dir());
  Start();
  auto area = MakeArea(1);
  area->open();
  ASSERT_EQ(msgnos_.count, 3);
  EXPECT_EQ(msgnos_.NumberAt(1), 3u);
  EXPECT_EQ(msgnos_.NumberAt(3), 5u);
  EXPECT_EQ(area->lastread_index, 2u);
  EXPECT_EQ(area->lastread_msgno, 4u);
  area->close();
}

TEST_P(BoardTest, NumberMissingFromTheIndexIsAbsentAndAWriteToItFatal) {
  Base b(format_);
  b.add(Msg(1, 1)).add(Msg(2, 1));
  b.write(base_dir());
  Start();
  auto area = MakeArea(1, kAreaEcho, "AN.ECHO");
  area->open();
  MsgPtr m = NewMsg();
  m->msgno = 9;
  EXPECT_EQ(area->load_msg(*m), 0);
  EXPECT_EQ(area->load_hdr(*m), 0);
  MsgLine* head = nullptr;
  EXPECT_EQ(area->make_dump_msg(&head, *m), nullptr);
  EXPECT_EXIT((void)area->save_hdr(kSaveChanged, *m), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 10u);
  const std::string word = format_ == Format::hudson ? "Hudson" : "Yelvbase";
  EXPECT_EQ(l[0].rfind("! Index error exit at [", 0), 0u) << l[0];
  EXPECT_EQ(l[1], "! Failed to locate a msgno in an internal " + word + " index.");
  EXPECT_EQ(l[2], ": Msgno 9 (9h) in board 1 (AN.ECHO,2,0).");
  EXPECT_EQ(l[3], ": First Msgno       : 1 (1h).");
  EXPECT_EQ(l[7], ": Highest-1 msgno   : 1 (1h).");
  EXPECT_EQ(l[8], ": Highest msgno     : 2 (2h).");
  EXPECT_EQ(l[9], "+ Advice: Restart or run a msgbase index rebuild utility.");

  // Should the exit return, nothing is loaded and nothing written.
  ISOLATED([&] {
    ReturningExit svc;
    const std::string hdr = File("msghdr");
    bool ok = true;
    m->timesread = 3;
    area->update_timesread(*m);
    ok = ok && !area->save_hdr(kSaveChanged, *m);
    ok = ok && !area->del_msg(*m);
    return ok && File("msghdr") == hdr && svc.exits == 1;
  }());
  area->close();
}

TEST_P(BoardTest, BaseThatFailedItsChecksIsNeverWritten) {
  Base b(format_);
  b.add(Msg(1, 1)).add(Msg(2, 1));
  b.write(base_dir());
  boardfixture::write_file(path_of("msgtoidx"), b.toidx().substr(0, 36));
  const std::string hdr = File("msghdr"), idx = File("msgidx"), info = File("msginfo");
  ISOLATED([&] {
    ReturningExit svc;
    Start();
    bool ok = svc.exits == 1 && State()->refused;
    auto area = MakeArea(1);
    area->open();
    ok = ok && msgnos_.count == 0;
    SaveNew(*area, "refused");
    MsgPtr m = NewMsg();
    m->msgno = 1;
    ok = ok && !area->load_msg(*m);
    area->lastread_index = 1;
    area->close();
    WideOpen();
    area->scan_area_pm();
    WideClose();
    return ok && File("msghdr") == hdr && File("msgidx") == idx && File("msginfo") == info;
  }());
}

TEST_P(BoardTest, ShortInfoAndLastReadFilesReadAsZero) {
  Base b(format_);
  b.add(Msg(1, 1));
  b.write(base_dir());
  boardfixture::write_file(path_of("msginfo"), std::string(5, '\x01'));
  boardfixture::write_file(path_of("lastread"), std::string(3, '\x01'));
  Start();
  auto area = MakeArea(1);
  area->open();
  EXPECT_EQ(msgnos_.count, 1);
  EXPECT_EQ(area->lastread_index, 0u);
  // The next save writes a whole info record.
  SaveNew(*area, "x");
  EXPECT_EQ(File("msginfo").size(), sizes().info);
  area->close();
}

}  // namespace

namespace {

// A full disk in the middle of a new message: whatever write fails, the
// save says which file, and the header, index and to-index files still
// hold the same number of records, so the next start-up accepts the base.
TEST_P(BoardTest, FullDiskDuringANewMessageLeavesTheRecordCountsAgreeing) {
  const auto s = sizes();
  // Text (2 blocks), to-index record, header, info record, and the index
  // record that makes the message part of its board last.
  const int64_t txt = 512, hdr = s.header, idx = s.index, toidx = 36;
  struct Case {
    int64_t budget;
    bool stored;
    const char* failed_stem;  // the file the status names
  };
  const Case cases[] = {
      {0, false, "msgtxt"},
      {txt - 1, false, "msgtxt"},
      {txt + toidx / 2, false, "msgtoidx"},
      {txt + toidx + hdr / 2, false, "msghdr"},
      {txt + toidx + hdr + 1, false, "msginfo"},
      {txt + toidx + hdr + s.info + idx - 1, false, "msgidx"},
      {txt + hdr + idx + toidx + s.info + 1, false, "netmail"},  // not listed for the tosser: not kept
      {txt + hdr + idx + toidx + s.info + s.width, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    Start();
    auto area = MakeArea(1, kAreaNet);
    area->open();
    ASSERT_NE(SaveNew(*area, "before"), 0u);
    const std::string hdr_before = File("msghdr");
    platform::FileFaults faults;
    faults.write_budget = c.budget;
    platform::set_file_faults(faults);
    const uint32_t n = SaveNew(*area, std::string(300, 'w'), "All", 1);
    platform::set_file_faults(platform::FileFaults{});
    MsgSaveStatus status = last_status_;
    if (c.failed_stem) {
      EXPECT_FALSE(status);
      EXPECT_EQ(status.file, (std::string(c.failed_stem) == "netmail" ? sys_dir() : base_dir()) + "/" +
                                 c.failed_stem + ext());
    }
    EXPECT_EQ(n != 0, c.stored);
    EXPECT_EQ(static_cast<bool>(status), c.stored);
    const size_t records = File("msghdr").size() / s.header;
    EXPECT_EQ(File("msghdr").size() % s.header, 0u);
    EXPECT_EQ(File("msgidx").size(), records * s.index);
    EXPECT_EQ(File("msgtoidx").size(), records * 36);
    if (!c.stored) {
      EXPECT_EQ(File("msghdr"), hdr_before);
      EXPECT_EQ(File("msgtxt").size(), 256u);
      EXPECT_EQ(msgnos_.count, 1);
      // The counters as they were (written back too where the disk still
      // takes an overwrite, which this fault does not let through).
      EXPECT_EQ(State()->total(), 1u);
      EXPECT_FALSE(SysExists("netmail"));
    }
    area->close();
    HudsExit();
    YelvExit();
    Start();
    EXPECT_FALSE(State()->refused);
    HudsExit();
    YelvExit();
    for (const char* stem : {"msghdr", "msgtxt", "msgidx", "msgtoidx", "msginfo", "lastread"})
      std::remove(path_of(stem).c_str());
    std::remove((sys_dir() + "/netmail" + ext()).c_str());
  }
}

}  // namespace
