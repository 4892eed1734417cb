#pragma once
// Applying the items of an area's group to its context (the group is chosen
// and its item file attached by LoadAreaContext).

#include <cstdint>

class Area;
class GroupSettings;

// Lays each item type the chosen group holds over area.context, in the
// fixed order of the item types' dependencies (the attributes before what
// follows them, the forced-template switch before the template, the own
// address before the user name that may change it). mode is a ComposeMode.
void ApplyGroupItems(Area& area, GroupSettings& groups, int32_t mode);
