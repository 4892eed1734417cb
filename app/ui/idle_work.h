#pragma once
// Idle work: everything that happens without a key press happens while the
// keyboard layer waits for a key (the idle clock, app/core/idle.h). Screens
// that ask for idle keys get 0x0200 and hand it to IdleTick with the command
// that leaves them, which handles the inactivity time-out, the periodic
// semaphore poll and the screen blanker.
//
// Idle seconds count from the last real key to the last idle call. The
// semaphore poll runs only while the area selection screen waits for a key,
// every poll interval after the last key. Blanking starts only from an idle
// key, so screens that never ask for idle keys never blank; the blanker
// nests one key wait inside the screen's, and the key that ends it is
// consumed.

#include "app/core/idle.h"
#include "yall/keyboard.h"

// What later parts of the program plug in; each may stay null.
struct IdleHooks {
  // True while the area selection screen is open (semaphores are polled
  // only then, and it is redrawn after the blanker).
  bool (*area_list_open)() = nullptr;
  // Looks at the semaphore files once.
  void (*poll_semaphores)() = nullptr;
  // Redraws the area selection screen: its page, bar and status line.
  void (*redraw_area_list)() = nullptr;
};
extern IdleHooks idle_hooks;

// The idle work of one idle key: when the inactivity time-out (seconds,
// configured or -T) has been reached, pushes timeout_command and stops; else
// the semaphore poll, then, when the blanker delay has been reached, the
// blanker until a key is pressed (or the time-out passes). A command of 0
// pushes nothing.
void IdleTick(KeyCode timeout_command);
// Polls the semaphores when the idle seconds changed since the last look,
// the area selection screen is open, a poll interval is set and the idle
// seconds are a whole multiple of it.
void PeriodicSemaphorePoll();

// ---- the screen blanker (screen_blanker.cpp) ---------------------------------

// True while the blanker runs: key handlers do not run and the area scans
// write no status text.
bool ScreenBlanking();
// One step of the blanker, also its idle callback: starts it (blanking set,
// no blank window yet), refreshes it, or ends it (blanking clear, its
// windows still open). The blank window covers the screen in attribute 7;
// with blanker type 1 a small box shows the version and the time and jumps
// to a random place every 5 seconds. Once the inactivity time-out has
// passed it pushes an idle key, which ends the blanker's key wait.
void ScreenBlanker();
// The blanker box's second line (a language text; empty drops the line).
void SetBlankerSecondLine(const char* text);
// Runs the blanker around one key wait (IdleTick's third step).
void RunScreenBlanker();
