#pragma once
// The application's own run-wide values: what this run saved (for the
// errorlevel and the tosser's semaphores), the reader's and the area list's
// state that outlives one screen, and the editor's recovery file that the
// fatal exit names.

// The errorlevel reached so far: the OR of 1 local, 2 net, 4 echo mail
// saved; the fatal exit makes it 33 (configuration error) or 34.
extern int exit_code;
// Unsent local, net and echo messages saved this run; the exit handler
// touches the tosser's semaphores for net and echo mail.
extern int unsent_saved[3];
// Keep the current message on screen after a command.
extern bool keep_message_shown;
// The area list's type-ahead text.
extern char arealist_search_text[81];
// Set while a message is being edited: the fatal exit then names the
// editor's recovery file in the log.
extern bool editing_message;
extern char editor_recovery_file[260];

// Start-up's area scan, or a QWK or SOUP import, scanned areas in this run:
// only then does the exit handler write the last-read file.
void NoteAreasScanned();
bool AreasScannedThisRun();
