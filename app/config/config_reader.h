#pragma once
// The reader of the main configuration: a text file of keyword lines with
// includes, conditional sections (IF / ELIF / ELSEIF / ELSE / ENDIF),
// IGNORE regions and comments. Each remaining keyword line goes to
// DispatchKeyword, which tries the switch keywords, then the handlers of the
// keyword's first letter, then (unless -D) the older keyword forms.
//
// The reader never stops on a bad line: an unknown keyword or a misplaced
// conditional prints one line on the console (file name, line number,
// word), rings the bell unless muted, and counts one configuration error;
// start-up reports the count. Only a file that cannot be opened ends the
// program. Console lines go through ConfigPrintf, whose sink tests replace.
//
// Reader state is run-wide and lasts from the main file through its
// includes to the group file; the IGNORE flag belongs to each file. After
// the outermost file the group store is finished and the Internet areas
// are marked.

#include <cstdint>

#include "yall/checksum.h"

class yfile;

struct ConfigReaderState {
  uint32_t depth = 0;           // files being read now (main file = 1)
  bool in_conditional = false;  // IF seen, ENDIF not yet
  bool else_seen = false;
  uint32_t condition = 0;       // value of the branch being read
  bool group_block = false;     // GROUP seen, ENDOFGROUP not yet (never reset by a file's end)
  int32_t groups_seen = 0;      // GROUP lines; -1 once the group file was read
  uint32_t error_count = 0;     // configuration errors of the whole start-up
  char* current_value = nullptr;  // the value of the line being dispatched
  // The file (name without directory) and line being dispatched, for the
  // messages of handlers that count errors of their own; null outside a file.
  const char* file_name = nullptr;
  uint32_t line = 0;
};

ConfigReaderState& config_reader();
// The value of the keyword being handled; handlers may change it in place.
inline char* CurrentConfigValue() { return config_reader().current_value; }
// Back to the state before any reading; closes the group-item file (tests).
void ResetConfigReader();

// The group-item file: created by the first GROUP, closed after the
// outermost file.
yfile& group_item_file();

// The application parts the reader hands over to. Each may be left null.
struct ConfigReaderHooks {
  // The type word of the known area with this echo id (case ignored), or null.
  uint32_t* (*area_type_word)(const char* echoid) = nullptr;
  // Closing steps of parts that know areas by echo id in their own records
  // (the QWK conferences), run after the Internet areas are marked.
  void (*after_closing)() = nullptr;
};
ConfigReaderHooks& config_reader_hooks();

// Console output of the configuration readers: a text with no line end of
// its own (the texts begin with "\n"). The sink defaults to standard output.
void ConfigPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
using ConfigConsoleSink = void (*)(const char* text);
// Null restores standard output.
void SetConfigConsoleSink(ConfigConsoleSink sink);
// One counted configuration error: the line, the bell unless muted (-M),
// and the error count raised by one. The other configuration readers (keys,
// language, help, character sets, other programs' files) count theirs here too.
void ConfigError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads one configuration file and the files it includes; returns 1. A name
// without a separator is taken relative to the home directory. silent
// suppresses the report of unknown keywords. A file that cannot be opened
// is a fatal error (kind Open).
int ReadConfigLines(const char* path, int silent);
// Hands one keyword to its handler: crc is the keyword checksum of the
// upper-cased keyword, first_char its first character as written, value
// the rest of the line. 1 when a stage handled it, else 0.
int DispatchKeyword(uint16_t crc, char first_char, char* value);
// The truth (0 or 1) of the text of an IF, ELIF or ELSEIF line.
uint32_t EvaluateCondition(const char* text);

// The fixed keywords of the reader itself.
enum : uint16_t {
  kCrcIf = 0x4946,
  kCrcElif = 0x3237,
  kCrcElseIf = 0xB0DE,
  kCrcElse = 0x2834,
  kCrcEndIf = 0x9998,
  kCrcIgnore = 0xC07B,
  kCrcInclude = 0x379B,
  kCrcAreaFile = 0xB487,
  // Read and dropped.
  kCrcIgnoredKeyword1 = keyword_crc("IGNOREDKEYWORD1"),
  kCrcIgnoredKeyword2 = keyword_crc("IGNOREDKEYWORD2"),
};
