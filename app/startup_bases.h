#pragma once
// Start-up's part between the configuration and the message bases: the
// checks without which the program cannot run (areas, user names, key
// bindings), the main address for areas that have none, the message-base
// library's settings and the start of every format that an area uses.

#include <cstdint>

// When addresses are configured, every area whose address has net 0 gets
// the main (first) address.
void AssignMainAddress();

// Start-up refuses to run without an area (separators do not count), a
// user name or a key binding: the error-exit line and the reason with its
// advice go to the log, then the fatal exit for a configuration error
// (errorlevel 33).
void CheckStartupLists();

// Byte-range locks are taken only when file sharing is on (a share mode
// other than 0) and locking works in the home directory (tried only then).
bool LockingWanted(int32_t share_mode, const char* home_dir);

// Fills the message-base library's settings in their order: the program
// log, -Y's verbose flag, the locking decision, the user names (an array
// that lives until the process ends), the share mode, the soft-CR switch,
// the personal-mail scan options and the editor's text size limit. Shows
// "Checking Lock/Share Capability" on the status line.
void SetMsgBaseSettings();

// Starts each format that some area uses, in the library's order, each
// announced on the status line ("Checking JAM"); the formats without a
// driver in this build are announced only.
void StartAreaFormats();
