#pragma once
// The files that start-up reads beside the configuration, and the ones it
// deletes: the tosser's import list (areas that got new mail are marked),
// the address-macro file ("names.fd") and D'Bridge's flag files in its
// editor mode. (The special escape tables are the character-set
// translation's: app/text/charset.h.) A file that is missing or cannot be
// opened is passed over without a word.

// Every area whose echo id is a line of the import list (the MARKAREASSEM
// semaphore, under AREAPATH) joins the current mark set. The list's lines
// hold an echo id each (at most 80 characters are looked at).
void ReadImportList();

// Feeds every line of the address-macro file (trimmed; empty lines and
// those beginning with ";" skipped) to the HEADERSHORTCUT handler. The file
// is the SHORTCUTFILE setting, in the directory named by FD when it holds
// no directory itself, else in the home directory.
void ReadAddressMacroFile();

// D'Bridge's editor mode: "DBRIDGE.NMW" and "DBRIDGE.EMW" under AREAPATH
// are deleted once start-up is done.
void RemoveDBridgeFlags();
