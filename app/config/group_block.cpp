// Group blocks: starting a group, its member patterns, its end, and the
// items that group-capable keywords store while a block is open.

#include "app/config/group_block.h"

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "yall/groupset.h"
#include "yall/keyword.h"
#include "yall/paths.h"
#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

bool InGroupBlock() { return config_reader().group_block; }

bool StoreGroupItem(GroupItemId id, const void* bytes, int32_t size) {
  if (!config_reader().group_block) return false;
  // Without an item file (it could not be created) the store refuses the
  // item; the keyword still belongs to the group and leaves the record alone.
  if (g_group_settings) g_group_settings->add_item(id, bytes, size);
  return true;
}

bool StoreGroupText(GroupItemId id, const char* text) {
  if (!text) text = "";
  return StoreGroupItem(id, text, static_cast<int32_t>(std::strlen(text) + 1));
}

bool StoreGroupNumber(GroupItemId id, int32_t value) {
  uint8_t bytes[4];
  put_le32(bytes, static_cast<uint32_t>(value));
  return StoreGroupItem(id, bytes, 4);
}

void CfgGroup() {
  ConfigReaderState& s = config_reader();
  char* key;
  char* cursor = CurrentConfigValue();
  get_keyword(key, cursor);
  g_group_settings->add_group(key);
  s.group_block = true;
  ++s.groups_seen;

  yfile& items = group_item_file();
  if (s.groups_seen == 1 && !items.isopen()) {
    char path[kPathBufSize];
    if (join_path(path, g_config->home_dir, g_config->groups_compiled) &&
        items.fopen(path, "wb", g_config->file_share_mode))
      g_group_settings->set_item_file(&items);
  }
}

void CfgMemberPatterns() {
  if (!config_reader().group_block) return;
  text_tokenizer words;
  for (char* w = words.first(CurrentConfigValue()); w; w = words.next()) g_group_settings->add_pattern(w);
}

void CfgEndOfGroup() { config_reader().group_block = false; }
