#pragma once
// Value forms of the keyword handlers from the control-line names to the
// reply-linking keywords, beside the shared ones of keyword_values.h: the
// whole-word option tables and the per-area settings, which a group block
// turns into group items.

#include "app/config/keyword_values.h"
#include <cstddef>
#include <cstdint>

#include "app/config/group_block.h"
#include "yall/ossvc.h"

// Cuts the current value to at most n characters, in place; returns it.
char* CfgValueCut(size_t n);

// option words (whole): when the value equals one of the table's words
// (case ignored), dest takes its number and the result is true; any other
// value leaves dest and gives false.
bool CfgStoreWord(const name_value* table, size_t table_bytes, int32_t& dest);
template <size_t N>
bool CfgStoreWord(const name_value (&table)[N], int32_t& dest) {
  return CfgStoreWord(table, sizeof table, dest);
}

// A per-area text: the value cut to the field (size - 1 characters) is the
// group item inside a group block, else the field.
void CfgStoreAreaText(GroupItemId id, char* dest, size_t size);
template <size_t N>
void CfgStoreAreaText(GroupItemId id, char (&dest)[N]) {
  CfgStoreAreaText(id, dest, N);
}
// A per-area number: the group item inside a group block, else the field.
void CfgStoreAreaNumber(GroupItemId id, int32_t& dest, int32_t value);
