#pragma once
// Start-up and the program's main: InitProgram takes the program from its
// command line to a screen ready for the reader, then the reader runs, and
// the errorlevel is the process's exit code. Every way out goes through the
// exit handler (app/app_exit.h), which gives the terminal back.
//
// InitProgram, in order: the options (YLVCMD, then the command line), the
// usage text for -? and -H (exit code 0), the allocation and function
// trackers with the run-wide objects, the exit handler, the application's
// hooks and the terminal's key input; the main configuration file found;
// the first-run detection for -INSTALL; the refusal when the file does not
// exist (errorlevel 32); the configuration loaded (from its cache or its
// files), the first-run questions; the log opened; the language, key and
// help files; the sound; the configuration errors counted on the console
// with a key wait; the start-up keys stacked; the screen taken over and set
// up; the refusal without areas, user names or key bindings (errorlevel
// 33); the start-up screen; the configuration cache written when anything
// was read from source; the start-up options applied over the configured
// ones; the last-read file, the sorted area list and its column layout; the
// import list, the address macros and the special escape tables; the
// message-base library's settings and every format in use started.

// The whole sequence; ends the process itself when start-up cannot go on.
void InitProgram(int argc, char** argv);

// InitProgram, the reader, then the errorlevel.
int YelvarMain(int argc, char** argv);
