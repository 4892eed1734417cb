// The value forms of the handlers from ADDRESS to the editor keywords.

#include "app/config/keyword_values_a_e.h"

#include <strings.h>

#include <cstring>

#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"


void CfgCopySpan(char* dest, size_t size, const char* begin, const char* end) {
  if (size == 0) return;
  size_t n = end > begin ? static_cast<size_t>(end - begin) : 0;
  if (n > size - 1) n = size - 1;
  std::memmove(dest, begin, n);
  dest[n] = '\0';
}

void CfgStoreAreaSwitch(GroupItemId id, int32_t& field) {
  int32_t value = CfgSwitchValue();
  if (!StoreGroupNumber(id, value)) field = value;
}

void CfgStoreAreaEchoid(GroupItemId id, char* field, size_t size) {
  // Bounded to the field also when it goes to the group, so that the item
  // never holds more than the area context's field can take.
  char echoid[256];
  copy_bounded(echoid, CfgValue(), size < sizeof echoid ? size : sizeof echoid);
  strupr_cp437(echoid);
  if (!StoreGroupText(id, echoid)) copy_bounded(field, echoid, size);
}

void CfgStoreWholeOption(int32_t& field, std::span<const CfgOption> options) {
  for (const CfgOption& o : options)
    if (strcasecmp(CfgValue(), o.word) == 0) {
      field = o.value;
      return;
    }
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
  field = on ? on_value : 0;
}

void CfgReadTwoNumbers(int32_t& first, int32_t& second) {
  char* key;
  char* cursor = CfgValue();
  get_keyword(key, cursor);
  first = text_to_long(key);
  get_keyword(key, cursor);
  second = text_to_long(key);
}

char* CfgUnquotedValue() { return strip_quotes(CfgValue()); }
