// The nodelist keywords: where the nodelist indexes of the several formats
// lie (the lookup prefers the version-7 index, then the FrontDoor-style
// one, then the user-list index, then the own one) and the labels the
// nodelist display shows for node and user flags.

#include <cstdio>

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_k_r.h"
#include "app/config/node_flag_labels.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"

void CfgNodeIndexDir() { CfgStoreDirectory(g_config->nodelist_dir); }
void CfgNodeFdPath() { CfgStoreDirectory(g_config->fd_nodelist_dir); }
void CfgNodeV7Path() { CfgStoreDirectory(g_config->v7_nodelist_dir); }

namespace {

// The flag value each slot labels (0: no flag value selects the slot).
// 4096 has no slot among the node flags.
constexpr int32_t kNodeFlagValues[kNodeFlagSlots] = {0,   0,   0,    0,    0,    32,   64, 128,
                                                     256, 512, 1024, 2048, 0,    8192, 16384, 0};
constexpr int32_t kUserFlagValues[kNodeUserFlagSlots] = {1, 2, 4, 8, 16, 32, 64, 128};

// The slot a selector word names: "b" (or "B") and a slot number, or a
// flag value; -1 for a slot outside the table, a value without a slot and
// the slots that the table keeps (first_slot and below it).
int label_slot(const char* selector, const int32_t* flag_values, int slots, int first_slot) {
  int32_t slot = -1;
  if ((selector[0] == 'b' || selector[0] == 'B') && selector[1] >= '0' && selector[1] <= '9') {
    slot = text_to_long(selector + 1);
  } else {
    int32_t value = text_to_long(selector);
    for (int i = 0; i < slots; ++i)
      if (flag_values[i] != 0 && flag_values[i] == value) slot = i;
  }
  return slot >= first_slot && slot < slots ? slot : -1;
}

// "label selector": the slot receives the label and a comma. A label longer
// than the slot holds with its comma is cut; a line without a selector, or
// with one that names no slot, changes nothing.
void store_label(char (*table)[kNodeFlagLabelSize], const int32_t* flag_values, int slots, int first_slot) {
  text_tokenizer words;
  const char* label = words.first(CfgValue());
  const char* selector = label ? words.next() : nullptr;
  if (!selector) return;
  int slot = label_slot(selector, flag_values, slots, first_slot);
  if (slot < 0) return;
  std::snprintf(table[slot], kNodeFlagLabelSize, "%.*s,", kNodeFlagLabelSize - 2, label);
}

}  // namespace

// Slot 0 of the node flags keeps its built-in label.
void CfgNodeFlagLabel() { store_label(g_node_flag_labels.flags, kNodeFlagValues, kNodeFlagSlots, 1); }
void CfgNodeUserFlagLabel() {
  store_label(g_node_flag_labels.user_flags, kUserFlagValues, kNodeUserFlagSlots, 0);
}
