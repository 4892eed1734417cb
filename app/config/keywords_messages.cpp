// Handlers of what goes into written messages and how twits' messages are
// shown: taglines, the tearline, templates, twit handling and twit subjects.
// Most are group-capable: inside a group block they store a group item.

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_r_z.h"
#include "yall/keyword.h"
#include "yall/strutil.h"

void CfgTagline() {
  const char* text = CfgValueCut(sizeof(Tagline::text) - 1);
  if (!StoreGroupText(kItemTagline, text)) copy_bounded(g_config->taglines.append().text, text, sizeof(Tagline::text));
}

void CfgTaglinePrefix() {
  char* v = CfgUnquotedValue();
  if (!StoreGroupItem(kItemTaglinePrefix, v, 1)) g_config->tagline_char = v[0];
}

void CfgTearline() {
  CfgUnquotedValue();
  CfgStoreAreaText(kItemTearline, g_config->tearline_text);
}

// "file ["description"] [address]"; without a description the file name
// stands for it in the template picker.
void CfgTemplate() {
  char* value = CfgValue();
  if (InGroupBlock()) {
    StoreGroupText(kItemTemplate, CfgValueCut(sizeof(TemplateEntry::file) - 1));
    return;
  }
  TemplateEntry& t = g_config->templates.append();
  char* cursor = value;
  char* word;
  get_keyword(word, cursor);
  copy_bounded(t.file, word, sizeof t.file);
  if (*cursor == '"' || *cursor == '\'') {
    get_keyword(word, cursor);
    copy_bounded(t.description, word, sizeof t.description);
  }
  if (*cursor && CfgAddressFits(cursor)) t.address.set(cursor);
  if (!t.description[0]) copy_bounded(t.description, t.file, sizeof t.description);
}

void CfgTwitHandling() {
  int32_t mode;
  if (CfgValueIs("Skip")) mode = 3;
  else if (CfgValueIs("Blank")) mode = 2;
  else if (CfgValueIs("Show")) mode = 1;
  else if (CfgValueIs("Ignore")) mode = 4;
  else if (CfgValueIs("Kill")) mode = 5;
  else mode = CfgSwitchValue() ? 1 : 2;
  CfgStoreAreaNumber(kItemTwitHandling, g_config->twit_mode, mode);
}

void CfgTwitTopic() {
  CfgStoreUnquotedText(g_config->twit_subjects.append().text);
}
