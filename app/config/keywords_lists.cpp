// The list keywords of the family K to R: more known control-line names,
// the Internet mailing lists, the path prefix mappings and the origin lines
// (with AddOrigin, which feeds one origin text to the same handler).

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_k_r.h"
#include "yall/keyword.h"
#include "yall/strutil.h"

void CfgExtraControlName() {
  char* v = strip_quotes(CfgValue());
  if (*v == '\x01') ++v;
  copy_bounded(g_config->extra_kludges.append().text, v, sizeof(KludgeName{}.text));
}

// An Internet mailing list tied to an area: the echo id comes first, then
// the list's address and name in the order of the keyword.
void CfgMailListArea() {
  char* word;
  char* cursor = CfgValue();
  MailingListEntry& e = g_config->mailing_lists.append();
  get_keyword(word, cursor);
  copy_bounded(e.echoid, word, sizeof e.echoid);
  get_keyword(word, cursor);
  copy_bounded(e.list_address, word, sizeof e.list_address);
  get_keyword(word, cursor);
  copy_bounded(e.list_name, word, sizeof e.list_name);
  e.kind = 0;
}

// The name comes before the address here, and the address is the rest of
// the line.
void CfgMailingListNamed() {
  char* word;
  char* cursor = CfgValue();
  MailingListEntry& e = g_config->mailing_lists.append();
  get_keyword(word, cursor);
  copy_bounded(e.echoid, word, sizeof e.echoid);
  get_keyword(word, cursor);
  copy_bounded(e.list_name, word, sizeof e.list_name);
  copy_bounded(e.list_address, cursor, sizeof e.list_address);
  e.kind = 1;
}

void CfgPathTranslation() {
  char* word;
  char* cursor = CfgValue();
  PathMapping& m = g_config->path_map.append();
  get_keyword(word, cursor);
  copy_bounded(m.from, word, sizeof m.from);
  copy_bounded(m.to, cursor, sizeof m.to);
}

void CfgOrigin() {
  char* v = CfgValue();
  if (is_blank_text(v)) return;
  strip_quotes(v);
  CfgValueCut(sizeof(OriginText{}.text) - 1);
  if (StoreGroupText(kItemOrigin, v)) return;
  copy_bounded(g_config->origins.append().text, v, sizeof(OriginText{}.text));
}

void AddOrigin(const char* text) {
  char line[256];
  copy_bounded(line, text ? text : "", sizeof line);
  // Area definitions add their origins while their own line is the value.
  char* saved = config_reader().current_value;
  config_reader().current_value = line;
  CfgOrigin();
  config_reader().current_value = saved;
}
