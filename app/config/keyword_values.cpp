// The value forms of the keyword handlers.

#include "app/config/keyword_values.h"

#include <cstdlib>
#include <strings.h>

#include <cstring>

#include "yall/ossvc.h"
#include "yall/paths.h"

namespace {
const char* value() {
  const char* v = CurrentConfigValue();
  return v ? v : "";
}
}  // namespace

char* CfgValue() {
  static char empty[1];
  char* v = CurrentConfigValue();
  if (v) return v;
  empty[0] = '\0';
  return empty;
}

int32_t CfgSwitchValue() { return parse_switch_value(value()); }

int32_t CfgNumberValue() {
  const char* v = skip_blanks_const(value());
  return text_to_long(v);
}

void CfgStoreDirectory(char* dest) { set_dir_path(dest, value()); }

void CfgStoreText(char* dest, size_t size) { copy_bounded(dest, value(), size); }

void CfgStoreUpperText(char* dest, size_t size) {
  copy_bounded(dest, value(), size);
  strupr_cp437(dest);
}

void CfgStoreAttributes(msg_attribute_set& set) { AttrFromText(set, value()); }

bool CfgValueIs(const char* word) { return strcasecmp(value(), word) == 0; }

bool CfgValueContains(const char* word) { return find_nocase(word, value()) != nullptr; }
