// The rules of the driver interface, shown on the JAM driver: open
// counting and its fatal reports, the record pool, the busy-file and lock
// retries through LockedFileWait, locking only when enabled, the start-up
// and shut-down order, and the empty drivers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "jam_fixture.h"
#include "wait_services.h"
#include "yall/fatal.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"

namespace {

// Searching backwards from position 0 can only match at the very start, so the rest of the line is
// not looked at.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

using MsgBaseRules = JamTest;

TEST_F(MsgBaseRules, TwoOpensScanOnceAndOnlyTheLastCloseCloses) {
  msgbase_settings.verbose = 1;
  auto area = MakeArea();
  area->open();
  area->open();
  EXPECT_EQ(area->open_count, 2);
  int scans = 0;
  // Each matching line adds 1, so a second scan by the second open would make this 2.
  for (const std::string& l : log_.lines()) scans += StartsWith(l, "- TEST.ECHO: t:0");
  EXPECT_EQ(scans, 1);
  area->close();
  // The first close only takes the count from 2 to 1; the record goes back when it reaches 0.
  EXPECT_NE(area->area_record(), nullptr);
  area->close();
  EXPECT_EQ(area->area_record(), nullptr);
  EXPECT_EQ(area->open_count, 0);
}

TEST_F(MsgBaseRules, ThirdOpenIsFatal) {
  auto area = MakeArea();
  // The statement runs in a child process, so the opens do not change this process's area and it
  // needs no close here. The report comes back through the log.
  EXPECT_EXIT(
      {
        area->open();
        area->open();
        area->open();
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_TRUE(StartsWith(l[0], "! Test error exit at [msgbase.cpp,")) << l[0];
  EXPECT_EQ(l[1], "! Trying to open a JAM msgbase more than twice.");
  EXPECT_EQ(l[2], ": TEST.ECHO, " + base() + ".");
  EXPECT_EQ(l[3], "+ Info: This indicates a serious bug.");
  EXPECT_EQ(l[4], "+ Advice: Report to the Author immediately.");
}

TEST_F(MsgBaseRules, CloseOfAClosedAreaIsFatal) {
  auto area = MakeArea();
  // The first close brings the count to 0, which leaves the second one nothing to undo.
  EXPECT_EXIT(
      {
        area->open();
        area->close();
        area->close();
      },
      ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], "! Trying to close an already closed JAM msgbase.");
  EXPECT_EQ(l[2], ": TEST.ECHO, " + base() + ".");
  EXPECT_EQ(l[3], "+ Info: This indicates a potentially serious bug.");
  EXPECT_EQ(l[4], "+ Advice: Report to the Author immediately.");
}

TEST_F(MsgBaseRules, PoolHoldsTwoAreasAndRefusesAThird) {
  auto a = MakeArea("a", kAreaEcho, "A");
  auto b = MakeArea("b", kAreaEcho, "B");
  auto c = MakeArea("c", kAreaEcho, "C");
  // Two areas are open at the same time below, so each gets a message number list of its own.
  YTag na, nb, nc;
  a->msgnos = &na;
  b->msgnos = &nb;
  c->msgnos = &nc;
  a->open();
  b->open();
  // Given back out of stack order, a record is still taken only once.
  a->close();
  c->open();
  // b still holds its record, so c must have been given the one that a returned.
  EXPECT_NE(b->area_record(), c->area_record());
  // b and c now hold both records. The failing open happens in the child only, so both areas are
  // still open here and are closed below.
  EXPECT_EXIT(a->open(), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], "! Trying to open more than two JAM msgbases at once.");
  c->close();
  b->close();
}

TEST_F(MsgBaseRules, OpenWithoutStartIsFatal) {
  // Undoes the start made by the fixture, so the open below meets a driver that is not running.
  JamExit();
  auto area = MakeArea();
  EXPECT_EXIT(area->open(), ::testing::ExitedWithCode(34), "");
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], "! A JAM msgbase was opened before its driver was started.");
}

TEST_F(MsgBaseRules, BusyFileIsWaitedForWithRisingCounts) {
  WaitServices svc;
  auto area = MakeArea();
  std::string jdx = base() + ".jdx";
  // Created here because the area has no files yet. Sharing is denied altogether, so the driver
  // finds the file busy until this handle is closed.
  int holder = platform::open_file(jdx, platform::kOpenReadWrite | platform::kOpenCreate, platform::kShareDenyAll);
  ASSERT_GE(holder, 0);
  // Returning 1 asks for another try. The file is released during the second call, so the third
  // attempt to open it succeeds.
  svc.answer = [&](unsigned long retry) {
    if (retry == 2) platform::close_file(holder);
    return 1;
  };
  area->open();
  // The final 0 is the call made once the wait has ended, after the rising counts 1 and 2.
  EXPECT_EQ(svc.retries(), (std::vector<unsigned long>{1, 2, 0}));
  for (const auto& c : svc.calls) {
    // Kind 0 marks a wait for a file to open; a wait for a lock has kind 1.
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.path, jdx);
  }
  EXPECT_NE(area->area_record(), nullptr);
  area->close();
}

TEST_F(MsgBaseRules, GivingUpOnABusyFileIsTheOpenError) {
  auto area = MakeArea();
  std::string jdx = base() + ".jdx";
  int holder = platform::open_file(jdx, platform::kOpenReadWrite | platform::kOpenCreate, platform::kShareDenyAll);
  ASSERT_GE(holder, 0);
  EXPECT_EXIT(
      {
        WaitServices svc;
        svc.answer = [](unsigned long retry) { return retry < 3 ? 1 : 0; };
        area->open();
      },
      ::testing::ExitedWithCode(34), "");
  platform::close_file(holder);
  auto l = ReportLines(log_);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(StartsWith(l[0], "! Open error exit at [msgbase.cpp,")) << l[0];
  EXPECT_EQ(l[1], "! A JAM msgbase file could not be opened.");
  EXPECT_EQ(l[2], ": " + jdx + ".");
  EXPECT_TRUE(StartsWith(l[3], ": ")) << l[3];
}

TEST_F(MsgBaseRules, OtherOpenFailuresAreNotRetried) {
  WaitServices svc;
  auto area = MakeArea();
  // The directory does not exist, a failure that waiting cannot cure. The report names .jhr, the
  // file whose open failed.
  area->names.Build("TEST.ECHO", "", dir_.file("no/such/dir/area").c_str());
  EXPECT_EXIT(area->open(), ::testing::ExitedWithCode(34), "");
  EXPECT_TRUE(svc.calls.empty());
  auto l = ReportLines(log_);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[1], "! A JAM msgbase file could not be opened.");
  EXPECT_EQ(l[2], ": " + dir_.file("no/such/dir/area") + ".jhr.");
}

TEST_F(MsgBaseRules, LockIsRetriedWhileHeldElsewhere) {
  msgbase_settings.locking = 1;
  WaitServices svc;
  auto area = MakeArea();
  area->open();
  // Opened after the area, since the open without the create flag needs the file to exist. Sharing
  // is not denied, so the lock is the only thing the two handles compete for.
  int holder = platform::open_file(base() + ".jhr", platform::kOpenReadWrite, platform::kShareDenyNone);
  ASSERT_GE(holder, 0);
  // One byte at offset 0 is enough to block the driver, whose own lock covers that byte.
  ASSERT_EQ(platform::lock_range(holder, 0, 1), 0);
  svc.answer = [&](unsigned long retry) {
    if (retry == 2) platform::unlock_range(holder, 0, 1);
    return 1;
  };
  area->lock();
  EXPECT_TRUE(area->area_record()->locked);
  EXPECT_EQ(svc.retries(), (std::vector<unsigned long>{1, 2, 0}));
  EXPECT_EQ(svc.calls[0].kind, 1);
  // A lock wait names the area's base path without an extension, whereas an open wait names the
  // single file.
  EXPECT_EQ(svc.calls[0].path, base());
  // Held by us now: the other holder cannot take it.
  EXPECT_NE(platform::lock_range(holder, 0, 1), 0);
  area->unlock();
  EXPECT_EQ(platform::lock_range(holder, 0, 1), 0);
  platform::close_file(holder);
  area->close();
}

TEST_F(MsgBaseRules, GivingUpOnALockIsTheLockError) {
  msgbase_settings.locking = 1;
  auto area = MakeArea();
  area->open();
  int holder = platform::open_file(base() + ".jhr", platform::kOpenReadWrite, platform::kShareDenyNone);
  ASSERT_EQ(platform::lock_range(holder, 0, 1), 0);
  EXPECT_EXIT(
      {
        WaitServices svc;
        svc.answer = [](unsigned long) { return 0; };
        area->lock();
      },
      ::testing::ExitedWithCode(34), "");
  platform::close_file(holder);
  auto l = ReportLines(log_);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(StartsWith(l[0], "! Lock error exit at [msgbase.cpp,")) << l[0];
  EXPECT_EQ(l[1], "! A JAM msgbase file could not be locked.");
  // The extension is in capitals in this report, unlike the .jhr of the open error.
  EXPECT_EQ(l[2], ": " + base() + ".JHR.");
  // The lock failed in the child only; here the area is still open with a count of 1.
  area->close();
}

TEST_F(MsgBaseRules, WithLockingOffNoLockIsTaken) {
  WaitServices svc;
  auto area = MakeArea();
  area->open();
  int holder = platform::open_file(base() + ".jhr", platform::kOpenReadWrite, platform::kShareDenyNone);
  // With this lock held, any attempt by the driver to lock would have to go through the wait
  // service, so the empty call list below proves that none was made.
  ASSERT_EQ(platform::lock_range(holder, 0, 1), 0);
  area->lock();
  EXPECT_FALSE(area->area_record()->locked);
  MsgPtr m = NewMsg();
  std::snprintf(m->to, sizeof m->to, "%s", "Someone");
  SetText(*m, "Hello\r");
  // Saving works without the lock too, although another handle holds it.
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  area->unlock();
  area->close();
  EXPECT_TRUE(svc.calls.empty());
  // The other holder's lock was never disturbed.
  EXPECT_EQ(platform::unlock_range(holder, 0, 1), 0);
  platform::close_file(holder);
  EXPECT_EQ(msgnos_.count, 0);  // emptied by the close
}

TEST(MsgBaseEmptyDrivers, EverySlotDoesNothing) {
  XbbsArea xbbs;
  SepArea sep;
  // The casts give both pointers one type, without which the braced list could not be looped over.
  for (ymo_area* area : {static_cast<ymo_area*>(&xbbs), static_cast<ymo_area*>(&sep)}) {
    MsgPtr m = NewMsg();
    m->msgno = 1;
    char name[32] = "Some*";
    // Starts as null so that a line added by make_dump_msg would show.
    MsgLine* head = nullptr;
    area->open();
    area->scan();
    EXPECT_EQ(area->load_hdr(*m), 0);
    EXPECT_EQ(area->load_msg(*m), 0);
    EXPECT_EQ(area->lookup_user(name), nullptr);
    EXPECT_EQ(area->renumber(), 0);
    EXPECT_EQ(area->make_dump_msg(&head, *m), nullptr);
    EXPECT_EQ(head, nullptr);
    // Nothing can be stored, and a save says so.
    EXPECT_FALSE(area->save_msg(kSaveNew, *m));
    EXPECT_FALSE(area->save_hdr(kSaveChanged, *m));
    EXPECT_FALSE(area->del_msg(*m));
    area->close();
    // A second close is fatal in the JAM driver, but here neither open nor close touches the
    // count, which stays 0.
    area->close();
    EXPECT_EQ(area->open_count, 0);
  }
  EXPECT_EQ(xbbs.area_record, nullptr);
  EXPECT_EQ(xbbs.driver_settings, nullptr);
  // Called although this test started nothing, so the exit has to cope with settings that are
  // still null.
  XbbsExit();
}

}  // namespace
