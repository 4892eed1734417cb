#pragma once
// The files that start-up reads beside the configuration, and the ones it
// deletes: the tosser's import list (areas that got new mail are marked),
// the address-macro file ("names.fd"), the three special escape tables of
// the compiled character-set file, and D'Bridge's flag files in its editor
// mode. A file that is missing or cannot be opened is passed over without
// a word.

#include "app/compile/charset_compiler.h"

// The escape tables that the text engine resolves besides the translation
// table: composed characters, I51 and mnemonic escapes.
enum special_charset : int { kCharsetComposed, kCharsetI51, kCharsetMnemonic, kSpecialCharsetCount };

// Every area whose echo id is a line of the import list (the MARKAREASSEM
// semaphore, under AREAPATH) joins the current mark set. The list's lines
// hold an echo id each (at most 80 characters are looked at).
void ReadImportList();

// Feeds every line of the address-macro file (trimmed; empty lines and
// those beginning with ";" skipped) to the HEADERSHORTCUT handler. The file
// is the SHORTCUTFILE setting, in the directory named by FD when it holds
// no directory itself, else in the home directory.
void ReadAddressMacroFile();

// For each ESCAPESETPAIR entry named "Composed", "I51" or "MNEMONIC" (any
// case), reads its record from the compiled character-set file (behind the
// translation records); a record that cannot be read leaves its table
// absent.
void LoadSpecialCharsets();
// The loaded table, or null (for the whole run once start-up is done).
const EscapeTable* SpecialCharset(special_charset which);
// Frees the tables (the exit handler).
void FreeSpecialCharsets();

// D'Bridge's editor mode: "DBRIDGE.NMW" and "DBRIDGE.EMW" under AREAPATH
// are deleted once start-up is done.
void RemoveDBridgeFlags();
