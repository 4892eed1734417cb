// Shared value forms of the handlers from the robot names to the zone gate.

#include "app/config/keyword_values_r_z.h"

#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "yall/strutil.h"

char* CfgValue() {
  static char empty[1];
  char* value = CurrentConfigValue();
  if (value) return value;
  empty[0] = '\0';  // a handler may have written into it
  return empty;
}

char* CfgUnquotedValue() { return strip_quotes(CfgValue()); }

void CfgSwitchOrItem(GroupItemId id, int32_t& field) {
  int32_t value = CfgSwitchValue();
  if (!StoreGroupNumber(id, value)) field = value;
}

void CfgTextOrItem(GroupItemId id, const char* text, char* field, size_t size) {
  if (!InGroupBlock()) {
    copy_bounded(field, text, size);
    return;
  }
  // Every group-capable text field holds at most 259 characters.
  char bounded[260];
  copy_bounded(bounded, text, size < sizeof bounded ? size : sizeof bounded);
  StoreGroupText(id, bounded);
}

void CfgCharsetName(char* dest, size_t size, const char* text, bool underscore_blank) {
  copy_bounded(dest, text, size);
  strupr_cp437(dest);
  if (underscore_blank) replace_char(dest, '_', ' ');
}
