// The value forms of the keyword handlers.

#include "app/config/keyword_values.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "app/config/config_reader.h"
#include "yall/ftnaddr.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/paths.h"

// Converts the text in the reader's current-value slot into the directories, texts, numbers,
// switches and options that handlers store, in fields or in items of the open group. The value
// forms get their text from CfgValue, which never returns null, so they need no null check of
// their own. Some of them edit that text in place, so a read that needs the whole value must come
// before one that cuts it.
bool CfgAddressFits(const char* text) {
  if (!text || !ftn_address_overflows(text)) return true;
  const char* start = skip_blanks(text);
  const char* end = start;
  while (static_cast<unsigned char>(*end) > ' ') ++end;
  // A word longer than 63 characters is shortened in the message only; the range check has already
  // seen the full text.
  char word[64];
  CfgCopySpan(word, sizeof word, start, end);
  const ConfigReaderState& s = config_reader();
  ConfigError("\n* %s: Address \"%s\" out of range at line %u.", s.file_name ? s.file_name : "", word, s.line);
  return false;
}

char* CfgValue() {
  static char empty[1];
  char* v = CurrentConfigValue();
  if (v) return v;
  // Callers may write into the text they get, so the shared byte is cleared again on each use.
  empty[0] = '\0';
  return empty;
}

char* CfgValueCut(size_t n) {
  char* v = CfgValue();
  if (std::strlen(v) > n) v[n] = '\0';
  return v;
}

char* CfgUnquotedValue() { return strip_quotes(CfgValue()); }

void CfgCopySpan(char* dest, size_t size, const char* begin, const char* end) {
  if (size == 0) return;
  size_t n = end > begin ? static_cast<size_t>(end - begin) : 0;
  if (n > size - 1) n = size - 1;
  std::memmove(dest, begin, n);
  dest[n] = '\0';
}

// ---- fields of the record ---------------------------------------------------

int32_t CfgSwitchValue() { return parse_switch_value(CfgValue()); }

int32_t CfgNumberValue() { return text_to_long(skip_blanks_const(CfgValue())); }

void CfgReadTwoNumbers(int32_t& first, int32_t& second) {
  char* key;
  char* cursor = CfgValue();
  get_keyword(key, cursor);
  first = text_to_long(key);
  // The first call moved cursor past its word, so this one takes the next: "12 40" gives 12 and
  // 40.
  get_keyword(key, cursor);
  second = text_to_long(key);
}

void CfgStoreDirectory(char* dest) { set_dir_path(dest, CfgValue()); }

void CfgStoreText(char* dest, size_t size) { copy_bounded(dest, CfgValue(), size); }

void CfgStoreUpperText(char* dest, size_t size) {
  copy_bounded(dest, CfgValue(), size);
  strupr_cp437(dest);
}

void CfgStoreUnquotedText(char* dest, size_t size) { copy_bounded(dest, CfgUnquotedValue(), size); }

void CfgStoreAttributes(msg_attribute_set& set) { AttrFromText(set, CfgValue()); }

// ---- per-area settings ------------------------------------------------------

void CfgStoreAreaNumber(GroupItemId id, int32_t& field, int32_t value) {
  // A true result means the open group took the value, and the field must then keep its own.
  if (!StoreGroupNumber(id, value)) field = value;
}

void CfgStoreAreaSwitch(GroupItemId id, int32_t& field) { CfgStoreAreaNumber(id, field, CfgSwitchValue()); }

void CfgStoreAreaText(GroupItemId id, char* field, size_t size) {
  const char* v = CfgValueCut(size - 1);
  if (!StoreGroupText(id, v)) copy_bounded(field, v, size);
}

void CfgStoreAreaEchoid(GroupItemId id, char* field, size_t size) {
  // Changes the slot's own text, which CfgStoreAreaText then reads again, so a group item and a
  // field both get the upper-cased form.
  strupr_cp437(CfgValueCut(size - 1));
  CfgStoreAreaText(id, field, size);
}

// ---- option words -----------------------------------------------------------

bool CfgValueIs(const char* word) { return strcasecmp(CfgValue(), word) == 0; }

bool CfgValueContains(const char* word) { return find_nocase(word, CfgValue()) != nullptr; }

bool CfgStoreWholeOption(int32_t& field, std::span<const CfgOption> options) {
  for (const CfgOption& o : options)
    if (CfgValueIs(o.word)) {
      field = o.value;
      return true;
    }
  return false;
}

void CfgStoreCheckedOption(int32_t& field, std::span<const CfgOption> options, int32_t on_value) {
  // The switch value first: taking the first word cuts the value.
  int32_t on = CfgSwitchValue();
  char* key;
  char* cursor = CfgValue();
  uint16_t crc = get_keyword_crc(key, cursor);
  for (const CfgOption& o : options)
    if (keyword_crc(o.word) == crc) {
      field = o.value;
      return;
    }
  // Unlike CfgStoreWholeOption, an unknown word still writes the field, so the earlier setting is
  // lost.
  field = on ? on_value : 0;
}
