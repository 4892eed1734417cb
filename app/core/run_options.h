#pragma once
// The run-wide options of the command line (and of the YLVCMD environment
// variable): whether the configuration readers talk, trace, ring the bell,
// rebuild compiled forms and accept the older keyword forms, the start-up
// values that override configured ones once the configuration is loaded,
// the start-up jobs asked for, the function tracker's settings and the
// keystacking text. The option parser (app/cmdline.h) fills the record
// before the configuration is set up; it lives for the whole run.

#include <cstdint>

struct RunOptions {
  int32_t quiet = 1;                // -Q sets, -V clears: no "Reading" progress lines
  int32_t verbose = 0;              // -VV: trace lines of the readers and drivers
  int32_t force_compile = 0;        // -F 1, -FF 2, -F- 0, -INSTALL 1
  int32_t install_request = 0;      // -INSTALL[=dir]
  char install_dir[260] = {};       // with its trailing separator
  int32_t mute = 0;                 // -M sets, -M- clears: no sound at all
  int32_t old_keywords = 1;         // -D clears, -D- sets: the third dispatch stage
  int32_t startup_share_mode = 64;  // -N: 0 (file sharing off)
  char startup_sort_spec[20] = {};  // -S<spec>
  int32_t startup_timeout = -1;     // -T<seconds>; -1 none given
  char startup_area[81] = {};       // -E<echoid>

  int32_t usage_requested = 0;   // -?, -H: print the usage text and end
  char config_path[260] = {};    // -C<file>
  int32_t soup_export = 0;       // -EXPORTSOUP
  int32_t soup_import = 0;       // -IMPORTSOUP
  int32_t no_scan = 0;           // -NOSCAN: no start-up scan
  int32_t raise_priority = 0;    // -P
  int32_t write_area_defs = 0;   // -W: write the area definitions file
  int32_t trace_status = 0;      // -X: tracked names on the status line, guards checked
  int32_t verbose_log = 0;       // -Y: tracked entries and scans logged, verbose bases
  int32_t track_ring_size = -1;  // -Z<n>; -1 keeps the tracker's default
  char keystack[80] = {};        // the keystacking words, each followed by a blank
  // The program runs as D'Bridge's editor (its name holds "DBEDIT.EXE" and
  // an argument "INTERNAL"): the command line was not applied, and start-up
  // deletes D'Bridge's flag files at its end.
  int32_t dbridge_editor = 0;

  bool operator==(const RunOptions&) const = default;
};

// The options of this run.
RunOptions& run_options();
// Back to the values at start (tests).
void ResetRunOptions();
