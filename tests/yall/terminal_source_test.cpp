// The terminal key source on a pseudo-terminal and a pipe: raw mode and key
// reporting taken and given back, keys read under the installed clock, the
// end of input, the signals it catches.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "yall/platform/clock.h"
#include "yall/platform/terminal_keys.h"

namespace {

using platform::KeyEvent;

const std::string kCsi = "\x1b[";

// A pseudo-terminal pair (fixture setup only).
struct Pty {
  // On failure the constructor just returns and leaves `slave` at -1, which is what the tests
  // assert on first. O_NOCTTY keeps the pair from becoming the test process's controlling
  // terminal.
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  // What the program wrote to the terminal, waiting up to 1 s for it.
  std::string output(size_t want) {
    // The limit applies to each wait, not to the whole call, and a short result means the terminal
    // fell silent. A read may also bring more than `want` bytes, so unexpected extra output shows
    // up in the comparison.
    std::string s;
    while (s.size() < want) {
      struct pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) break;
      char buf[64];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  void type(const std::string& bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  int master = -1;
  int slave = -1;
};

class TerminalSourceTest : public ::testing::Test {
 protected:
  // Time stands still unless a test advances it. The clock is a member of the fixture, so TearDown
  // must detach it before it is destroyed.
  void SetUp() override { platform::set_clock(&clock_); }
  void TearDown() override { platform::set_clock(nullptr); }
  platform::FakeClock clock_;
};

TEST_F(TerminalSourceTest, OpenTakesTheTerminalRawAndCloseGivesItBack) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  struct termios before;
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  // Checks the starting point: if the terminal were already raw, restoring it would prove nothing.
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    platform::TerminalKeySource source(pty.slave, pty.slave);
    source.open();
    EXPECT_TRUE(source.is_open());
    struct termios raw;
    ASSERT_EQ(tcgetattr(pty.slave, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    // This sequence asks xterm for modifyOtherKeys level 2; the shorter one after close() resets
    // it.
    EXPECT_EQ(pty.output(7), "\x1b[>4;2m");

    // Ctrl-C arrives as a key, not as a signal.
    pty.type("\x03" + kCsi + "A");
    EXPECT_TRUE(source.wait(1000));
    KeyEvent e;
    ASSERT_TRUE(source.take(e));
    EXPECT_EQ(e.character, 0x03);
    ASSERT_TRUE(source.wait(1000));
    ASSERT_TRUE(source.take(e));
    EXPECT_EQ(e.virtual_key, platform::kVkUp);

    source.close();
    struct termios after;
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(pty.output(5), "\x1b[>4m");

    // The source is left open on purpose, so that the check after this block tests the restoring
    // done by the destructor.
    source.open();  // again, as after a child process
    EXPECT_EQ(pty.output(7), "\x1b[>4;2m");
  }
  struct termios after;
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST_F(TerminalSourceTest, ALoneEscIsDecidedByTheInstalledClock) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  platform::TerminalKeySource source(pty.slave, pty.slave);
  source.open();
  // Drains the key reporting request, which is not under test here.
  pty.output(7);
  pty.type("\x1b");
  struct pollfd p = {pty.slave, POLLIN, 0};
  // Waits until the byte has reached the slave side. Otherwise the failed peek below could just
  // mean that nothing had arrived yet.
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  KeyEvent e;
  EXPECT_FALSE(source.peek(e));
  // Only the fake clock moves, so the Esc is settled without real waiting.
  clock_.advance_ms(30);
  ASSERT_TRUE(source.take(e));
  EXPECT_EQ(e.virtual_key, platform::kVkEscape);
}

TEST_F(TerminalSourceTest, APipeIsReadAsItIsAndItsEndEndsTheWaits) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);  // fixture setup only
  platform::TerminalKeySource source(fds[0], fds[1]);
  source.open();
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  KeyEvent e;
  // The pipe's write end is also the source's output, so getting 'a' first shows that open() wrote
  // no request into it.
  ASSERT_TRUE(source.take(e));
  EXPECT_EQ(e.character, 'a');
  ::close(fds[1]);
  // Bytes already in the pipe must still be delivered after the writer closes; only then does the
  // end count.
  ASSERT_TRUE(source.take(e));
  EXPECT_EQ(e.character, 'b');
  EXPECT_FALSE(source.wait(200));
  EXPECT_TRUE(source.at_end());
  EXPECT_FALSE(platform::termination_requested());
  source.close();
  ::close(fds[0]);
}

TEST_F(TerminalSourceTest, TheInstalledSourceUninstallsItselfWhenDestroyed) {
  // Kept as a plain address because it is compared after the object is gone.
  const void* installed = nullptr;
  {
    platform::TerminalKeySource source(-1, -1);
    platform::set_key_source(&source);
    installed = &platform::key_source();
    EXPECT_EQ(installed, &source);
  }
  EXPECT_NE(static_cast<const void*>(&platform::key_source()), installed);
  EXPECT_FALSE(platform::key_source().wait(0));
}

TEST_F(TerminalSourceTest, SignalsAfterOpen) {
  struct Case {
    const char* label;
    int sig;
    bool terminates;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, true},
      {"SIGHUP", SIGHUP, true},
      {"SIGINT", SIGINT, false},
      {"SIGQUIT", SIGQUIT, false},
  };
  for (const Case& c : cases) {
    // Each signal is raised in a child process, and exit code 4 or 5 carries the answer back. A
    // signal that was not caught would kill the child, which matches neither code.
    EXPECT_EXIT(
        {
          platform::TerminalKeySource source(-1, -1);
          source.open();
          raise(c.sig);
          std::_Exit(platform::termination_requested() ? 4 : 5);
        },
        ::testing::ExitedWithCode(c.terminates ? 4 : 5), "")
        << c.label;
  }
}

}  // namespace
