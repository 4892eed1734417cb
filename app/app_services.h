#pragma once
// The application's services for the library, the message bases and the
// configuration (the interface is yall/services.h): the status line drawn
// on the screen, the wait window, the wait on a locked file with its
// question, the event sounds, the fatal exit through the application's
// exit handler (app/app_exit.h) and the help key bound by the help viewer.

#include "yall/services.h"

class YelvarServices : public ApplicationServices {
 public:
  void error_exit(int kind) override;
  int locked_file_wait(unsigned long retry, int kind, const char* path) override;
  void set_status_text(const char* text) override;
  void play_event_sound(uint16_t event) override;
  void show_wait_window(const char* text) override;
  void run_help_key() override;
  // The exit handler runs before the process ends, so that its work never
  // meets objects that the end of the process has already destroyed.
  void terminate(int code) override;
};

// Installs the program's one YelvarServices (start-up).
void InstallYelvarServices();
