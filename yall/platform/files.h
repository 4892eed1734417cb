#pragma once
// The operating system's file, directory and lock services, as the rest of
// the program sees them. Nothing outside yall/platform/ calls open(2),
// stat(2), flock(2) and friends; everything goes through here, so that
//  - paths from DOS-era files ("C:\MAIL\AREA", "\fido\nodelist") are taken,
//  - existing names are found whatever their case ("USERS.BBS" vs "users.bbs"),
//  - failures come back as the DOS-shaped status numbers that the message-base
//    drivers test (2 not found, 5 sharing or lock conflict, 6 bad handle).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- status numbers -------------------------------------------------------
constexpr int kStatusOk = 0;
constexpr int kStatusNotFound = 2;
constexpr int kStatusLocked = 5;     // sharing or lock conflict: wait and retry
constexpr int kStatusBadHandle = 6;
constexpr int kStatusEndOfFile = 38;  // a read found fewer bytes than asked
constexpr int kStatusErrnoBase = 1000;  // anything else: 1000 + errno

// Maps an errno value to a status. A conflict with another holder of the file
// is the retry status 5; a permission refusal is 1000 + errno, so that the
// busy-file wait never retries a file the user may not open.
int status_from_errno(int err, bool lock_call = false);
// The status of the last failed call of this layer.
int last_status();
void set_last_status(int status);
// Text for a status: "No such file or directory", "Permission denied", ...
const char* status_text(int status);
// Whether a refused open for writing means the user may only read there (no
// write permission, a read-only mount), not that something is missing.
bool is_write_refusal(int status);

// ---- paths ----------------------------------------------------------------
// A path as given by a configuration file, a packet or the command line,
// made native: "\" becomes "/", a leading drive letter is mapped through the
// drive table (or dropped when the letter has no mapping).
std::string native_path(std::string_view path);
// The drive table: "C=/srv/fido,D=/mnt/d". Read from YLVDRIVES on first use
// unless set explicitly.
void set_drive_map(std::string_view table);
// The native path of an existing file or directory, found component by
// component without regard to case (an exact match wins). Components that do
// not exist are kept as given, so a new file keeps the case it is named with.
std::string host_path(std::string_view path);

// ---- open flags and share modes (DOS values, as the callers pass them) ----
enum : int {
  kOpenRead = 0x0000,
  kOpenWrite = 0x0001,
  kOpenReadWrite = 0x0002,
  kOpenAccessMask = 0x0003,
  kOpenAppend = 0x0008,
  kOpenCreate = 0x0100,
  kOpenTruncate = 0x0200,
  kOpenExclusive = 0x0400,
  kOpenText = 0x4000,
  kOpenBinary = 0x8000,
};
enum : int {
  kShareCompat = 0x00,
  kShareDenyAll = 0x10,
  kShareDenyWrite = 0x20,
  kShareDenyRead = 0x30,
  kShareDenyNone = 0x40,
};
// kPermPrivate: a file the owner alone may read and write (0600), for
// drafts that hold private netmail; the others follow the umask.
enum : int { kPermRead = 0x100, kPermWrite = 0x80, kPermPrivate = 0x1000 };

// ---- descriptors ----------------------------------------------------------
// Open a file with a share mode. Share modes that deny others are advisory
// flock(2) locks; a conflict gives status 5. Returns the descriptor or -1.
// flock knows only shared and exclusive, so the Windows share matrix is met
// where it matters for the message bases: an open that denies anything (and
// a compatibility-mode writer) takes the exclusive lock, a deny-none writer
// the shared one, a deny-none or compatibility-mode reader none. Deny-none
// writers therefore coexist, and a deny-write holder keeps every writer out;
// the price is that two deny-write opens of one file refuse each other even
// when both only read (Windows would let them share), also within one process.
// A truncating open truncates only after the share check has passed.
int open_file(std::string_view path, int flags, int share, int perm = kPermRead | kPermWrite);
int close_file(int fd);
long read_file(int fd, void* buf, size_t n);
// Reads up to n bytes at offset without moving the descriptor's position.
long read_file_at(int fd, void* buf, size_t n, int64_t offset);
long write_file(int fd, const void* buf, size_t n);
int64_t seek_file(int fd, int64_t offset, int whence);
int64_t file_length(int fd);
int truncate_file(int fd, int64_t length);
// Byte-range lock and unlock (non-blocking, open-file-description locks: the
// lock belongs to the descriptor, as a Windows handle lock does). A length of
// 0 succeeds without a call; a negative offset or length is refused. On a
// read-only descriptor the lock is a shared (read) lock: it keeps writers'
// locks out but not other readers' locks.
int lock_range(int fd, int64_t offset, int64_t length);
int unlock_range(int fd, int64_t offset, int64_t length);
int dup_file(int fd);
int sync_file(int fd);
// A stdio stream on an open descriptor ("rb", "r+b", "at", ...); null on failure.
FILE* stream_on(int fd, const char* mode);
int stream_fd(FILE* stream);

// ---- the fault seam -------------------------------------------------------
// Faults the tests make this layer show, as a full or read-only disk would,
// so that the callers' failure paths run against real files. Only tests set
// them; FileFaults{} (the state at start) shows none.
struct FileFaults {
  // Bytes that writes may still store; a write past them stores what fits
  // and the next one fails with ENOSPC. -1: no limit.
  int64_t write_budget = -1;
  // An errno value (EROFS, EACCES) with which every open for writing or
  // creating fails; 0: none.
  int refuse_write_opens = 0;
  // How many of the next opens fail as a file held by another (status 5),
  // and how many of the next byte-range locks are refused as held; each
  // counts down as it fails.
  int busy_opens = 0;
  int refused_locks = 0;
  // Directory listings record no entry's type, as on file systems that
  // leave it to the entry's status (DT_UNKNOWN).
  bool untyped_listings = false;
  // Only files under this path show the faults ("": every file), as when
  // one base lies on a disk of its own.
  std::string only_under{};
};
void set_file_faults(const FileFaults& faults);
// The faults as they stand (the counters show what was used up).
const FileFaults& file_faults();

// ---- file status ----------------------------------------------------------
enum FileType { kTypeNone, kTypeRegular, kTypeDirectory, kTypeFifo, kTypeCharDevice, kTypeOther };
struct FileStatus {
  FileType type = kTypeNone;
  bool read_only = false;
  uint64_t size = 0;
  int64_t access_time = 0;  // seconds since 1970, UTC
  int64_t modify_time = 0;
  int64_t modify_nsec = 0;  // the nanoseconds of modify_time, as fine as the file system keeps them
  int64_t change_time = 0;
};
// stat(2) only: never opens the path, so a FIFO or a device cannot hang it.
// Returns 0, or -1 with the status set.
int stat_path(std::string_view path, FileStatus& out);
int stat_fd(int fd, FileStatus& out);

// ---- directory and name operations ----------------------------------------
int make_directory(std::string_view path);
// Whether new files can be made in the directory: 0, or -1 with the status
// of the refusal set (a read-only mount, no write permission). Asks the
// system, never tries a file: a directory the user may only read stays as
// it was.
int check_directory_writable(std::string_view path);
int remove_directory(std::string_view path);
int remove_path(std::string_view path);
int rename_path(std::string_view from, std::string_view to);
// A rename that never replaces: an existing target (a file of any case
// variant, a directory) makes it fail with the status of EEXIST. Atomic
// where the file system can refuse a target itself; elsewhere the target is
// looked for just before the rename.
int rename_no_replace(std::string_view from, std::string_view to);
// The DOS read-only attribute: on clears every write permission bit, off
// gives the owner write permission back. 0 or -1.
int set_read_only(std::string_view path, bool on);
// Sets access and modification time (seconds since 1970, UTC); 0 or -1.
int set_file_times(std::string_view path, int64_t access_time, int64_t modify_time);
// Sets access and modification time to now; returns 0 or -1.
int touch_times(std::string_view path);
int change_directory(std::string_view path);
std::string current_directory();
// The names in a directory ("." and ".." left out); empty on failure.
std::vector<std::string> list_directory(std::string_view path);
// One entry of a directory listing.
struct DirEntry {
  std::string name;
  // Filled only when asked for; type kTypeNone when the entry could not be
  // examined (it vanished, or the listing was asked without status).
  FileStatus status;
  // The type the directory itself records for the entry, known without
  // examining it; kTypeNone when the file system does not say, and for a
  // symbolic link, whose target decides what it is.
  FileType listed_type = kTypeNone;
};
// All entries of a directory, "." and ".." included, in the order the
// system gives them (an empty path is the current directory). With
// with_status each entry gets its status, symbolic links followed; a link
// that leads nowhere gets the status of the link itself. Returns 0, or -1
// with the status set when the directory cannot be read.
int read_directory(std::string_view path, std::vector<DirEntry>& out, bool with_status);
// Calls visit with the name and the listed type (as DirEntry's) of every
// entry of a directory but "." and "..", in the order the system gives
// them. Nothing is examined, copied or kept, so a directory of 100,000
// entries costs its listing alone. Returns 0, or -1 with the status set when
// the directory cannot be read (entries visited before a failure stay
// visited).
int visit_directory(std::string_view path, const std::function<void(const char* name, FileType listed)>& visit);
// Creates a new file from a template whose trailing X's are replaced, with
// O_CREAT|O_EXCL and retries; the template is rewritten with the name used.
// Returns the open descriptor or -1.
int create_unique(std::string& path_template, int flags, int share);

}  // namespace platform
