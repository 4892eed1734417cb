#pragma once
// The tosser's netmail semaphore, touched where netmail changed outside a
// save (a renumbered or deleted netmail message) and by the reader's and
// the area list's semaphore commands: the file named by the netmail
// SEMAPHORE setting, resolved against AREAPATH, created or emptied.

// Opens the semaphore for binary writing with the configured share mode,
// which creates it or empties it, and closes it at once. With notify, the
// setting is shown in the wait window (" %s "), the JobDone sound plays and
// the notice stays up to 10 seconds or until a key. False (and nothing
// shown) when no semaphore is configured or it does not open.
bool TouchNetmailSemaphore(bool notify);
