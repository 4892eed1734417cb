#pragma once
// The language slots: one text per row of the built-in language table
// (app/lang/language_table.h), owned by the slot (a tracked allocation), and
// the entries sorted by identifier checksum through which a language file
// replaces them. The readers of the language files are in
// language_reader.h, the compiled twin in language_compiled.h.
//
// Life: InitLanguageTable once while the run-wide objects are created
// (slot 89, the out-of-memory text, is filled at once; the others stay empty
// until ReadLanguage); the texts live until program exit, when the slots are
// freed and the date formatter's names cleared.

#include <cstdint>

#include "app/lang/language_table.h"

struct LanguageEntry {
  uint16_t checksum;          // of the upper-cased identifier
  char** slot;                // the slot of this row
  const char* default_text;
};

// The checksum of the entry after the last one.
constexpr uint16_t kLanguageEndChecksum = 0xFFFF;

// Allocates the slots, presets slot 89, binds each row's slot to its entry
// and sorts the entries by checksum. The first call registers
// ReleaseLanguageTable for program exit; a later call (tests) releases the
// table first and starts afresh.
void InitLanguageTable();
// Frees every slot text and the slot array and empties the date
// formatter's names. Nothing happens when the table is not set up.
void ReleaseLanguageTable();

// The entries sorted by checksum (ascending, unsigned), kLanguageSlots of
// them followed by the end entry; null before InitLanguageTable.
const LanguageEntry* LanguageEntries();
// The entry with this checksum, or null.
const LanguageEntry* FindLanguageEntry(uint16_t checksum);

// Replaces the text of the slot whose identifier has this checksum by a
// copy of text, with one pair of enclosing quotes (" or ') removed. 0, or
// -1 when no identifier has that checksum (or the table is not set up).
int SetLanguageString(uint16_t checksum, const char* text);
// Stores a copy of the first length bytes of text in a slot, freeing the old
// text.
void StoreSlotText(char** slot, const char* text, uint32_t length);
// Every empty slot gets its default text.
void FillEmptyLanguageSlots();
// Gives the date formatter the day and month names of slots 0-37.
void HandDateNamesOver();

// The text of slot n for display. Never null: an empty slot reads as its
// default text, a slot number outside the table as "".
const char* LangText(int slot);
inline const char* LangText(LangId id) { return LangText(static_cast<int>(id)); }
// The slot itself: null while empty (before ReadLanguage) or out of range.
const char* LanguageSlot(int slot);
