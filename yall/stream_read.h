#pragma once
// Reading a counted block of bytes from a yfile stream when the count itself
// comes from the stream. The containers' stream forms are read back from the
// configuration cache, which may be damaged or cut short; a count that lies
// must run into the end of the data, not into one huge allocation. So the
// buffer grows with the bytes actually read, doubling as they arrive.
//
// Status values set here on a failed read, beside the file's own:
//   kStatusEndOfFile          the stream ended before the counted bytes;
//   kStatusBadForm            the bytes were read but do not form a valid
//                             container (offsets out of order, a count too
//                             large for the container).

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "yall/le_bytes.h"  // the buffer forms that go with the stream forms
#include "yall/platform/files.h"
#include "yall/yfile.h"

constexpr int kStatusBadForm = platform::kStatusErrnoBase + EBADMSG;

// Marks a failed read of a stream form: a file that reported no error of its
// own gets the given status.
inline void fail_stream_form(yfile& file, int status) {
  if (file.status == 0) file.status = status;
}

// Reads n bytes. grow(size) must return a buffer of at least size bytes that
// keeps the bytes read so far (or null, which ends the read). Returns true
// when all n bytes were read; otherwise the file's status says why.
template <class Grow>
bool read_growing(yfile& file, size_t n, Grow grow) {
  constexpr size_t kFirstStep = 64 * 1024;
  size_t got = 0;
  while (got < n) {
    size_t want = got < kFirstStep ? kFirstStep : got * 2;
    if (want > n) want = n;
    uint8_t* buf = grow(want);
    if (!buf) {
      fail_stream_form(file, platform::kStatusErrnoBase + ENOMEM);
      return false;
    }
    size_t r = file.fread(buf + got, 1, want - got);
    got += r;
    if (got < want) {
      fail_stream_form(file, platform::kStatusEndOfFile);
      return false;
    }
  }
  return true;
}
