#pragma once
// Key input from a terminal. The bytes a terminal sends for a key (plain
// characters, control bytes, ESC-prefixed Alt keys, CSI and SS3 sequences,
// xterm's modifyOtherKeys and the CSI-u form, UTF-8) become the key-event
// records of console.h, with the virtual-key codes, control-key states and
// code-page-437 characters that the keyboard layer's translation expects,
// so that a key gives the same KeyCode as on a PC console.
//
// TerminalKeyDecoder is the pure part: bytes and their arrival times in,
// events out; it never reads a clock itself. TerminalKeySource feeds it from
// the terminal (fd 0 by default) in raw mode.
//
// Keys that only modifyOtherKeys or CSI-u keep apart are listed in the
// README: without them a terminal sends the same bytes for Ctrl-Enter and
// Enter, Ctrl-Tab and Tab, Ctrl-Backspace and Ctrl-H, Ctrl+digit and other
// keys, and the keypad's keys and their twins.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "yall/platform/console.h"

struct termios;

namespace platform {

// Windows virtual-key codes the decoder produces.
enum : uint16_t {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkClear = 0x0C,  // keypad 5 with NumLock off
  kVkReturn = 0x0D,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,  // PgUp
  kVkNext = 0x22,   // PgDn
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkNumpad0 = 0x60,  // ... kVkNumpad0 + 9
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSeparator = 0x6C,
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,  // ... kVkF1 + 11 is F12
};

class TerminalKeyDecoder {
 public:
  // How long an ESC (or an unfinished sequence) waits for the bytes that
  // would make it part of a longer key.
  static constexpr uint64_t kEscapeTimeoutMs = 30;

  // The byte the terminal sends for Backspace (terminfo's kbs): 0x7F by
  // default. The other of 0x08 and 0x7F is then Ctrl-H (0x08) or
  // Ctrl-Backspace (0x7F).
  void set_backspace_byte(uint8_t byte) { backspace_ = byte; }
  uint8_t backspace_byte() const { return backspace_; }

  // Bytes read at now_ms. Complete keys become events at once; an unfinished
  // tail waits for more bytes or for expire().
  void feed(const void* bytes, size_t count, uint64_t now_ms);
  // Decides the unfinished tail once kEscapeTimeoutMs have passed since its
  // last byte: a lone ESC is Esc, ESC [ and ESC O are Alt-[ and Alt-O, other
  // unfinished sequences are dropped.
  void expire(uint64_t now_ms);
  // Milliseconds until the unfinished tail expires (0 when due); -1 when
  // there is none.
  int64_t expires_in(uint64_t now_ms) const;
  bool has_unfinished() const { return !pending_.empty(); }

  size_t ready() const { return events_.size(); }
  bool peek(KeyEvent& out) const;
  bool take(KeyEvent& out);
  void clear();

 private:
  size_t decode(const uint8_t* p, size_t n, bool final);
  size_t decode_plain(const uint8_t* p, size_t n, bool final, uint32_t mods);
  size_t decode_csi(const uint8_t* p, size_t n, bool final, uint32_t mods);
  size_t decode_ss3(const uint8_t* p, size_t n, bool final, uint32_t mods);
  // The final bytes that CSI and SS3 sequences share: the cursor keys, Home,
  // End, the keypad's centre and F1 to F4. False for any other byte.
  bool emit_cursor_final(uint8_t final_byte, uint32_t mods);
  void emit(uint16_t vk, uint32_t state, uint8_t ch);
  void emit_code(uint32_t code, uint32_t mods);
  void emit_control_byte(uint8_t byte, uint32_t mods);
  void run(bool final);
  uint64_t waited_since_last_byte(uint64_t now_ms) const {
    return now_ms > last_byte_ms_ ? now_ms - last_byte_ms_ : 0;
  }

  std::string pending_;
  uint64_t last_byte_ms_ = 0;
  std::deque<KeyEvent> events_;
  uint8_t backspace_ = 0x7F;
};

// The terminal's backspace byte from its terminfo entry (kbs), or 0x7F when
// the entry is missing or names a longer sequence.
uint8_t terminfo_backspace_byte();

// Reads keys from a terminal. open() puts the terminal into raw mode (no
// ICANON, ECHO, ISIG, IEXTEN, IXON, ICRNL) and asks it for modifyOtherKeys
// (CSI > 4 ; 2 m); close() undoes both: at exit and around child processes.
// The first open() installs the signal handlers: SIGHUP and SIGTERM request
// termination (termination_requested(), which the key wait checks), SIGINT
// and SIGQUIT are caught and ignored (with ISIG off the keys arrive as Ctrl-C
// and Ctrl-\; the handlers keep a Ctrl-C meant for a child process from
// ending the program, and are reset to the default in the child by exec).
// A descriptor that is no terminal (a pipe in tests) is read as it is.
// Times come from the installed clock (monotonic_ms).
class TerminalKeySource : public KeySource {
 public:
  explicit TerminalKeySource(int input_fd = 0, int output_fd = 1);
  // Closes, and uninstalls itself when it is the installed key source.
  ~TerminalKeySource() override;
  TerminalKeySource(const TerminalKeySource&) = delete;
  TerminalKeySource& operator=(const TerminalKeySource&) = delete;

  bool peek(KeyEvent& out) override;
  bool take(KeyEvent& out) override;
  // Waits up to ms for a key; returns early (false) when a signal asked the
  // program to end.
  bool wait(int ms) override;
  void open() override;
  void close() override;

  bool is_open() const { return open_; }
  // End of input: the terminal hung up (which also requests termination) or
  // the pipe was closed.
  bool at_end() const { return at_end_; }
  TerminalKeyDecoder& decoder() { return decoder_; }

 private:
  // Reads what is waiting without blocking and decides an expired ESC.
  void pump();

  int in_;
  int out_;
  bool open_ = false;
  bool raw_ = false;
  bool at_end_ = false;
  bool is_tty_ = false;
  bool backspace_known_ = false;
  std::unique_ptr<struct termios> saved_;
  TerminalKeyDecoder decoder_;
};

}  // namespace platform
