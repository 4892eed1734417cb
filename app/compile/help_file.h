#pragma once
// The help compiler's side of the compiled help file (its format and its
// reader: yall/helpfile.h): writing index records, and the soundness check
// run before an existing compiled file is trusted. A truncated index, a
// title without its terminator or an offset outside the text part make
// HelpFileIsSound false, and the compiler then builds the file again.

#include "yall/helpfile.h"

// Field by field at the stream's position; true when all 36 bytes were
// written.
bool WriteHelpIndexRecord(yfile& file, const HelpIndexRecord& record);

// True when the file is a whole compiled help file: the "*I" line, records
// up to an end record within the file, CR LF CR LF behind them, and every
// topic offset inside the text part at the start of a line.
bool HelpFileIsSound(const char* path);
