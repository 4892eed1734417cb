#pragma once
// The text header block that the write command puts above a message in a
// file, on the printer and on the clipboard: six lines in the header
// view's columns, each with its control characters masked and ended by
// CR LF.
//   1. a rule with the area's title and own address, the echo id at its end
//   2. the number line: number (or position) and count, reply links, attributes
//   3. " From : " sender, origin address, written date
//   4. " To   : " recipient, destination address, arrival date
//   5. " Subj : " (or " File : ") subject
//   6. the rule alone

#include <string>

class Area;
struct MsgRecord;

// Replaces every byte below 0x20 other than LF and CR by "."; returns text.
char* DotControlChars(char* text);
std::string& DotControlChars(std::string& text);

// The six lines for a header width wide; area may be null (a message of no
// area: the title and the echo id are left out, numbers count nothing).
std::string FormatPrintHeader(const Area* area, const MsgRecord& msg, int width);
