// The console keywords of this family: intense background colours
// (BRIGHTBACKGROUNDS), how the keyboard is read (KEYBOARDPOLLING) and the
// keys stuffed into the keyboard at start-up (STARTUPKEYS), which collect
// over several lines.

#include <strings.h>

#include <cstring>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_e_k.h"
#include "yall/strutil.h"

void CfgBrightBackgrounds() {
  g_config->intense = CfgSwitchValue();
  if (g_config->intense)
    std::memcpy(g_config->colours, BuiltinIntenseColourTable(), sizeof g_config->colours);
}

void CfgKeyboardPolling() {
  const char* value = CurrentConfigValue();
  if (strncasecmp(value, "Poll", 4) == 0) g_config->keyboard_poll = 1;
  else if (strncasecmp(value, "Block", 5) == 0) g_config->keyboard_poll = 0;
}

void CfgStartupKeys() {
  // The keys appended without a separator, as many as the field still holds.
  char* stack = g_config->keyboard_stack;
  size_t used = std::strlen(stack);
  copy_bounded(stack + used, CurrentConfigValue(), sizeof g_config->keyboard_stack - used);
}
