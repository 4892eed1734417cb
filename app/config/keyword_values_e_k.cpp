// Group-capable and unquoted value forms of the handlers E to K.

#include "app/config/keyword_values_e_k.h"

#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "yall/paths.h"
#include "yall/strutil.h"

void CfgStoreSwitchOrItem(GroupItemId id, int32_t& field) {
  int32_t value = CfgSwitchValue();
  if (!StoreGroupNumber(id, value)) field = value;
}

void CfgStoreTextOrItem(GroupItemId id, char* dest, size_t size) {
  // The item is bounded like the field it stands for.
  char text[kPathBufSize];
  copy_bounded(text, CurrentConfigValue() ? CurrentConfigValue() : "", size < sizeof text ? size : sizeof text);
  if (!StoreGroupText(id, text)) copy_bounded(dest, text, size);
}

void CfgStoreUnquotedText(char* dest, size_t size) {
  char* value = CurrentConfigValue();
  copy_bounded(dest, value ? strip_quotes(value) : "", size);
}
