#pragma once
// The value forms shared by the keyword handlers: each reads the reader's
// current value (CurrentConfigValue) and stores it in the form the keyword
// tables name. Every copy into a fixed field is bounded by the field.
//
// Some forms change the value in place (cut, unquoted, upper-cased): the
// value is the dispatched line's own buffer, which nothing reads once its
// handler has returned, so a handler may prepare the value step by step
// (unquote, then store it cut to the field).

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/config/config_entries.h"
#include "app/config/group_block.h"
#include "app/core/config_list.h"
#include "yall/checksum.h"
#include "ymb3/msgattr.h"

// ---- the value --------------------------------------------------------------

// The current value; an empty text when there is none.
char* CfgValue();
// The value cut to at most n characters, in place.
char* CfgValueCut(size_t n);
// The value with the quotes around it removed (strip_quotes), in place.
char* CfgUnquotedValue();
// Copies the characters from begin up to end (exclusive), at most size - 1
// of them, and terminates dest.
void CfgCopySpan(char* dest, size_t size, const char* begin, const char* end);

// True when the numbers of the address text's first word fit their 16-bit
// fields; else false after one configuration error that names the file,
// the line and the address ("99999999:1/2" is refused, never stored as the
// wrapped 57599:1/2).
bool CfgAddressFits(const char* text);

// ---- fields of the record ---------------------------------------------------

// switch: parse_switch_value of the value.
int32_t CfgSwitchValue();
// number: the leading decimal number, sign allowed; none gives 0.
int32_t CfgNumberValue();
// Two numbers, each the first word of what is left of the value (the start
// column and the width of a screen field); a missing one reads as 0.
void CfgReadTwoNumbers(int32_t& first, int32_t& second);
// directory: set_dir_path into a 260-byte field (separator appended).
void CfgStoreDirectory(char* dest);
// text(n), name(n), file name: at most size - 1 characters.
void CfgStoreText(char* dest, size_t size);
// echoid(n) and sort letters: as text, then upper-cased.
void CfgStoreUpperText(char* dest, size_t size);
// text(n) without the quotes around the value (CfgUnquotedValue).
void CfgStoreUnquotedText(char* dest, size_t size);
template <size_t N>
void CfgStoreText(char (&dest)[N]) {
  CfgStoreText(dest, N);
}
template <size_t N>
void CfgStoreUpperText(char (&dest)[N]) {
  CfgStoreUpperText(dest, N);
}
template <size_t N>
void CfgStoreUnquotedText(char (&dest)[N]) {
  CfgStoreUnquotedText(dest, N);
}
// patterns: the value split at ", \t", each word (cut to the entry) appended.
template <size_t N>
void CfgAppendPatterns(ConfigList<ConfigText<N>>& list);
// attribute words: every attribute keyword in the value sets its bit.
void CfgStoreAttributes(msg_attribute_set& set);

// ---- per-area settings ------------------------------------------------------
// Inside a group block the value becomes an item of the open group
// (StoreGroupItem) and the field stays as it is; outside one it goes to the
// field. A text item is cut like the field it stands for, so that it never
// holds more than the area context's field can take.

// A number, given by the handler.
void CfgStoreAreaNumber(GroupItemId id, int32_t& field, int32_t value);
// A switch (CfgSwitchValue).
void CfgStoreAreaSwitch(GroupItemId id, int32_t& field);
// text(n), file name(n): the value cut to size - 1 characters (in place).
void CfgStoreAreaText(GroupItemId id, char* field, size_t size);
// echoid(n): as text, then upper-cased (in place).
void CfgStoreAreaEchoid(GroupItemId id, char* field, size_t size);
template <size_t N>
void CfgStoreAreaText(GroupItemId id, char (&field)[N]) {
  CfgStoreAreaText(id, field, N);
}
template <size_t N>
void CfgStoreAreaEchoid(GroupItemId id, char (&field)[N]) {
  CfgStoreAreaEchoid(id, field, N);
}

// ---- option words -----------------------------------------------------------

// (whole) the value equals the word ignoring case; (contains) the word
// occurs anywhere in it, ignoring case.
bool CfgValueIs(const char* word);
bool CfgValueContains(const char* word);

// An option word and the value it stands for.
struct CfgOption {
  const char* word;
  int32_t value;
};
// (whole): the field takes the value of the first row whose word the value
// is (CfgValueIs) and the result is true; any other value leaves the field
// as it was and gives false.
bool CfgStoreWholeOption(int32_t& field, std::span<const CfgOption> options);
// By checksum: the row whose word has the keyword checksum of the value's
// first word; any other value gives on_value when its switch value is
// non-zero, else 0.
void CfgStoreCheckedOption(int32_t& field, std::span<const CfgOption> options, int32_t on_value);
// The keyword checksum of a word (upper-cased by the ASCII rule).
inline uint16_t CfgWordChecksum(const char* word) { return strcrc16(word, true, 0); }

// ---- template definitions ----------------------------------------------------

#include "app/config/config_reader.h"
#include "yall/strutil.h"

template <size_t N>
void CfgAppendPatterns(ConfigList<ConfigText<N>>& list) {
  text_tokenizer words;
  for (char* w = words.first(CurrentConfigValue()); w; w = words.next()) copy_bounded(list.append().text, w, N);
}
