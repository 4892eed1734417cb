#pragma once
// Running other programs: the shell, the external editor, the spell
// checker, the external utilities and the packet tools' reply linkers.
//
// A program is always run from an argument vector through the platform's
// process service, never through a shell: a command template from the
// configuration is split into arguments first, and only then are its
// placeholders ("@file", "@line", ...) replaced inside the arguments, so
// nothing a message or a file name holds can add an argument or change the
// program. Around the child the screen and the terminal are handed back
// (the presenter suspended, the key input in its normal mode) and taken
// again, the open area's files are closed and reopened, the child gets a
// "PROMPT=" entry, and the time spent in it counts as activity.

#include <cstddef>
#include <string>
#include <vector>

class Area;

struct SpawnOptions {
  const char* message = "";  // printed on the console before the child starts
  int clear_attribute = 0;   // 0 leaves the screen, else cleared in it (callers pass 7)
  bool show_cursor = false;  // the cursor is shown while the child runs
  // After the child: > 0 waits for a key, < 0 waits only when its result is
  // not 0, 0 never waits.
  int key_wait = 0;
};

// What the spawner needs from the rest of the program.
struct SpawnSetup {
  // The reader's current area; when it is open, its files are closed while
  // the child runs.
  Area* (*current_area)() = nullptr;
  // Whether the child gets the reminder in its PROMPT entry, and the text
  // put in front of the prompt value in force before.
  bool prompt_switch = true;
  const char* prompt_text = "Enter the command \"EXIT\" to return to Yelvar.\r\n";
};
extern SpawnSetup spawn_setup;

// One placeholder of a command template and the text it stands for. Names
// match without regard to case.
struct CommandToken {
  const char* name;
  const char* value;
};

// Splits a command template into arguments (blanks and tabs; double quotes
// group) and then replaces the placeholders in each argument, left to right,
// the first token whose name matches at a position winning; replacement
// texts are not looked at again. A template that begins with "/c" and a
// blank (the old "let the command interpreter run it" form) runs the rest
// as the command. No empty argument is made where the template has none.
std::vector<std::string> CommandArguments(const char* command, const CommandToken* tokens = nullptr,
                                          size_t token_count = 0);

// Runs argv[0] (looked up on PATH unless it holds a "/"; "\" and a drive
// letter are made native) with the arguments that follow and waits for it.
// Returns its exit code, or -1 when it could not be started; the reason is
// then shown in the wait window for up to 10 seconds.
int SpawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options);
// CommandArguments, then SpawnProgram.
int SpawnTemplate(const char* command, const CommandToken* tokens, size_t token_count, const SpawnOptions& options);
// The command form of the callers that pass a whole command (the reply
// linkers): SpawnTemplate without placeholders. The spare flag has no effect.
int SpawnCommand(const char* command, const char* message, int clear_attribute, int cursor_flag, int spare_flag,
                 int key_wait);
// The shell command of the reader and the editor: COMSPEC when it names a
// program that starts, else SHELL, else /bin/sh, with no argument, after
// "Yelvar Shell. Type EXIT To Return." on a screen cleared in attribute 7,
// the cursor shown, no key wait.
int SpawnShell();

// The text shown when a child could not be started, for a status of the
// platform layer (2 not found, 1000 + errno).
const char* SpawnFailureText(int status);
