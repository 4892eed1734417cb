// File status and the small file operations of yall/paths.h, all through
// the platform layer.

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/yfile.h"

namespace {

// Lets the functions below take a null path or mode as an empty one.
const char* or_empty(const char* s) { return s ? s : ""; }

bool is_sep(char c) { return c == '/' || c == '\\'; }

// Matches exactly three characters, such as "C:\". The tests run left to right and stop at the
// first mismatch, so a shorter string is not read past its terminator.
bool is_drive_root(const char* p) {
  return std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && is_sep(p[2]) && p[3] == 0;
}

// fopen's mode text as open flags; -1 for a mode it does not know.
int flags_for_mode(const char* mode) {
  // A "+" counts wherever it stands, so "r+b" and "rb+" both open for reading and writing. Other
  // letters after the first do not affect the flags.
  bool plus = std::strchr(mode, '+') != nullptr;
  int rw = plus ? platform::kOpenReadWrite : 0;
  switch (mode[0]) {
    case 'r': return plus ? platform::kOpenReadWrite : platform::kOpenRead;
    case 'w': return (plus ? rw : platform::kOpenWrite) | platform::kOpenCreate | platform::kOpenTruncate;
    case 'a': return (plus ? rw : platform::kOpenWrite) | platform::kOpenCreate | platform::kOpenAppend;
    default: return -1;
  }
}

}  // namespace

int file_stat(const char* path, FileStatRecord& st) {
  // The record is reset before the path is examined, so after a failure it holds defaults and a
  // link count of 1, not values from an earlier call.
  st = FileStatRecord{};
  st.links = 1;
  path = or_empty(path);
  platform::FileStatus fs;
  if (platform::stat_path(path, fs) != 0) return -1;
  switch (fs.type) {
    case platform::kTypeRegular: st.mode = kModeRegular; break;
    case platform::kTypeDirectory: st.mode = kModeDirectory | kModeExec; break;
    case platform::kTypeFifo: st.mode = kModeFifo; break;
    // Whatever is neither a regular file, a directory nor a FIFO is reported as a character
    // device.
    default: st.mode = kModeCharDevice; break;
  }
  st.mode |= kModeRead;
  if (!fs.read_only) st.mode |= kModeWrite;
  // Keeps the low 32 bits: a file of 5 GiB is reported as 1 GiB.
  if (fs.type == platform::kTypeRegular) st.size = static_cast<int64_t>(fs.size & 0xFFFFFFFFu);
  st.access_time = fs.access_time;
  st.modify_time = fs.modify_time;
  st.create_time = fs.change_time;
  // Drives count from 0, so "C:" gives 2; a path without a drive letter leaves the record's
  // default.
  if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    st.drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
  return 0;
}

bool file_exists(const char* path) {
  if (!path || !*path) return false;
  platform::FileStatus fs;
  // Anything but a directory counts, including FIFOs and devices.
  return platform::stat_path(path, fs) == 0 && fs.type != platform::kTypeDirectory;
}

bool is_dir(const char* path) {
  if (!path || !*path) return false;
  // A bare drive root is accepted without asking the file system.
  if (is_drive_root(path)) return true;
  std::string p = path;
  // Drops one trailing separator, but leaves a lone "/" intact, as it would otherwise become an
  // empty path.
  if (p.size() > 1 && is_sep(p.back())) p.pop_back();
  platform::FileStatus fs;
  return platform::stat_path(p, fs) == 0 && fs.type == platform::kTypeDirectory;
}

uint32_t file_size(const char* path) {
  FileStatRecord st;
  // The failure value is also what a file with those low 32 size bits would give.
  if (file_stat(path, st) != 0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(st.size);
}

uint32_t file_time(const char* path) {
  FileStatRecord st;
  if (file_stat(path, st) != 0) return 0;
  // The date fills the upper 16 bits and the time the lower, so a difference in date outweighs any
  // difference in time.
  return yfile::stamp_time(st.modify_time) | static_cast<uint32_t>(yfile::stamp_date(st.modify_time)) << 16;
}

int64_t file_time_diff(const char* a, const char* b) {
  // Both stamps are widened before the subtraction, so an older first file gives a negative result
  // instead of wrapping. A file that cannot be examined counts as 0.
  return static_cast<int64_t>(file_time(a)) - static_cast<int64_t>(file_time(b));
}

FILE* fsopen(const char* name, const char* mode, int share) {
  mode = or_empty(mode);
  int flags = flags_for_mode(mode);
  if (flags < 0) {
    platform::set_last_status(platform::status_from_errno(EINVAL));
    return nullptr;
  }
  int fd = platform::open_file(or_empty(name), flags, share);
  if (fd < 0) return nullptr;
  FILE* f = platform::stream_on(fd, mode);
  if (!f) {
    // The status is saved around the close, which could replace the reason why the stream was not
    // made. Until stream_on succeeds, the descriptor is still this function's to close.
    int status = platform::last_status();
    platform::close_file(fd);
    platform::set_last_status(status);
  }
  return f;
}

long stream_length(FILE* stream) {
  // Buffered output must reach the file first, or the length would miss it. A failure gives 0, the
  // same as an empty file.
  if (!stream || std::fflush(stream) != 0) return 0;
  int64_t len = platform::file_length(platform::stream_fd(stream));
  return len < 0 ? 0 : static_cast<long>(len);
}

int stream_chsize(FILE* stream, long length) {
  if (!stream) {
    platform::set_last_status(platform::kStatusBadHandle);
    return -1;
  }
  // Data still in the buffer would otherwise be written after the cut and could lengthen the file
  // again.
  std::fflush(stream);
  return platform::truncate_file(platform::stream_fd(stream), length);
}

int commit_handle(int handle) {
  // The duplicate refers to the same open file, so syncing it covers the caller's data while the
  // caller's handle stays open.
  int dup = platform::dup_file(handle);
  if (dup < 0) return -1;
  // Closing a duplicate writes nothing on Linux; the sync does what the
  // duplicate-and-close did on DOS.
  int r = platform::sync_file(dup);
  platform::close_file(dup);
  return r;
}

int make_dir(const char* path) { return platform::make_directory(or_empty(path)); }

int remove_file(const char* path) { return platform::remove_path(or_empty(path)); }

int change_dir(const char* path) {
  std::string p = or_empty(path);
  // The path is tried as given first; the second attempt drops one trailing separator.
  if (platform::change_directory(p) == 0) return 0;
  if (p.size() > 1 && is_sep(p.back())) {
    p.pop_back();
    if (platform::change_directory(p) == 0) return 0;
  }
  return -1;
}

int touch_file(const char* path) {
  path = or_empty(path);
  platform::FileStatus fs;
  // An existing path, directories included, just gets new times; a missing one is created as an
  // empty file.
  if (platform::stat_path(path, fs) == 0) return platform::touch_times(path);
  int fd = platform::open_file(path, platform::kOpenWrite | platform::kOpenCreate | platform::kOpenTruncate,
                               platform::kShareDenyNone);
  if (fd < 0) return -1;
  return platform::close_file(fd);
}

bool wipe_file(const char* path) {
  unsigned char block[512];
  for (unsigned char& b : block) b = static_cast<unsigned char>(std::rand());
  yfile f;
  if (f.open(path, platform::kOpenReadWrite | platform::kOpenBinary, platform::kShareDenyAll) == -1) return false;
  int64_t length = f.filelength();
  f.lseek(0, SEEK_SET);
  // Counts whole blocks past the end: 1000 bytes take 1000 / 512 + 1 = 2 blocks, or 1024 bytes. A
  // length that could not be read gives no writes.
  for (int64_t i = length < 0 ? 0 : length / 512 + 1; i > 0; --i)
    if (f.write(block, sizeof block) != static_cast<long>(sizeof block)) break;
  f.chsize(0);
  f.close();
  remove_file(path);
  return true;
}

bool lock_test(const char* directory) {
  std::string name = or_empty(directory);
  // An empty directory gets no separator, so the probe file goes into the current directory
  // instead of the root.
  if (!name.empty() && !is_sep(name.back())) name += '/';
  name += "YTMPXXXX.XXX";
  int fd = platform::create_unique(name, platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenTruncate,
                                   platform::kShareDenyNone);
  if (fd < 0) return false;
  // Locks one byte of a real file, since support depends on the file system that holds the
  // directory. The probe is closed and removed whether or not the lock worked.
  bool works = platform::lock_range(fd, 0, 1) == 0;
  if (works) platform::unlock_range(fd, 0, 1);
  platform::close_file(fd);
  platform::remove_path(name);
  return works;
}
