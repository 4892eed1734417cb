// Linux implementation of the file services: path mapping, case-insensitive
// lookup, share modes on flock(2), OFD byte-range locks, errno to status.

#include "yall/platform/files.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

namespace platform {

namespace {

int g_last_status = 0;

int fail(int err, bool lock_call = false) {
  g_last_status = status_from_errno(err, lock_call);
  return -1;
}

struct DriveMap {
  bool loaded = false;
  std::string target[26];
};

DriveMap& drives() {
  static DriveMap map;
  if (!map.loaded) {
    map.loaded = true;
    if (const char* env = std::getenv("YLVDRIVES")) set_drive_map(env);
  }
  return map;
}

}  // namespace

int status_from_errno(int err, bool lock_call) {
  switch (err) {
    case 0: return kStatusOk;
    case ENOENT:
    case ENOTDIR: return kStatusNotFound;
    case EBADF: return kStatusBadHandle;
    case ETXTBSY: return kStatusLocked;
    // EAGAIN (= EWOULDBLOCK) and EACCES mean "held by another" only from a
    // lock call; from open they are a refusal that no wait will cure.
    case EAGAIN:
    case EACCES: return lock_call ? kStatusLocked : kStatusErrnoBase + err;
    default: return kStatusErrnoBase + err;
  }
}

int last_status() { return g_last_status; }
void set_last_status(int status) { g_last_status = status; }

const char* status_text(int status) {
  switch (status) {
    case kStatusOk: return "No error";
    case kStatusNotFound: return "No such file or directory";
    case kStatusLocked: return "Permission denied";
    case kStatusBadHandle: return "Bad file number";
    case kStatusEndOfFile: return "Reached the end of the file";
    default:
      if (status > kStatusErrnoBase) return std::strerror(status - kStatusErrnoBase);
      return "Unknown error";
  }
}

void set_drive_map(std::string_view table) {
  DriveMap& map = drives();
  for (auto& t : map.target) t.clear();
  while (!table.empty()) {
    size_t comma = table.find(',');
    std::string_view item = table.substr(0, comma);
    table = comma == std::string_view::npos ? std::string_view() : table.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.size() >= 2 && std::isalpha(static_cast<unsigned char>(item[0])) && item[1] == '=') {
      std::string dir(item.substr(2));
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      map.target[std::toupper(static_cast<unsigned char>(item[0])) - 'A'] = dir;
    }
  }
}

namespace {
// "C:..." : a name that native_path maps through the drive table.
bool drive_prefixed(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}
}  // namespace

std::string native_path(std::string_view path) {
  std::string out;
  out.reserve(path.size() + 16);
  if (drive_prefixed(path)) {
    const std::string& target = drives().target[std::toupper(static_cast<unsigned char>(path[0])) - 'A'];
    out = target;
    path.remove_prefix(2);
    // "C:" alone or "C:file" (relative to the drive) both land in the target.
    if (!out.empty() && out.back() != '/' && !path.empty() && path[0] != '\\' && path[0] != '/') out += '/';
    if (out == "/" && !path.empty() && (path[0] == '\\' || path[0] == '/')) out.clear();
  }
  // Appended whole, then the separators turned: most names hold none.
  const size_t from = out.size();
  out.append(path);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\\', '/');
  return out;
}

namespace {

bool exists_exact(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case, or "" when none.
std::string find_case_variant(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string host_path(std::string_view path) {
  std::string native = native_path(path);
  if (native.empty() || exists_exact(native)) return native;

  // Walk the components; the first one that does not exist in any case ends
  // the walk and the rest is kept as given.
  std::string out;
  size_t pos = 0;
  if (native[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool lost = false;
  while (pos <= native.size()) {
    size_t slash = native.find('/', pos);
    std::string comp = native.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!comp.empty()) {
      std::string dir = out;
      if (!lost && comp != "." && comp != "..") {
        std::string candidate = out + comp;
        if (!exists_exact(candidate)) {
          std::string variant = find_case_variant(dir, comp);
          if (!variant.empty())
            comp = variant;
          else
            lost = true;
        }
      }
      out += comp;
      if (slash != std::string::npos) out += '/';
    } else if (slash != std::string::npos && !out.empty() && out.back() != '/') {
      out += '/';
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return out;
}

namespace {

FileFaults g_faults;
// The path each open descriptor was opened by, by descriptor number, so
// that a fault confined to a directory finds the descriptors in it,
// whenever they were opened. A closed number's slot keeps its string, whose
// room the next open of that number reuses.
struct OpenPath {
  bool open = false;
  std::string path;
};
std::vector<OpenPath> g_open_paths;

bool under_faulted_path(std::string_view path) {
  return g_faults.only_under.empty() || path.substr(0, g_faults.only_under.size()) == g_faults.only_under;
}

bool known_fd(int fd) {
  return fd >= 0 && static_cast<size_t>(fd) < g_open_paths.size() && g_open_paths[static_cast<size_t>(fd)].open;
}

void note_fd(int fd, std::string_view path) {
  const size_t slot = static_cast<size_t>(fd);
  if (slot >= g_open_paths.size()) g_open_paths.resize(slot + 1);
  g_open_paths[slot].open = true;
  g_open_paths[slot].path.assign(path);
}

// A descriptor closed through a stdio stream is not seen here: its number
// is written over when it is handed out again.
void forget_fd(int fd) {
  if (known_fd(fd)) g_open_paths[static_cast<size_t>(fd)].open = false;
}

bool faulted_fd(int fd) {
  if (g_faults.only_under.empty()) return true;
  return known_fd(fd) && under_faulted_path(g_open_paths[static_cast<size_t>(fd)].path);
}

// The name as the system takes it: a name without a drive letter or a
// backslash is itself, copied into buf with its terminating NUL when it
// fits (no allocation); any other is made by native_path into spill.
template <size_t N>
const char* native_name(std::string_view path, char (&buf)[N], std::string& spill) {
  if (drive_prefixed(path) || path.size() >= N || path.find('\\') != std::string_view::npos) {
    spill = native_path(path);
    return spill.c_str();
  }
  std::memcpy(buf, path.data(), path.size());
  buf[path.size()] = 0;
  return buf;
}

}  // namespace

void set_file_faults(const FileFaults& faults) { g_faults = faults; }
const FileFaults& file_faults() { return g_faults; }

int open_file(std::string_view path, int flags, int share, int perm) {
  const bool faulted = under_faulted_path(path);
  if (faulted && g_faults.refuse_write_opens && ((flags & kOpenAccessMask) != kOpenRead || (flags & kOpenCreate)))
    return fail(g_faults.refuse_write_opens);
  if (faulted && g_faults.busy_opens > 0) {
    --g_faults.busy_opens;
    return fail(ETXTBSY);
  }
  int oflags = O_CLOEXEC;
  switch (flags & kOpenAccessMask) {
    case kOpenWrite: oflags |= O_WRONLY; break;
    case kOpenReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & kOpenAppend) oflags |= O_APPEND;
  if (flags & kOpenCreate) oflags |= O_CREAT;
  if (flags & kOpenTruncate) oflags |= O_TRUNC;
  if (flags & kOpenExclusive) oflags |= O_EXCL;
  // DOS knows only a read-only attribute: "write permission" alone still
  // makes a readable file, and no permission at all means the default.
  mode_t mode = (perm & kPermPrivate) ? 0600 : (perm & kPermWrite) || perm == 0 ? 0666 : 0444;

  // Truncation waits until the share check has passed: a file held by
  // another opener must not lose its contents to a refused open.
  // A file that exists under its exact name is opened at once; only when it
  // does not is the name looked up in other cases (and then created). An
  // exclusive creation must not find an existing file, so it always looks.
  int fd = -1;
  if (!(oflags & O_EXCL)) {
    char buf[1024];
    std::string spill;
    const char* native = native_name(path, buf, spill);
    fd = native[0] == 0 ? -1 : ::open(native, oflags & ~(O_TRUNC | O_CREAT), mode);
    if (fd < 0 && errno != ENOENT) return fail(errno);
  }
  if (fd < 0) {
    std::string host = host_path(path);
    fd = ::open(host.c_str(), oflags & ~O_TRUNC, mode);
    if (fd < 0) return fail(errno);
  }

  bool writes = (flags & kOpenAccessMask) != kOpenRead;
  int lock = 0;
  if (share == kShareDenyAll || share == kShareDenyWrite || share == kShareDenyRead || share == kShareCompat)
    lock = LOCK_EX;
  else if (writes)
    lock = LOCK_SH;  // blocks an opener that denies writers, as Windows does
  if (share == kShareCompat && !writes) lock = 0;
  if (lock && ::flock(fd, lock | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    return fail(err, true);
  }
  if ((oflags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
    int err = errno;
    ::close(fd);
    return fail(err);
  }
  note_fd(fd, path);
  return fd;
}

int close_file(int fd) {
  forget_fd(fd);
  if (::close(fd) != 0) return fail(errno);
  return 0;
}

long read_file(int fd, void* buf, size_t n) {
  ssize_t r;
  do r = ::read(fd, buf, n);
  while (r < 0 && errno == EINTR);
  if (r < 0) return fail(errno);
  return static_cast<long>(r);
}

long read_file_at(int fd, void* buf, size_t n, int64_t offset) {
  ssize_t r;
  do r = ::pread(fd, buf, n, static_cast<off_t>(offset));
  while (r < 0 && errno == EINTR);
  if (r < 0) return fail(errno);
  return static_cast<long>(r);
}

long write_file(int fd, const void* buf, size_t n) {
  const bool budgeted = g_faults.write_budget >= 0 && faulted_fd(fd);
  if (budgeted) {
    if (g_faults.write_budget == 0 && n > 0) return fail(ENOSPC);
    if (static_cast<uint64_t>(g_faults.write_budget) < n) n = static_cast<size_t>(g_faults.write_budget);
  }
  ssize_t r;
  do r = ::write(fd, buf, n);
  while (r < 0 && errno == EINTR);
  if (r < 0) return fail(errno);
  if (budgeted) g_faults.write_budget -= r;
  return static_cast<long>(r);
}

int64_t seek_file(int fd, int64_t offset, int whence) {
  off_t r = ::lseek(fd, offset, whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET);
  if (r < 0) return fail(errno);
  return r;
}

int64_t file_length(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(errno);
  return st.st_size;
}

int truncate_file(int fd, int64_t length) {
  if (::ftruncate(fd, length) != 0) return fail(errno);
  return 0;
}

namespace {
int range_lock(int fd, int64_t offset, int64_t length, short type) {
  if (length == 0) return 0;
  if (offset < 0 || length < 0) return fail(EINVAL);
  // A write lock needs a descriptor open for writing; a Windows handle lock
  // does not. A read-only descriptor therefore takes a read lock, which still
  // keeps every writer's lock off the range.
  if (type == F_WRLCK) {
    int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0) return fail(errno);
    if ((fl & O_ACCMODE) == O_RDONLY) type = F_RDLCK;
  }
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = length;
  fl.l_pid = 0;
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) return fail(errno, true);
  return 0;
}
}  // namespace

int lock_range(int fd, int64_t offset, int64_t length) {
  if (g_faults.refused_locks > 0 && length != 0 && faulted_fd(fd)) {
    --g_faults.refused_locks;
    return fail(EAGAIN, true);
  }
  return range_lock(fd, offset, length, F_WRLCK);
}
int unlock_range(int fd, int64_t offset, int64_t length) { return range_lock(fd, offset, length, F_UNLCK); }

int dup_file(int fd) {
  int r = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (r < 0) return fail(errno);
  return r;
}

int sync_file(int fd) {
  if (::fsync(fd) != 0) return fail(errno);
  return 0;
}

FILE* stream_on(int fd, const char* mode) {
  // stdio knows no "t"; drop it (text and binary are the same here).
  char m[8];
  size_t j = 0;
  for (const char* p = mode; *p && j < sizeof m - 1; ++p)
    if (*p != 't' && *p != 'b') m[j++] = *p;
  m[j] = 0;
  FILE* f = ::fdopen(fd, m);
  if (!f) fail(errno);
  return f;
}

int stream_fd(FILE* stream) { return stream ? ::fileno(stream) : -1; }

namespace {
void fill_status(const struct stat& st, FileStatus& out) {
  if (S_ISREG(st.st_mode)) out.type = kTypeRegular;
  else if (S_ISDIR(st.st_mode)) out.type = kTypeDirectory;
  else if (S_ISFIFO(st.st_mode)) out.type = kTypeFifo;
  else if (S_ISCHR(st.st_mode)) out.type = kTypeCharDevice;
  else out.type = kTypeOther;
  out.read_only = (st.st_mode & 0222) == 0;
  out.size = static_cast<uint64_t>(st.st_size);
  out.access_time = st.st_atime;
  out.modify_time = st.st_mtime;
  out.modify_nsec = st.st_mtim.tv_nsec;
  out.change_time = st.st_ctime;
}
// The entry type of a directory listing; links and unknown types are left
// for a status call to settle.
FileType listed_type(unsigned char d_type) {
  switch (d_type) {
    case DT_REG: return kTypeRegular;
    case DT_DIR: return kTypeDirectory;
    case DT_FIFO: return kTypeFifo;
    case DT_CHR: return kTypeCharDevice;
    case DT_BLK:
    case DT_SOCK: return kTypeOther;
    default: return kTypeNone;
  }
}

// The listed type, or none where the tests make listings untyped.
FileType listed_type_of(const dirent& e, std::string_view path) {
  return g_faults.untyped_listings && under_faulted_path(path) ? kTypeNone : listed_type(e.d_type);
}
}  // namespace

bool is_write_refusal(int status) {
  return status == kStatusErrnoBase + EACCES || status == kStatusErrnoBase + EROFS ||
         status == kStatusErrnoBase + EPERM;
}

int check_directory_writable(std::string_view path) {
  if (under_faulted_path(path) && g_faults.refuse_write_opens) return fail(g_faults.refuse_write_opens);
  std::string host = host_path(path);
  if (host.empty() || ::access(host.c_str(), W_OK | X_OK) != 0) return fail(host.empty() ? ENOENT : errno);
  return 0;
}

int stat_path(std::string_view path, FileStatus& out) {
  out = FileStatus{};
  std::string host = host_path(path);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0) return fail(host.empty() ? ENOENT : errno);
  fill_status(st, out);
  return 0;
}

int stat_fd(int fd, FileStatus& out) {
  out = FileStatus{};
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(errno);
  fill_status(st, out);
  return 0;
}

int make_directory(std::string_view path) {
  if (::mkdir(host_path(path).c_str(), 0777) != 0) return fail(errno);
  return 0;
}

int remove_directory(std::string_view path) {
  if (::rmdir(host_path(path).c_str()) != 0) return fail(errno);
  return 0;
}

int remove_path(std::string_view path) {
  if (::unlink(host_path(path).c_str()) != 0) return fail(errno);
  return 0;
}

int rename_path(std::string_view from, std::string_view to) {
  if (::rename(host_path(from).c_str(), host_path(to).c_str()) != 0) return fail(errno);
  return 0;
}

int rename_no_replace(std::string_view from, std::string_view to) {
  std::string source = host_path(from), target = host_path(to);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return fail(errno);
  // The file system cannot refuse a target by itself.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) return fail(EEXIST);
  if (::rename(source.c_str(), target.c_str()) != 0) return fail(errno);
  return 0;
}

int set_read_only(std::string_view path, bool on) {
  std::string host = host_path(path);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return fail(errno);
  mode_t mode = st.st_mode & 07777;
  mode = on ? mode & ~static_cast<mode_t>(0222) : mode | S_IWUSR;
  if (::chmod(host.c_str(), mode) != 0) return fail(errno);
  return 0;
}

int set_file_times(std::string_view path, int64_t access_time, int64_t modify_time) {
  struct timespec times[2] = {};
  times[0].tv_sec = static_cast<time_t>(access_time);
  times[1].tv_sec = static_cast<time_t>(modify_time);
  if (::utimensat(AT_FDCWD, host_path(path).c_str(), times, 0) != 0) return fail(errno);
  return 0;
}

int touch_times(std::string_view path) {
  if (::utimensat(AT_FDCWD, host_path(path).c_str(), nullptr, 0) != 0) return fail(errno);
  return 0;
}

int change_directory(std::string_view path) {
  if (::chdir(host_path(path).c_str()) != 0) return fail(errno);
  return 0;
}

std::string current_directory() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return {};
  return buf;
}

std::vector<std::string> list_directory(std::string_view path) {
  std::vector<std::string> names;
  std::string host = host_path(path);
  DIR* d = ::opendir(host.empty() ? "." : host.c_str());
  if (!d) {
    fail(errno);
    return names;
  }
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  return names;
}

int read_directory(std::string_view path, std::vector<DirEntry>& out, bool with_status) {
  out.clear();
  std::string host = host_path(path);
  DIR* d = ::opendir(host.empty() ? "." : host.c_str());
  if (!d) return fail(errno);
  int dfd = ::dirfd(d);
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    DirEntry entry;
    entry.name = e->d_name;
    entry.listed_type = listed_type_of(*e, path);
    if (with_status) {
      struct stat st;
      if (::fstatat(dfd, e->d_name, &st, 0) == 0 || ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        fill_status(st, entry.status);
    }
    out.push_back(std::move(entry));
    errno = 0;
  }
  int err = errno;
  ::closedir(d);
  if (err != 0) {
    out.clear();
    return fail(err);
  }
  return 0;
}

int visit_directory(std::string_view path, const std::function<void(const char* name, FileType listed)>& visit) {
  std::string host = host_path(path);
  DIR* d = ::opendir(host.empty() ? "." : host.c_str());
  if (!d) return fail(errno);
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    const char* name = e->d_name;
    if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) visit(name, listed_type_of(*e, path));
    errno = 0;
  }
  int err = errno;
  ::closedir(d);
  return err != 0 ? fail(err) : 0;
}

int create_unique(std::string& path_template, int flags, int share) {
  static std::minstd_rand rng(static_cast<unsigned>(::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
  static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string base = path_template;
  size_t slash = base.find_last_of("/\\");
  size_t from = slash == std::string::npos ? 0 : slash + 1;
  bool has_x = base.find('X', from) != std::string::npos;
  for (int attempt = 0; attempt < (has_x ? 1000 : 1); ++attempt) {
    std::string name = base;
    for (size_t i = from; i < name.size(); ++i)
      if (name[i] == 'X') name[i] = kChars[rng() % 36];
    int fd = open_file(name, flags | kOpenCreate | kOpenExclusive, share);
    if (fd >= 0) {
      path_template = name;
      return fd;
    }
    if (last_status() != kStatusErrnoBase + EEXIST) return -1;
  }
  return -1;
}

}  // namespace platform
