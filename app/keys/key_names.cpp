// The name table of the key file: the key names with their codes, and the
// commands of every key set expanded from their lists in command_ids.h.
// The table is sorted by checksum at compile time; a duplicate checksum
// fails the build.

#include "app/keys/key_names.h"

#include <algorithm>
#include <array>

#include "app/keys/command_ids.h"
#include "yall/checksum.h"

namespace {

// A name as it is written in the source, before its checksum is known. The default category 0 lets
// the key rows give just a name and a code, which marks them as keys.
struct KeyNameRow {
  const char* name;
  uint16_t value;
  uint16_t category = 0;
};

// Key names and their codes: scan code in the high byte, character in the
// low byte. Alt with a letter has no character; Ctrl with a letter has the
// control character. STARTUP is the pseudo-key of a macro that runs once
// when the program starts.
constexpr KeyNameRow kKeyRows[] = {
    {"ESC", 0x011B}, {"ENTER", 0x1C0D}, {"SPACE", 0x3920}, {"TABULATOR", 0x0F09}, {"BS", 0x0E08},
    {"SHIFTTAB", 0x0F00}, {"^BS", 0x0E7F}, {"@BS", 0x0E00}, {"CTRLENTER", 0x1C0A}, {"ALTENTER", 0x1C00},
    {"^-", 0x0C1F},
    {"UP", 0x4800}, {"DOWN", 0x5000}, {"LEFT", 0x4B00}, {"RIGHTARROW", 0x4D00}, {"HOME", 0x4700},
    {"END", 0x4F00}, {"PGUP", 0x4900}, {"PGDN", 0x5100}, {"INS", 0x5200}, {"DEL", 0x5300},
    {"CTRLUP", 0x8D00}, {"CTRLDOWN", 0x9100}, {"CTRLLEFT", 0x7300}, {"CTRLRIGHT", 0x7400}, {"CTRLHOME", 0x7700},
    {"CTRLEND", 0x7500}, {"CTRLPGUP", 0x8400}, {"CTRLPGDN", 0x7600}, {"CTRLINS", 0x9200}, {"CTRLDEL", 0x9300},
    {"^PRTSC", 0x7200},
    {"ALTUP", 0x9800}, {"ALTDOWN", 0xA000}, {"ALTLEFT", 0x9B00}, {"ALTRIGHT", 0x9D00}, {"ALTHOME", 0x9700},
    {"ALTEND", 0x9F00}, {"ALTPGUP", 0x9900}, {"ALTPGDN", 0xA100}, {"ALTINS", 0xA200}, {"ALTDEL", 0xA300},
    {"ALTTAB", 0xA500},
    {"F1", 0x3B00}, {"F2", 0x3C00}, {"F3", 0x3D00}, {"F4", 0x3E00}, {"F5", 0x3F00}, {"F6", 0x4000},
    {"F7", 0x4100}, {"F8", 0x4200}, {"F9", 0x4300}, {"F10", 0x4400}, {"FUNC11", 0x8500}, {"FUNC12", 0x8600},
    {"SHIFTF1", 0x5400}, {"SHIFTF2", 0x5500}, {"SHIFTF3", 0x5600}, {"SHIFTF4", 0x5700}, {"SHIFTF5", 0x5800},
    {"SHIFTF6", 0x5900}, {"SHIFTF7", 0x5A00}, {"SHIFTF8", 0x5B00}, {"SHIFTF9", 0x5C00}, {"SHIFTF10", 0x5D00},
    {"SHIFTF11", 0x8700}, {"SHIFTF12", 0x8800},
    {"CTRLF1", 0x5E00}, {"CTRLF2", 0x5F00}, {"CTRLF3", 0x6000}, {"CTRLF4", 0x6100}, {"CTRLF5", 0x6200},
    {"CTRLF6", 0x6300}, {"CTRLF7", 0x6400}, {"CTRLF8", 0x6500}, {"CTRLF9", 0x6600}, {"CTRLF10", 0x6700},
    {"CTRLF11", 0x8900}, {"CTRLF12", 0x8A00},
    {"ALTF1", 0x6800}, {"ALTF2", 0x6900}, {"ALTF3", 0x6A00}, {"ALTF4", 0x6B00}, {"ALTF5", 0x6C00},
    {"ALTF6", 0x6D00}, {"ALTF7", 0x6E00}, {"ALTF8", 0x6F00}, {"ALTF9", 0x7000}, {"ALTF10", 0x7100},
    {"ALTF11", 0x8B00}, {"ALTF12", 0x8C00},
    {"@A", 0x1E00}, {"@B", 0x3000}, {"@C", 0x2E00}, {"@D", 0x2000}, {"@E", 0x1200}, {"@F", 0x2100},
    {"@G", 0x2200}, {"@H", 0x2300}, {"@I", 0x1700}, {"@J", 0x2400}, {"@K", 0x2500}, {"@L", 0x2600},
    {"@M", 0x3200}, {"@N", 0x3100}, {"@O", 0x1800}, {"@P", 0x1900}, {"@Q", 0x1000}, {"@R", 0x1300},
    {"@S", 0x1F00}, {"@T", 0x1400}, {"@U", 0x1600}, {"@V", 0x2F00}, {"@W", 0x1100}, {"@X", 0x2D00},
    {"@Y", 0x1500}, {"@Z", 0x2C00},
    {"^A", 0x1E01}, {"^B", 0x3002}, {"^C", 0x2E03}, {"^D", 0x2004}, {"^E", 0x1205}, {"^F", 0x2106},
    {"^G", 0x2207}, {"^H", 0x2308}, {"^I", 0x1709}, {"^J", 0x240A}, {"^K", 0x250B}, {"^L", 0x260C},
    {"^M", 0x320D}, {"^N", 0x310E}, {"^O", 0x180F}, {"^P", 0x1910}, {"^Q", 0x1011}, {"^R", 0x1312},
    {"^S", 0x1F13}, {"^T", 0x1414}, {"^U", 0x1615}, {"^V", 0x2F16}, {"^W", 0x1117}, {"^X", 0x2D18},
    {"^Y", 0x1519}, {"^Z", 0x2C1A},
    {"@1", 0x7800}, {"@2", 0x7900}, {"@3", 0x7A00}, {"@4", 0x7B00}, {"@5", 0x7C00}, {"@6", 0x7D00},
    {"@7", 0x7E00}, {"@8", 0x7F00}, {"@9", 0x8000}, {"@0", 0x8100},
    {"KEYPAD5", 0x0035}, {"STARTUP", 0xFD00},
    {"MACRO", cmd::MACRO},
};

// The commands, list by list, each row with its list's key set.
#define YELVAR_ROW_AREA_LIST(name, value) {#name, value, kKeySetAreaList},
// The # operator turns the command's identifier into the text of its name, so the key file's word
// and the identifier cannot drift apart. The comma at the end of the row lets the expanded lists
// follow one another in one array.
#define YELVAR_ROW_EDITOR(name, value) {#name, value, kKeySetEditor},
#define YELVAR_ROW_MSG_LIST(name, value) {#name, value, kKeySetMsgList},
#define YELVAR_ROW_NODELIST(name, value) {#name, value, kKeySetNodelist},
#define YELVAR_ROW_READER(name, value) {#name, value, kKeySetReader},
#define YELVAR_ROW_FILE_SELECTOR(name, value) {#name, value, kKeySetFileSelector},
constexpr KeyNameRow kCommandRows[] = {
    YELVAR_AREA_LIST_COMMANDS(YELVAR_ROW_AREA_LIST)
    YELVAR_EDITOR_COMMANDS(YELVAR_ROW_EDITOR)
    YELVAR_MSG_LIST_COMMANDS(YELVAR_ROW_MSG_LIST)
    YELVAR_NODELIST_COMMANDS(YELVAR_ROW_NODELIST)
    YELVAR_READER_COMMANDS(YELVAR_ROW_READER)
    YELVAR_FILE_SELECTOR_COMMANDS(YELVAR_ROW_FILE_SELECTOR)
};
#undef YELVAR_ROW_AREA_LIST
#undef YELVAR_ROW_EDITOR
#undef YELVAR_ROW_MSG_LIST
#undef YELVAR_ROW_NODELIST
#undef YELVAR_ROW_READER
#undef YELVAR_ROW_FILE_SELECTOR

// A key name added to or removed from the rows needs the same change in both constants of the
// header, as the keys are part of the total too. A command changes the total only: 399 rows less
// 156 of category 0 leave 243 commands.
static_assert(std::size(kKeyRows) == kKeyNameKeyCount);
// This also guarantees that sorted_table fills its array exactly, with no empty rows left over and
// no write past the end.
static_assert(std::size(kKeyRows) + std::size(kCommandRows) == kKeyNameCount);

// The values follow the member order of KeyNameEntry, not that of KeyNameRow. keyword_crc must
// give a name the same checksum that strcrc16 gives the word in FindKeyName, or the name could not
// be found.
constexpr KeyNameEntry entry_of(const KeyNameRow& row) {
  return {keyword_crc(row.name), row.value, row.category, row.name};
}

// Copies the key rows and then the command rows into one array and sorts it. The order in which
// the rows are written is therefore free, and a new name can go wherever it reads best.
constexpr std::array<KeyNameEntry, kKeyNameCount> sorted_table() {
  std::array<KeyNameEntry, kKeyNameCount> table{};
  size_t n = 0;
  for (const KeyNameRow& row : kKeyRows) table[n++] = entry_of(row);
  for (const KeyNameRow& row : kCommandRows) table[n++] = entry_of(row);
  // std::sort does not keep the order of equal elements, which does not matter here because equal
  // checksums are rejected below.
  std::sort(table.begin(), table.end(),
            [](const KeyNameEntry& a, const KeyNameEntry& b) { return a.checksum < b.checksum; });
  return table;
}

// Being constexpr, the table is complete before any code runs and is never changed. Pointers and
// spans into it stay valid for the whole run, so callers may keep them and must not free them.
constexpr std::array<KeyNameEntry, kKeyNameCount> kTable = sorted_table();

// Comparing neighbours is enough because sorting puts equal checksums side by side. For checksums
// 5, 9, 9 the pair at i = 2 is equal and the result is false.
constexpr bool checksums_distinct() {
  for (size_t i = 1; i < kTable.size(); ++i)
    if (kTable[i - 1].checksum == kTable[i].checksum) return false;
  return true;
}
// The search would find only one of two rows with the same checksum.
static_assert(checksums_distinct(), "two key or command names share a checksum");

}  // namespace

std::span<const KeyNameEntry> KeyNameTable() { return kTable; }

const KeyNameEntry* FindKeyNameEntry(uint16_t checksum) {
  if (checksum < kTable.front().checksum || checksum > kTable.back().checksum) return nullptr;
  // Finds the first row whose checksum is not below the wanted one, in about nine comparisons for
  // 399 rows. It relies on the ascending order made by sorted_table.
  auto it = std::lower_bound(kTable.begin(), kTable.end(), checksum,
                             [](const KeyNameEntry& e, uint16_t c) { return e.checksum < c; });
  // lower_bound also stops at a row when the checksum is absent: between rows 10 and 20, a search
  // for 15 lands on 20, and the equality test turns that into null.
  return it != kTable.end() && it->checksum == checksum ? &*it : nullptr;
}

// The category is written in both cases, so the caller need not set it first. Category 0 alone
// does not tell a key name from an absent one; the returned value does, since no row has the value
// 0.
uint16_t LookupKeyName(uint16_t checksum, uint16_t& category) {
  const KeyNameEntry* e = FindKeyNameEntry(checksum);
  category = e ? e->category : 0;
  return e ? e->value : 0;
}

// The word must not be null but may be empty: testing word[0] first keeps word[1] from being read
// past the terminator. "enter" finds the row ENTER, while "q" and "$3B00" give null, and
// key_of_word in the key file's reader then handles them as a character and a code.
const KeyNameEntry* FindKeyName(const char* word) {
  if (!word[0] || !word[1] || word[0] == '$') return nullptr;
  // The match rests on the checksum alone; the word is not compared with the row's name.
  return FindKeyNameEntry(strcrc16(word, true, 0));
}
