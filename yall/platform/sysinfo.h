#pragma once
// Facts about the system the program runs on.

#include <string>

namespace platform {

// The operating system's name ("Linux") and version numbers (6, 1 for 6.1.0).
struct SystemVersion {
  std::string name;
  int major = 0;
  int minor = 0;
};
const SystemVersion& system_version();

}  // namespace platform
