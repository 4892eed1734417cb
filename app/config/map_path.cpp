// Path mapping by the configured prefix pairs.

#include "app/config/map_path.h"

#include <cctype>
#include <cstring>
#include <string>

#include "app/config/config_globals.h"

namespace {

const char* first_separator(const char* text) { return std::strpbrk(text, "/\\"); }

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Whether prefix begins path, ignoring case and taking "/" and "\" as the
// same character: the prefixes of one side are DOS paths, those of the
// other side may be native ones.
bool has_prefix(const char* path, const char* prefix) {
  for (; *prefix; ++path, ++prefix) {
    if (!*path) return false;
    if (is_separator(*path) && is_separator(*prefix)) continue;
    if (std::tolower(static_cast<unsigned char>(*path)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  }
  return true;
}

}  // namespace

char* MapPath(char* path, int direction, size_t size) {
  if (!path || !g_config) return path;
  const PathMapping* used = nullptr;
  for (const PathMapping& m : g_config->path_map) {
    const char* source = direction == kMapPathIn ? m.from : m.to;
    if (has_prefix(path, source)) {
      used = &m;
      break;
    }
  }
  if (!used) return path;

  const char* source = direction == kMapPathIn ? used->from : used->to;
  const char* target = direction == kMapPathIn ? used->to : used->from;
  std::string result = std::string(target) + (path + std::strlen(source));
  const char* source_sep = first_separator(source);
  const char* target_sep = first_separator(target);
  if (source_sep && target_sep)
    for (char& c : result)
      if (c == *source_sep) c = *target_sep;
  if (result.size() + 1 > size) return path;
  std::memcpy(path, result.c_str(), result.size() + 1);
  return path;
}
