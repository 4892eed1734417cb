#pragma once
// The run-wide options of the command line (and of the YLVCMD environment
// variable) that the configuration readers and loaders consult: whether they
// talk, trace, ring the bell, rebuild compiled forms and accept the older
// keyword forms, and the start-up values that override configured ones once
// the configuration is loaded. The option parser fills the record before the
// configuration is set up.

#include <cstdint>

struct RunOptions {
  int32_t quiet = 1;          // -Q sets, -V clears: no "Reading" progress lines
  int32_t verbose = 0;        // -VV: trace lines of the readers and drivers
  int32_t force_compile = 0;  // -F 1, -FF 2, -F- 0, -INSTALL 1
  int32_t install_request = 0;  // -INSTALL[=dir]
  char install_dir[260] = {};
  int32_t mute = 0;           // -M sets, -M- clears: no bell after an error line
  int32_t old_keywords = 1;   // -D clears, -D- sets: the third dispatch stage
  int32_t startup_share_mode = 64;  // -N: 0 (file sharing off)
  char startup_sort_spec[20] = {};  // -S<spec>
  int32_t startup_timeout = -1;     // -T<seconds>
  char startup_area[81] = {};       // -E<echoid>
};

// The options of this run.
RunOptions& run_options();
// Back to the values at start (tests).
void ResetRunOptions();
