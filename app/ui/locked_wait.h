#pragma once
// One step of the wait on a file that is locked or cannot be opened in
// shared mode: the message-base drivers and the address book call it after
// every failed attempt (through LockedFileWait of yall/services.h) and try
// again while it answers 1.
//
// It names the file in the wait window, counts the attempts on the status
// line and sleeps a second. A waiting key is read and dropped, except Esc,
// which asks whether to give up and leave the program. Attempt 0 ends a
// series that succeeded and closes the notice.

// 1: try again; 0: the user gave up (the caller logs its failure and ends
// the program with the Lock kind). lock: 1 for a lock, 0 for an open.
int WaitForLockedFile(unsigned long attempt, int lock, const char* path);
