// The nodelist flag labels and their built-in values.

#include "app/config/node_flag_labels.h"

#include <cstring>

#include "yall/strutil.h"

NodeFlagLabels g_node_flag_labels;

void StoreNodeFlagLabelDefaults() {
  // Clearing first empties flag slots 5 to 15 and all user flags, and drops labels set earlier.
  std::memset(&g_node_flag_labels, 0, sizeof g_node_flag_labels);
  const char* const builtin[] = {"Hub", "Host", "Region", "Zone", "CM,"};
  int slot = 0;
  // List order decides the slot.
  for (const char* label : builtin) copy_bounded(g_node_flag_labels.flags[slot++], label, kNodeFlagLabelSize);
}
