#pragma once
// The labels that the nodelist display shows for the flags of a node entry:
// one table for the nodelist's own flags (16 slots) and one for the user
// flags (8 slots), nine bytes a slot. They live beside the configuration
// record rather than in it, and the configuration cache stores both tables
// after the record. NODEFLAGLABEL and NODEUSERFLAGLABEL change single slots.

constexpr int kNodeFlagSlots = 16;
constexpr int kNodeUserFlagSlots = 8;
constexpr int kNodeFlagLabelSize = 9;

struct NodeFlagLabels {
  char flags[kNodeFlagSlots][kNodeFlagLabelSize];
  char user_flags[kNodeUserFlagSlots][kNodeFlagLabelSize];
};

extern NodeFlagLabels g_node_flag_labels;

// The built-in labels: flag slots 0-4 "Hub", "Host", "Region", "Zone", "CM,";
// every other slot and the whole user-flag table empty. SetupGlobals stores
// them with the record's defaults.
void StoreNodeFlagLabelDefaults();
