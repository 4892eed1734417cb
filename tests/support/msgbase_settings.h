#pragma once
// The message-base drivers' settings as the tests run them, so that every
// fixture that starts a driver starts it on the same ground.

#include <cstdint>

#include "yall/platform/files.h"
#include "ymb3/msgbase.h"

// Sets the drivers' settings for a test: these user names (the main user
// first), personal mail for those names only, no byte-range locks, no
// verbose scan lines, 0x8D skipped at line starts, 64 KiB of text at most,
// reports to the program log, and the share mode. The caller keeps the
// settings it found and puts them back.
inline void SetTestMsgBaseSettings(char** names, int32_t count, int32_t sharemode = platform::kShareDenyNone) {
  msgbase_settings.usernames = names;
  msgbase_settings.usercount = count;
  msgbase_settings.flags = 0;
  msgbase_settings.locking = 0;
  msgbase_settings.verbose = 0;
  msgbase_settings.softcr = 0;
  msgbase_settings.maxtext = 65536;
  msgbase_settings.sink = nullptr;
  msgbase_settings.sharemode = sharemode;
}
