#pragma once
// What start-up plugs into the library, the configuration and the exit
// handler before anything is read: the application's services, the
// compilers' hand-overs (character sets, help viewer), the reader of area
// files, the configuration reader's look at known areas, the header-field
// decoder of the text engine, the area scans (the semaphore poll and the
// current-area selector) with the current area for the menus and the
// spawner, the area selection screen's idle and exit hooks, and the exit
// handler's shut-down of help and the character-set tables, and its SOS
// tune.

void InstallStartupHooks();
