// Two processes saving into one Hudson or Yelvbase base at the same time,
// into different boards and into the same board, with locking on: every
// message of both is there afterwards, under its own number, with its
// text, counted once in the info file and listed once for the tosser; and
// each process's last-read number of its board survives the other's.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "board_fixture.h"

namespace {

constexpr int kPerProcess = 40;

std::string TextOf(int writer, int i) { return "writer " + std::to_string(writer) + " message " + std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 300), 'x'); }

TEST_P(BoardTest, TwoProcessesSavingAtOnceLoseNothing) {
  struct Case {
    const char* label;
    uint32_t boards[2];
  };
  const Case cases[] = {{"different boards", {1, 2}}, {"the same board", {3, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    msgbase_settings.locking = 1;
    Start();
    HudsExit();
    YelvExit();

    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        Start();
        YTag numbers;
        auto area = MakeArea(c.boards[w], kAreaNet, "NET", &numbers);
        area->open();
        for (int i = 0; i < kPerProcess; ++i) {
          SaveNew(*area, TextOf(w, i), "All", 1);
          if (i % 8 == 0) usleep(200);
        }
        area->lastread_index = static_cast<uint32_t>(numbers.count);
        area->close();
        YelvExit();
        HudsExit();
        _exit(0);
      }
      children[w] = pid;
    }
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    Start();
    std::set<std::string> texts;
    std::set<uint32_t> numbers;
    uint32_t total = 0;
    for (uint32_t board : std::set<uint32_t>{c.boards[0], c.boards[1]}) {
      YTag list;
      auto area = MakeArea(board, kAreaNet, "NET", &list);
      area->open();
      for (int32_t i = 1; i <= list.count; ++i) {
        MsgPtr m = Load(*area, list.NumberAt(i));
        ASSERT_TRUE(m);
        texts.insert(m->txt);
        numbers.insert(m->msgno);
      }
      total += static_cast<uint32_t>(list.count);
      EXPECT_EQ(State()->active(board), static_cast<uint32_t>(list.count));
      area->close();
    }
    EXPECT_EQ(total, 2u * kPerProcess);
    EXPECT_EQ(numbers.size(), 2u * kPerProcess);
    EXPECT_EQ(texts.size(), 2u * kPerProcess);
    for (int w = 0; w < 2; ++w)
      for (int i = 0; i < kPerProcess; ++i) EXPECT_TRUE(texts.count(TextOf(w, i))) << w << " " << i;
    EXPECT_EQ(State()->total(), 2u * kPerProcess);
    EXPECT_EQ(State()->high(), 2u * kPerProcess);
    // Every header listed once for the tosser.
    const std::string list = SysFile("netmail");
    EXPECT_EQ(list.size(), 2u * kPerProcess * sizes().width);
    if (c.boards[0] != c.boards[1]) {
      // Both last-read numbers are in the user's record.
      const std::string lr = File("lastread");
      const int w = static_cast<int>(sizes().width);
      EXPECT_NE(boardfixture::get(lr, sizes().width * (c.boards[0] - 1), w), 0u);
      EXPECT_NE(boardfixture::get(lr, sizes().width * (c.boards[1] - 1), w), 0u);
    }
    HudsExit();
    YelvExit();
    for (const char* stem : {"msghdr", "msgtxt", "msgidx", "msgtoidx", "msginfo", "lastread"})
      std::remove(path_of(stem).c_str());
    std::remove((sys_dir() + "/netmail" + ext()).c_str());
  }
}

}  // namespace
