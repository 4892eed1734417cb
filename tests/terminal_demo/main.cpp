// A small program that shows the video layer on a real terminal: it opens
// the terminal presenter, draws two overlapping boxes and some text,
// presents, and waits for a line on standard input (or about two seconds)
// before it gives the terminal back. run_in_tmux.sh drives it.
//
//   terminal_demo [--wait SECONDS] [--suspend]
// --suspend leaves the screen once for a moment, as around a child process,
// prints a line to the plain terminal and takes the screen back.
// While it waits, a resize of the terminal redraws the screen at the new
// size and shows that size on the top row.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "yall/platform/console.h"
#include "yall/platform/terminal.h"
#include "yall/video.h"

namespace {

void draw() {
  VidClearScreenAttr(0x07);
  DrawBox(2, 4, 10, 40, 0, 0x1F, -2);
  VidFillRect(3, 5, 9, 39, ' ', 0x1F);
  VidPrint(4, 6, 0x1E, "Single lines");
  DrawBox(6, 20, 14, 60, 1, 0x70, 0x78);
  VidFillRect(7, 21, 13, 59, ' ', 0x70);
  VidPrint(8, 22, 0x74, "Double lines");
  VidPrint(16, 4, 0x0A, "Press Enter to leave.");
  VidPrint(18, 4, 0x07, "Glyphs: \x01\x02\x03\x04 \x18\x19\x1A\x1B \x7F \xB0\xB1\xB2\xDB \x82\xE1\xE3");
  VidPrint(19, 4, 0xCF, "Bright background");
  int rows = Video().rows;
  int columns = Video().columns;
  VidPutChar(rows - 1, columns - 1, 0x4F, '#');
  VidSetCursor(16, 26);
}

void show_size() {
  char text[40];
  std::snprintf(text, sizeof text, "size %dx%d", Video().rows, Video().columns);
  VidPrintPadded(0, 0, 0x0E, text, 20);
}

// True when a line was typed, false after the time-out.
bool wait_line(platform::TerminalPresenter& terminal, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) {
      if (terminal.resize_pending()) {
        platform::present_screen();  // takes the new size
        Video().SetMode(0);
        draw();
        show_size();
        platform::present_screen();
      }
      continue;
    }
    if (n > 0) {
      char c;
      if (read(STDIN_FILENO, &c, 1) <= 0) return false;
      if (c == '\r' || c == '\n') return true;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 2;
  bool suspend = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wait") == 0 && i + 1 < argc) seconds = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--suspend") == 0) suspend = true;
  }
  platform::TerminalPresenter terminal;
  if (!terminal.open()) {
    std::fprintf(stderr, "terminal_demo: no terminal\n");
    return 2;
  }
  platform::set_presenter(&terminal);
  Video().SetMode(0);
  terminal.set_title("Yelvar terminal demo");
  draw();
  platform::present_screen();
  if (suspend) {
    terminal.suspend();
    std::printf("a child process ran here\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    terminal.resume();
    VidPrint(20, 4, 0x0B, "Resumed after the child.");
    platform::present_screen();
  }
  wait_line(terminal, seconds);
  platform::set_presenter(nullptr);
  terminal.close();
  return 0;
}
