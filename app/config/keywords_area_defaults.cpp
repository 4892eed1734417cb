// The per-area settings of the family K to R: the run-wide defaults from
// which an opened area's context starts, each a group item instead inside a
// group block. Among them the message-list keywords.

#include "app/config/config_globals.h"
#include "app/config/group_block.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_k_r.h"
#include "app/core/sound_spec.h"

// Only stored: the area context loads the extra language file when the
// area opens.
void CfgLoadLanguage() { CfgStoreAreaText(kItemLoadLanguage, g_config->extra_language_file); }

// A word names the date column; any other value turns the column of the
// written date on or off.
void CfgListDateColumn() {
  static constexpr CfgOption kColumns[] = {{"Written", 1}, {"Arrived", 2}, {"Received", 3}};
  int32_t column;
  if (!CfgStoreWholeOption(column, kColumns)) column = CfgSwitchValue() != 0 ? 1 : 0;
  CfgStoreAreaNumber(kItemListDateColumn, g_config->msglist_date, column);
}

void CfgListHeadersOnly() { CfgStoreAreaSwitch(kItemListHeadersOnly, g_config->msglist_fast); }
void CfgListOnEntry() { CfgStoreAreaSwitch(kItemListOnEntry, g_config->msglist_first); }
void CfgMsgListPreview() { CfgStoreAreaSwitch(kItemMsgListPreview, g_config->msglist_preview); }
void CfgListSubjectSpan() {
  CfgStoreAreaSwitch(kItemListSubjectSpan, g_config->msglist_wide_subject);
}

void CfgAliasName() { CfgStoreAreaText(kItemAliasName, g_config->nickname); }
void CfgNetworkLabel() { CfgStoreAreaText(kItemNetworkLabel, g_config->netname); }
void CfgOrganization() { CfgStoreAreaText(kItemOrganization, g_config->organization_text); }
void CfgWriteFileName() { CfgStoreAreaText(kItemWriteFileName, g_config->output_file); }

// The group item keeps the text; the area context parses it when it
// applies the item.
void CfgPlay() {
  const char* v = CfgValueCut(sizeof g_config->area_sound.file - 1);
  if (!StoreGroupText(kItemPlay, v)) ParseSoundSpec(g_config->area_sound, v);
}

// The older keyword of the netmail tearline: only that bit changes.
void CfgOldNetTearline() {
  g_config->ctlinfo_net = (g_config->ctlinfo_net & ~1) | (CfgSwitchValue() != 0 ? 1 : 0);
}
