#pragma once
// yfile: the file object of the message-base drivers, user-base readers,
// configuration readers and caches. It holds a descriptor or a buffered
// stream and keeps the outcome of its last call in `status`, so a caller can
// run a sequence of calls and test once, and can tell a sharing or lock
// conflict (status 5, which it waits out and retries) from other failures.
//
// Status numbers are those of the platform layer (yall/platform/files.h):
// 0 success, 2 not found, 5 sharing or lock conflict, 6 bad handle (also the
// state before any call), 38 a read of a fixed-size value ran out of data,
// 1000 + errno anything else. Every wrapper returns the call's own failure
// value and records the status; nothing is reported here.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "yall/platform/files.h"

class yfile {
 public:
  // Fields in this order; callers read them directly. While a stream is
  // held, handle is its descriptor.
  int handle = -1;
  FILE* stream = nullptr;
  int status = platform::kStatusBadHandle;

  yfile() = default;
  // Adopt a descriptor or a stream (status 0).
  explicit yfile(int fd);
  explicit yfile(FILE* s);
  // Open by name, as open() or fopen() below.
  yfile(const char* name, int flags, int share = platform::kShareDenyNone,
        int perm = platform::kPermRead | platform::kPermWrite);
  yfile(const char* name, const char* mode, int share = platform::kShareDenyNone);
  // Closes the stream when one is held, else the descriptor.
  ~yfile();
  yfile(const yfile&) = delete;
  yfile& operator=(const yfile&) = delete;
  yfile(yfile&& other) noexcept;
  yfile& operator=(yfile&& other) noexcept;

  // Adopt a descriptor or a stream; whatever was held before is let go
  // without closing (the caller owns it). Status 0.
  void set_handle(int fd);
  void set_stream(FILE* s);
  bool ok() const { return status == 0; }
  bool isopen() const { return handle != -1 || stream != nullptr; }

  // ---- descriptor calls ----------------------------------------------------
  // Opening closes whatever this object held, so that its share lock cannot
  // outlive it. flags, share and perm are the platform's DOS-valued
  // constants. Returns the descriptor or -1.
  int open(const char* name, int flags, int share = platform::kShareDenyNone,
           int perm = platform::kPermRead | platform::kPermWrite);
  // A descriptor open, then a stream on it in mode ("rb", "r+b", "at"...).
  FILE* open_stream(const char* name, int flags, const char* mode, int share = platform::kShareDenyNone,
                    int perm = platform::kPermRead | platform::kPermWrite);
  // Closes the stream when one is held, else the descriptor; 0 or -1.
  int close();
  // Byte counts done, or -1; a short count is not an error.
  long read(void* buf, size_t count);
  long write(const void* buf, size_t count);
  int64_t tell();
  int64_t lseek(int64_t offset, int whence);
  int64_t filelength();
  int chsize(int64_t length);
  int lock(int64_t offset, int64_t length);
  int unlock(int64_t offset, int64_t length);
  // 1 at the end of the file, 0 before it, -1 on error.
  int eof();
  // Last-write time, date word low and time word high; 0 on failure. A held
  // stream is flushed first.
  uint32_t getftime();
  // Positioned transfers on the descriptor. read_at reads up to count bytes
  // at offset, going on after short reads: the count read (short only at
  // the end of the file), or -1 when nothing is open, the offset is negative
  // or the file cannot be read; it leaves the file position where it was.
  // write_at writes count bytes at offset; true when all were written.
  long read_at(int64_t offset, void* buf, size_t count);
  // One positioned read of up to count bytes, without going on after a
  // short one (which a regular file gives at its end): for a reader that
  // can take what comes and ask again. -1 as for read_at.
  long read_once_at(int64_t offset, void* buf, size_t count);
  bool write_at(int64_t offset, const void* buf, size_t count);

  // ---- stream calls --------------------------------------------------------
  FILE* fopen(const char* name, const char* mode, int share = platform::kShareDenyNone);
  FILE* fdopen(const char* mode);
  int fclose();
  size_t fread(void* buf, size_t size, size_t count);
  int fgetc();
  size_t fwrite(const void* buf, size_t size, size_t count);
  int fputc(int c);
  // Null when nothing was read; the end of the file then gives status 38.
  char* fgets(char* buf, int size);
  int fputs(const char* text);
  // Leaves the status as it is.
  int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int fflush();
  long ftell();
  int fseek(long offset, int whence);
  int setvbuf(char* buf, int mode, size_t size);

  // ---- little-endian stream forms ------------------------------------------
  // A read that finds fewer bytes than the value needs returns 0 and sets
  // status 38 (unless the stream reported an error of its own), so that a
  // truncated record never passes as read.
  int8_t read_char();
  uint8_t read_byte();
  int16_t read_short();
  uint16_t read_word();
  int32_t read_long();
  uint32_t read_dword();
  // Each returns true when every byte was written.
  bool write_char(int8_t v);
  bool write_byte(uint8_t v);
  bool write_short(int16_t v);
  bool write_word(uint16_t v);
  bool write_long(int32_t v);
  bool write_dword(uint32_t v);
  // A text of n characters travels as n + 1 bytes, the last one zero; its
  // length travels separately. write_text writes the text's characters up to
  // n (zero bytes in place of any beyond its end) and always a zero last;
  // read_text needs room for n + 1 bytes and always leaves dest terminated.
  bool write_text(const char* text, size_t n);
  bool read_text(char* dest, size_t n);

  // ---- packed DOS stamps ---------------------------------------------------
  // Date word: day (bits 0-4), month (5-8), year - 1980 (9-15); time word:
  // seconds / 2 (0-4), minutes (5-10), hours (11-15); both of the local time
  // of a UTC instant through the platform clock. Years outside 1980-2107 are
  // held at the nearest end.
  static uint16_t stamp_date(int64_t utc_seconds);
  static uint16_t stamp_time(int64_t utc_seconds);

 private:
  void release();
  bool need_stream();
  void set_errno_status(int err);
  bool read_exact(void* buf, size_t n);
  bool write_exact(const void* buf, size_t n);
};
