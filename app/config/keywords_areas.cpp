// The area keywords of the first family: which areas are taken and how
// they are typed (echo-id patterns, aliases, the echo ids of other
// programs' areas), the scan lists, the area list's columns, sort orders
// and type ranks, and the directories of other programs' files.

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keywords_areas.h"
#include "app/config/keyword_handlers_a_e.h"
#include "yall/keyword.h"
#include "yall/strutil.h"

void CfgAreaReaderPath() { CfgStoreDirectory(g_config->reader_extra_dir); }
void CfgAreaPath() { CfgStoreDirectory(g_config->area_dir); }
void CfgAuxNumber() { g_config->aux_number = CfgNumberValue(); }
void CfgBSettingNumber() { g_config->bsetting_number = CfgNumberValue(); }

void CfgForeignEchoidStyle() {
  // A later word wins: "LONGVERBOSE" is LONG.
  int32_t& mode = g_config->auto_echoid_mode;
  if (CfgValueContains("VERBOSE")) mode = 0;
  if (CfgValueContains("SHORT")) mode = 1;
  if (CfgValueContains("LONG")) mode = 2;
}

// ---- echo-id pattern lists ---------------------------------------------------

void CfgAreaExclude() { CfgAppendPatterns(g_config->exclude_patterns); }
void CfgAreaInclude() { CfgAppendPatterns(g_config->include_patterns); }
void CfgEmailAreaPatterns() { CfgAppendPatterns(g_config->email_patterns); }
void CfgNewsAreaPatterns() { CfgAppendPatterns(g_config->news_patterns); }
void CfgAreaScan() { CfgAppendPatterns(g_config->scan_patterns); }
void CfgStartScanSkip() { CfgAppendPatterns(g_config->scan_exclude); }
void CfgStartScanAdd() { CfgAppendPatterns(g_config->scan_include); }
void CfgPersonalScanAreas() { CfgAppendPatterns(g_config->pmscan_patterns); }
void CfgPersonalScanSkip() { CfgAppendPatterns(g_config->pmscan_exclude); }
void CfgPersonalScanAdd() { CfgAppendPatterns(g_config->pmscan_include); }

void CfgAreaAlias() {
  char* from;
  char* cursor = CfgValue();
  get_keyword(from, cursor);
  EchoAlias& alias = g_config->echo_aliases.append();
  copy_bounded(alias.from, from, sizeof alias.from);
  copy_bounded(alias.to, trim_right(cursor), sizeof alias.to);
}

// ---- the area list -------------------------------------------------------------

void CfgAreaListWidth() { CfgRangedNumber("AREALISTWIDTH", g_config->arealist_width); }

void CfgAreaColumnLayout() {
  CfgStoreUnquotedText(g_config->arealist_format);
}

void CfgAreaOrderSpec() { CfgStoreUpperText(g_config->arealist_sort); }
void CfgOrderAfterScan() { CfgStoreUpperText(g_config->scan_sort); }
void CfgOpeningArea() { CfgStoreUpperText(g_config->start_area); }

void CfgAreaListUnread() {
  static constexpr CfgOption kWords[] = {{"New", 1}, {"Last", 0}, {"TotalNew", 1}, {"TotalLast", 0}};
  CfgStoreWholeOption(g_config->arealist_count_new, kWords);
}

void CfgAreaROnlyWarn() {
  static constexpr CfgOption kWords[] = {{"Soft", 1}, {"Hard", 2}};
  CfgStoreWholeOption(g_config->readonly_mode, kWords);
}

namespace {

struct TypeRankWord {
  uint16_t crc;
  int row;
};
constexpr TypeRankWord kTypeRankWords[] = {
    {keyword_crc("NET"), kRankNet},    {keyword_crc("EMail"), kRankEmail}, {keyword_crc("ECHO"), kRankEcho},
    {keyword_crc("News"), kRankNews}, {keyword_crc("LOCAL"), kRankLocal},
};
constexpr int kRankRows = static_cast<int>(sizeof ConfigRecord::area_type_rank / sizeof(int32_t));
static_assert(kRankLocal < kRankRows);

}  // namespace

void CfgKindRanking() {
  // Every word takes the next number, an unknown one too.
  text_tokenizer words;
  int32_t number = 0;
  for (char* w = words.first(CfgValue()); w; w = words.next()) {
    ++number;
    uint16_t crc = CfgWordChecksum(w);
    for (const TypeRankWord& t : kTypeRankWords)
      if (t.crc == crc) g_config->area_type_rank[t.row] = number;
  }
}

int32_t AreaTypeRank(uint32_t area_type) {
  // The low five type bits reach 31, but the table has rows for 0-16 only:
  // the types beyond it have no rank of their own.
  uint32_t row = area_type & 0x1F;
  return row < static_cast<uint32_t>(kRankRows) ? g_config->area_type_rank[row] : 0;
}
