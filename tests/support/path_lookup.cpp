// The PATH lookup of the programs the tests run beside the program.

#include "support/path_lookup.h"

#include <cstdlib>
#include <sstream>

#include "yall/platform/files.h"

std::string FindOnPath(const std::string& name) {
  const char* env = std::getenv("PATH");
  std::string path = env && *env ? env : "/usr/bin:/bin";
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    platform::FileStatus st;
    std::string candidate = dir + "/" + name;
    if (platform::stat_path(candidate, st) == 0 && st.type == platform::kTypeRegular) return candidate;
  }
  return "";
}
