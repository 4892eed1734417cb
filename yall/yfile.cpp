// yfile: one descriptor or stream call per operation, with the outcome kept
// in the object. Descriptor calls go through the platform layer; stream calls
// are the C library's on a stream the platform layer opened.

#include "yall/yfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "yall/paths.h"
#include "yall/platform/clock.h"

namespace {

// The status of a platform call: 0, or what the platform recorded.
int platform_status(bool failed) { return failed ? platform::last_status() : platform::kStatusOk; }

// The packed date word leaves seven bits for the year, 0 to 127 counted from 1980, so the year
// must lie in 1980-2107 before stamp_date shifts it. A local time in 1975 becomes 1980-01-01
// 00:00:00 as a whole, so the date and time words still describe one instant.
platform::LocalTime stamp_local(int64_t utc_seconds) {
  platform::LocalTime t = platform::clock().to_local(utc_seconds);
  if (t.year < 1980) return platform::LocalTime{1980, 1, 1, 0, 0, 0, 0};
  if (t.year > 2107) return platform::LocalTime{2107, 12, 31, 23, 59, 59, 0};
  return t;
}

}  // namespace

uint16_t yfile::stamp_date(int64_t utc_seconds) {
  platform::LocalTime t = stamp_local(utc_seconds);
  // 15 March 2024 packs as 15 | 3 << 5 | 44 << 9 = 15 + 96 + 22528 = 22639 (0x586F).
  return static_cast<uint16_t>(t.day | (t.month << 5) | ((t.year - 1980) << 9));
}

uint16_t yfile::stamp_time(int64_t utc_seconds) {
  platform::LocalTime t = stamp_local(utc_seconds);
  // 13:45:30 packs as 15 | 45 << 5 | 13 << 11 = 15 + 1440 + 26624 = 28079 (0x6DAF). Five bits
  // cannot hold 0-59, so seconds are halved and 13:45:31 gives the same word.
  return static_cast<uint16_t>(t.second / 2 | (t.minute << 5) | (t.hour << 11));
}

// Adopting means owning: the destructor closes fd unless close(), a move or set_handle takes it
// away first.
yfile::yfile(int fd) : handle(fd), status(0) {}

yfile::yfile(FILE* s) : handle(platform::stream_fd(s)), stream(s), status(0) {}

yfile::yfile(const char* name, int flags, int share, int perm) { open(name, flags, share, perm); }

yfile::yfile(const char* name, const char* mode, int share) { fopen(name, mode, share); }

yfile::~yfile() { release(); }

yfile::yfile(yfile&& other) noexcept : handle(other.handle), stream(other.stream), status(other.status) {
  // The source must give up both fields, or two destructors would close the same file. It then
  // reads as an object that was never opened.
  other.handle = -1;
  other.stream = nullptr;
  other.status = platform::kStatusBadHandle;
}

yfile& yfile::operator=(yfile&& other) noexcept {
  if (this != &other) {
    // What the target held is closed first, since its fields are about to be overwritten. The
    // self-test above keeps a self-move from closing the file it should keep.
    release();
    handle = other.handle;
    stream = other.stream;
    status = other.status;
    other.handle = -1;
    other.stream = nullptr;
    other.status = platform::kStatusBadHandle;
  }
  return *this;
}

// Closes what is held without touching the status.
void yfile::release() {
  // fclose also closes the descriptor under the stream, so only one branch may run. Closing handle
  // as well could hit an unrelated file that has since been given the same number.
  if (stream)
    std::fclose(stream);
  else if (handle != -1)
    platform::close_file(handle);
  stream = nullptr;
  handle = -1;
}

// A C library call can fail without setting errno. EIO then stands in, so the failure is still
// mapped from a real error number.
void yfile::set_errno_status(int err) { status = platform::status_from_errno(err ? err : EIO); }

// Stream calls on a missing stream fail with "bad handle" instead of
// handing a null pointer to the C library.
bool yfile::need_stream() {
  if (stream) return true;
  status = platform::kStatusBadHandle;
  return false;
}

void yfile::set_handle(int fd) {
  handle = fd;
  // A stale stream here would win over the new descriptor in close() and release(), which look at
  // stream first.
  stream = nullptr;
  status = 0;
}

void yfile::set_stream(FILE* s) {
  stream = s;
  handle = platform::stream_fd(s);
  status = 0;
}

// ---- descriptor calls --------------------------------------------------------

int yfile::open(const char* name, int flags, int share, int perm) {
  release();
  handle = platform::open_file(name ? name : "", flags, share, perm);
  // On failure handle is -1 and release() has already cleared stream, so isopen() is false and the
  // object can be opened again.
  status = platform_status(handle == -1);
  return handle;
}

FILE* yfile::open_stream(const char* name, int flags, const char* mode, int share, int perm) {
  if (open(name, flags, share, perm) == -1) return nullptr;
  // If no stream can be made, the descriptor stays in handle with the stream's failure in status;
  // close(), the next open or the destructor closes it.
  return fdopen(mode);
}

int yfile::close() {
  int r;
  if (stream) {
    // Successful library calls do not reset errno, so it is cleared first; otherwise an old error
    // could be recorded for this one. The stream calls below do the same.
    errno = 0;
    r = std::fclose(stream) == 0 ? 0 : -1;
    if (r) set_errno_status(errno);
    else status = 0;
  } else {
    r = platform::close_file(handle);
    status = platform_status(r != 0);
  }
  // The fields are cleared even after a failed close, because a stream passed to fclose may not be
  // used again whatever it returned.
  stream = nullptr;
  handle = -1;
  return r;
}

long yfile::read(void* buf, size_t count) {
  // This goes straight to the descriptor and past the buffer of a held stream. Mixing it with
  // fread or fwrite needs an fflush or fseek in between to keep the positions in step.
  long r = platform::read_file(handle, buf, count);
  status = platform_status(r < 0);
  return r;
}

long yfile::write(const void* buf, size_t count) {
  long r = platform::write_file(handle, buf, count);
  status = platform_status(r < 0);
  return r;
}

int64_t yfile::tell() { return lseek(0, SEEK_CUR); }

int64_t yfile::lseek(int64_t offset, int whence) {
  int64_t r = platform::seek_file(handle, offset, whence);
  status = platform_status(r < 0);
  return r;
}

// One positioned read per call (no seek first): the message-base drivers
// read every index entry and header this way.
long yfile::read_at(int64_t offset, void* buf, size_t count) {
  if (!isopen() || offset < 0) return -1;
  size_t done = 0;
  auto* p = static_cast<char*>(buf);
  while (done < count) {
    // Both the buffer and the file offset move on by done. With 100 bytes wanted at 1000 and 60
    // delivered, the next call asks for 40 at 1060; if that gives 0, the file has ended and 60 is
    // returned.
    long got = platform::read_file_at(handle, p + done, count - done, offset + static_cast<int64_t>(done));
    status = platform_status(got < 0);
    // An error after some progress still gives -1, so bytes already placed in buf are not
    // reported.
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long>(done);
}

long yfile::read_once_at(int64_t offset, void* buf, size_t count) {
  if (!isopen() || offset < 0) return -1;
  long got = platform::read_file_at(handle, buf, count, offset);
  status = platform_status(got < 0);
  return got < 0 ? -1 : got;
}

// A short write is followed by another for the rest, so that a full disk
// ends with the system's status (ENOSPC) rather than a silent shortfall.
bool yfile::write_at(int64_t offset, const void* buf, size_t count) {
  // Unlike read_at this moves the file position: one seek here, then each write() carries on where
  // the last one stopped. A successful seek also sets status 0, which is the result when count is
  // 0.
  if (!isopen() || offset < 0 || lseek(offset, SEEK_SET) < 0) return false;
  const auto* p = static_cast<const char*>(buf);
  for (size_t done = 0; done < count;) {
    long put = write(p + done, count - done);
    if (put <= 0) {
      // A write that takes nothing and reports no error would repeat forever, so it ends the loop
      // as a full disk.
      if (put == 0 && status == platform::kStatusOk) status = platform::kStatusErrnoBase + ENOSPC;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

int64_t yfile::filelength() {
  int64_t r = platform::file_length(handle);
  status = platform_status(r < 0);
  return r;
}

int yfile::chsize(int64_t length) {
  int r = platform::truncate_file(handle, length);
  status = platform_status(r != 0);
  return r;
}

int yfile::lock(int64_t offset, int64_t length) {
  int r = platform::lock_range(handle, offset, length);
  status = platform_status(r != 0);
  return r;
}

int yfile::unlock(int64_t offset, int64_t length) {
  int r = platform::unlock_range(handle, offset, length);
  status = platform_status(r != 0);
  return r;
}

int yfile::eof() {
  int64_t pos = platform::seek_file(handle, 0, SEEK_CUR);
  // After a failed seek the length is not asked for, so the status recorded below is still the
  // seek's own.
  int64_t len = pos < 0 ? -1 : platform::file_length(handle);
  status = platform_status(len < 0);
  if (len < 0) return -1;
  // The position may lie beyond the end after a seek, hence >=. An empty file gives 1 at once.
  return pos >= len ? 1 : 0;
}

uint32_t yfile::getftime() {
  // Bytes still in the buffer would reach the file after the stat and change its time again.
  if (stream) std::fflush(stream);
  platform::FileStatus st;
  if (platform::stat_fd(handle, st) != 0) {
    status = platform::last_status();
    return 0;
  }
  status = 0;
  // The time word is widened before the shift: as a promoted int, an hour of 16 or more would run
  // into the sign bit. The words 0x586F and 0x6DAF give 0x6DAF586F.
  return stamp_date(st.modify_time) | static_cast<uint32_t>(stamp_time(st.modify_time)) << 16;
}

// ---- stream calls ------------------------------------------------------------

FILE* yfile::fopen(const char* name, const char* mode, int share) {
  release();
  stream = fsopen(name, mode, share);
  // Keeping the descriptor too lets lock, filelength and the other descriptor calls work on a file
  // opened as a stream.
  handle = platform::stream_fd(stream);
  status = platform_status(stream == nullptr);
  return stream;
}

FILE* yfile::fdopen(const char* mode) {
  if (handle == -1) {
    status = platform::kStatusBadHandle;
    return nullptr;
  }
  // Once this succeeds the stream owns the descriptor and closing goes through fclose. On failure
  // handle is kept and still has to be closed.
  stream = platform::stream_on(handle, mode ? mode : "");
  status = platform_status(stream == nullptr);
  return stream;
}

int yfile::fclose() {
  // Unlike close(), this does not fall back to a bare descriptor, which stays open.
  if (!need_stream()) return EOF;
  errno = 0;
  int r = std::fclose(stream);
  if (r != 0) set_errno_status(errno);
  else status = 0;
  stream = nullptr;
  handle = -1;
  return r;
}

size_t yfile::fread(void* buf, size_t size, size_t count) {
  if (!need_stream()) return 0;
  errno = 0;
  size_t r = std::fread(buf, size, count, stream);
  // A short count alone may just be the end of the file and leaves status 0; read_exact turns it
  // into a failure. The stream's error mark is sticky, so after one error later reads report
  // failure too.
  if (std::ferror(stream)) set_errno_status(errno);
  else status = 0;
  return r;
}

int yfile::fgetc() {
  if (!need_stream()) return EOF;
  errno = 0;
  int c = std::fgetc(stream);
  // EOF with status 0 is the end of the file; EOF with another status is an error.
  if (std::ferror(stream)) set_errno_status(errno);
  else status = 0;
  return c;
}

size_t yfile::fwrite(const void* buf, size_t size, size_t count) {
  if (!need_stream()) return 0;
  errno = 0;
  size_t r = std::fwrite(buf, size, count, stream);
  // For a write any shortfall is an error. Success may only mean that the bytes reached the
  // buffer, so a full disk can first show up in fflush or close.
  if (r < count) set_errno_status(errno);
  else status = 0;
  return r;
}

int yfile::fputc(int c) {
  if (!need_stream()) return EOF;
  errno = 0;
  int r = std::fputc(c, stream);
  if (std::ferror(stream)) set_errno_status(errno);
  else status = 0;
  return r;
}

char* yfile::fgets(char* buf, int size) {
  if (!need_stream()) return nullptr;
  errno = 0;
  char* r = std::fgets(buf, size, stream);
  if (r) {
    // A last line without a newline still counts as success; the end is reported by the next call.
    status = 0;
  } else if (std::ferror(stream)) {
    set_errno_status(errno);
  } else {
    // The end of the file is a failure of this call too; it needs a number
    // of its own, since the C library sets none for it.
    status = platform::kStatusEndOfFile;
  }
  return r;
}

int yfile::fputs(const char* text) {
  if (!need_stream()) return EOF;
  errno = 0;
  int r = std::fputs(text ? text : "", stream);
  if (r == EOF) set_errno_status(errno);
  else status = 0;
  return r;
}

int yfile::printf(const char* format, ...) {
  // need_stream() would record a bad handle, and this call must not change the status.
  if (!stream) return -1;
  va_list ap;
  va_start(ap, format);
  int r = std::vfprintf(stream, format, ap);
  va_end(ap);
  return r;
}

int yfile::fflush() {
  if (!need_stream()) return EOF;
  errno = 0;
  int r = std::fflush(stream);
  if (r != 0) set_errno_status(errno);
  else status = 0;
  return r;
}

long yfile::ftell() {
  if (!need_stream()) return -1;
  errno = 0;
  long r = std::ftell(stream);
  if (r < 0) set_errno_status(errno);
  else status = 0;
  return r;
}

int yfile::fseek(long offset, int whence) {
  if (!need_stream()) return -1;
  errno = 0;
  int r = std::fseek(stream, offset, whence);
  if (r != 0) set_errno_status(errno);
  else status = 0;
  return r;
}

int yfile::setvbuf(char* buf, int mode, size_t size) {
  if (!need_stream()) return -1;
  errno = 0;
  int r = std::setvbuf(stream, buf, mode, size);
  // With errno unset the likely cause is a bad mode or size, so EINVAL is given before
  // set_errno_status can put EIO. A buffer passed in must live until the stream is closed.
  if (r != 0) set_errno_status(errno ? errno : EINVAL);
  else status = 0;
  return r;
}

// ---- little-endian stream forms ----------------------------------------------

bool yfile::read_exact(void* buf, size_t n) {
  size_t got = fread(buf, 1, n);
  if (got == n) return true;
  // The whole buffer is cleared, so 3 bytes of a 4-byte value never pass for a number.
  std::memset(buf, 0, n);
  // Only a plain shortfall becomes end of file; a stream error or a missing stream keeps the
  // status fread gave it.
  if (status == 0) status = platform::kStatusEndOfFile;
  return false;
}

bool yfile::write_exact(const void* buf, size_t n) { return fwrite(buf, 1, n) == n; }

namespace {
uint32_t get_le(const uint8_t* b, size_t n) {
  uint32_t v = 0;
  // Goes from the highest byte down: 0x34, 0x12 gives 0x12, then 0x1234. Testing before the
  // decrement lets the unsigned index stop after 0. At most 4 bytes fit.
  for (size_t i = n; i-- > 0;) v = v << 8 | b[i];
  return v;
}
void put_le(uint8_t* b, uint32_t v, size_t n) {
  // The reverse of get_le: 0x1234 in two bytes is stored as 0x34, 0x12 whatever the host's byte
  // order.
  for (size_t i = 0; i < n; ++i, v >>= 8) b[i] = static_cast<uint8_t>(v);
}
}  // namespace

// A stored zero and a failed read both give 0 here and in the wider forms; only status tells them
// apart.
uint8_t yfile::read_byte() {
  uint8_t b[1];
  return read_exact(b, 1) ? b[0] : 0;
}
int8_t yfile::read_char() { return static_cast<int8_t>(read_byte()); }

uint16_t yfile::read_word() {
  uint8_t b[2];
  return read_exact(b, 2) ? static_cast<uint16_t>(get_le(b, 2)) : 0;
}
int16_t yfile::read_short() { return static_cast<int16_t>(read_word()); }

uint32_t yfile::read_dword() {
  uint8_t b[4];
  return read_exact(b, 4) ? get_le(b, 4) : 0;
}
int32_t yfile::read_long() { return static_cast<int32_t>(read_dword()); }

bool yfile::write_byte(uint8_t v) { return write_exact(&v, 1); }
bool yfile::write_char(int8_t v) { return write_byte(static_cast<uint8_t>(v)); }

bool yfile::write_word(uint16_t v) {
  uint8_t b[2];
  put_le(b, v, 2);
  return write_exact(b, 2);
}
bool yfile::write_short(int16_t v) { return write_word(static_cast<uint16_t>(v)); }

bool yfile::write_dword(uint32_t v) {
  uint8_t b[4];
  put_le(b, v, 4);
  return write_exact(b, 4);
}
bool yfile::write_long(int32_t v) { return write_dword(static_cast<uint32_t>(v)); }

bool yfile::write_text(const char* text, size_t n) {
  // The scan stops at n, so text needs no terminator when it has n characters or more.
  size_t have = text ? strnlen(text, n) : 0;
  if (have && !write_exact(text, have)) return false;
  static const char zeros[64] = {};
  // The fill always includes the final zero: "abc" with n = 10 writes 3 characters and 8 zeros, 11
  // bytes in all. Longer fills go in blocks of 64, so 101 zeros take 64 + 37.
  for (size_t left = n - have + 1; left > 0;) {
    size_t chunk = left < sizeof zeros ? left : sizeof zeros;
    if (!write_exact(zeros, chunk)) return false;
    left -= chunk;
  }
  return true;
}

bool yfile::read_text(char* dest, size_t n) {
  bool ok = read_exact(dest, n + 1);
  // After a failed read dest is already all zeros, an empty text. After a good one this cuts off a
  // stored last byte that was not zero.
  dest[n] = 0;
  return ok;
}
