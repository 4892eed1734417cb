#pragma once
// Semaphore files: empty files whose existence is a request from another
// program (a tosser, a mailer, a batch file). PollSemaphores looks at each
// configured one (the configuration resolves their names against the home
// directory), does what it asks and deletes it: QWK and SOUP imports and
// exports, the exit of the program, and scans of all areas, of a list
// file's areas or of the netmail areas, each also with the personal-mail
// scan. The exit semaphore is obeyed only while the area selection screen
// is open and then keeps the scan semaphores for a later poll.
//
// The idle work calls PollSemaphores every poll interval while the area
// selection screen waits for a key (app/ui/idle_work.h); the reader calls it once
// at start-up after its area scan.
//
// The tosser's netmail and echomail semaphores go the other way: the exit
// handler touches them when such mail was saved (app/app_exit.h).

#include <cstdint>

// The packet jobs the QWK and SOUP semaphores start, each returning how
// many messages it imported or replies it exported. While one is null its
// semaphore file is left alone, so that a request is never dropped unserved.
struct SemaphoreJobs {
  uint32_t (*import_qwk)() = nullptr;
  uint32_t (*export_qwk)() = nullptr;
  uint32_t (*import_soup)() = nullptr;
  uint32_t (*export_soup)() = nullptr;
};
extern SemaphoreJobs semaphore_jobs;

// The area-list command that the exit semaphore queues behind the quit flag.
constexpr uint16_t kAreaListLeaveCommand = 0xFEA0;

// Acts on every existing semaphore file, in this order: QWK import, QWK
// export, SOUP import, SOUP export; then, with the area selection screen
// open, the exit semaphore (quit flag, 0xFEA0 queued, file deleted) and
// no scan; otherwise the scans: all, list file, netmail, and the same
// three with the personal-mail scan. A list file's semaphore is the list
// itself and the scan deletes it. When an import brought messages or a
// scan did anything, the list is sorted again, the area selection screen
// redrawn (when open and the blanker is not running) and the last-read
// file written.
void PollSemaphores();

// Makes PollSemaphores the idle work's semaphore poll and SelectAreaByIndex
// the area list's selector (app/scan/current_area.h). Start-up calls it
// once, before the first key is read.
void InstallAreaScans();
