#pragma once
// Value forms of the handlers from the event sounds to the keyboard
// keywords that the shared forms (keyword_values.h) lack: the group-capable
// forms, which store an item of the open group block instead of the field,
// and text with its quotes removed. Every copy into a fixed field is bounded
// by the field.

#include <cstddef>
#include <cstdint>

#include "app/config/group_block.h"

// switch: inside a group block an item (four bytes), else the field.
void CfgStoreSwitchOrItem(GroupItemId id, int32_t& field);
// text(n), file name(n): the value cut to size - 1 characters; inside a
// group block a text item, else the field.
void CfgStoreTextOrItem(GroupItemId id, char* dest, size_t size);
// text(n) with the quotes around the value removed (strip_quotes).
void CfgStoreUnquotedText(char* dest, size_t size);

template <size_t N>
void CfgStoreTextOrItem(GroupItemId id, char (&dest)[N]) {
  CfgStoreTextOrItem(id, dest, N);
}
template <size_t N>
void CfgStoreUnquotedText(char (&dest)[N]) {
  CfgStoreUnquotedText(dest, N);
}
