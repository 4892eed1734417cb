#pragma once
// The line writer that hands a message out as plain text: its visible lines
// (the visible-line array the text parser built under the area's display
// switches) written one per line to a file. The external editor gets the
// message this way, and so do the external utilities and the uudecoder.
//
// Write modes (WriteMode): editor hand-over writes every visible line
// unchanged, with the editor settings' hard-return mark ("<<") after each
// line that ends a paragraph and is not blank while the keep-returns switch
// is on (LoadTextBody takes the mark off again); the utility mode leaves out tearline, origin, hidden and
// control lines. The file-or-printer mode (a header block, masked control
// characters, paging) belongs to the write command and is not handled here
// yet: WriteMsgLines refuses it.
//
// "\n" ends every line: the file is a text file of this system, read back
// by LoadTextBody (app/text/tokens_text.h), which takes CR LF or LF.

#include <cstdint>

class Area;
struct MsgRecord;

// The file name that stands for the printer handle the write command opened.
constexpr const char* kPrinterMarker = "\x01PRN";

enum WriteMode : int32_t {
  kWriteEditor = 114,   // editor hand-over: every visible line
  kWriteUtility = 115,  // without tearline, origin, hidden and control lines
  kWriteFile = 117,     // file or printer (the write command)
};

// The writer's state between calls. The open flags apply to the next file
// (create and truncate, or create and append); the hand-over modes set
// them to truncate.
struct WriterState {
  int handle = -1;         // the printer's handle while the write command prints
  int open_flags = 0;      // platform open flags of the next file
  bool header = false;     // write the text header block
  int header_width = 79;
  const Area* area = nullptr;  // the messages' area, for the header block
};
WriterState& writer_state();

// Writes msg's visible lines to the file name (%NAME% and "~" expanded),
// created or emptied, opened with the configured share mode. A line with
// no text at all is passed over; an empty line is written as one, so the
// paragraphs stay apart. A file that cannot be opened, or a name that does
// not expand, shows " Couldn't open %s " with the name in the wait window
// for up to 10 seconds (for the printer with the name "PRN"); a failed
// write is logged. Returns true when the whole text was written. kWriteFile
// opens its file with the writer state's open flags (create and truncate
// when none are set), so that the write command can append.
bool WriteMsgLines(int32_t mode, const char* name, MsgRecord& msg);
