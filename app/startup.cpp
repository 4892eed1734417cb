// Start-up and shut-down of the program.

#include "app/startup.h"

#include "app/config/config_globals.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/tracked_alloc.h"

int YelvarMain(int, char**) {
  tracked_init();
  tracked_set_log(&yelvar_log);
  SetupGlobals();
  tracker_init(tracker_settings().ring_size);
  return 0;
}
