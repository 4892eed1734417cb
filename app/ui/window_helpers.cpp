// The remembered title, the window shadow and the token scratch text.

#include "app/ui/window_helpers.h"

#include "app/ui/ui_colours.h"
#include "yall/strutil.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

// Keeps a window title that is set first and applied later to the window then active, and a
// scratch buffer for short texts. DrawWindowTitle applies the title and adds the shadow, which
// depends on a switch.
struct NextTitle {
  char text[81] = "";
  int position = 2;
  int colour = 0x71;
};
NextTitle g_next_title;

char g_scratch[128] = "";

}  // namespace

void SetNextWindowTitle(const char* text, int position, int colour) {
  copy_bounded(g_next_title.text, text ? text : "", sizeof g_next_title.text);
  g_next_title.position = position;
  g_next_title.colour = colour;
}

void ApplyWindowTitle() { SetWindowTitle(g_next_title.text, g_next_title.position, g_next_title.colour); }

void DrawWindowTitle() {
  ApplyWindowTitle();
  AddWindowShadow();
}

void AddWindowShadow() {
  if (UiSwitch(kSwitchWindowShadows)) AddShadow(UiShadowColour());
}

// The one buffer is shared: each call overwrites the previous result, and texts are cut to 127
// characters.
char* CopyToScratch(const char* text) {
  copy_bounded(g_scratch, text ? text : "", sizeof g_scratch);
  return g_scratch;
}

