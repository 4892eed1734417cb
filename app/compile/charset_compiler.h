#pragma once
// The character-set compiler: the translation and escape sources named by
// CHARSETPAIR and ESCAPESETPAIR become one compiled charset file, which the
// message text engine and the application read by entry index.
//
// Compiled file (no header; little-endian): one 1070-byte translation
// record per CHARSETPAIR entry in the order of the entries, then one
// 1310-byte escape record per ESCAPESETPAIR entry. A source that cannot be
// opened still gives its record (an identity table, an empty escape set),
// so that record i always belongs to entry i.
//
// Translation record (CharsetTable):
//   0   u32       id (source line 1)
//   4   u32       version (source line 2)
//   8   u32       level (source line 3)
//   12  char[17]  from-charset name, NUL-terminated (source line 4)
//   29  char[17]  to-charset name (source line 5), "%s %d" with the level
//                 appended when the level is not 0
//   46  256 x 4   per input byte: byte count (0-3), byte output[3]
// Escape record (EscapeTable):
//   0   char[30]  escape-set name (source line 1)
//   30  256 x 5   char escape[2], byte output[3]; the entries read, sorted
//                 by their five bytes (unsigned), then zero entries
//
// Sources are text: lines that begin with ";" or are blank are skipped; a
// ";" from a line's third character on starts a comment; trailing blanks
// are cut. A translation source gives id, version, level, from name and to
// name, then one line per byte from 128 (from 0 when the level is 1 or the
// id is above 65535) up to 255 or a line "END"; each line holds up to
// three output items: a plain character, "\\" (a backslash), "\dNNN"
// (decimal), "\xHH" (hexadecimal), "\0" (no byte: the input byte is
// deleted); a backslash before another character stands for that character.
// An escape source gives the set name, then up to 256 lines of two escape
// characters followed by up to three items ("\0" stores a zero byte here),
// up to a line "END".
//
// A line that holds only a comment (blanks, then ";") is skipped like a
// comment line, not taken as an entry that deletes its byte.

#include <cstddef>
#include <cstdint>

class yfile;

constexpr size_t kCharsetTableSize = 1070;
constexpr size_t kEscapeTableSize = 1310;
constexpr size_t kCharsetNameSize = 17;
constexpr size_t kEscapeNameSize = 30;
constexpr int kEscapeEntries = 256;

struct CharsetEntry {
  uint8_t count;
  uint8_t output[3];
};
struct CharsetTable {
  uint32_t id;
  uint32_t version;
  uint32_t level;
  char from[kCharsetNameSize];
  char to[kCharsetNameSize];
  CharsetEntry entries[256];
};

struct EscapeEntry {
  char escape[2];
  uint8_t output[3];
};
struct EscapeTable {
  char name[kEscapeNameSize];
  EscapeEntry entries[kEscapeEntries];
};

// A zeroed table whose entries map each byte to itself.
void InitCharsetTable(CharsetTable& table);
// The sources read into their tables, which start as InitCharsetTable and
// zeroed leave them; "\n* Reading %s" unless quiet, and the file recorded
// among the configuration's sources. False (table as initialised) when the
// file cannot be opened.
bool ReadCharsetSource(const char* path, CharsetTable& table);
bool ReadEscapeSource(const char* path, EscapeTable& table);
// The number of entries an escape table holds (those before the first
// zero entry).
int EscapeEntryCount(const EscapeTable& table);

// Field by field at the stream's position; true when the whole record was
// written or read. A read record's names are always terminated.
bool WriteCharsetTable(yfile& file, const CharsetTable& table);
bool ReadCharsetTable(yfile& file, CharsetTable& table);
bool WriteEscapeTable(yfile& file, const EscapeTable& table);
bool ReadEscapeTable(yfile& file, EscapeTable& table);

// Writes the compiled charset file (charsets_compiled, completed against
// the home directory in place) from the configured CHARSETPAIR and
// ESCAPESETPAIR entries; their sources are completed against
// CHARSETTEXTDIR. Nothing is written when both lists are empty or the file
// cannot be created. The entries' file names stay for the loader to free.
void CompileCharsetTables();
