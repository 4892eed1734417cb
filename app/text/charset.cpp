// Loading the current translation table and the escape tables from the
// compiled charset file, and the soft-CR rule they share.

#include "app/text/charset.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

// Owns the current table and the escape tables. Other code sees them through translation_state,
// and a pointer taken from there is dead once the table is loaded anew or freed.
TranslationState g_state;

// The order must be that of EscapeSet, because LoadSpecialCharsets uses one index for the name and
// for the table's slot.
constexpr const char* kEscapeSetNames[kEscapeSetCount] = {"Composed", "I51", "MNEMONIC"};

bool same_nocase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  // At least one text has ended here, so they are equal only when both have: "I51" does not match
  // "I510".
  return *a == *b;
}

// Opens the compiled charset file (its name completed against the home
// directory) for reading at offset. False when it cannot be opened or
// positioned.
bool open_compiled(yfile& file, long offset) {
  if (!g_config) return false;
  char path[kPathBufSize];
  if (!join_path(path, g_config->home_dir, g_config->charsets_compiled, sizeof path)) return false;
  if (!file.fopen(path, "rb", g_config->file_share_mode)) return false;
  return file.fseek(offset, SEEK_SET) == 0;
}

void free_current() {
  if (g_state.table) YFREE(g_state.table);
  g_state.table = nullptr;
  // entries points into the table just freed, so the two must be cleared together.
  g_state.entries = nullptr;
}

void free_escapes() {
  for (int i = 0; i < kEscapeSetCount; ++i) {
    if (g_state.escapes[i]) YFREE(g_state.escapes[i]);
    g_state.escapes[i] = nullptr;
    g_state.escape_counts[i] = 0;
  }
}

}  // namespace

const TranslationState& translation_state() { return g_state; }

namespace {
// The parser's half of the soft CR rule; SoftCrIsText joins it with the configured switch.
bool g_soft_cr_letter = false;

// The character sets whose 0x8D is a letter.
constexpr const char* kSoftCrLetterSets[] = {"CP866", "IBM866", "866", "+7_FIDO", "+7", "CP1125", "CP1251", "WINDOWS-1251"};
}  // namespace

bool SoftCrIsText() {
  return g_soft_cr_letter || (g_config && g_config->switch_bytes[kSwitchSoftCrAsText] != 0);
}

bool SoftCrIsLetterIn(const char* charset) {
  if (!charset) return false;
  const char* end = charset;
  while (*end && *end != ' ' && *end != '\t') ++end;
  // Only the name before the blank is compared, and its length must agree too: "CP866 2" gives
  // length 5 and matches "CP866", but not "866". An empty name has length 0 and matches nothing.
  const size_t length = static_cast<size_t>(end - charset);
  for (const char* name : kSoftCrLetterSets)
    if (std::strlen(name) == length && strncasecmp(name, charset, length) == 0) return true;
  return false;
}

// The caller can hand the returned value back later to restore the state it found.
bool SetSoftCrLetter(bool on) { return std::exchange(g_soft_cr_letter, on); }

bool IsSoftCr(char c) { return static_cast<unsigned char>(c) == kSoftCr && !SoftCrIsText(); }

bool IsSpaceChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

const EscapeEntry* LookupEscape(EscapeSet set, char a, char b) {
  const EscapeTable* table = g_state.escapes[set];
  if (!table) return nullptr;
  for (int i = 0; i < g_state.escape_counts[set]; ++i) {
    const EscapeEntry& entry = table->entries[i];
    if (entry.escape[0] == a && entry.escape[1] == b) return &entry;
  }
  return nullptr;
}

uint32_t LoadCharsetPair(const char* import_name, const char* export_name) {
  YTRACK("LoadCharsetPair");
  // Comes before every check, so even a call that returns 0 leaves no current table.
  free_current();
  if (!g_config || !import_name || !export_name) return 0;
  const ConfigList<CharsetTableEntry>& pairs = g_config->charset_tables;
  for (int32_t i = 0; i < pairs.count; ++i) {
    if (!find_nocase(pairs[i].from, import_name) || !find_nocase(pairs[i].to, export_name)) continue;
    yfile file;
    // Records lie in the file in the order of the configured pairs, so pair i starts at i *
    // kCharsetTableSize. When the file cannot be opened or positioned, the search goes on to the
    // next fitting pair, whereas a cut record ends it.
    if (!open_compiled(file, static_cast<long>(i) * static_cast<long>(kCharsetTableSize))) continue;
    auto* table = YCALLOC(CharsetTable, 1);
    bool whole = ReadCharsetTable(file, *table);
    file.fclose();
    // A cut record would delete every character its zeroed entries cover.
    if (!whole) {
      YFREE(table);
      return 0;
    }
    // The counts come from a file: never more results than a entry holds.
    for (CharsetEntry& entry : table->entries)
      if (entry.count > 3) entry.count = 3;
    // The rule is read at load time. A message in a set where 0x8D is a letter therefore needs
    // SetSoftCrLetter(true) before this call, or the letter's entry is overwritten.
    if (!SoftCrIsText()) table->entries[kSoftCr] = {1, {kSoftCr, 0, 0}};
    g_state.table = table;
    g_state.entries = table->entries;
    return table->level;
  }
  return 0;
}

void LoadSpecialCharsets() {
  YTRACK("LoadSpecialCharsets");
  free_escapes();
  if (!g_config) return;
  const ConfigList<CharsetTableEntry>& sets = g_config->escape_tables;
  // The escape records follow all the translation tables. With 3 pairs configured, the second
  // escape set starts at 3 * kCharsetTableSize + 1 * kEscapeTableSize.
  const long ahead = static_cast<long>(g_config->charset_tables.count) * static_cast<long>(kCharsetTableSize);
  for (int32_t i = 0; i < sets.count; ++i) {
    for (int s = 0; s < kEscapeSetCount; ++s) {
      // A filled slot is passed over, so the first readable entry of a name counts. One that fails
      // leaves the slot null, and a later entry of the same name may still fill it.
      if (g_state.escapes[s] || !same_nocase(kEscapeSetNames[s], sets[i].from)) continue;
      yfile file;
      if (!open_compiled(file, ahead + static_cast<long>(i) * static_cast<long>(kEscapeTableSize))) continue;
      auto* table = YCALLOC(EscapeTable, 1);
      bool whole = ReadEscapeTable(file, *table);
      file.fclose();
      if (!whole) {
        YFREE(table);
        continue;
      }
      g_state.escapes[s] = table;
      // Counted once here, as the bound of LookupEscape's search.
      g_state.escape_counts[s] = EscapeEntryCount(*table);
    }
  }
}

// The pointers are null afterwards, so calling this again is harmless. The soft CR letter flag is
// not reset.
void FreeCharsetTables() {
  free_current();
  free_escapes();
}
