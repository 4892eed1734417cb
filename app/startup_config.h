#pragma once
// Where the main configuration file is: the -C option's file, else a
// "ylvw32.cfg" or "yelvar.cfg" in the directory of the first of YLVW32,
// YELVAR and YLV that is set, else one of those two in the current
// directory, else "yelvar.cfg" in the program's directory. What the search
// settles on is completed with the current directory, the name "yelvar"
// and the extension ".cfg" where it leaves them out; the cache file is the
// same path with ".yew", and the home directory is its directory.
//
// The search itself is a pure function of its inputs (the option, the
// program path, the current directory, the three variables), so that its
// order can be tested without touching the environment.

#include <cstddef>

constexpr size_t kConfigPathSize = 260;

// When name exists in the directory (resolved with add_path), appends name
// to the directory text (size bytes) and returns true; else leaves the text
// as it was and returns false.
bool FindConfigIn(char* directory, size_t size, const char* name);

struct ConfigSearch {
  const char* option_path = "";   // the -C value; empty when not given
  const char* program_path = "";  // argv[0]
  const char* current_dir = "";   // with or without its trailing separator
  // The values of YLVW32, YELVAR and YLV (null when unset).
  const char* variables[3] = {nullptr, nullptr, nullptr};
};

struct MainConfigFiles {
  char main_file[kConfigPathSize] = {};
  char cache_file[kConfigPathSize] = {};
  char home_dir[kConfigPathSize] = {};  // with its trailing separator
};

// The search, then the completion. Paths of the option and the variables
// may use "\" and a drive letter.
MainConfigFiles FindMainConfig(const ConfigSearch& search);

// The search with this run's values (-C, argv[0], the current directory and
// the environment); the result goes into the configuration record's
// main_file, cache_file and home_dir.
void LocateMainConfig(const char* program_path);
