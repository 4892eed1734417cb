#pragma once
// The reader's commands that change the view of the current message, move
// to another message by number, step to another area, open the area picker,
// leave the reader, run outside programs and write reports on the area. They work on the reader state (reader_loop.h):
// the current area (app/scan/current_area.h), the current message and the
// outcome flags, and are also called by the lists and the end-of-area
// question. A handler that sets no flag reloads the message at the reading
// position.
//
// The hex-dump view is switched off by every command that leaves the
// message (the area commands, the picker, quit), so that the next area is
// not shown as a dump.

#include <cstdint>

class Area;
struct MsgRecord;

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

// ---- the view of the current message (reader_commands_view.cpp) ---------------

// The display margin one narrower (not below a third of the screen width)
// or wider (not beyond the screen width); at a limit the error sound plays
// and the message stays as it is shown.
void DecreaseMarginCmd();
void IncreaseMarginCmd();
// The area's bookmark on the current message, or cleared when it is there.
void ToggleBookmarkCmd();
// ROT13 of the message's text lines and its ROT attribute flipped; the base
// is not changed. Nothing in an area without messages.
void Rot13Cmd();
// The body's scroll bar (reload) and the real message numbers (repaint),
// program-wide for the rest of the run.
void ToggleScrollBarCmd();
void ToggleRealNumbersCmd();
// The attribute editor on the current message (the hex-dump view switched
// off first); a message whose record changed gets its FLAGS line and raw
// text rebuilt and is saved as changed.
void ChangeAttributesCmd();

// ---- the cycling modes (reader_commands_modes.cpp) ----------------------------

// Steps the area's twit mode (1-5) with its notice, once more for each key
// within 3 seconds. Enter or the time-out keeps it and makes it the
// configured default; Esc sets the area back to the configured default.
void TwitModeCmd();
// Steps the style-code display: disabled, enabled, enabled and stripped.
// Esc keeps the settings as they were.
void StyleCodesCmd();

// ---- outside programs and files (reader_commands_tools.cpp) -------------------

// The command interpreter; the result of the spawn.
int ShellToOs();
// The netmail semaphore with its notice.
void TouchNetmailSemaphoreCmd();
// Asks for a file name and touches it (times set to now, or created empty).
void TouchSemaphoreCmd();
// External utility number (1-24 from the reader, any from the save menu):
// the message written to the editor file (and a unique temporary file when
// the command names "@tmpfile"), the command split into arguments and its
// tokens replaced inside them, the program run; with read-back the message
// takes the text the utility left. No row for the number: the error sound.
// Returns 1.
int RunExternalUtility(MsgRecord& msg, uint32_t number);
// Decodes the first uuencoded file of the current message into the
// uudecode directory (empty: the current directory), asking before a file
// that exists is written over, and says what it wrote.
void UudecodeCmd();
// The uudecode directory (no configuration keyword sets it).
void SetUudecodeDirectory(const char* dir);

// ---- reports on the current area (reader_reports.cpp) -------------------------

// Ask for the file name (the setting as the edit buffer, joined to the home
// directory) and write the report; the reading position stays.
void UserListCmd();
void PathReportCmd();
// Appends one line per sender (told apart by the CRC-16 of the name), the
// newest message first: "%-36.36s%24.24s\r\n" of the name as "Last, First"
// and the origin address.
void WriteUserList(const char* path);
// Writes, from the newest message down to the reading position, one line
// per origin address not seen before: the sender with blanks as "_", the
// address with its domain, and the message's PATH lines joined.
void WritePathReport(const char* path);
