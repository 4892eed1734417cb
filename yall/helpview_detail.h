#pragma once
// Pieces shared by the help viewer's files: reading lines of the help file
// and the messages that wait for a key. Not for use outside the viewer.

#include "yall/helpview.h"

namespace helpview_detail {

// One line of the open help file into line (kHelpViewLineMax + 1 bytes): a
// longer line keeps its first kHelpViewLineMax characters and the rest is
// skipped, so that it never turns into a second line; CR LF or LF ends it;
// trailing blanks are cut. False at the end of the file with nothing read.
bool read_help_line(char* line);
// Whether the line begins with the two-character mark ("*P", "*E", ...) in
// any case.
bool has_mark(const char* line, const char* mark);
// "*E", or the "*B " line of the next topic: a topic whose "*E" the source
// lacked never runs into the one behind it.
bool ends_topic(const char* line);
// Prints the text in the help text attribute at the active window's cursor
// and waits for a key.
void help_message(const char* text);

}  // namespace helpview_detail
