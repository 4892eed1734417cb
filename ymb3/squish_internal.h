#pragma once
// What the Squish driver's source files share and nobody else sees: the
// driver-wide state.

#include "ymb3/squish.h"

namespace squish_detail {

extern SquishSettings* settings;
extern MsgBasePool<SquishAreaRecord> pool;

inline uint32_t user_number() { return settings && settings->userno > 0 ? static_cast<uint32_t>(settings->userno) : 0; }
inline bool direct_switch() { return settings && settings->direct; }

}  // namespace squish_detail
