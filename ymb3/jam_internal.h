#pragma once
// What the JAM driver's source files share and nobody else sees: the
// driver-wide state and positioned file access.

#include <cstddef>
#include <cstdint>

#include "ymb3/jam.h"

namespace jam_detail {

extern JamSettings* settings;
extern MsgBasePool<JamAreaRecord> pool;

// Reads up to n bytes at an offset; the count read (short at the end of the
// file), or -1 when the file cannot be positioned or read.
long read_at(yfile& f, uint64_t offset, void* buf, size_t n);
// Writes n bytes at an offset; true when all were written.
bool write_at(yfile& f, uint64_t offset, const void* buf, size_t n);
// The file's length, 0 when it is closed or cannot be measured.
uint64_t length_of(yfile& f);

}  // namespace jam_detail
