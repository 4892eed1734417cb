#pragma once
// What the help viewer's files share: the messages that wait for a key.
// Not for use outside the viewer.

#include "yall/helpview.h"

namespace helpview_detail {

// Prints the text in the help text attribute at the active window's cursor
// and waits for a key.
void help_message(const char* text);

}  // namespace helpview_detail
