#pragma once
// The presenter on a real terminal, built on ncursesw: shows the in-memory
// screen (changed cells only), the cursor with its shape, rings the bell and
// sets the window title. Curses only draws here: keys are read from raw bytes
// of standard input by the key source, never through curses, and curses'
// check for waiting input is turned off so pending keys never cut a redraw
// short.
//
// A resized terminal (SIGWINCH) is noticed at the next present(): the screen
// grid takes the new size (keeping what fits) and everything is redrawn; the
// program re-reads the geometry through its video state.

#include <memory>

#include "yall/platform/console.h"

namespace platform {

class TerminalPresenter : public Presenter {
 public:
  TerminalPresenter();
  ~TerminalPresenter() override;
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

  // Takes over the terminal on standard output (alternate screen, raw mode,
  // no echo, no newline translation); false when standard output is no
  // terminal or its type is unknown. The screen grid is resized to the
  // terminal. Sets the character-type locale from the environment when the
  // program has left it at "C", so that Unicode can be shown.
  bool open() override;
  // Leaves the alternate screen and restores the terminal's modes, cursor
  // shape and title.
  void close() override;
  void present(const Screen& screen) override;
  void bell() override;
  // OSC 2 (or the terminal's own status-line strings) where the terminal
  // type is known to show titles; nothing elsewhere.
  void set_title(const char* text) override;
  // Around a child process: the terminal as it was found, then taken back
  // and repainted whole.
  void suspend() override;
  void resume() override;
  bool terminal_size(int& rows, int& columns) override;
  bool is_terminal() const override;
  // A SIGWINCH arrived that present() has not handled yet.
  bool resize_pending() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
