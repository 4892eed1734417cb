// The configuration's colours and switches for the screen services.

#include "app/ui/ui_colours.h"

#include "app/config/config_globals.h"

// Looks up colours, box types and switches in the configuration, or in the built-in defaults while
// g_config is null, and replaces out-of-range requests or values with fixed fallbacks. The signed
// cast turns a stored 0xFFFFFFFF into -1.
int UiColourSlot(int slot) {
  if (slot < 0 || slot >= kColourSlots) return -1;
  const uint32_t* table = g_config ? g_config->colours : BuiltinColourTable(MonochromeDisplay());
  return static_cast<int32_t>(table[slot]);
}

int UiBox(colour_group group) {
  const int box = UiColour(group, kRoleBox);
  return box >= 0 && box <= 7 ? box : 0;
}

int UiShadowColour() {
  const int colour = UiColourSlot(kColourShadow);
  return colour == -1 ? 8 : colour;
}

bool UiSwitch(switch_byte which) {
  if (which < 0 || which >= kSwitchCount) return false;
  return (g_config ? g_config->switch_bytes[which] : kSwitchKeywords[which].default_value) != 0;
}
