// The printer names and their device; see printer.h.

#include "yall/platform/printer.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// An empty optional means that no device was ever set, which differs from a device set to "": only
// the former lets printer_path look at the environment.
std::optional<std::string>& device_override() {
  static std::optional<std::string> device;
  return device;
}

// Compares only the first upper.size() characters, and upper must already be in capitals.
// is_printer_name checks the full length itself.
bool same_letters(std::string_view text, std::string_view upper) {
  if (text.size() < upper.size()) return false;
  for (size_t i = 0; i < upper.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  return true;
}

}  // namespace

bool is_printer_name(std::string_view name) {
  if (name.size() == 3) return same_letters(name, "PRN");
  return name.size() == 4 && same_letters(name, "LPT") && name[3] >= '1' && name[3] <= '9';
}

std::string printer_path(std::string_view name) {
  if (!is_printer_name(name)) return std::string(name);
  if (device_override()) return *device_override();
  const char* env = std::getenv("YLVPRINTER");
  // getenv gives null for an unset variable, from which a std::string must not be built.
  return env ? env : "";
}

void set_printer_device(std::string_view path) { device_override() = std::string(path); }

}  // namespace platform
