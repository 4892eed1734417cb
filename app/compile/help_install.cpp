// The help viewer installed with the help compiler's values.

#include "app/compile/help_install.h"

#include "yall/helpview.h"

void InstallHelpViewer(const HelpInstallation& v) {
  InstallHelp(v.file, v.hot_key, v.window_attribute, v.text_attribute, v.link_attribute, v.selection_attribute,
              nullptr);
  SetHelpWindow(v.r1, v.c1, v.r2, v.c2, v.box, v.title);
  SetHelpCategory(v.category);
}
