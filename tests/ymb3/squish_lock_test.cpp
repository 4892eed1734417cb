// Sharing a Squish base: the write lock (byte 0 of .sqd) waited for while
// another program holds it, the header and index written back before it is
// released (also by close and suspend), a caller's lock kept through the
// times-read update, giving up the wait, and two processes saving into one
// area at once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <set>
#include <string>

#include "squish_fixture.h"
#include "yall/services.h"

namespace {

using namespace sqoff;

// Whether another program could take the write lock now.
bool LockIsFree(const std::string& sqd) {
  int fd = platform::open_file(sqd, platform::kOpenReadWrite, platform::kShareDenyNone);
  bool free = platform::lock_range(fd, 0, 1) == 0;
  platform::close_file(fd);
  return free;
}

// Tries again at once, for processes that fight over one lock: the waiter
// then takes the lock the moment it is released, and reads whatever the
// files hold at that moment.
struct QuickWait : ApplicationServices {
  int locked_file_wait(unsigned long, int, const char*) override {
    sched_yield();
    return 1;
  }
};

class SquishLock : public SquishTest {
 protected:
  void SetUp() override {
    SquishTest::SetUp();
    msgbase_settings.locking = 1;
  }
  void TearDown() override {
    SetApplicationServices(nullptr);
    SquishTest::TearDown();
  }
  std::string sqd() const { return base() + ".sqd"; }
};

TEST_F(SquishLock, SaveWaitsForTheLockAndLeavesTheFilesWrittenWhenItIsFree) {
  auto area = MakeArea();
  area->open();
  struct Svc : ApplicationServices {
    int holder = -1;
    int waits = 0;
    int locked_file_wait(unsigned long retry, int kind, const char*) override {
      EXPECT_EQ(kind, 1);
      if (retry == 1) platform::unlock_range(holder, 0, 1);
      waits += retry != 0;
      return 1;
    }
  } svc;
  svc.holder = platform::open_file(sqd(), platform::kOpenReadWrite, platform::kShareDenyNone);
  ASSERT_EQ(platform::lock_range(svc.holder, 0, 1), 0);
  SetApplicationServices(&svc);
  uint32_t n = SaveNew(*area, "All", "Text\r");
  EXPECT_EQ(svc.waits, 1);
  EXPECT_FALSE(area->area_record()->locked);
  EXPECT_TRUE(LockIsFree(sqd()));
  // What another program reads once it has the lock.
  EXPECT_EQ(Sqd32(kTotalMsgs), 1u);
  EXPECT_EQ(Sqi32(4), n);
  platform::close_file(svc.holder);
  area->close();
}

TEST_F(SquishLock, TimesReadKeepsALockItsCallerHolds) {
  auto area = MakeArea();
  area->open();
  uint32_t n = SaveNew(*area, "All", "Text\r");
  const size_t attr_at = 256 + 28;
  struct Case {
    const char* name;
    bool caller_locks;
    uint32_t timesread;
    bool seen_before, seen_after;
  };
  const Case cases[] = {
      {"caller holds the lock", true, 2, false, true},
      {"no lock held before", false, 1, false, true},
      {"times read 0 leaves a stored seen bit", false, 0, true, true},
      {"times read 0 sets nothing", true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = File("sqd");
    uint32_t attr = squishfixture::get32(bytes, attr_at);
    squishfixture::put32(bytes, attr_at, c.seen_before ? attr | 0x00080000u : attr & ~0x00080000u);
    WriteFile("sqd", bytes);
    if (c.caller_locks) area->lock();
    MsgPtr m = NewMsg();
    m->msgno = n;
    m->timesread = c.timesread;
    area->update_timesread(*m);
    EXPECT_EQ(area->area_record()->locked, c.caller_locks);
    EXPECT_EQ(LockIsFree(sqd()), !c.caller_locks);
    EXPECT_EQ((Sqd32(attr_at) & 0x00080000u) != 0, c.seen_after);
    if (c.caller_locks) area->unlock();
    EXPECT_TRUE(LockIsFree(sqd()));
  }
  area->close();
}

TEST_F(SquishLock, HeaderAndIndexAreWrittenWhileTheLockIsHeldAndCloseAndSuspendReleaseIt) {
  for (bool suspend : {false, true}) {
    SCOPED_TRACE(suspend ? "suspend" : "close");
    std::string name = suspend ? "suspended" : "closed";
    auto area = MakeArea(name);
    area->open();
    area->lock();
    uint32_t n = SaveNew(*area, "All", "Saved under the caller's lock\r");
    EXPECT_TRUE(area->area_record()->locked);
    EXPECT_FALSE(LockIsFree(base(name) + ".sqd"));
    // Another program that waits for the lock finds header and index
    // written when it gets it.
    EXPECT_EQ(Sqd32(kTotalMsgs, name), 1u);
    EXPECT_EQ(Sqi32(4, name), n);
    if (suspend) {
      area->suspend();
      area->resume();
    } else {
      area->close();
    }
    EXPECT_TRUE(LockIsFree(base(name) + ".sqd"));
    EXPECT_EQ(Sqd32(kTotalMsgs, name), 1u);
    EXPECT_EQ(Sqi32(4, name), n);
    EXPECT_EQ(CheckBase(name), "");
    if (suspend) area->close();
  }
}

TEST_F(SquishLock, GivingUpTheLockIsFatal) {
  auto area = MakeArea();
  area->open();
  struct GiveUp : ApplicationServices {
    int locked_file_wait(unsigned long, int, const char*) override { return 0; }
  } svc;
  int holder = platform::open_file(sqd(), platform::kOpenReadWrite, platform::kShareDenyNone);
  ASSERT_EQ(platform::lock_range(holder, 0, 1), 0);
  SetApplicationServices(&svc);
  EXPECT_EXIT(SaveNew(*area, "All", "x\r"), ::testing::ExitedWithCode(34), "");
  std::vector<std::string> l = log_.lines();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0].rfind("! Lock error exit at [", 0), 0u) << l[0];
  EXPECT_EQ(l[1], "! A Squish msgbase file could not be locked.");
  EXPECT_EQ(l[2], ": " + base() + ".SQD.");
  platform::close_file(holder);
  area->close();
}

TEST_F(SquishLock, TwoProcessesSavingAtOnceLoseNothing) {
  // The base exists before both start, as a tosser's would.
  {
    auto area = MakeArea();
    area->open();
    area->close();
  }
  constexpr int kEach = 60;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      QuickWait wait;
      SetApplicationServices(&wait);
      YTag numbers, personal;
      SquishArea area;
      area.names.Build("TEST.ECHO", "", base().c_str());
      area.type = kAreaEcho;
      area.format = kFormatSquish;
      area.msgnos = &numbers;
      area.pmlist = &personal;
      area.open();
      for (int i = 0; i < kEach; ++i) {
        MsgRecord* m = NewMsgRecord();
        std::snprintf(m->to, sizeof m->to, "All");
        m->txt = YSTRDUP(("process " + std::to_string(p) + " message " + std::to_string(i) + "\r").c_str());
        if (!area.save_msg(kSaveNew, *m)) _exit(3);
        // Every few, one of its own is rewritten longer, so that frames move
        // and free frames are reused while the other process appends.
        if (i % 5 == 4) {
          m->msgno = numbers.NumberAt(numbers.count);
          area.load_msg(*m);
          std::string longer = std::string(m->txt) + std::string(200, 'p');
          YFREE(m->txt);
          m->txt = YSTRDUP(longer.c_str());
          if (!area.save_msg(kSaveChanged, *m)) _exit(4);
        }
        FreeMsgRecord(m);
      }
      area.close();
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  EXPECT_EQ(CheckBase(), "");
  auto area = MakeArea();
  area->open();
  ASSERT_EQ(msgnos_.count, 2 * kEach);
  std::set<std::string> texts;
  for (int32_t i = 1; i <= msgnos_.count; ++i) {
    MsgPtr m = Load(*area, msgnos_.NumberAt(i));
    ASSERT_TRUE(m);
    std::string t = m->txt;
    texts.insert(t.substr(0, t.find('\r')));
  }
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kEach; ++i)
      EXPECT_EQ(texts.count("process " + std::to_string(p) + " message " + std::to_string(i)), 1u) << p << "/" << i;
  EXPECT_EQ(Sqd32(kNextMsgno), 2u + 2 * kEach);
  area->close();
}

}  // namespace
