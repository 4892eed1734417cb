// The start-up keys and the start-up options over the configured values.

#include "app/startup_options.h"

#include "app/cmdline.h"
#include "app/config/config_globals.h"
#include "app/core/run_options.h"
#include "yall/keyboard.h"
#include "yall/strutil.h"

namespace {
constexpr switch_byte kSwitchKeystackReplaces = kSwitchKeyb;
}

void StackStartupKeys() {
  const char* configured = g_config->keyboard_stack;
  if (g_config->switch_bytes[kSwitchKeystackReplaces]) {
    // Both are emptied before the push, since afterwards the configured keys would be lost as
    // well. With no configured keys the queue simply stays empty.
    FlushTypeAhead();
    ClearStuffedKeys();
    if (*configured) PushKeyStack(configured);
  } else if (run_options().keystack[0]) {
    PushKeyStack(run_options().keystack);
  } else if (*configured) {
    PushKeyStack(configured);
  }
}

void ApplyStartupOptions() {
  RunOptions& o = run_options();
  // -1 marks an option that was not given, so a time-out of 0 still replaces the configured one.
  if (o.startup_timeout != -1) g_config->timeout = o.startup_timeout;
  // This copy runs the other way from its neighbours: the run options are filled from the
  // configuration.
  if (!o.startup_area[0]) copy_bounded(o.startup_area, g_config->start_area, sizeof o.startup_area);
  if (o.startup_sort_spec[0]) copy_bounded(g_config->arealist_sort, o.startup_sort_spec, sizeof g_config->arealist_sort);
}
