// Path texts: separators, the shared path buffer, resolving file settings
// against default names, and %NAME% / "~" expansion. Nothing here touches
// the disk.

#include "yall/paths.h"

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The one path buffer of the program, room for a whole path and its
// terminator.
char g_path_buffer[kPathBufSize];

bool is_sep(char c) { return c == '/' || c == '\\'; }

bool has_sep(const char* s) { return std::strpbrk(s, "/\\") != nullptr; }

void to_slashes(char* s) {
  for (; *s; ++s)
    if (*s == '\\') *s = '/';
}

void to_slashes(std::string& s) {
  for (char& c : s)
    if (c == '\\') c = '/';
}

const char* or_empty(const char* s) { return s ? s : ""; }

// Copies text into dest (size bytes) when it fits; else dest becomes empty.
bool copy_fitting(char* dest, size_t size, const std::string& text) {
  if (size == 0) return false;
  if (text.size() >= size) {
    dest[0] = 0;
    return false;
  }
  std::memcpy(dest, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

bool add_backslash(char* path, size_t size) {
  if (!path) return false;
  to_slashes(path);
  size_t n = std::strlen(path);
  if (n == 0 || path[n - 1] == '/') return true;
  if (n + 2 > size) return false;
  path[n] = '/';
  path[n + 1] = 0;
  return true;
}

char* strip_backslash(char* path) {
  if (!path) return path;
  to_slashes(path);
  size_t n = std::strlen(path);
  if (n > 1 && path[n - 1] == '/') path[n - 1] = 0;
  return path;
}

char* set_dir_path(char* dest, const char* path) {
  path = or_empty(path);
  // Room for the separator: at most 258 characters of the path.
  size_t n = strnlen(path, kMaxPathLen);
  if (n == kMaxPathLen && !is_sep(path[n - 1])) --n;
  std::memmove(dest, path, n);
  dest[n] = 0;
  add_backslash(dest, kPathBufSize);
  return dest;
}

const char* path_concat(const char* first, const char* second) {
  // Either argument may be the shared buffer itself (an earlier result).
  std::string joined = std::string(or_empty(first)) + or_empty(second);
  copy_fitting(g_path_buffer, kPathBufSize, joined);
  return g_path_buffer;
}

const char* add_path(const char* setting, const char* name) {
  setting = or_empty(setting);
  name = or_empty(name);
  if (has_sep(name)) return name;
  if (*setting) {
    size_t n = std::strlen(setting);
    if (name[0] == '.' || is_sep(setting[n - 1])) {
      const char* joined = path_concat(setting, name);
      to_slashes(g_path_buffer);
      return joined;
    }
    return setting;
  }
  return name;
}

bool add_path_copy(char* dest, const char* setting, const char* name, size_t size) {
  std::string result = add_path(setting, name);
  // The shared buffer refuses an over-long result with the empty text; an
  // empty result is otherwise only possible from an empty setting and name.
  bool refused = result.empty() && (*or_empty(setting) || *or_empty(name));
  if (refused) {
    if (size) dest[0] = 0;
    return false;
  }
  return copy_fitting(dest, size, result);
}

bool join_path(char* dest, const char* base, const char* name, size_t size) {
  // Copies first: dest may be base or name.
  std::string b = or_empty(base);
  std::string n = or_empty(name);
  if (n.find_first_not_of(" \t\r\n") == std::string::npos) return copy_fitting(dest, size, "");
  size_t first = b.find_first_not_of(" \t\r\n");
  size_t last = b.find_last_not_of(" \t\r\n");
  b = first == std::string::npos ? std::string() : b.substr(first, last - first + 1);
  to_slashes(b);
  to_slashes(n);
  // Only an absolute name stands alone: a relative one with a directory
  // part ("inc/areas.inc") is under the base too, not under whatever the
  // current directory happens to be. A leading environment variable is
  // taken for an absolute start: it is expanded later.
  const bool absolute = n[0] == '/' || n[0] == '~' || n[0] == '%' ||
                        (n.size() >= 2 && n[1] == ':' && std::isalpha(static_cast<unsigned char>(n[0])));
  if (absolute || b.empty()) return copy_fitting(dest, size, n);
  if (b.back() != '/') b += '/';
  return copy_fitting(dest, size, b + n);
}

const char* debug_basename(const char* path) {
  uintptr_t p = reinterpret_cast<uintptr_t>(path);
  // The allocator fills freed and fresh blocks with these bytes; a pointer
  // read from such a block names no file.
  if (!path || p == 0xFFFFFFFFu || p == 0xEEEEEEEEu || p == static_cast<uintptr_t>(0xFFFFFFFFFFFFFFFFull) ||
      p == static_cast<uintptr_t>(0xEEEEEEEEEEEEEEEEull))
    return "<invalid>";
  const char* base = path;
  for (const char* s = path; *s; ++s)
    if (is_sep(*s)) base = s + 1;
  return base;
}

bool is_invalid_path(const char* text) { return !text || !*text || ::strcasecmp(text, "::INVALID::") == 0; }

// ---- %NAME% and "~" ----------------------------------------------------------

namespace {

constexpr size_t kMaxEnvName = 41;
constexpr int kMaxEnvRounds = 256;

// The first "%" pair around a name of at most 41 characters, from the
// start; a longer span is no reference, and its closing "%" may open the next.
bool find_reference(const std::string& text, size_t& open, size_t& close) {
  size_t from = 0;
  for (;;) {
    open = text.find('%', from);
    if (open == std::string::npos) return false;
    close = text.find('%', open + 1);
    if (close == std::string::npos) return false;
    if (close - open - 1 <= kMaxEnvName) return true;
    from = close;
  }
}

void replace_all(std::string& text, const std::string& find, const std::string& value) {
  for (size_t pos = text.find(find); pos != std::string::npos; pos = text.find(find, pos + value.size())) {
    text.replace(pos, find.size(), value);
  }
}

}  // namespace

int expand_env(char* text, size_t size) {
  if (!text) return 0;
  std::string work = text;
  int count = 0;
  size_t open, close;
  while (find_reference(work, open, close)) {
    if (count == kMaxEnvRounds || work.size() >= size) return -1;
    std::string ref = work.substr(open, close - open + 1);
    const char* value = std::getenv(ref.substr(1, ref.size() - 2).c_str());
    replace_all(work, ref, value ? value : "");
    ++count;
  }
  if (const char* home = std::getenv("HOME")) {
    if (!work.empty() && work[0] == '~' && (work.size() == 1 || is_sep(work[1]))) work.replace(0, 1, home);
    ++count;
  }
  if (work.size() >= size) return -1;
  std::memcpy(text, work.c_str(), work.size() + 1);
  return count;
}
