// The read-ahead buffer of the JAM driver's header loads (jam_readahead.h).

#include "ymb3/jam_readahead.h"

#include "yall/platform/clock.h"

long JamReadAhead::answer(uint64_t offset, size_t size, const uint8_t** out) const {
  if (!held_ || offset < start_) return -2;
  const uint64_t end = start_ + length_;
  if (offset + size <= end) {
    *out = bytes_.data() + (offset - start_);
    return static_cast<long>(size);
  }
  // Past what the buffer holds: only a buffer that reached the end of the
  // file knows that a read there comes up short.
  if (!at_end_) return -2;
  if (offset >= end) {
    *out = bytes_.data();
    return 0;
  }
  *out = bytes_.data() + (offset - start_);
  return static_cast<long>(end - offset);
}

long JamReadAhead::read(yfile& f, uint64_t offset, size_t size, uint8_t* buf, const uint8_t** out, bool refill) {
  return read_at_time(f, offset, size, buf, out, refill, platform::clock().monotonic_coarse_ms());
}

long JamReadAhead::read_at_time(yfile& f, uint64_t offset, size_t size, uint8_t* buf, const uint8_t** out,
                                bool refill, uint64_t now) {
  if (held_ && now - filled_ms_ >= kJamReadAheadMs) held_ = false;
  long got = answer(offset, size, out);
  if (got != -2) return got;

  if (!refill || size > capacity_) {
    *out = buf;
    return f.read_at(static_cast<int64_t>(offset), buf, size);
  }
  // Reading backwards (the list scrolled up) the buffer ends at the range;
  // otherwise it starts there.
  uint64_t start = offset;
  if (held_ && offset < start_) start = offset + size > capacity_ ? offset + size - capacity_ : 0;
  if (bytes_.size() < capacity_) bytes_.resize(capacity_);
  held_ = false;
  const long filled = f.read_at(static_cast<int64_t>(start), bytes_.data(), capacity_);
  if (filled < 0) {
    *out = buf;
    return -1;
  }
  held_ = true;
  start_ = start;
  length_ = static_cast<size_t>(filled);
  at_end_ = length_ < capacity_;
  filled_ms_ = now;
  got = answer(offset, size, out);
  return got;
}
