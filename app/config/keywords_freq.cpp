// The file-request menu: the extensions it takes as archives
// (FREQARCHIVES, 17 built in), the routes that send requests for one node
// to another (FREQROUTE) and its options (FREQMODE).

#include "app/config/config_globals.h"
#include "app/config/config_lists.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_e_k.h"
#include "yall/keyword.h"
#include "yall/tracked_alloc.h"

void CfgFreqArchives() { AppendNewWords(g_config->archive_exts, CurrentConfigValue()); }

void AddArchiveExtension(const char* text) {
  char* copy = YSTRDUP(text ? text : "");
  config_reader().current_value = copy;
  CfgFreqArchives();
  YFREE(copy);
  config_reader().current_value = nullptr;
}

void CfgFreqRoute() {
  FreqRoute& route = g_config->freq_routes.append();
  char* key;
  char* cursor = CurrentConfigValue();
  get_keyword(key, cursor);
  route.from.set(key);
  get_keyword(key, cursor);
  route.to.set(key);
}

void CfgFreqMode() {
  struct Option {
    const char* word;
    int32_t bit;
  };
  static constexpr Option kOptions[] = {{"SORT", 1}, {"FROMTOP", 2}, {"NOFILES", 4}, {"FAST", 8}, {"NOWAZOOMSG", 0x10}};
  int32_t& flags = g_config->freq_flags;
  for (const Option& o : kOptions)
    if (CfgValueContains(o.word)) flags |= o.bit;
  // Tested last: the word holds "FROMTOP" too.
  if (CfgValueContains("NOTFROMTOP")) flags &= ~2;
}
