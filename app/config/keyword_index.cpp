// The lookups over the keyword rows of all handler families: one table per
// first-letter arm and one of the older forms, each sorted by checksum and
// built on first use.

#include <algorithm>
#include <array>
#include <vector>

#include "app/config/keyword_table.h"

namespace {

// A new handler family adds its span here.
std::span<const std::span<const KeywordRow>> families() {
  static const std::span<const KeywordRow> kFamilies[] = {
      KeywordRowsAtoE(),
      KeywordRowsEtoK(),
      KeywordRowsKtoR(),
      KeywordRowsRtoZ(),
  };
  return kFamilies;
}

struct KeywordIndex {
  std::array<std::vector<const KeywordRow*>, 26> arms;
  std::vector<const KeywordRow*> older;

  KeywordIndex() {
    for (std::span<const KeywordRow> family : families())
      for (const KeywordRow& row : family) {
        if (row.stage == kStageOlder) older.push_back(&row);
        else if (row.arm >= 'A' && row.arm <= 'Z') arms[row.arm - 'A'].push_back(&row);
      }
    auto by_crc = [](const KeywordRow* a, const KeywordRow* b) { return a->crc < b->crc; };
    for (auto& arm : arms) std::stable_sort(arm.begin(), arm.end(), by_crc);
    std::stable_sort(older.begin(), older.end(), by_crc);
  }
};

const KeywordIndex& keyword_index() {
  static const KeywordIndex index;
  return index;
}

const KeywordRow* find(const std::vector<const KeywordRow*>& rows, uint16_t crc) {
  auto it = std::lower_bound(rows.begin(), rows.end(), crc,
                             [](const KeywordRow* row, uint16_t c) { return row->crc < c; });
  return it != rows.end() && (*it)->crc == crc ? *it : nullptr;
}

}  // namespace

std::span<const std::span<const KeywordRow>> KeywordFamilies() { return families(); }

const KeywordRow* FindLetterKeyword(char arm, uint16_t crc) {
  if (arm >= 'a' && arm <= 'z') arm = static_cast<char>(arm - 32);
  if (arm < 'A' || arm > 'Z') return nullptr;
  return find(keyword_index().arms[arm - 'A'], crc);
}

const KeywordRow* FindOlderKeyword(uint16_t crc) { return find(keyword_index().older, crc); }
