// The marked-message loops' shared helpers; see batch.h.

#include "app/reader/batch.h"

#include "app/ui/ui_colours.h"
#include "yall/keyboard.h"

bool EscWaiting() {
  if (!KeyPending()) return false;
  return ReadKey(0) == kKeyEsc;
}

int BatchMeterColour() { return UiColour(kColourInfo, kRoleHighlight); }
