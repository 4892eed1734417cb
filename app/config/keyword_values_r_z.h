#pragma once
// Value forms that the handlers from the robot names to the zone gate share
// beyond those of keyword_values.h: the group-capable settings (an item of
// the open group block, else the record's field), values with their quotes
// removed, and the upper-cased character-set names.

#include <cstddef>
#include <cstdint>

#include "app/config/group_block.h"

// The current value, writable; an empty text when there is none.
char* CfgValue();
// The current value with surrounding quotes removed in place.
char* CfgUnquotedValue();

// switch into field, or the group item id inside a group block.
void CfgSwitchOrItem(GroupItemId id, int32_t& field);
// text of at most size - 1 characters (already bounded when it becomes a
// group item) into field, or the group item id inside a group block.
void CfgTextOrItem(GroupItemId id, const char* text, char* field, size_t size);
template <size_t N>
void CfgTextOrItem(GroupItemId id, const char* text, char (&field)[N]) {
  CfgTextOrItem(id, text, field, N);
}

// A character-set name: at most size - 1 characters, upper-cased, and with
// underscores turned into blanks when asked (configuration words cannot hold
// the blank that names such as "LATIN-1 X" have).
void CfgCharsetName(char* dest, size_t size, const char* text, bool underscore_blank);
