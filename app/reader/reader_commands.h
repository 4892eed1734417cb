#pragma once
// The reader's commands that change the view of the current message, move
// to another message by number, step to another area, open the area picker
// and leave the reader. They work on the reader state (reader_loop.h):
// the current area (app/scan/current_area.h), the current message and the
// outcome flags, and are also called by the lists and the end-of-area
// question. A handler that sets no flag reloads the message at the reading
// position.
//
// The hex-dump view is switched off by every command that leaves the
// message (the area commands, the picker, quit), so that the next area is
// not shown as a dump.

// ---- areas and leaving (reader_commands_area.cpp) ----------------------------

// The next (previous) area of the list that is not a separator becomes
// current and is opened at its last-read position, with its bookmark
// there and its personal mail read first; without one the EndOfMsgs sound
// plays and the current area is opened again. The message loop goes on in
// whichever area is current.
void NextAreaCmd();
void PrevAreaCmd();
// The area picker (">>Pick New Area: ", full screen, on the current area),
// or with next_unread the next area after the current one (wrapping) whose
// unread count is not 0, the picker only when there is none. The area
// chosen (the current one when nothing was) becomes current and the
// reading area, and the start area of the next run; leave-area is set. A
// quit from the picker ends the reader.
void SwitchAreaCmd(bool next_unread);
// Ends the reader: leave-area and quit.
void LeaveReader();
// Asks " Quit Yelvar? " and ends the reader on yes.
void QuitCmd();
// Switches the current area's hex-dump view off.
void HexViewOff();

// ---- the display switches (reader_commands_view.cpp) --------------------------

// Flip the area's show-hidden-lines, show-control-lines (both, each
// flipped) or show-all-quotes switch, rebuild the visible lines and show
// them from the first line (repaint).
void ToggleHiddenCmd();
void ToggleKludgesCmd();
void ToggleHiddenAndKludgesCmd();
void ToggleQuotesCmd();
// The area's hex-dump view on or off, the style-code stripping the other
// way round; the message is loaded again.
void ToggleHexViewCmd();

// ---- go to a message by number (reader_commands_goto.cpp) ---------------------

// Asks for a message number in a one-field form on the header's number
// line (or a small window while the message list runs without its
// preview); a digit key that started the command is its first character.
// A number 1 .. count (with real numbers: a message number of the area; a
// negative one counts back from the last message) becomes the reading
// position; anything else changes nothing.
void GotoMsgCmd();
// The go-to prompt's text: " %-5.5s:       %s %u" with the number label,
// "of" and the count, then the message's reply links (" -n", " +n n ...",
// " *n") as numbers or positions.
void FormatGotoPrompt(char* out, unsigned size, const Area& area, const MsgRecord& msg);
// The number typed, as a reading position: 0 when it names none.
uint32_t GotoTarget(const Area& area, const char* typed);
