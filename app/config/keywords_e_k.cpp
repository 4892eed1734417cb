// Keyword rows and handlers from the event sounds to the keyboard keywords.

#include <strings.h>

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_lists.h"
#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_table.h"
#include "yall/keyword.h"
#include "yall/tracked_alloc.h"

// Handlers take their text from the reader's current value and store the result in g_config. The
// Add functions place their own text there first, then run the same handler. The table pairs
// keywords with handlers for lookup.
void CfgSoundForEvent() {
  char* key;
  char* cursor = CurrentConfigValue();
  uint16_t event = get_keyword_crc(key, cursor);
  EventSoundEntry* entry = nullptr;
  for (EventSoundEntry& e : g_config->event_sounds)
    if (e.event == event) {
      entry = &e;
      break;
    }
  if (!entry) {
    // Appended before the action word is read, so a line without PLAY still leaves an entry for
    // its event.
    entry = &g_config->event_sounds.append();
    entry->event = event;
  }
  get_keyword(key, cursor);
  if (strcasecmp(key, "PLAY") == 0) {
    entry->enabled = 1;
    ParseSoundSpec(entry->sound, cursor);
  }
}

void CfgFreqArchives() { AppendNewWords(g_config->archive_exts, CurrentConfigValue()); }

void AddEventSound(char* line) {
  config_reader().current_value = line;
  CfgSoundForEvent();
}

void AddArchiveExtension(const char* text) {
  char* copy = YSTRDUP(text ? text : "");
  config_reader().current_value = copy;
  CfgFreqArchives();
  YFREE(copy);
  // The copy is freed by now, so the reader must not keep pointing at it.
  config_reader().current_value = nullptr;
}

namespace {

constexpr KeywordRow kRows[] = {
    Keyword("SOUNDFOREVENT", CfgSoundForEvent),
    Keyword("FREQARCHIVES", CfgFreqArchives),
    Keyword("GROUP", CfgGroup),
};

}  // namespace

// The span views a static array, so it stays valid after the return.
std::span<const KeywordRow> KeywordRowsEtoK() { return kRows; }
