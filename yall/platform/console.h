#pragma once
// The console as the toolkit sees it: an in-memory screen of cells that the
// video layer writes and reads (nothing is ever read back from a terminal),
// a presenter that shows the screen on a terminal, and a source of key
// events shaped like the console input records the keyboard layer
// translates: {virtual-key code, control-key state, character}.
//
// Without a terminal (tests, or before the screen is opened) the presenter
// is headless: presenting does nothing and the screen is just memory. Tests
// install a ScriptedKeySource to type keys.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

// ---- the screen ------------------------------------------------------------

// One screen cell: a code-page-437 character and a PC text attribute
// (foreground bits 0-3, background bits 4-6, blink/bright background bit 7).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell& o) const { return ch == o.ch && attr == o.attr; }
};

class Screen {
 public:
  Screen() { resize(25, 80); }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Resizing keeps what fits and blanks the rest.
  void resize(int rows, int columns);
  bool inside(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }
  // Cells outside the screen read as a blank and are never written.
  Cell get(int row, int column) const;
  void set(int row, int column, Cell cell);
  Cell* row_cells(int row) { return &cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_)]; }
  const Cell* row_cells(int row) const { return &cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_)]; }
  // The text of a row (characters only), for tests and diagnostics.
  std::string row_text(int row) const;

  // The cursor as the terminal should show it.
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = true;
  int cursor_size = 13;  // percent of the cell: 13 insert, 90 overwrite

 private:
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> cells_;
};

Screen& screen();

// ---- the presenter -----------------------------------------------------------

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Takes over the terminal; false when there is none. The screen is resized
  // to the terminal's size.
  virtual bool open() { return false; }
  // Gives the terminal back as it was found.
  virtual void close() {}
  // Shows the cells that changed since the last call, and the cursor.
  virtual void present(const Screen&) {}
  virtual void bell() {}
  virtual void set_title(const char*) {}
  // Around a child process: the terminal in its normal mode, then taken back
  // and repainted whole.
  virtual void suspend() {}
  virtual void resume() {}
  // The terminal's size now (after SIGWINCH); false when unknown.
  virtual bool terminal_size(int& rows, int& columns) {
    (void)rows;
    (void)columns;
    return false;
  }
  virtual bool is_terminal() const { return false; }
  // The terminal changed size and the next present() will resize the screen
  // and repaint it (a key wait interrupted by the signal presents again).
  virtual bool resize_pending() const { return false; }
};

// The installed presenter; the headless one until another is installed. Not owned.
Presenter& presenter();
void set_presenter(Presenter* p);
// Shows the screen: called before every key wait, sleep, bell, child process
// and exit.
void present_screen();

// ---- key events --------------------------------------------------------------

// Control-key state bits, as in the console input records.
enum : uint32_t {
  kRightAlt = 0x0001,
  kLeftAlt = 0x0002,
  kRightCtrl = 0x0004,
  kLeftCtrl = 0x0008,
  kShift = 0x0010,
  kNumLock = 0x0020,
  kScrollLock = 0x0040,
  kCapsLock = 0x0080,
  kEnhancedKey = 0x0100,
};

struct KeyEvent {
  bool key_down = true;   // false: not a key event the keyboard layer uses
  uint16_t virtual_key = 0;
  uint32_t control_state = 0;
  uint8_t character = 0;  // in the local character set (code page 437)
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The first waiting event without removing it; false when none.
  virtual bool peek(KeyEvent& out) = 0;
  // Removes the first waiting event; false when none.
  virtual bool take(KeyEvent& out) = 0;
  // Waits up to ms for an event; true when one is waiting.
  virtual bool wait(int ms) = 0;
  // Start and end of the program's use of the terminal (raw mode, key
  // reporting modes); also around child processes.
  virtual void open() {}
  virtual void close() {}
};

// The installed key source; by default one that never has a key. Not owned.
KeySource& key_source();
void set_key_source(KeySource* s);

// A key source for tests: events typed in advance. When it runs dry, wait()
// advances the installed clock by the time asked, so idle processing and
// time-outs run without real waiting.
class ScriptedKeySource : public KeySource {
 public:
  void push(const KeyEvent& e) { events_.push_back(e); }
  void push(uint16_t virtual_key, uint8_t character, uint32_t control_state = 0) {
    push(KeyEvent{true, virtual_key, control_state, character});
  }
  size_t pending() const { return events_.size(); }
  void clear() { events_.clear(); }

  bool peek(KeyEvent& out) override;
  bool take(KeyEvent& out) override;
  bool wait(int ms) override;

 private:
  std::deque<KeyEvent> events_;
};

// Set by SIGHUP and SIGTERM (the terminal went away, log-off, shut-down):
// the key wait sees it and the application runs its exit on the main thread.
bool termination_requested();
void request_termination();

}  // namespace platform
