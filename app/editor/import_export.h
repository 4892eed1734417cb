#pragma once
// The internal editor's import and export: text brought into the message
// after a line (a text file, a text file as a quote, a binary file as
// uuencode or MIME base64 lines, the clipboard, the area's quote buffer),
// and lines written out to a file (the paste buffer, the anchored block or
// the whole text), created or appended to ("+name").
//
// Imported text lines are translated from the area's import character set,
// and lines that would pass for the message's own tearline, origin or
// SEEN-BY line get the configured replacement prefix ("-+-", " + Origin: ",
// "SEEN+BY"). The import begin text (default "=== Cut ===") and end text
// frame the imported lines, "@file" in them standing for the file's name.

#include <string>

#include "app/output/quote_buffer_name.h"

class Area;
class InternalEditor;
struct MsgLine;

// Import kinds.
enum EditImportKind : int {
  kImportText = 0,
  kImportQuote = 1,
  kImportUuencode = 2,
  kImportBase64 = 3,
  kImportClipboard = 4,
};

// Inserts the imported lines after `after`. name (null: none) becomes the
// area's import file name; without no_menu the import menu chooses the
// kind, else it is text. Every kind but the clipboard asks for the file
// name; a directory or a name with wildcards opens the file picker.
// Returns the last line inserted (after when nothing was).
MsgLine* Editimport(InternalEditor& ed, MsgLine* after, const char* name, bool no_menu);
// The same with a fixed kind and file, without any question (the body of
// Editimport once the kind and the file are known; tests call it).
// Returns the last line inserted, or null when the source did not open.
MsgLine* EditImportFrom(InternalEditor& ed, MsgLine* after, int kind, const char* file);
// Editimport after the current line, then the window redrawn.
void Editimptxt(InternalEditor& ed, const char* name, bool no_menu);
// Writes the lines from first on into a file the user names: an empty
// line, then each line's text, a line end after each without a hard
// return; with stop_at_cursor up to the line before the current one.
void Editexport(InternalEditor& ed, const MsgLine* first, bool stop_at_cursor);
// Writes to the named file ("+name" appends): false when it does not open.
bool EditExportTo(InternalEditor& ed, const char* name, const MsgLine* first, bool stop_at_cursor);

// The commands.
void EditImportText(InternalEditor& ed);
void EditImportQuotebuf(InternalEditor& ed);
void EditExportText(InternalEditor& ed);

// The quote-buffer file of an area (QuoteBufferFileName) is the reader's
// quote-buffer command's too: app/output/quote_buffer_name.h.
