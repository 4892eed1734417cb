#pragma once
// The value forms shared by the keyword handlers: each reads the reader's
// current value (CurrentConfigValue) and stores it in the form the keyword
// tables name. Every copy into a fixed field is bounded by the field.

#include <cstddef>
#include <cstdint>

#include "app/config/config_entries.h"
#include "app/config/config_list.h"
#include "ymb3/msgattr.h"

// The current value; an empty text when there is none.
char* CfgValue();
// switch: parse_switch_value of the value.
int32_t CfgSwitchValue();
// number: the leading decimal number, sign allowed; none gives 0.
int32_t CfgNumberValue();
// directory: set_dir_path into a 260-byte field (separator appended).
void CfgStoreDirectory(char* dest);
// text(n), name(n), file name: at most size - 1 characters.
void CfgStoreText(char* dest, size_t size);
// echoid(n) and sort letters: as text, then upper-cased.
void CfgStoreUpperText(char* dest, size_t size);
template <size_t N>
void CfgStoreText(char (&dest)[N]) {
  CfgStoreText(dest, N);
}
template <size_t N>
void CfgStoreUpperText(char (&dest)[N]) {
  CfgStoreUpperText(dest, N);
}
// patterns: the value split at ", \t", each word (cut to the entry) appended.
template <size_t N>
void CfgAppendPatterns(ConfigList<ConfigText<N>>& list);
// attribute words: every attribute keyword in the value sets its bit.
void CfgStoreAttributes(msg_attribute_set& set);
// option words: (whole) the value equals the word ignoring case;
// (contains) the word occurs anywhere in it, ignoring case.
bool CfgValueIs(const char* word);
bool CfgValueContains(const char* word);

// ---- template definitions ----------------------------------------------------

#include "app/config/config_reader.h"
#include "yall/strutil.h"

template <size_t N>
void CfgAppendPatterns(ConfigList<ConfigText<N>>& list) {
  text_tokenizer words;
  for (char* w = words.first(CurrentConfigValue()); w; w = words.next()) copy_bounded(list.append().text, w, N);
}
