#pragma once
// The vocabulary of the key file: the names of the keys and of the commands
// of every key set, each known by the keyword checksum of its upper-cased
// text. The table is built from the names when the program is compiled
// (keyword_crc) and sorted by checksum, so a word of the key file is found
// by one binary search; no two names share a checksum.
//
// Category 0 marks a key name, whose value is a KeyCode, and the macro
// pseudo-command MACRO (value 0xFE00); any other category is the key set of
// a command, whose value is its CommandId (app/keys/command_ids.h).

#include <cstdint>
#include <span>

struct KeyNameEntry {
  uint16_t checksum;  // keyword checksum of the upper-cased name
  uint16_t value;     // a KeyCode or a CommandId; never 0
  uint16_t category;  // 0 key name or MACRO, else the command's key set
  const char* name;
};

constexpr int kKeyNameCount = 399;
// Category 0 rows: the key names and MACRO.
constexpr int kKeyNameKeyCount = 156;

// The rows, sorted by checksum (ascending, unsigned).
std::span<const KeyNameEntry> KeyNameTable();

// The row of a checksum, or null. A checksum below the first row's or above
// the last row's is absent without a search.
const KeyNameEntry* FindKeyNameEntry(uint16_t checksum);
// The value of a checksum's row (0 when absent); category gets the row's
// category (0 when absent).
uint16_t LookupKeyName(uint16_t checksum, uint16_t& category);
// The row that a word of the key file names, by the checksum of its
// upper-cased text, or null. A word of one character or one beginning with
// "$" is never a name, whatever its checksum: those are the key file's
// plain-character and hexadecimal key forms, and some of their checksums
// equal those of names (the letter "d" that of AREALISTRESETHIGHWATER).
const KeyNameEntry* FindKeyName(const char* word);
