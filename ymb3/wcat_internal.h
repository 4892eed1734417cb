#pragma once
// What the WildCat! driver's source files share and nobody else sees: the
// driver-wide state.

#include "ymb3/wcat.h"

namespace wcat_detail {

extern WCatSettings* settings;
extern MsgBasePool<WCatData> pool;

inline uint32_t user_recno() { return settings ? settings->user_recno : 0; }

}  // namespace wcat_detail
