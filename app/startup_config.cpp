// The search for the main configuration file and the names derived from it.

#include "app/startup_config.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/config/config_globals.h"
#include "app/core/run_options.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"

namespace {

// The names tried in a directory, in order.
constexpr const char* kConfigNames[] = {"ylvw32.cfg", "yelvar.cfg"};
constexpr const char* kDefaultName = "yelvar";
constexpr const char* kConfigExtension = ".cfg";
constexpr const char* kCacheExtension = ".yew";

// A directory text with its separator; false when it does not fit.
bool directory_text(char* out, size_t size, const char* dir) {
  copy_bounded(out, platform::native_path(dir ? dir : "").c_str(), size);
  return add_backslash(out, size);
}

// path is both work space and result: on success it holds directory and file name, on failure it
// may keep the directory text, so the caller has to overwrite it. An empty directory is refused
// rather than searched.
bool try_directory(char* path, size_t size, const char* dir) {
  if (!directory_text(path, size, dir) || !*path) return false;
  // A failed FindConfigIn leaves path as it was, so the second name is tried in the same
  // directory. With both files present the first name wins.
  for (const char* name : kConfigNames)
    if (FindConfigIn(path, size, name)) return true;
  return false;
}

// The program's directory: argv[0] up to its last separator, or nothing.
void program_directory(char* path, size_t size, const char* program) {
  // "/opt/ylv/yelvar" gives "/opt/ylv/", while a bare "yelvar" gives "", which FindMainConfig
  // later turns into the current directory.
  const std::string native = platform::native_path(program ? program : "");
  const size_t cut = native.find_last_of('/');
  copy_bounded(path, cut == std::string::npos ? "" : native.substr(0, cut + 1).c_str(), size);
}

// Splits a path into directory (with its separator) and file name; a last
// component of "." or ".." names a directory.
void split(const std::string& path, std::string& dir, std::string& name) {
  const size_t cut = path.find_last_of('/');
  dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  name = cut == std::string::npos ? path : path.substr(cut + 1);
  // Without this step FindMainConfig would cut ".." at its last dot into the name "." and the
  // extension ".". Here it becomes the directory "../" with an empty name, which then gets the
  // default.
  if (name == "." || name == "..") {
    dir += name + "/";
    name.clear();
  }
}

}  // namespace

// Appends name to directory only when the file exists and the result fits; otherwise directory is
// unchanged. The name is appended directly, so directory must already end with its separator.
bool FindConfigIn(char* directory, size_t size, const char* name) {
  char candidate[kPathBufSize];
  if (!add_path_copy(candidate, directory, name, sizeof candidate) || !file_exists(candidate)) return false;
  const size_t used = std::strlen(directory);
  // The 1 is for the terminating null: "/ylv/" and "yelvar.cfg" need 5 + 10 + 1 = 16 bytes.
  if (used + std::strlen(name) + 1 > size) return false;
  std::strcpy(directory + used, name);
  return true;
}

// A path given as an option wins outright and is not tested for existence; InitProgram does that
// afterwards. Otherwise the variable's directory, the current one and the program's are tried in
// turn.
MainConfigFiles FindMainConfig(const ConfigSearch& search) {
  char path[kConfigPathSize] = {};
  if (search.option_path && *search.option_path) {
    copy_bounded(path, platform::native_path(search.option_path).c_str(), sizeof path);
  } else {
    // Only the first non-empty variable counts. If its directory holds no configuration, the later
    // variables are not tried and the search moves on to the current directory.
    const char* variable = nullptr;
    for (const char* value : search.variables)
      if (value && *value) {
        variable = value;
        break;
      }
    if (!(variable && try_directory(path, sizeof path, variable)) &&
        !try_directory(path, sizeof path, search.current_dir))
      program_directory(path, sizeof path, search.program_path);
  }

  std::string dir, name;
  split(path, dir, name);
  if (dir.empty()) {
    char current[kConfigPathSize];
    directory_text(current, sizeof current, search.current_dir);
    dir = current;
  }
  std::string extension;
  // Only the last dot counts, so "my.old.cfg" splits into "my.old" and ".cfg".
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) {
    extension = name.substr(dot);
    name.erase(dot);
  }
  // The defaults fill in what the path left out: "/ylv/" becomes "/ylv/yelvar.cfg" with the cache
  // "/ylv/yelvar.yew".
  if (name.empty()) name = kDefaultName;
  if (extension.empty()) extension = kConfigExtension;

  MainConfigFiles files;
  copy_bounded(files.main_file, (dir + name + extension).c_str(), sizeof files.main_file);
  copy_bounded(files.cache_file, (dir + name + kCacheExtension).c_str(), sizeof files.cache_file);
  copy_bounded(files.home_dir, dir.c_str(), sizeof files.home_dir);
  return files;
}

void LocateMainConfig(const char* program_path) {
  ConfigSearch search;
  search.option_path = run_options().config_path;
  search.program_path = program_path;
  // The string needs a name of its own because search keeps only a pointer into it, which
  // FindMainConfig reads below.
  const std::string current = platform::current_directory();
  search.current_dir = current.c_str();
  search.variables[0] = std::getenv("YLVW32");
  search.variables[1] = std::getenv("YELVAR");
  search.variables[2] = std::getenv("YLV");
  const MainConfigFiles files = FindMainConfig(search);
  copy_bounded(g_config->main_file, files.main_file, sizeof g_config->main_file);
  copy_bounded(g_config->cache_file, files.cache_file, sizeof g_config->cache_file);
  copy_bounded(g_config->home_dir, files.home_dir, sizeof g_config->home_dir);
}
