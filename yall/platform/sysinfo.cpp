/*
 * Asks uname once, on the first call, and keeps the system's name and the first two numbers of its
 * release; if uname fails, "Linux" and 0.0 stand in.
 */
#include "yall/platform/sysinfo.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace platform {

const SystemVersion& system_version() {
  static SystemVersion v = [] {
    SystemVersion s;
    struct utsname u;
    if (::uname(&u) == 0) {
      s.name = u.sysname;
      char* end = nullptr;
      s.major = static_cast<int>(std::strtol(u.release, &end, 10));
      if (end && *end == '.') s.minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
    } else {
      s.name = "Linux";
    }
    return s;
  }();
  return v;
}

}  // namespace platform
