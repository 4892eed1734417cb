#pragma once
// The colours, box types and switches that the screen services read from
// the configuration, by their role. A colour group (app/config/
// colour_defaults.h) keeps its box type in slot 0 and its colours in slots
// 1-16; the roles below say which slot a window, its frame, its title and
// its fields take, the same for every group, so that a colour line's
// element word means the same thing on every screen.
//
// Before the configuration exists (early start-up, the library's own
// tests) the built-in colour set and the switches' defaults stand in.

#include <cstdint>

#include "app/config/colour_defaults.h"
#include "app/config/switch_keywords.h"

enum colour_role : int {
  kRoleBox = 0,        // the box type of the group's windows
  kRoleWindow = 1,     // "WINDOW": interior and plain text
  kRoleBorder = 2,     // the frame
  kRoleTitle = 3,      // "TITLE"
  kRoleHighlight = 4,  // "QUOTE": quick keys; the odd quote depth in the reader
  kRoleEdit = 7,       // "EDIT": a field being edited
  kRoleInput = 8,      // "INPUT": an input field, a selection bar
  kRoleDisabled = 11,  // "HIDDEN": a disabled menu item
};

// A slot of the colour table as an attribute (-1 = the window's own colour).
int UiColourSlot(int slot);
inline int UiColour(colour_group group, colour_role role) { return UiColourSlot(ColourSlot(group, role)); }
// The group's box type for windows: 0-7 (any other value gives 0).
int UiBox(colour_group group);
// The windows' shadow attribute; 8 when the configuration says -1.
int UiShadowColour();
// A switch keyword's byte.
bool UiSwitch(switch_byte which);
