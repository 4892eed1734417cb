#pragma once
// The reader: the program's main loop after start-up. It scans the areas,
// chooses the start area, and then, area by area and message by message,
// loads the message at the reading position (position_load.h), paints the
// header and body views (viewer.h), applies the twit filter, plays the
// reading sounds, reads one command and dispatches it through the reader's
// command table (reader_dispatch.h).
//
// Every command ends in one of four outcomes, which it chooses through the
// flags below and reading_state().repaint (position.h):
//   repaint     the same record is shown again without loading it;
//   reload      (no flag) the message at the last-read position is loaded
//               again, which is how every move takes effect;
//   leave-area  the current area's message loop ends, the area is closed
//               and the area that is now current is entered;
//   quit        the reader ends (as does the keyboard layer's quit flag).
//
// Files: reader_loop.cpp (ReaderLoop), reader_keys.cpp (the key and command
// reads with the body scrolling), reader_views.cpp (the two views and the
// status text), reader_dispatch.cpp (the command table),
// reader_commands_area.cpp, reader_commands_view.cpp and
// reader_commands_goto.cpp (the handlers, reader_commands.h).

#include <cstdint>

#include "yall/keyboard.h"

class Area;
struct MsgRecord;
class YMsgHeaderView;
class YMsgBodyView;

// Help category of the reader.
constexpr int kReaderHelp = 3000;

// What the commands share with the loop.
struct ReaderState {
  MsgRecord* msg = nullptr;    // the current message, while the loop runs
  bool quit = false;           // the reader ends
  bool leave_area = false;     // the current area's message loop ends
  KeyCode last_command = 0;    // the command dispatched last
  int body_top = 0;            // the first body line shown
  uint32_t reading_area = 0;   // the area being read (composing elsewhere comes back to it)
};
ReaderState& reader_state();

// What the reader asks of parts of the program built later; each may stay
// null.
struct ReaderHooks {
  // True while the message list runs, and whether it shows the header
  // preview (the go-to prompt is then drawn in the header view).
  bool (*message_list_running)() = nullptr;
  bool (*message_list_preview)() = nullptr;
};
extern ReaderHooks reader_hooks;

// The reader's two views, made once and kept for the whole run.
YMsgHeaderView& ReaderHeaderView();
YMsgBodyView& ReaderBodyView();
// Their geometry (header rows 0-5, the body from row 6 to the row above
// the status line, full width) and the configuration's colours.
void SetupReaderViews();

// The main loop; returns when the reader is left or a quit flag is set.
// Plays "EXIT" last.
void ReaderLoop();

// One key: idle ticks go to IdleTick with the leave-the-reader command as
// its time-out command; a code from 0xFE80 up is returned as it is, any
// other lower-cased and looked up in the reader's key set: its command, or
// the lower-cased key when it is unbound.
KeyCode ReaderGetKey();
// The next command that is not a body-scrolling one: the scrolling
// commands (0xFF6F while more text follows, 0xFF70-0xFF75) act on the body
// view here, with the status line redrawn after each key. twit_level is
// the twit action of the message shown: above 1 the body shows a notice
// and does not scroll, and 0xFF6F is returned at once; the first and last
// page commands make it 0 (the text is then shown).
KeyCode ReaderGetCommand(int& twit_level);

// The status text of the message shown: the reading mode's text with the
// display switches and the twit mode in brackets, filled with the position
// in the reading list, its size and how many are left; then, while the
// area has marked messages, " %d marked" with their number.
void FormatReaderStatus(char* out, unsigned size, const Area& area, const MsgRecord& msg);

// Whether message numbers are shown as they are in the base (else as
// positions in the area).
bool ReaderRealNumbers();
// The display wrap width: the display margin, one less while the body's
// scroll bar is switched on.
int ReaderWrapWidth();

// Installs the reader's answers to the hooks of the parts below it: the
// menus' redraws of the header and body views and the save menu's external
// utilities. Start-up calls it once.
void InstallReaderHooks();
