// The driver contract of ymb3/msgbase.h, run over every registered driver
// that stores messages (each header variant of a row on its own): open
// counting and the per-area records, the fatal third open and double
// close, the busy-file and lock retries, save/load/change/delete round
// trips, scan counts, the last-read record, and saves that fail without
// damage. A new driver joins by its row in ymb3/drivers.h; the area is made
// where its row's location says, in a temporary directory.
//
// Busy files and refused locks come from the platform layer's fault seam,
// so that each rule is tested the same way whatever files a driver keeps.

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "msgrecord_fixture.h"
#include "support/driver_variants.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/pcboard_setup.h"
#include "support/tempdir.h"
#include "wait_services.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/drivers.h"
#include "ymb3/msgrecord.h"

namespace {

using DriverCase = DriverVariant;


// Every variant of every row whose driver keeps a base.
std::vector<DriverCase> StoringDrivers() { return StoringDriverVariants(); }

std::string CaseName(const ::testing::TestParamInfo<DriverCase>& info) { return DriverVariantName(info.param); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

constexpr uint32_t kWritten = 1699999980;  // 2023-11-14 22:13:00

class DriverContract : public ::testing::TestWithParam<DriverCase> {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    Start();
  }
  void TearDown() override {
    platform::set_file_faults({});
    areas_.clear();
    ShutdownMsgBaseFormats();
    msgbase_settings = saved_;
    SetStatusText("");
  }

  // The driver started with every directory it may need in the temporary one.
  void Start() {
    start_.msg_user_number = 3;
    start_.user_file_dir = dir_.path().c_str();
    // The board-numbered bases keep all their boards in one directory.
    start_.hudson_dir = start_.yelvbase_dir = dir_.path().c_str();
    start_.hudson_user_number = start_.yelvbase_user_number = 3;
    start_.ezycom_msgbase_dir = start_.ezycom_userbase_dir = dir_.path().c_str();
    start_.ezycom_user_number = 3;
    // PCBoard: its configuration names the user files and a conference
    // file of eight conferences in the temporary directory.
    WritePcboardSetup(dir_);
    start_.pcboard_dir = dir_.path().c_str();
    start_.pcboard_user_number = 3;
    StartMsgBaseFormats(GetParam().format, "", start_);
  }

  const char* word() { return area_word_.c_str(); }

  // An area of the driver named name, where its row's location says.
  ymo_area& MakeArea(const std::string& name = "area", uint32_t type = kAreaEcho) {
    ymo_area* d = MakeMsgBaseDriver(GetParam().format);
    EXPECT_NE(d, nullptr);
    std::string path;
    switch (GetParam().row->location) {
      case AreaLocation::kDirectory:
        platform::make_directory(dir_.file(name));
        path = dir_.file(name) + "/";
        break;
      case AreaLocation::kBoard: d->board = static_cast<uint32_t>(areas_.size() + 1); path = std::to_string(d->board); break;
      case AreaLocation::kConference:
        d->board = static_cast<uint32_t>(areas_.size());
        path = dir_.file(name);
        break;
      default: path = dir_.file(name); break;
    }
    d->names.Build(("TEST." + name).c_str(), "Test area", path.c_str());
    d->type = type;
    Lent& lent = lent_.emplace_back();
    d->msgnos = &lent.msgnos;
    d->pmlist = &lent.pmlist;
    areas_.emplace_back(d);
    area_word_ = d->base_word();
    return *d;
  }

  // A new message saved: its number, 0 when the save failed.
  uint32_t SaveNew(ymo_area& area, const std::string& subject, const std::string& text,
                   const char* to = "All") {
    MsgPtr m = NewMsg();
    copy_bounded(m->by, "Some Sender", sizeof m->by);
    copy_bounded(m->to, to, sizeof m->to);
    copy_bounded(m->subject, subject.c_str(), sizeof m->subject);
    // A whole minute: the board-numbered bases store the time as "hh:mm".
    m->written = m->arrived = kWritten;
    SetText(*m, text);
    MsgSaveStatus saved = area.save_msg(kSaveNew, *m);
    return saved ? m->msgno : 0;
  }

  // A loaded copy of message n (null when the driver says it is absent).
  MsgPtr Load(ymo_area& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    const int found = text ? area.load_msg(*m) : area.load_hdr(*m);
    return found ? std::move(m) : MsgPtr();
  }

  // What the area holds, message by message: number, subject and text.
  std::vector<std::string> Contents(ymo_area& area) {
    std::vector<std::string> out;
    for (int32_t i = 1; area.msgnos && i <= area.msgnos->count; ++i) {
      const uint32_t n = area.msgnos->NumberAt(i);
      MsgPtr m = Load(area, n);
      out.push_back(std::to_string(n) + " " + (m ? std::string(m->subject) + "|" + (m->txt ? m->txt : "") : "-"));
    }
    return out;
  }

  LogCapture log_;
  TempDir dir_;
  MsgBaseStartValues start_;
  char user1_[16] = "Test User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};

 private:
  struct Lent {
    YTag msgnos, pmlist;
  };
  std::deque<Lent> lent_;
  std::vector<std::unique_ptr<ymo_area>> areas_;
  std::string area_word_;
  MsgBaseSettings saved_{};
};

// ---- open counting and the per-area records ------------------------------------

TEST_P(DriverContract, TwoOpensAndOnlyTheLastCloseCloses) {
  ymo_area& area = MakeArea();
  area.open();
  ASSERT_NE(SaveNew(area, "Before", "Text\r"), 0u);
  area.open();
  EXPECT_EQ(area.open_count, 2);
  EXPECT_EQ(area.msgnos->count, 1);
  area.close();
  EXPECT_EQ(area.open_count, 1);
  EXPECT_TRUE(Load(area, area.msgnos->NumberAt(1))) << "still open after the first close";
  area.close();
  EXPECT_EQ(area.open_count, 0);
}

TEST_P(DriverContract, ThirdOpenIsFatal) {
  ymo_area& area = MakeArea();
  EXPECT_EXIT(
      {
        area.open();
        area.open();
        area.open();
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 3u);
  EXPECT_TRUE(StartsWith(l[0], "! Test error exit at [")) << l[0];
  EXPECT_EQ(l[1], std::string("! Trying to open a ") + word() + " msgbase more than twice.");
}

TEST_P(DriverContract, CloseOfAClosedAreaIsFatal) {
  ymo_area& area = MakeArea();
  EXPECT_EXIT(
      {
        area.open();
        area.close();
        area.close();
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], std::string("! Trying to close an already closed ") + word() + " msgbase.");
}

TEST_P(DriverContract, TwoAreasOpenAtOnceAndAThirdIsFatal) {
  ymo_area& a = MakeArea("a");
  ymo_area& b = MakeArea("b");
  ymo_area& c = MakeArea("c");
  a.open();
  b.open();
  ASSERT_NE(SaveNew(a, "In A", "A\r"), 0u);
  ASSERT_NE(SaveNew(b, "In B", "B\r"), 0u);
  EXPECT_EQ(a.msgnos->count, 1);
  EXPECT_EQ(b.msgnos->count, 1);
  // Given back out of stack order, a record serves the next open.
  a.close();
  c.open();
  EXPECT_EQ(c.msgnos->count, 0);
  EXPECT_EXIT(a.open(), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 2u);
  // A format whose boards share one program-wide state counts the opens of
  // all its boards together: a third is its third-open error.
  const std::string want = GetParam().row->wide_open
                               ? std::string("! Trying to open a ") + word() + " msgbase more than twice."
                               : std::string("! Trying to open more than two ") + word() + " msgbases at once.";
  EXPECT_EQ(l[1], want);
  c.close();
  b.close();
}

TEST_P(DriverContract, OpenBeforeTheStartIsFatal) {
  ymo_area& area = MakeArea();
  GetParam().row->shutdown();
  EXPECT_EXIT(area.open(), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], std::string("! A ") + word() + " msgbase was opened before its driver was started.");
}

// ---- busy files and locks ------------------------------------------------------------

// Whatever files a driver opens, a busy one is waited for once a second with
// rising counts, and the notice is removed once it opens.
TEST_P(DriverContract, BusyFilesAreWaitedForWithRisingCounts) {
  ymo_area& area = MakeArea();
  WaitServices svc;
  platform::set_file_faults({.busy_opens = 2});
  area.open();
  const uint32_t n = SaveNew(area, "Waited", "Text\r");
  EXPECT_NE(n, 0u);
  EXPECT_EQ(platform::file_faults().busy_opens, 0) << "open and save opened no file";
  // Counts 1, 2, ... and then 0. A driver that touches a semaphore file
  // before it waits (asking the holder to let go) opens that file too, and
  // the busy open it takes shortens the rise.
  const std::vector<unsigned long> retries = svc.retries();
  ASSERT_GE(retries.size(), 2u);
  EXPECT_EQ(retries.back(), 0u);
  for (size_t i = 0; i + 1 < retries.size(); ++i) EXPECT_EQ(retries[i], i + 1);
  if (!GetParam().row->wide_open) {
    EXPECT_EQ(retries, (std::vector<unsigned long>{1, 2, 0}));
  }
  for (const WaitServices::Call& c : svc.calls) EXPECT_EQ(c.kind, 0);
  area.close();
}

TEST_P(DriverContract, GivingUpOnABusyFileIsTheOpenError) {
  ymo_area& area = MakeArea();
  EXPECT_EXIT(
      {
        WaitServices svc;
        svc.answer = [](unsigned long retry) { return retry < 3 ? 1 : 0; };
        platform::set_file_faults({.busy_opens = 1000});
        area.open();
        (void)SaveNew(area, "Never", "Text\r");
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 3u);
  EXPECT_TRUE(StartsWith(l[0], "! Open error exit at [")) << l[0];
  EXPECT_NE(l[1].find("file could not be opened."), std::string::npos) << l[1];
}

// A driver that locks retries a refused lock with rising counts; one that
// does not lock asks for none. With locking off no lock is tried at all.
TEST_P(DriverContract, RefusedLocksAreRetriedAndLockingOffTakesNone) {
  ymo_area& area = MakeArea();
  area.open();
  {
    WaitServices svc;
    platform::set_file_faults({.refused_locks = 5});
    area.lock();
    area.unlock();
    EXPECT_EQ(platform::file_faults().refused_locks, 5);
    EXPECT_TRUE(svc.calls.empty());
  }
  msgbase_settings.locking = 1;
  WaitServices svc;
  platform::set_file_faults({.refused_locks = 2});
  area.lock();
  if (platform::file_faults().refused_locks == 2) {
    EXPECT_TRUE(svc.calls.empty()) << "a driver that never locks waits for nothing";
  } else {
    EXPECT_EQ(svc.retries(), (std::vector<unsigned long>{1, 2, 0}));
    for (const WaitServices::Call& c : svc.calls) EXPECT_EQ(c.kind, 1);
  }
  // A writer finds the lock held and leaves it so.
  EXPECT_NE(SaveNew(area, "Locked", "Text\r"), 0u);
  area.unlock();
  area.close();
}

TEST_P(DriverContract, GivingUpOnALockIsTheLockError) {
  msgbase_settings.locking = 1;
  ymo_area& area = MakeArea();
  area.open();
  platform::set_file_faults({.refused_locks = 1});
  area.lock();
  const bool locks = platform::file_faults().refused_locks == 0;
  area.unlock();
  if (!locks) GTEST_SKIP() << "the driver never locks";
  EXPECT_EXIT(
      {
        WaitServices svc;
        svc.answer = [](unsigned long) { return 0; };
        platform::set_file_faults({.refused_locks = 1000});
        area.lock();
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 2u);
  EXPECT_TRUE(StartsWith(l[0], "! Lock error exit at [")) << l[0];
  EXPECT_EQ(l[1], std::string("! A ") + word() + " msgbase file could not be locked.");
  area.close();
}

// ---- round trips -------------------------------------------------------------------

TEST_P(DriverContract, SaveLoadChangeAndDeleteRoundTrip) {
  ymo_area& area = MakeArea();
  area.open();
  MsgPtr next = NewMsg();
  area.new_msgno(*next);
  const uint32_t first = SaveNew(area, "First", "One line\rTwo line\r", "Test User");
  ASSERT_NE(first, 0u);
  EXPECT_EQ(first, next->msgno) << "new_msgno tells the number a save takes";
  const uint32_t second = SaveNew(area, "Second", "Other\r");
  ASSERT_GT(second, first);
  EXPECT_EQ(area.msgnos->count, 2);
  EXPECT_EQ(area.msgnos->NumberAt(1), first);
  EXPECT_EQ(area.msgnos->NumberAt(2), second);

  MsgPtr m = Load(area, first);
  ASSERT_TRUE(m);
  EXPECT_STREQ(m->by, "Some Sender");
  EXPECT_STREQ(m->to, "Test User");
  EXPECT_STREQ(m->subject, "First");
  EXPECT_EQ(m->written, kWritten);
  EXPECT_STREQ(m->txt, "One line\rTwo line\r");
  MsgPtr h = Load(area, first, false);
  ASSERT_TRUE(h);
  EXPECT_STREQ(h->subject, "First");

  // A changed text and subject, then a header alone (the link to the
  // other message): each reads back, and the other message stays.
  SetText(*m, "A longer text than the one it replaces\r");
  copy_bounded(m->subject, "Renamed", sizeof m->subject);
  ASSERT_TRUE(area.save_msg(kSaveChanged, *m));
  const bool renumbers = GetParam().row->changed_text_renumbers;
  if (renumbers)
    EXPECT_GT(m->msgno, second) << "the changed copy is the newest message";
  else
    EXPECT_EQ(m->msgno, first);
  const uint32_t changed = m->msgno;
  m->reply_to = second;
  ASSERT_TRUE(area.save_hdr(kSaveChanged, *m));
  const std::string renamed = std::to_string(changed) + " Renamed|A longer text than the one it replaces\r";
  const std::string other = std::to_string(second) + " Second|Other\r";
  const std::vector<std::string> want =
      renumbers ? std::vector<std::string>{other, renamed} : std::vector<std::string>{renamed, other};
  EXPECT_EQ(Contents(area), want);
  if (renumbers) {
    MsgPtr old = Load(area, first, false);
    EXPECT_TRUE(!old || old->attr.has(kAttrDel)) << "the old copy is deleted";
  }
  MsgPtr linked = Load(area, changed, false);
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->reply_to, second);

  // A deleted message is gone, or kept marked deleted where the format
  // keeps deleted messages until the base is packed.
  ASSERT_TRUE(area.del_msg(*m));
  for (int pass = 0; pass < 2; ++pass) {
    MsgPtr gone = Load(area, changed);
    EXPECT_TRUE(!gone || gone->attr.has(kAttrDel)) << pass;
    MsgPtr other = Load(area, second);
    ASSERT_TRUE(other);
    EXPECT_STREQ(other->subject, "Second");
    area.close();
    area.open();
  }
  area.close();
}

TEST_P(DriverContract, ScanCountsWithTheAreaClosedAndOpen) {
  ymo_area& area = MakeArea();
  area.open();
  for (const char* s : {"A", "B", "C"}) ASSERT_NE(SaveNew(area, s, "Text\r"), 0u);
  area.close();
  area.msgnos->Clear();
  area.scan_area();
  EXPECT_EQ(area.open_count, 0) << "the count scan leaves a closed area closed";
  EXPECT_EQ(area.msgnos->count_mirror, 3) << "the count the area list shows";

  area.open();
  area.scan();
  ASSERT_EQ(area.msgnos->count, 3);
  EXPECT_LT(area.msgnos->NumberAt(1), area.msgnos->NumberAt(2));
  EXPECT_LT(area.msgnos->NumberAt(2), area.msgnos->NumberAt(3));
  area.close();
}

TEST_P(DriverContract, PersonalScanFindsUnreadMailToTheUser) {
  ymo_area& area = MakeArea();
  area.open();
  const uint32_t mine = SaveNew(area, "For me", "Text\r", "Test User");
  ASSERT_NE(SaveNew(area, "For all", "Text\r", "All"), 0u);
  const uint32_t also = SaveNew(area, "For me too", "Text\r", "test user");
  area.close();
  area.scan_area_pm();
  ASSERT_EQ(area.pmlist->count, 2);
  EXPECT_EQ(area.pmlist->NumberAt(1), mine);
  EXPECT_EQ(area.pmlist->NumberAt(2), also);
}

TEST_P(DriverContract, LastReadIsKeptAcrossCloseAndOpen) {
  ymo_area& area = MakeArea();
  area.open();
  for (const char* s : {"A", "B", "C"}) ASSERT_NE(SaveNew(area, s, "Text\r"), 0u);
  const uint32_t second = area.msgnos->NumberAt(2);
  area.lastread_index = 2;
  area.lastread_msgno = second;
  area.close();
  area.lastread_index = area.lastread_msgno = 0;
  area.open();
  EXPECT_EQ(area.lastread_index, 2u);
  EXPECT_EQ(area.lastread_msgno, second);
  area.close();
}

// ---- saves that fail ------------------------------------------------------------------

// A disk that fills at every point of a new message's writes: each failed
// save names a file of the base and the reason, and leaves the base reading
// as it did; the first budget that suffices stores the message whole.
TEST_P(DriverContract, ASaveCutShortByAFullDiskLeavesTheBaseAsItWas) {
  ymo_area& area = MakeArea();
  area.open();
  ASSERT_NE(SaveNew(area, "Kept", "The text that stays\r"), 0u);
  const std::vector<std::string> before = Contents(area);
  const std::string text = "A new message of some length, " + std::string(200, 'x') + "\r";
  bool stored = false;
  for (int64_t budget = 0; budget < 8192 && !stored; budget += 7) {
    SCOPED_TRACE(budget);
    MsgPtr m = NewMsg();
    copy_bounded(m->to, "All", sizeof m->to);
    copy_bounded(m->subject, "New", sizeof m->subject);
    SetText(*m, text);
    platform::set_file_faults({.write_budget = budget});
    const MsgSaveStatus saved = area.save_msg(kSaveNew, *m);
    platform::set_file_faults({});
    if (saved) {
      stored = true;
      break;
    }
    EXPECT_NE(saved.file.find(dir_.path()), std::string::npos) << saved.file;
    EXPECT_EQ(saved.reason, "No space left on device");
    EXPECT_EQ(m->msgno, 0u);
    EXPECT_EQ(Contents(area), before);
    // What another program opening the base would see.
    area.close();
    area.open();
    ASSERT_EQ(Contents(area), before);
  }
  ASSERT_TRUE(stored);
  std::vector<std::string> after = before;
  after.push_back(std::to_string(area.msgnos->NumberAt(2)) + " New|" + text);
  area.close();
  area.open();
  EXPECT_EQ(Contents(area), after);
  area.close();
}

// A change that can write nothing at all reports it and keeps the message
// as it was. (A change cut short part-way leaves it as it was too: see the
// kill test, tests/ymb3/kill_save_test.cpp.)
TEST_P(DriverContract, AChangeThatCannotWriteFailsAndKeepsTheMessage) {
  ymo_area& area = MakeArea();
  area.open();
  const uint32_t n = SaveNew(area, "Kept", "The text that stays\r");
  ASSERT_NE(n, 0u);
  const std::vector<std::string> before = Contents(area);
  MsgPtr m = Load(area, n);
  ASSERT_TRUE(m);
  SetText(*m, "A changed text that is longer than the one before it\r");
  platform::set_file_faults({.write_budget = 0});
  const MsgSaveStatus changed = area.save_msg(kSaveChanged, *m);
  const MsgSaveStatus header = area.save_hdr(kSaveChanged, *m);
  platform::set_file_faults({});
  EXPECT_FALSE(changed);
  EXPECT_FALSE(header);
  EXPECT_EQ(changed.reason, "No space left on device");
  EXPECT_EQ(Contents(area), before);
  area.close();
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverContract, ::testing::ValuesIn(StoringDrivers()), CaseName);

}  // namespace
