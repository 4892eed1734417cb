#pragma once
// Sound files, driven by multimedia command strings ("open <file> alias
// noise wait", "play noise", "status noise mode wait", ...). A terminal has
// no sound device of its own, so a file is played by a configured player
// program (none by default) started through the process service, with its
// input and output on /dev/null. This small interpreter understands the
// commands the program sends:
//   open <file> [alias <name>] [wait]   the file may be in double quotes
//   close <name>|all [wait]             stops the player, forgets the name
//   seek <name> to start|end [wait]     stops the player
//   play <name> [wait]                  starts (or continues) the player;
//                                       with wait, until it has finished
//   stop <name> [wait]
//   pause <name> [wait], resume <name> [wait]
//   status <name> mode [wait]           reply "playing", "paused" or "stopped"
// Words are matched ignoring case. "open" reads its command from the right,
// so a file name holding blanks, quotes or the word "alias" is taken whole.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum MciError : int {
  kMciOk = 0,
  kMciUnknownCommand = 1,
  kMciMissingParameter = 2,
  kMciUnknownItem = 3,
  kMciNoPlayer = 4,      // no player program is set
  kMciFileNotFound = 5,
  kMciNotOpen = 6,       // no file is open under that name
  kMciAliasInUse = 7,
  kMciCannotStart = 8,   // the player program could not be started
};

// Sends a command. The reply (a status text, or empty) goes into reply,
// which holds reply_size bytes (nothing is written when reply is null or the
// size 0). Returns kMciOk or an error.
int mci_send(const char* command, char* reply, size_t reply_size);
// The text of an error.
const char* mci_error_text(int error);
// Stops every player and forgets every open name (shut-down, tests).
void mci_close_all();

// The player: a program and its arguments, "@file" (any case) standing for
// the sound file; a command without "@file" gets the file as its last
// argument. Empty: no player, and "open" fails.
void set_sound_player(std::string_view command);
const std::string& sound_player();
// The argument vector that plays path with a player command. The command is
// split into arguments first, then "@file" is replaced in each, so the file
// name is never more than part of one argument; a name that begins with "-"
// is given as "./-..." so that the player cannot take it for an option.
std::vector<std::string> sound_player_arguments(std::string_view command, std::string_view path);

}  // namespace platform
