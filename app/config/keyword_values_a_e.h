#pragma once
// Value forms that the handlers from ADDRESS to the editor keywords share
// beyond those of keyword_values.h: per-area settings that become group
// items inside a group block, option words matched whole or by checksum,
// the two-number column forms and bounded copies of a part of the value.
// Like the shared forms, each reads the reader's current value.

#include "app/config/keyword_values.h"
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/config/group_block.h"
#include "yall/checksum.h"


// Copies the characters from begin up to end (exclusive), at most size - 1
// of them, and terminates dest.
void CfgCopySpan(char* dest, size_t size, const char* begin, const char* end);

// A per-area switch: a group item inside a group block, else the field.
void CfgStoreAreaSwitch(GroupItemId id, int32_t& field);
// A per-area echo id of at most size - 1 characters, upper-cased: a group
// item inside a group block, else the field.
void CfgStoreAreaEchoid(GroupItemId id, char* field, size_t size);
template <size_t N>
void CfgStoreAreaEchoid(GroupItemId id, char (&field)[N]) {
  CfgStoreAreaEchoid(id, field, N);
}

// An option word and the value it stands for.
struct CfgOption {
  const char* word;
  int32_t value;
};
// (whole): the value of the row whose word equals the whole value,
// ignoring case; another value leaves the field as it was.
void CfgStoreWholeOption(int32_t& field, std::span<const CfgOption> options);
// By checksum: the row whose word has the keyword checksum of the value's
// first word; any other value gives on_value when its switch value is
// non-zero, else 0.
void CfgStoreCheckedOption(int32_t& field, std::span<const CfgOption> options, int32_t on_value);
// The keyword checksum of a word (upper-cased by the ASCII rule).
inline uint16_t CfgWordChecksum(const char* word) { return strcrc16(word, true, 0); }

// Two numbers, each the first word of what is left of the value (the start
// column and the width of a screen field); a missing one reads as 0.
void CfgReadTwoNumbers(int32_t& first, int32_t& second);

// The value with surrounding quotes removed (in place).
char* CfgUnquotedValue();
