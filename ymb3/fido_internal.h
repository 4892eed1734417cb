#pragma once
// What the *.MSG driver's source files share and nobody else sees: the
// driver-wide state and positioned file access.

#include <cstddef>
#include <cstdint>

#include "ymb3/fido.h"

namespace fido_detail {

extern FidoSettings* settings;
extern MsgBasePool<FidoAreaRecord> pool;

// Reads up to n bytes at an offset; the count read (short at the end of the
// file), or -1 when the file cannot be positioned or read.
long read_at(yfile& f, int64_t offset, void* buf, size_t n);
// Writes n bytes at an offset; true when all were written.
bool write_at(yfile& f, int64_t offset, const void* buf, size_t n);
// The file's header: the bytes it holds of the 190 (the rest zero); -1 when
// it cannot be read.
long read_header(yfile& f, uint8_t* buf);
// The user's number in the last-read files (0 before the driver starts).
uint32_t user_number();

// Whether a file is read-only; false when it cannot be examined.
bool is_read_only(const char* path);
// Whether anything (a file of any case variant, a directory) has the name.
bool name_taken(const char* path);

}  // namespace fido_detail
