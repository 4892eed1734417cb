#pragma once
// The ways out of the program and the one exit handler they all go through:
// the normal end (exit at the end of main), a fatal error (ErrorExit), a
// start-up refusal, and the terminal going away or the program being told
// to end (SIGHUP, SIGTERM).
//
// The exit handler runs once, on the main thread. Signals only set a flag in
// the platform layer (platform::request_termination); the keyboard's key
// wait sees it and calls keyboard_hooks.on_termination, which
// InstallExitHandler points at OnTerminationRequest: the exit handler runs
// there and the process ends with the errorlevel reached so far. No exit
// work ever runs inside a signal handler or on another thread.
//
// The errorlevel is `exit_code` (app/core/run_values.h): saving unsent mail
// ORs in 1 local, 2 net, 4 echo; a fatal exit makes it 33 (configuration
// error) or 34 (any other kind).

#include <cstdio>

class log_file;

// Registers ExitHandler to run at process exit and makes the keyboard's
// termination hook OnTerminationRequest. Start-up calls it once, after the
// allocation tracker and the function tracker are set up (exit work runs in
// the reverse order of registration) and before the sound start-up.
void InstallExitHandler();

// Keeps a copy of the screen as start-up found it; the exit handler writes
// it back before the terminal is given up.
void SaveStartupScreen();

// The exit work; only the first call acts. With the configuration record
// present: every area still open closed (its last-read record written),
// the last-read file (when the last-read switch is on and areas were
// scanned), every area deleted and then every message-base format shut down,
// the tosser's netmail and echomail semaphores touched when such mail was
// saved (not after a configuration error), the console given back (windows,
// help, queued keys and handlers, the start-up screen and cursor, the
// terminal's own modes; the area selection screen's windows forgotten,
// context help uninstalled, the editor's paste buffer and undelete stack
// freed). Then the log's kept lines are repeated on the console, SOS plays
// after a fatal errorlevel, and the character-set tables and the
// configuration objects are freed. A fatal error met meanwhile returns to its caller and the
// shut-down goes on.
void ExitHandler();
// True while ExitHandler runs.
bool ExitHandlerRunning();

// The application's fatal exit, behind ErrorExit (the application's
// services call it from their error_exit). Kind 0 ends the process with
// exit code 0 at once. Any other kind plays the fatal-error event, names the
// editor's recovery file in the log when a message was being edited, dumps
// the function track, sets the errorlevel to 33 for a configuration error
// and 34 otherwise, and ends the process with it (the exit handler runs).
// While the exit handler runs it does nothing.
void ApplicationErrorExit(int kind);

// Console control events, as the platform reports them.
enum console_event : int {
  kConsoleCtrlC = 0,
  kConsoleCtrlBreak = 1,
  kConsoleClose = 2,
  kConsoleLogoff = 5,
  kConsoleShutdown = 6,
};
// Close, log-off and shut-down keep an unfinished message (the text being
// written goes to the editor file with the recovery marker, for the next
// run's editor to offer: KeepUnfinishedMessage), run the exit handler and end the
// process at once with the errorlevel; Ctrl-Break is swallowed (true); anything else,
// Ctrl-C included, is not handled (false).
bool OnConsoleEvent(int event);
// The keyboard's termination hook: OnConsoleEvent(kConsoleClose).
void OnTerminationRequest();

// Writes the log's kept lines (from its first "!" line on, at most ten) to
// out, after a line feed, each with a line feed; "(See also %s)\n" with the
// log file's name follows when more lines were to be kept. Nothing when no
// line was kept.
void EchoKeptLogLines(FILE* out, const log_file& log, const char* log_name);
