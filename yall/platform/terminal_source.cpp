// The terminal as a key source: raw mode and key reporting while the program
// uses it, the signals that end the program or must not, and the bytes read
// from the terminal handed to the decoder.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "yall/platform/clock.h"
#include "yall/platform/terminal_keys.h"

namespace platform {

namespace {

// xterm's modifyOtherKeys level 2 reports Ctrl-Enter, Ctrl-Tab, Ctrl+digit
// and the like as CSI 27 ; mod ; code ~. Terminals without it ignore the
// request. Closing resets the mode to the terminal's own setting.
constexpr char kModifyOtherKeysOn[] = "\x1b[>4;2m";
constexpr char kModifyOtherKeysOff[] = "\x1b[>4m";

void on_termination_signal(int) { request_termination(); }
void on_ignored_signal(int) {}

// Once per process. A caught signal (unlike an ignored one) is reset to the
// default in a child process by exec, so children can still be interrupted.
// SA_RESTART keeps file operations from failing with EINTR; the key wait's
// poll() ends on a signal all the same.
void install_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = on_termination_signal;
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sa.sa_handler = on_ignored_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
}

void write_all(int fd, const char* text, size_t n) {
  while (n > 0) {
    const ssize_t done = ::write(fd, text, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    n -= static_cast<size_t>(done);
  }
}

}  // namespace

TerminalKeySource::TerminalKeySource(int input_fd, int output_fd) : in_(input_fd), out_(output_fd) {}

TerminalKeySource::~TerminalKeySource() {
  close();
  if (&key_source() == this) set_key_source(nullptr);
}

void TerminalKeySource::open() {
  if (open_) return;
  open_ = true;
  at_end_ = false;
  install_signal_handlers();
  is_tty_ = ::isatty(in_) != 0;
  if (!is_tty_) return;
  if (!saved_) saved_ = std::make_unique<struct termios>();
  if (tcgetattr(in_, saved_.get()) == 0) {
    struct termios raw = *saved_;
    // Every key arrives as typed, at once: no line editing, echo, signal
    // keys, flow control or CR/LF mapping; IEXTEN would take Ctrl-V and
    // Ctrl-O.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_ = tcsetattr(in_, TCSANOW, &raw) == 0;
  }
  if (!backspace_known_) {
    decoder_.set_backspace_byte(terminfo_backspace_byte());
    backspace_known_ = true;
  }
  if (raw_) write_all(::isatty(out_) ? out_ : in_, kModifyOtherKeysOn, sizeof kModifyOtherKeysOn - 1);
}

void TerminalKeySource::close() {
  if (!open_) return;
  open_ = false;
  if (!raw_) return;
  write_all(::isatty(out_) ? out_ : in_, kModifyOtherKeysOff, sizeof kModifyOtherKeysOff - 1);
  tcsetattr(in_, TCSADRAIN, saved_.get());
  raw_ = false;
}

void TerminalKeySource::pump() {
  while (open_ && !at_end_) {
    struct pollfd pfd = {in_, POLLIN, 0};
    if (::poll(&pfd, 1, 0) <= 0) break;
    if (pfd.revents & POLLNVAL) {
      at_end_ = true;
      break;
    }
    unsigned char buf[256];
    const ssize_t got = ::read(in_, buf, sizeof buf);
    if (got > 0) {
      decoder_.feed(buf, static_cast<size_t>(got), clock().monotonic_ms());
      continue;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) break;
    // End of input; on a terminal (0 or EIO) it hung up.
    at_end_ = true;
    if (is_tty_) request_termination();
  }
  decoder_.expire(clock().monotonic_ms());
}

bool TerminalKeySource::peek(KeyEvent& out) {
  pump();
  return decoder_.peek(out);
}

bool TerminalKeySource::take(KeyEvent& out) {
  pump();
  return decoder_.take(out);
}

bool TerminalKeySource::wait(int ms) {
  Clock& c = clock();
  const uint64_t start = c.monotonic_ms();
  // Time spent in poll() time-outs counts as well, so that the wait ends
  // under a clock that stands still.
  int64_t polled = 0;
  for (;;) {
    pump();
    if (decoder_.ready()) return true;
    if (termination_requested()) return false;
    const uint64_t now = c.monotonic_ms();
    int64_t left = static_cast<int64_t>(ms) - static_cast<int64_t>(now - start);
    if (static_cast<int64_t>(ms) - polled < left) left = static_cast<int64_t>(ms) - polled;
    if (left <= 0) return false;
    // Wake up when an ESC is due to be decided.
    const int64_t due = decoder_.expires_in(now);
    if (due >= 0 && due < left) left = due > 0 ? due : 1;
    const int slice = static_cast<int>(left);
    if (!open_ || at_end_) {
      c.sleep_ms(static_cast<uint32_t>(slice));
      polled += slice;
      continue;
    }
    struct pollfd pfd = {in_, POLLIN, 0};
    const int r = ::poll(&pfd, 1, slice);
    if (r == 0 || (r < 0 && errno != EINTR)) polled += slice;
  }
}

}  // namespace platform
