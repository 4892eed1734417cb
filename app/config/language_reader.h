#pragma once
// The readers of language files: the start-up language, which is compiled
// into its flat twin (language_compiled.h) and read from the twin while the
// source is unchanged, and the further language files that an area, a new
// message or a template names while the program runs.
//
// A language line is "IDENTIFIER text". Leading blanks and control
// characters are skipped and trailing ones cut; a line that does not begin
// with a letter is a comment. The identifier runs to the first character at
// or below the blank and is known by the keyword checksum of its upper-cased
// text; the text follows the blanks after it, with "\n" made a line feed,
// then "\r" a carriage return, then "\"" a double quote. One pair of
// enclosing quotes is removed when the text is stored, so a quoted text
// keeps its outer blanks.
//
// An identifier that no row has is an obsolete or unknown one. It is
// reported only when the older configuration keywords are switched off
// ("-D"), as a counted configuration error with file and line; otherwise the
// line is skipped silently. No file problem stops the program: a missing
// source leaves the defaults, a missing or unsound twin is rebuilt.
//
// File names without a directory part are taken in the home directory
// (add_path). Both readers need InitLanguageTable and the configuration
// record (file names, home directory, share mode).

#include <cstdint>

struct LanguageLine {
  char* identifier;  // terminated in the line
  char* text;        // terminated in the line, escapes resolved
  uint16_t checksum;
};

// Splits a line in place. False for a comment or empty line.
bool ParseLanguageLine(char* line, LanguageLine& out);

// Loads the start-up language. The source (language_source) is compiled
// when force is non-zero, when its time differs from the stamp recorded in
// language_source, or when the compiled file (language_compiled) cannot be
// opened or is unsound; otherwise the compiled file fills the table. Compiling reads the source
// when it exists (recording it among the configuration sources and its time
// as the stamp), gives every slot it did not name its default and writes the
// compiled file (skipped when it cannot be created). Either way the day and
// month names go to the date formatter. Returns 1 when the source was
// compiled (the configuration cache is then written again), 0 when the
// compiled file was used. Start-up passes run_options().force_compile, as
// the configuration loader may have raised it.
int ReadLanguage(int force);

// Reads a further language file; the texts it names replace the current
// ones for the rest of the run. Nothing happens when it cannot be opened. An unknown identifier is shown
// in the wait window, with the bell unless muted, for up to 10 seconds or a
// key, and counted. The day and month names are handed over again.
void ReadExtraLanguage(const char* file);
