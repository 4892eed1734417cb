#pragma once
// The keyword tables of the main configuration as rows of data. A row names
// a keyword, its checksum (computed from the name when the program is
// built), the first-letter arm that finds it in the second dispatch stage
// and its handler. Older spellings that survive only as checksums, and the
// keywords that exist only in the third stage, are rows of that stage.
//
// Each family of handlers contributes the rows of its keywords from its own
// file (keyword_rows_a_e.cpp, keyword_rows_e_k.cpp, keyword_rows_k_r.cpp,
// keyword_rows_r_z.cpp); keyword_index.cpp collects the four spans once and
// builds the lookups. A handler takes no arguments: it reads its value from
// the reader's current-value slot (CurrentConfigValue, config_reader.h) and
// may change that text in place.

#include <cstdint>
#include <span>

#include "yall/checksum.h"

using KeywordHandler = void (*)();

enum keyword_stage : uint8_t {
  kStageLetter = 2,  // found by first letter and checksum
  kStageOlder = 3,   // found by checksum, while older keywords are allowed
};

struct KeywordRow {
  const char* name;        // null for an older form known only by its checksum
  uint16_t crc;
  char arm;                // 'A'-'Z' in the second stage, '-' in the third
  KeywordHandler handler;  // null: accepted without any action
  keyword_stage stage;
};

constexpr char KeywordArm(const char* name) {
  return name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 32) : name[0];
}

// A keyword of the second stage, under the arm of its first letter.
constexpr KeywordRow Keyword(const char* name, KeywordHandler handler) {
  return {name, keyword_crc(name), KeywordArm(name), handler, kStageLetter};
}
// An older form of a keyword, listed by its checksum.
constexpr KeywordRow OlderForm(uint16_t crc, KeywordHandler handler) {
  return {nullptr, crc, '-', handler, kStageOlder};
}
// A keyword that exists only among the older forms, found by its name's checksum.
constexpr KeywordRow OlderKeyword(const char* name, KeywordHandler handler) {
  return {name, keyword_crc(name), '-', handler, kStageOlder};
}

// The rows of each handler family.
std::span<const KeywordRow> KeywordRowsAtoE();
std::span<const KeywordRow> KeywordRowsEtoK();
std::span<const KeywordRow> KeywordRowsKtoR();
std::span<const KeywordRow> KeywordRowsRtoZ();

// The rows of all families, family by family.
std::span<const std::span<const KeywordRow>> KeywordFamilies();

// The second-stage row of arm (a letter, either case) with that checksum,
// or null.
const KeywordRow* FindLetterKeyword(char arm, uint16_t crc);
// The third-stage row with that checksum, or null.
const KeywordRow* FindOlderKeyword(uint16_t crc);
