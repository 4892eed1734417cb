// The rows of the built-in language table with their identifier checksums,
// and the build-time checks that a language file can name every row.

#include "app/lang/language_table.h"

#include "yall/checksum.h"

constexpr LanguageRow kLanguageRows[kLanguageSlots] = {
#define YELVAR_LANGUAGE_ENTRY(identifier, text) {#identifier, keyword_crc(#identifier), text},
    YELVAR_LANGUAGE_ROWS(YELVAR_LANGUAGE_ENTRY)
#undef YELVAR_LANGUAGE_ENTRY
};

namespace {

// A language line finds its row by checksum alone, so two rows with one
// checksum would make one of them unreachable.
constexpr bool checksums_distinct() {
  for (int i = 0; i < kLanguageSlots; ++i)
    for (int j = i + 1; j < kLanguageSlots; ++j)
      if (kLanguageRows[i].checksum == kLanguageRows[j].checksum) return false;
  return true;
}
static_assert(checksums_distinct(), "two language identifiers share a checksum");

// 0xFFFF marks the end of the sorted entries.
constexpr bool end_mark_free() {
  for (const LanguageRow& row : kLanguageRows)
    if (row.checksum == 0xFFFF) return false;
  return true;
}
static_assert(end_mark_free(), "a language identifier has the checksum of the end entry");

}  // namespace
