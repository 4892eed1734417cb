// The switch-keyword table and its checksum lookup.

#include "app/config/switch_keywords.h"

#include <algorithm>
#include <array>

#include "yall/checksum.h"
#include "yall/ossvc.h"

// Declared extern in the header, so the table keeps external linkage.
constexpr SwitchKeyword kSwitchKeywords[kSwitchCount] = {
    {"LOOKUPINETNAMES", 0}, {"USECHRS", 1},          {"SWITCHBYTE02", 0},      {"HIGHLIGHTLOCAL", 1},
    {"STARTSWITCH", 1},     {"COMPOSESWITCH", 1},    {"NODELOOKUPSWITCH", 0},  {"STATUSREFRESH", 1},
    {"SWITCHBYTE08", 0},    {"USETIMESREAD", 0},     {"BESTADDRESSLOCAL", 0},  {"STYLECODES", 0},
    {"FIDONULTOLF", 0},     {"READERSWITCH", 1},     {"LOOKUPUSERWILD", 0},    {"LASTREADFILE", 1},
    {"SCROLLBARFILES", 1},  {"PRINTPAGEFEED", 1},    {"SWITCHBYTE18", 0},      {"AREALISTSWITCH", 0},
    {"SCROLLBARMSG", 1},    {"COMPOSEREPLYADDR", 1}, {"SCROLLBARAREAS", 1},    {"WRITEMSGIDLINES", 1},
    {"NODELOOKUPNETMAIL", 1}, {"SQUISHDIRECTFLAG", 0}, {"FIDOHIGHWATER", 0},   {"SCROLLBARMSGLIST", 1},
    {"SOUNDS", 1},          {"WINDOWSHADOWS", 1},    {"SOFTCRASTEXT", 0},      {"USEPID", 0},
    {"DROPMSGDEFAULT", 0},  {"SOUNDLOCALMSG", 0},    {"STATUSCLOCK", 1},       {"TWITADDRESSES", 0},
    {"KEYSDEFAULTS", 1},    {"LISTSWITCH", 0},       {"QUOTESPACE", 0},        {"NODELOOKUPECHOMAIL", 0},
    {"STARTSWITCH40", 1},   {"SOUNDEDITCOMMENT", 1}, {"TEMPLATESWITCH", 0},    {"KEYBSWITCH", 0},
    {"PALETTERESTORE", 1},  {"CATCHUPSWITCH", 1},    {"CONTROLLINESWITCH", 1}, {"JAMERASEDELETED", 0},
    {"RELATIVENUMBERS", 0}, {"FREQLIST", 0},         {"MSGLISTSWITCH", 1},     {"BESTADDRESSECHO", 0},
    {"SWITCHBYTE52", 0},    {"AREALISTSTART", 1},    {"EDITQUITSAVE", 1},      {"NODELISTCHECK", 1},
    {"SWITCHBYTE56", 1},    {"BESTADDRESSNET", 1},
};


namespace {

// Pairs a checksum with its table row, so the row number survives the sort: BESTADDRESSNET, the
// last row, keeps byte 57 wherever its checksum lands.
struct CrcToByte {
  uint16_t crc;
  uint8_t byte;
};

// The checksums in ascending order with the byte each belongs to, built
// from the names when the program is compiled.
constexpr std::array<CrcToByte, kSwitchCount> build_lookup() {
  std::array<CrcToByte, kSwitchCount> t{};
  // The row index is the switch byte; with 58 rows it runs from 0 to 57 and fits a uint8_t.
  for (int i = 0; i < kSwitchCount; ++i) t[i] = {keyword_crc(kSwitchKeywords[i].name), static_cast<uint8_t>(i)};
  std::sort(t.begin(), t.end(), [](const CrcToByte& a, const CrcToByte& b) { return a.crc < b.crc; });
  return t;
}
constexpr auto kLookup = build_lookup();

// Needs the sorted order: equal checksums then stand side by side, so comparing each entry with
// the one before it finds any duplicate.
constexpr bool all_distinct() {
  for (int i = 1; i < kSwitchCount; ++i)
    if (kLookup[i].crc == kLookup[i - 1].crc) return false;
  return true;
}
// With a shared checksum the search could return only one of the two keywords, and the other's
// byte could not be set from a configuration line.
static_assert(all_distinct(), "two switch keywords share a checksum");

}  // namespace

int SwitchByteOf(uint16_t crc) {
  // Settles checksums below the smallest or above the largest entry without a search.
  if (crc < kLookup.front().crc || crc > kLookup.back().crc) return -1;
  auto it = std::lower_bound(kLookup.begin(), kLookup.end(), crc,
                             [](const CrcToByte& e, uint16_t c) { return e.crc < c; });
  // lower_bound gives the first entry not less than crc, which may be the next larger checksum, so
  // equality must still be tested.
  return it != kLookup.end() && it->crc == crc ? it->byte : -1;
}

bool LookupSwitchKeyword(uint8_t* switch_bytes, uint16_t crc, const char* value) {
  int byte = SwitchByteOf(crc);
  // An unknown checksum leaves switch_bytes untouched and value unparsed.
  if (byte < 0) return false;
  switch_bytes[byte] = parse_switch_value(value) != 0 ? 1 : 0;
  return true;
}

// Overwrites all 58 bytes, which the caller must provide; calling it after keywords have been
// applied discards their values.
void StoreSwitchDefaults(uint8_t* switch_bytes) {
  for (int i = 0; i < kSwitchCount; ++i) switch_bytes[i] = kSwitchKeywords[i].default_value;
}
