// Texts of messages: the invalidation strings that make control lines of
// quoted and imported text harmless (DEFUSESTRINGS), and the GIF picture
// name (GIF), which a group block may set for its areas.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/config/keyword_handlers_e_k.h"
#include "yall/checksum.h"
#include "yall/keyword.h"
#include "yall/strutil.h"

namespace {

struct DefusePair {
  uint16_t kind;
  char* find;
  char* put;
  size_t size;
};

}  // namespace

void CfgDefuseStrings() {
  ConfigRecord& r = *g_config;
  const DefusePair pairs[] = {
      {keyword_crc("ORIGIN"), r.inv_origin_find, r.inv_origin_put, sizeof r.inv_origin_find},
      {keyword_crc("TEARLINE"), r.inv_tearline_find, r.inv_tearline_put, sizeof r.inv_tearline_find},
      {keyword_crc("SEENBY"), r.inv_seenby_find, r.inv_seenby_put, sizeof r.inv_seenby_find},
  };
  static_assert(keyword_crc("ORIGIN") == 0x4CE5 && keyword_crc("TEARLINE") == 0xB385 &&
                keyword_crc("SEENBY") == 0x01D0);
  char* key;
  char* cursor = CurrentConfigValue();
  uint16_t kind = get_keyword_crc(key, cursor);
  for (const DefusePair& p : pairs) {
    if (p.kind != kind) continue;
    // The splitter has taken the quotes off the second word already.
    get_keyword(key, cursor);
    copy_bounded(p.find, key, p.size);
    copy_bounded(p.put, strip_quotes(cursor), p.size);
    return;
  }
}

void CfgGif() {
  const char* value = CurrentConfigValue();
  char name[sizeof(GifName::text)];
  copy_bounded(name, value, sizeof name);
  char cut[sizeof name];
  std::memcpy(cut, name, sizeof name);
  if (char* dot = std::strchr(cut, '.')) *dot = 0;
  if (StoreGroupText(kItemGif, cut)) return;
  // Outside a block the name keeps its extension.
  std::memcpy(g_config->gif_names.append().text, name, sizeof name);
}
