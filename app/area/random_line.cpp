// Picking a random line of a text file through its ".sdx" offset index.

#include "app/area/random_line.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/config/config_globals.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

// One read of a line: at most 511 bytes up to and including its line end.
constexpr int kLineRead = 512;
constexpr size_t kTextBuffer = 32000;
constexpr size_t kIndexBuffer = 16000;

// The name with its extension (a "." in the last path component, not at
// its start) replaced by ".sdx", or ".sdx" appended; false when it does
// not fit.
bool index_name(char* dest, const char* name) {
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  const char* dot = std::strrchr(base, '.');
  size_t keep = dot && dot != base ? static_cast<size_t>(dot - name) : std::strlen(name);
  if (keep + 4 > kMaxPathLen) return false;
  std::memcpy(dest, name, keep);
  std::memcpy(dest + keep, ".sdx", 5);
  return true;
}

// Writes the offset of every line of text into index; false on a write
// failure (the index then lists only the lines before it).
bool build_index(yfile& text, yfile& index) {
  text.setvbuf(nullptr, _IOFBF, kTextBuffer);
  index.setvbuf(nullptr, _IOFBF, kIndexBuffer);
  char line[kLineRead];
  for (;;) {
    // The position before each read, not a sum of text lengths: a NUL byte
    // inside a line cannot shift the offsets that follow.
    long offset = text.ftell();
    if (offset < 0 || static_cast<uint64_t>(offset) > UINT32_MAX || !text.fgets(line, sizeof line)) break;
    if (!index.write_dword(static_cast<uint32_t>(offset))) return false;
  }
  return index.fflush() == 0;
}

// A random line of text by index into line; false when there is none.
bool read_random_line(yfile& text, yfile& index, char* line) {
  long count = stream_length(index.stream) / 4;
  if (count < 1) return false;
  long n = std::rand() % count;
  if (index.fseek(n * 4, SEEK_SET) != 0) return false;
  uint32_t offset = index.read_dword();
  if (!index.ok()) return false;
  if (text.fseek(static_cast<long>(offset), SEEK_SET) != 0) return false;
  // An offset past the end (a text cut short behind an index that looks
  // current) reads nothing.
  return text.fgets(line, kLineRead) != nullptr;
}

}  // namespace

char* PickRandomLine(char* buffer, size_t size, const char* name) {
  YTRACK("PickRandomLine");
  if (!buffer || size == 0 || !name || std::strlen(name) > kMaxPathLen) return buffer;
  const char* home = g_config ? g_config->home_dir : "";
  int share = g_config ? g_config->file_share_mode : platform::kShareDenyNone;

  // The name may lie in the buffer that receives the line.
  char given[kPathBufSize];
  copy_bounded(given, name, sizeof given);
  char sdx[kPathBufSize];
  char text_path[kPathBufSize];
  char index_path[kPathBufSize];
  if (!index_name(sdx, given) || !add_path_copy(text_path, home, given) || !add_path_copy(index_path, home, sdx))
    return buffer;

  yfile text;
  if (!text.fopen(text_path, "rb", share)) return buffer;
  bool current = file_exists(index_path) && file_time_diff(text_path, index_path) <= 0;
  yfile index;
  if (!index.fopen(index_path, current ? "rb" : "wb+", share)) return buffer;
  if (!current) build_index(text, index);

  char line[kLineRead];
  if (read_random_line(text, index, line)) {
    trim_right(line);
    trim_left(line);
    strip_quotes(line);
    copy_bounded(buffer, line, size);
  }
  return buffer;
}
