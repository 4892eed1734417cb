#pragma once
// File status, path building and the small file operations of the library:
// shared-mode stream opening, the record-locking test that decides whether
// the message bases lock byte ranges, touching and wiping files, and the
// expansion of %NAME% and "~" in file settings.
//
// "/" is the separator these functions write; every input may also use "\"
// (and a DOS drive letter, mapped when the file is reached, see
// yall/platform/files.h). A path of the data model holds at most 259
// characters plus the terminator; results that would be longer are refused
// (an empty text or false), never cut, except by set_dir_path, whose
// destination is a fixed 260-byte field.
//
// Failures set platform::last_status() (2 not found, 5 sharing or lock
// conflict, 1000 + errno otherwise).

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t kMaxPathLen = 259;
constexpr size_t kPathBufSize = kMaxPathLen + 1;

// ---- file status -------------------------------------------------------------
// Mode bits of a status record.
enum : unsigned {
  kModeExec = 0x0040,
  kModeWrite = 0x0080,
  kModeRead = 0x0100,
  kModeFifo = 0x1000,
  kModeCharDevice = 0x2000,
  kModeDirectory = 0x4000,
  kModeRegular = 0x8000,
};

struct FileStatRecord {
  int drive = 0;      // 0 = A: the path's drive letter, else A
  unsigned mode = 0;  // one type bit, kModeRead, kModeWrite unless read-only, kModeExec for directories
  int links = 0;
  int64_t size = 0;  // low 32 bits of the size; 0 for anything but a regular file
  int64_t access_time = 0;  // seconds since 1970, UTC
  int64_t modify_time = 0;
  int64_t create_time = 0;  // the status-change time: Linux keeps no creation time
};
// Fills st (link count 1) and returns 0, or -1 with the status set. Only
// looks at the path (stat), never opens it: a FIFO or a device cannot hang
// it. FIFOs get kModeFifo, every other special file kModeCharDevice.
int file_stat(const char* path, FileStatRecord& st);

// A non-empty path that exists and is not a directory.
bool file_exists(const char* path);
// A directory; a drive root ("C:\" or "C:/", nothing more) is one without
// looking at the disk; one trailing separator is ignored.
bool is_dir(const char* path);
// The size (low 32 bits), or 0xFFFFFFFF when the file cannot be examined.
uint32_t file_size(const char* path);
// Last-write time as a packed stamp, time word low and date word high (so
// that numeric order is time order); 0 when the file cannot be examined.
uint32_t file_time(const char* path);
// file_time(a) - file_time(b): positive when a is newer. Wide enough that
// the difference never wraps.
int64_t file_time_diff(const char* a, const char* b);

// ---- streams and descriptors ---------------------------------------------------
// A stream in shared mode; mode as for fopen ("rb", "r+b", "wt", "at", "a+b").
// Null on failure.
FILE* fsopen(const char* name, const char* mode, int share);
// The length of the file behind an open stream, its position unmoved (the
// stream's buffer is flushed first); 0 for no stream or on error.
long stream_length(FILE* stream);
// Sets the length of the file behind a stream; 0 or -1.
int stream_chsize(FILE* stream, long length);
// Makes the system write the file's buffers to disk; 0, or -1 when the
// descriptor cannot be duplicated.
int commit_handle(int handle);

// ---- directory and file operations ---------------------------------------------
int make_dir(const char* path);
int remove_file(const char* path);
// Changes to the directory (a leading drive letter goes through the drive
// table); on failure tries once more without a trailing separator. 0 on
// success, -1 otherwise.
int change_dir(const char* path);
// An existing file gets access and modification time now; a missing one is
// created empty. 0 or -1.
int touch_file(const char* path);
// Overwrites the file with pseudo-random bytes (512-byte blocks covering its
// length), cuts it to length 0 and deletes it. False when it cannot be opened
// exclusively; nothing is done then.
bool wipe_file(const char* path);
// True when byte-range locking works in the directory: a new file (created
// with O_CREAT|O_EXCL under a unique name) gets byte 0 locked and unlocked,
// and is deleted. A separator is put between directory and name when missing.
bool lock_test(const char* directory);

// ---- path texts ----------------------------------------------------------------
// Every "\" becomes "/" and a "/" is appended unless the path ends in one.
// An empty path stays empty (appending would make it the root). size is the
// room of the buffer; false when the separator does not fit (the path then
// stays without it).
bool add_backslash(char* path, size_t size = kPathBufSize);
// Every "\" becomes "/" and one trailing "/" is removed; a lone "/" (the
// root) stays.
char* strip_backslash(char* path);
// Copies path into a 260-byte dest and appends the separator; a longer path
// is cut so that the result, separator included, is 259 characters. A null
// or empty path gives an empty dest. Returns dest.
char* set_dir_path(char* dest, const char* path);
// first + second in the shared path buffer (room for 259 characters), valid
// until the next call that uses it (path_concat, add_path, join_path). A
// result over 259 characters is refused: the empty text.
const char* path_concat(const char* first, const char* second);
// Resolves a file setting that may be empty, a directory or a whole file
// name against a default name:
//  1. a name holding "/" or "\" is taken as it is;
//  2. a non-empty setting followed by the name when the name starts with "."
//     or the setting ends in a separator (built in the shared buffer, "\"
//     turned into "/"; the empty text when over 259 characters);
//  3. a non-empty setting is taken as it is;
//  4. otherwise the name.
const char* add_path(const char* setting, const char* name);
// The result of add_path copied into dest (size bytes); false, and dest
// empty, when it does not fit.
bool add_path_copy(char* dest, const char* setting, const char* name, size_t size = kPathBufSize);
// dest = name when it is absolute (it starts with "/", "~", a drive letter
// and ":", or "%" of an environment variable expanded later) or base is
// blank, else base (trimmed of blanks, with a separator) followed by name,
// also when name has a directory part of its own; "\" becomes "/". A
// blank name gives an empty dest. dest may be base or name itself. False, and dest
// empty, when the result does not fit in size bytes.
bool join_path(char* dest, const char* base, const char* name, size_t size = kPathBufSize);
// The part after the last "/" or "\" (the whole text when there is none);
// "<invalid>" for a null pointer and the allocator's fill patterns.
const char* debug_basename(const char* path);
// True for a null or empty text and for "::INVALID::" in any case.
bool is_invalid_path(const char* text);

// Expands, in place, every %NAME% by the value of the environment variable
// (the empty text when unset), round by round until no pair of "%" remains;
// a value holding %OTHER% is expanded in a later round. Then a leading "~"
// (alone or before a separator) becomes HOME. Returns the count: one per
// round, plus one when HOME is set (also without a "~").
// Bounds: a name longer than 41 characters is not a reference and stays; at
// most 256 rounds, so a value that names itself ends; the result must fit in
// size bytes. A result over size or rounds that do not end give -1 and leave
// the text as it was.
int expand_env(char* text, size_t size);
