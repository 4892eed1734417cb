#pragma once
// What the *.MSG driver's source files share and nobody else sees: the
// driver-wide state and file helpers.

#include <cstddef>
#include <cstdint>

#include "ymb3/fido.h"

namespace fido_detail {

extern FidoSettings* settings;
extern MsgBasePool<FidoAreaRecord> pool;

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
