// The language slots and their sorted entries.

#include "app/lang/language_strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "yall/datetime.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

constexpr int kOutOfMemorySlot = static_cast<int>(LangId::OUTOFMEMORY);
// Stops the build when a row is inserted or removed before the out-of-memory text, which would
// shift its slot number.
static_assert(kOutOfMemorySlot == 89);
// DECEMBER is row 37, so the formatter must expect exactly 38 names; HandDateNamesOver uses the
// same number as name index and slot number.
static_assert(kDateNameCount == static_cast<int>(LangId::DECEMBER) + 1,
              "the date formatter's names are the first rows of the table");

// Null means that the table is not set up, and the functions here use it as that flag. The array
// is in slot order, and a null element is an empty slot.
char** g_slots = nullptr;
// One element more than there are slots, for the end entry. The entries are in checksum order, so
// an index into this array is not a slot number.
LanguageEntry g_entries[kLanguageSlots + 1];
// Stays true across a release, so that setting the table up again does not register the exit
// handler a second time.
bool g_release_registered = false;

void release_at_exit() { ReleaseLanguageTable(); }

}  // namespace

void InitLanguageTable() {
  if (!g_release_registered) {
    std::atexit(release_at_exit);
    g_release_registered = true;
  }
  // Frees the texts and the array of an earlier call, whose pointers would be lost by the
  // assignment below. On the first call it does nothing.
  ReleaseLanguageTable();
  // The zeroed memory makes the slots null, which is what marks them as empty for LangText and
  // FillEmptyLanguageSlots.
  g_slots = YCALLOC(char*, kLanguageSlots);
  // The out-of-memory report may need its text before any file is read.
  g_slots[kOutOfMemorySlot] = YSTRDUP(kLanguageRows[kOutOfMemorySlot].text);
  // Slots are bound in row order, so slot numbers survive the sort.
  for (int i = 0; i < kLanguageSlots; ++i)
    g_entries[i] = LanguageEntry{kLanguageRows[i].checksum, &g_slots[i], kLanguageRows[i].text};
  // Only the entries move. Each takes its slot pointer and default text along, so g_slots[i] still
  // belongs to row i. No two rows share a checksum, so the order is fully determined and the sort
  // need not be stable.
  std::sort(g_entries, g_entries + kLanguageSlots,
            [](const LanguageEntry& a, const LanguageEntry& b) { return a.checksum < b.checksum; });
  // Placed after the sort and outside the sorted part. It has no slot, so code that walks the
  // entries must stop here before it follows the slot pointer.
  g_entries[kLanguageSlots] = LanguageEntry{kLanguageEndChecksum, nullptr, nullptr};
}

void ReleaseLanguageTable() {
  // Makes a repeated call harmless, as when the table has been released by hand and the exit
  // handler runs afterwards.
  if (!g_slots) return;
  // The texts go first, because their pointers are stored in the array that is freed next.
  for (int i = 0; i < kLanguageSlots; ++i) YFREE(g_slots[i]);
  YFREE(g_slots);
  // From here on the lookups report that there is no table, and LangText falls back to the
  // built-in rows.
  g_slots = nullptr;
  // The entries point into the slot array just freed, so they are cleared too, the end entry
  // included.
  for (LanguageEntry& e : g_entries) e = LanguageEntry{};
  // HandDateNamesOver may have given the formatter texts of slots that are now freed.
  reset_date_names();
}

// g_entries is a static array and exists before it is filled, so the state has to be read from
// g_slots.
const LanguageEntry* LanguageEntries() { return g_slots ? g_entries : nullptr; }

// A binary search over the entries sorted by InitLanguageTable. The identifier itself is not
// compared; the build-time check that checksums are distinct is what makes the result unique.
const LanguageEntry* FindLanguageEntry(uint16_t checksum) {
  if (!g_slots) return nullptr;
  const LanguageEntry* begin = g_entries;
  // Leaves out the end entry, so a search for 0xFFFF gives null and not an entry without a slot.
  const LanguageEntry* end = g_entries + kLanguageSlots;
  const LanguageEntry* e = std::lower_bound(
      begin, end, checksum, [](const LanguageEntry& entry, uint16_t value) { return entry.checksum < value; });
  return e != end && e->checksum == checksum ? e : nullptr;
}

// The slot takes ownership of the new copy. Pointers obtained earlier from LanguageSlot or
// LangText for this slot are invalid afterwards.
void StoreSlotText(char** slot, const char* text, uint32_t length) {
  // length does not include the NUL, and text need not have one at that place: the extra byte is
  // for the NUL added below.
  char* copy = YMALLOC(char, length + 1);
  std::memcpy(copy, text, length);
  copy[length] = 0;
  // The old text is freed after the copy is made, so text may point into the slot's own old text.
  YFREE(*slot);
  *slot = copy;
}

int SetLanguageString(uint16_t checksum, const char* text) {
  const LanguageEntry* e = FindLanguageEntry(checksum);
  // Tested before the copy is made, so an unknown checksum allocates nothing and leaves the table
  // unchanged.
  if (!e) return -1;
  // A null text is stored as an empty string. That is a text of its own, not an empty slot, so
  // FillEmptyLanguageSlots will not put the default in its place.
  char* copy = YSTRDUP(text ? text : "");
  // Works on the copy because the caller's text is const: a text given as 'Sun' with its quotes is
  // stored as Sun. The quotes are how a text with leading or trailing blanks can be set off in a
  // line.
  strip_quotes(copy);
  // Freed last, for the same reason as in StoreSlotText: text may be the slot's present text.
  YFREE(*e->slot);
  *e->slot = copy;
  return 0;
}

void FillEmptyLanguageSlots() {
  if (!g_slots) return;
  // Slots and rows share their numbering, so no entry is needed to find the default. Texts already
  // stored, such as slot 89 from InitLanguageTable, are kept.
  for (int i = 0; i < kLanguageSlots; ++i)
    if (!g_slots[i]) g_slots[i] = YSTRDUP(kLanguageRows[i].text);
}

void HandDateNamesOver() {
  // Passes the slot itself and not LangText, so an empty slot hands over null. After
  // FillEmptyLanguageSlots no slot is empty, so that call belongs before this one.
  for (int i = 0; i < kDateNameCount; ++i) set_date_name(i, LanguageSlot(i));
}

// The pointer belongs to the slot and is valid until the slot gets another text or the table is
// released; the caller must not free it.
const char* LanguageSlot(int slot) {
  if (!g_slots || slot < 0 || slot >= kLanguageSlots) return nullptr;
  return g_slots[slot];
}

// Works before InitLanguageTable and after the release as well: LanguageSlot then gives null and
// the text comes from the built-in row.
const char* LangText(int slot) {
  // The range must be tested here although LanguageSlot tests it too, because its null does not
  // tell an empty slot from a bad number, and the row is indexed below.
  if (slot < 0 || slot >= kLanguageSlots) return "";
  const char* text = LanguageSlot(slot);
  return text ? text : kLanguageRows[slot].text;
}
