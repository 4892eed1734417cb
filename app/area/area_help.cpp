// The screen services the drivers call back: the help screens shown when a
// base is near its size limit and when a base's files disagree.

#include "app/area/area.h"
#include "yall/services.h"
#include "yall/winmgr.h"

namespace {

constexpr int32_t kHelpBaseSize = 9002;
constexpr int32_t kHelpBaseMismatch = 9008;
constexpr int32_t kHelpMain = 1000;

}  // namespace

void ShowBaseSizeWarning() {
  window_manager.help_category = kHelpBaseSize;
  RunHelpKey();
  window_manager.help_category = kHelpMain;
}

void ShowBaseMismatchHelp() {
  window_manager.help_category = kHelpBaseMismatch;
  RunHelpKey();
}
