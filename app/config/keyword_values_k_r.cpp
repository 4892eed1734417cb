// Value forms of the keyword handlers K to R.

#include "app/config/keyword_values_k_r.h"

#include <cstring>

#include "app/config/config_reader.h"
#include "yall/strutil.h"


// Matches option words and stores per-area settings, offering each setting to the group block
// first and writing the plain field only if that declines.
char* CfgValueCut(size_t n) {
  char* v = CfgValue();
  if (std::strlen(v) > n) v[n] = '\0';
  return v;
}

bool CfgStoreWord(const name_value* table, size_t table_bytes, int32_t& dest) {
  return lookup_name_value(CfgValue(), table, table_bytes, &dest);
}

void CfgStoreAreaText(GroupItemId id, char* dest, size_t size) {
  // Cut before either store, so the group item is bounded too; size must not be 0, as size - 1
  // would wrap.
  const char* v = CfgValueCut(size - 1);
  if (!StoreGroupText(id, v)) copy_bounded(dest, v, size);
}

void CfgStoreAreaNumber(GroupItemId id, int32_t& dest, int32_t value) {
  if (!StoreGroupNumber(id, value)) dest = value;
}
