// Event sounds: SOUNDFOREVENT binds a sound to a program event, known by
// the keyword checksum of its name. The built-in lines come first
// (AddEventSound), so a configuration line for a built-in event replaces
// that entry's sound instead of adding an entry.

#include <strings.h>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "yall/keyword.h"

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
    // A new entry starts zero-filled: disabled, with no sound, until a
    // PLAY line gives it one.
    entry = &g_config->event_sounds.append();
    entry->event = event;
  }
  get_keyword(key, cursor);
  if (strcasecmp(key, "PLAY") == 0) {
    entry->enabled = 1;
    ParseSoundSpec(entry->sound, cursor);
  }
}

void AddEventSound(char* line) {
  config_reader().current_value = line;
  CfgSoundForEvent();
}
