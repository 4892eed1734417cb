#pragma once
// The command line: the words of the YLVCMD environment variable and then
// those of the command line (so that the command line wins) become the run
// options (app/core/run_options.h) and the keystacking text; the usage text; and
// keystacking, the keys that are pushed into the keyboard queue once the
// screen is up, as if the user had typed them.
//
// A word that begins with "-" or "/" is an option, chosen by its first
// letter (any case) or, for EXPORTSOUP, IMPORTSOUP, INSTALL and NOSCAN, by
// the whole word; its value follows "=" or, without one, the letter
// (-Cfile and -C=file both name "file"). An on/off option is off when its
// value begins with "-" (-M mutes, -M- does not). Unknown letters are
// ignored. Any other word is keystacking.

#include <cstdint>
#include <string>

// YLVCMD, then the arguments after argv[0] (none in D'Bridge editor mode,
// when argv[0] holds "DBEDIT.EXE" and a later argument "INTERNAL"), then the
// tracker's settings from the options (-X, -Y, -Z). Start-up calls it
// first of all.
void ParseCommandLine(int argc, char** argv);
// The same with the environment value given (null or empty: none).
void ApplyCommandLine(const char* ylvcmd, int argc, char** argv);

// Applies one word (option or keystacking); at most 255 characters of it
// are looked at.
void ApplySwitch(const char* word);

// The usage text of -? and -H, lines ending in "\n".
std::string UsageText();
// Prints the usage text on standard output.
void PrintUsage();

// Parses a keystacking text and pushes its keys into the keyboard queue,
// walking it from left to right:
//   blank, tab           a separator
//   !                    discards the console's type-ahead and every queued key
//   "..." or '...'       each character up to the closing quote (or the end)
//   a decimal number     the number as a key code ("283" is Esc); the rest of
//                        the word is skipped
//   @ and a number       the number's low byte as scan code ("@59" is F1)
//   @ and a character    the character's scan code alone (an Alt-letter code)
//   ^ or ~ and a char    the control character: the character upper-cased
//                        minus 64 ("^M" is 13); nothing when that is 0
//   anything else        that character
// Used for the command line's keystack and the configured start-up keys.
void PushKeyStack(const char* text);
// Pushes the key code of a character: the scan code of its key (0 for digits
// and characters above 127) with the character.
void StuffChar(uint8_t ch);
