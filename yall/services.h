#pragma once
// What the library, the message bases and the configuration need from the
// application: the one fatal exit, the wait on a busy file, the status line,
// event sounds and the wait window.
//
// The library cannot see the application, so the application installs its
// implementation of ApplicationServices at start-up; until then (and in
// tests of the library alone) the built-in one below does the least that
// keeps the contract: the fatal exit dumps the function track and ends the
// process with 33 or 34, a busy file is waited on one second per retry, and
// status and wait-window texts are only kept.

#include <cstdint>
#include <string>

class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;
  // Ends the program for a fatal error of the given kind (0 ends it with exit
  // code 0). The caller has written its report lines to the log already.
  virtual void error_exit(int kind);
  // One retry of a wait on a locked (kind 1) or busy (kind 0) file; count 0
  // removes the notice. Returns 1 to go on, 0 when the user gives up.
  virtual int locked_file_wait(unsigned long retry, int kind, const char* path);
  virtual void set_status_text(const char* text);
  virtual void play_event_sound(uint16_t event);
  virtual void show_wait_window(const char* text);
  // Shows the help of the current category (the help viewer's hot-key
  // handler; nothing while help is not installed).
  virtual void run_help_key();
  // Ends the process; tests of the fatal exit run in a child process.
  virtual void terminate(int code);
};

// Installs the application's services (null restores the built-in ones). Not owned.
void SetApplicationServices(ApplicationServices* services);
ApplicationServices& Services();

// Only the first call acts; a further call while the exit runs returns at once.
void ErrorExit(int kind);
int LockedFileWait(unsigned long retry, int kind, const char* path);
void SetStatusText(const char* text);
void StatusPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PlayEventSound(uint16_t event);
void RunHelpKey();
void ShowWaitWindow(const char* text);
void WaitWindowPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The status-line text (at most 127 characters) and the wait-window text, as
// last set; the screen draws them once the application has one.
const char* StatusText();
const char* WaitWindowText();

// The last fatal kind recorded by ErrorExit (-1 while none); the allocator's
// exit report reads it to tell a fatal exit from a normal one.
int LastFatalKind();
