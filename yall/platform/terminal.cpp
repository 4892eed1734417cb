// The ncursesw presenter. Curses keeps its picture of the terminal and sends
// only what differs; we keep our own copy of the last cells handed to it, so
// that each present() touches curses only for the cells the program changed.
// Escape sequences that curses has no call for (cursor shape, title) are
// written through the terminal's own capability strings right after a
// curses update, when curses has nothing left in its output buffer.

#include "yall/platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>
#include <ncursesw/termcap.h>

#include "yall/platform/terminal_map.h"

namespace platform {

namespace {

volatile std::sig_atomic_t g_winch = 0;
extern "C" void on_winch(int) { g_winch = 1; }

int out_char(int c) { return std::putchar(c); }

const char* capability(const char* name) {
  char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void put_capability(const char* s) {
  if (!s) return;
  tputs(s, 1, out_char);
  std::fflush(stdout);
}

void put_text(const std::string& s) {
  std::fputs(s.c_str(), stdout);
  std::fflush(stdout);
}

bool window_size(int& rows, int& columns) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  columns = ws.ws_col;
  return true;
}

bool term_starts_with(const char* const* prefixes) {
  const char* term = std::getenv("TERM");
  if (!term) return false;
  for (const char* const* p = prefixes; *p; ++p)
    if (std::strncmp(term, *p, std::strlen(*p)) == 0) return true;
  return false;
}

// Terminal families known to take OSC 2 as the window title.
const char* const kTitleTerminals[] = {"xterm", "rxvt", "screen", "tmux", "alacritty", "foot", "kitty",
                                       "st-", "konsole", "gnome", "vte", "putty", "wezterm", nullptr};
// Those of them that keep a title stack (so the old title comes back at exit).
const char* const kTitleStackTerminals[] = {"xterm", nullptr};

bool can_show(wchar_t wc) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wc, &state) != static_cast<size_t>(-1) && wcwidth(wc) == 1;
}

}  // namespace

struct TerminalPresenter::State {
  SCREEN* terminal = nullptr;
  bool open = false;
  bool suspended = false;
  ColorSetup colors;

  // What each code-page byte becomes: a wide character and the attributes it
  // needs (the alternate character set for curses' own line drawing).
  struct Glyph {
    wchar_t wch = L' ';
    attr_t attrs = 0;
  };
  Glyph glyphs[256];

  // The cells as last handed to curses; full forces all of them.
  std::vector<Cell> shown;
  int shown_rows = 0;
  int shown_columns = 0;
  bool full = true;

  int cursor_state = -1;  // the curs_set value last given
  int shape = -1;         // the cursor-style code last sent
  const char* set_shape = nullptr;
  const char* reset_shape = nullptr;

  enum TitleMode { kNoTitle, kOscTitle, kStatusLineTitle } title_mode = kNoTitle;
  bool title_stack = false;
  bool title_pushed = false;

  struct sigaction old_winch {};
};

TerminalPresenter::TerminalPresenter() : state_(std::make_unique<State>()) {}

TerminalPresenter::~TerminalPresenter() { close(); }

bool TerminalPresenter::is_terminal() const { return state_->open; }

bool TerminalPresenter::resize_pending() const { return state_->open && g_winch != 0; }

bool TerminalPresenter::terminal_size(int& rows, int& columns) { return window_size(rows, columns); }

bool TerminalPresenter::open() {
  State& st = *state_;
  if (st.open) return true;
  if (!isatty(STDOUT_FILENO)) return false;
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale && (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)) std::setlocale(LC_CTYPE, "");

  // newterm rather than initscr: an unknown terminal type is a failure to
  // report, not a reason for curses to end the program.
  sigaction(SIGWINCH, nullptr, &st.old_winch);
  st.terminal = newterm(nullptr, stdout, stdin);
  if (!st.terminal) return false;
  set_term(st.terminal);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  if (has_colors() && start_color() == OK) {
    st.colors = choose_colors(true, COLORS, COLOR_PAIRS);
    if (st.colors.grey_is_default) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int pair = 1; pair <= pair_count(st.colors); ++pair) {
      short fg, bg;
      if (pair_colors(pair, st.colors, fg, bg)) init_pair(static_cast<short>(pair), fg, bg);
    }
  } else {
    st.colors = ColorSetup{};
  }

  bool has_line_set = capability("acsc") != nullptr;
  for (int i = 0; i < 256; ++i) {
    auto ch = static_cast<uint8_t>(i);
    State::Glyph& g = st.glyphs[i];
    auto wc = static_cast<wchar_t>(cp437_to_unicode(ch));
    g = State::Glyph{};
    if (can_show(wc)) {
      g.wch = wc;
      continue;
    }
    char letter = cp437_line_letter(ch);
    if (letter && has_line_set) {
      wchar_t w[CCHARW_MAX + 1] = {};
      attr_t attrs = 0;
      short pair = 0;
      if (getcchar(NCURSES_WACS(letter), w, &attrs, &pair, nullptr) != ERR && w[0]) {
        g.wch = w[0];
        g.attrs = attrs;
        continue;
      }
    }
    g.wch = static_cast<wchar_t>(cp437_to_ascii(ch));
  }

  // A background in the PC's own blank (light grey on black) for whatever
  // part of the terminal the screen grid does not cover.
  {
    CellStyle blank = attribute_style(0x07, st.colors);
    cchar_t bg;
    wchar_t w[2] = {L' ', 0};
    setcchar(&bg, w, 0, blank.pair, nullptr);
    wbkgrndset(stdscr, &bg);
  }

  st.set_shape = capability("Ss");
  st.reset_shape = capability("Se");
  st.shape = -1;
  st.cursor_state = -1;
  if (term_starts_with(kTitleTerminals)) {
    st.title_mode = State::kOscTitle;
  } else if (tigetflag("hs") > 0 && capability("tsl") && capability("fsl")) {
    st.title_mode = State::kStatusLineTitle;
  } else {
    st.title_mode = State::kNoTitle;
  }
  st.title_stack = term_starts_with(kTitleStackTerminals);
  st.title_pushed = false;

  // Ours replaces curses' handler (which only works for programs that read
  // keys through curses); without SA_RESTART a key wait wakes up to present.
  struct sigaction sa {};
  sa.sa_handler = on_winch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGWINCH, &sa, nullptr);
  g_winch = 0;

  st.open = true;
  st.suspended = false;
  st.full = true;
  screen().resize(LINES, COLS);
  return true;
}

void TerminalPresenter::close() {
  State& st = *state_;
  if (!st.open) return;
  if (!st.suspended) {
    if (st.shape != -1) put_capability(st.reset_shape);
    endwin();
  }
  if (st.title_pushed) put_text("\033[23;0t");
  delscreen(st.terminal);
  st.terminal = nullptr;
  sigaction(SIGWINCH, &st.old_winch, nullptr);
  st.open = false;
  st.suspended = false;
  st.title_pushed = false;
}

void TerminalPresenter::present(const Screen& s) {
  State& st = *state_;
  if (!st.open || st.suspended) return;
  if (g_winch) {
    g_winch = 0;
    int rows, columns;
    if (window_size(rows, columns)) {
      resize_term(rows, columns);
      screen().resize(rows, columns);
    }
    st.full = true;
  }
  if (s.rows() != st.shown_rows || s.columns() != st.shown_columns) st.full = true;
  if (st.full) {
    st.shown.assign(static_cast<size_t>(s.rows()) * static_cast<size_t>(s.columns()), Cell{});
    st.shown_rows = s.rows();
    st.shown_columns = s.columns();
    werase(stdscr);
    clearok(curscr, TRUE);
  }

  int rows = std::min(s.rows(), LINES);
  int columns = std::min(s.columns(), COLS);
  for (int r = 0; r < rows; ++r) {
    const Cell* cells = s.row_cells(r);
    Cell* shown = &st.shown[static_cast<size_t>(r) * static_cast<size_t>(s.columns())];
    for (int c = 0; c < columns; ++c) {
      Cell cell = cells[c];
      if (!st.full && cell == shown[c]) continue;
      shown[c] = cell;
      const State::Glyph& g = st.glyphs[cell.ch];
      CellStyle style = attribute_style(cell.attr, st.colors);
      attr_t attrs = g.attrs | (style.bold ? A_BOLD : 0) | (style.reverse ? A_REVERSE : 0);
      wchar_t w[2] = {g.wch, 0};
      cchar_t cc;
      setcchar(&cc, w, attrs, style.pair, nullptr);
      // The bottom-right cell is stored although the cursor cannot move on.
      mvwadd_wch(stdscr, r, c, &cc);
    }
  }

  bool show = s.cursor_visible && s.cursor_row >= 0 && s.cursor_row < rows && s.cursor_column >= 0 &&
              s.cursor_column < columns;
  bool block = s.cursor_size >= 50;
  if (show) wmove(stdscr, s.cursor_row, s.cursor_column);
  // With a cursor-style capability the shape is set by it; otherwise "very
  // visible" is the nearest to a block.
  int want = !show ? 0 : (st.set_shape || !block ? 1 : 2);
  if (want != st.cursor_state) {
    curs_set(want);
    st.cursor_state = want;
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (show && st.set_shape) {
    int code = block ? 1 : 3;  // blinking block or underline, as a PC shows them
    if (code != st.shape) {
      put_capability(tiparm(st.set_shape, code));
      st.shape = code;
    }
  }
  st.full = false;
}

void TerminalPresenter::bell() {
  if (state_->open && !state_->suspended) beep();
}

void TerminalPresenter::set_title(const char* text) {
  State& st = *state_;
  if (!st.open || st.suspended || st.title_mode == State::kNoTitle || !text) return;
  std::string title;
  for (const char* p = text; *p && title.size() < 255; ++p) {
    auto ch = static_cast<uint8_t>(*p);
    if (ch < 32 || ch == 127) continue;  // no control bytes inside the sequence
    auto wc = static_cast<wchar_t>(cp437_to_unicode(ch));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t n = std::wcrtomb(bytes, wc, &state);
    if (n == static_cast<size_t>(-1)) {
      title += cp437_to_ascii(ch);
    } else {
      title.append(bytes, n);
    }
  }
  if (st.title_mode == State::kOscTitle) {
    if (st.title_stack && !st.title_pushed) {
      put_text("\033[22;0t");
      st.title_pushed = true;
    }
    put_text("\033]2;" + title + "\007");
  } else {
    put_capability(tiparm(capability("tsl"), 0));
    put_text(title);
    put_capability(capability("fsl"));
  }
}

void TerminalPresenter::suspend() {
  State& st = *state_;
  if (!st.open || st.suspended) return;
  if (st.shape != -1) put_capability(st.reset_shape);
  st.shape = -1;
  endwin();
  st.suspended = true;
}

void TerminalPresenter::resume() {
  State& st = *state_;
  if (!st.open || !st.suspended) return;
  st.suspended = false;
  st.full = true;
  st.cursor_state = -1;
  g_winch = 1;  // the child may have seen the terminal resized
  present(screen());
}

}  // namespace platform
