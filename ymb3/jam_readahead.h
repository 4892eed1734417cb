#pragma once
// A read-ahead buffer over one of a JAM base's files, for loading many
// headers in a row (the message list): the index entries and the header
// blocks come from one large positioned read instead of one small read
// each. A tosser may write the base while we read it, so the bytes are
// trusted only for a short time after they were read, and the driver drops
// them whenever it writes, locks, unlocks, reopens, scans or closes the
// base; within that time they answer as a read of the file made when the
// buffer was filled.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "yall/yfile.h"

// How long the bytes read ahead are trusted (milliseconds of the coarse
// monotonic clock, Clock::monotonic_coarse_ms).
constexpr uint64_t kJamReadAheadMs = 100;

class JamReadAhead {
 public:
  explicit JamReadAhead(size_t capacity) : capacity_(capacity) {}

  // The bytes [offset, offset + size) of f, as read_at would give them:
  // the count (short at the end of the file, -1 on an error) and *out
  // pointing at them. They come from the buffer while it holds them and is
  // fresh. Otherwise a refill reads the buffer anew around them (when they
  // fit in it), or, without refill or when they do not fit, they are read
  // directly into buf (size bytes).
  long read(yfile& f, uint64_t offset, size_t size, uint8_t* buf, const uint8_t** out, bool refill);
  // The same with the clock read by the caller (monotonic milliseconds),
  // for a caller that makes several reads at one moment.
  long read_at_time(yfile& f, uint64_t offset, size_t size, uint8_t* buf, const uint8_t** out, bool refill,
                    uint64_t now);
  void drop() { held_ = false; }

 private:
  // The count the buffer answers for the range, or -2 when it cannot.
  long answer(uint64_t offset, size_t size, const uint8_t** out) const;

  size_t capacity_;
  std::vector<uint8_t> bytes_;
  bool held_ = false;
  bool at_end_ = false;  // the read that filled it stopped at the end of the file
  uint64_t start_ = 0;   // file offset of bytes_[0]
  size_t length_ = 0;    // bytes held
  uint64_t filled_ms_ = 0;
};
