// The application's services, each handed to the part that does the work.

#include "app/app_services.h"

#include <cstdlib>

#include "app/app_exit.h"
#include "app/ui/key_lookup.h"
#include "app/ui/locked_wait.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "app/ui/wait_window.h"

namespace {
YelvarServices g_yelvar_services;
}

void YelvarServices::error_exit(int kind) { ApplicationErrorExit(kind); }

int YelvarServices::locked_file_wait(unsigned long retry, int kind, const char* path) {
  return WaitForLockedFile(retry, kind, path);
}

// The text is kept by the library already (StatusText).
void YelvarServices::set_status_text(const char*) { DrawStatusLine(); }

void YelvarServices::play_event_sound(uint16_t event) { PlaySoundForEvent(event); }

void YelvarServices::show_wait_window(const char* text) { ShowWaitText(text); }

void YelvarServices::run_help_key() { RunBoundHelpKey(); }

void YelvarServices::terminate(int code) {
  ExitHandler();
  std::exit(code);
}

void InstallYelvarServices() { SetApplicationServices(&g_yelvar_services); }
