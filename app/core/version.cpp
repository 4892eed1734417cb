// The version texts, formatted once from their parts.

#include "app/core/version.h"

#include <cstdio>

namespace {

const char* build(char (&buffer)[48], const char* name, const char* tag) {
  using namespace version;
  // An empty first byte marks a buffer not yet formatted; both buffers are zero-filled statics.
  // Later calls skip the formatting, and the returned pointer stays valid for the whole run.
  if (!buffer[0])
    std::snprintf(buffer, sizeof buffer, "%s%s%s%s %s%i.%i.%i%s", kNamePrefix, name, kNameSuffix, tag, kVersionPrefix,
                  kMajor, kMinor, kRelease, kVersionSuffix);
  return buffer;
}

char g_long[48];
char g_short[48];

}  // namespace

const char* LongVersionText() { return build(g_long, version::kName, version::kPlatformTag); }
const char* ShortVersionText() { return build(g_short, version::kShortName, version::kShortPlatformTag); }
