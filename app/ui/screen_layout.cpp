// The hook that the screens following the terminal's size call.

#include "app/ui/screen_layout.h"

ScreenLayoutHooks screen_layout_hooks;

void RebuildBaseWindows() {
  if (screen_layout_hooks.rebuild_base_windows) screen_layout_hooks.rebuild_base_windows();
}
