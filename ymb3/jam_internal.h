#pragma once
// What the JAM driver's source files share and nobody else sees: the
// driver-wide state and file helpers.

#include <cstddef>
#include <cstdint>

#include "ymb3/jam.h"

namespace jam_detail {

extern JamSettings* settings;
extern MsgBasePool<JamAreaRecord> pool;

// The file's length, 0 when it is closed or cannot be measured.
uint64_t length_of(yfile& f);

}  // namespace jam_detail
