#pragma once
// The reader's write command: the marked messages or the current one as
// text into a file, onto the printer or (the current one only) onto the
// clipboard, each with the text header block unless the menu's header
// item was switched off (app/output/write_lines.h, print_header.h).
//
// A file name that is a directory gets "yelvar.txt" in it; an existing
// file is appended to or overwritten (only by the first message of a
// batch; the others follow it) after a question, or another name is asked
// for. The printer is the configured printer device ("PRN" by default,
// which the platform layer maps to the machine's printer, when one is
// set); its set-up codes go before the messages and its reset codes after.
// Esc between marked messages stops the batch; what was written stays.

class Area;
struct MsgRecord;

// The command's body on the open area; message is the reader's record
// (read again, with the header's width as the wrap width).
void WriteMsgs(Area& area, MsgRecord& message);
// Reader command 0xFF91: WriteMsgs on the current area when it has messages.
void WriteMsgsCmd();
