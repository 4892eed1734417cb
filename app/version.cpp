// The version texts, formatted once from their parts.

#include "app/version.h"

#include <cstdio>

namespace {

// prefix, name, suffix, platform tag, a blank, version prefix, the three
// numbers and a version suffix; the prefixes and suffixes are empty here.
const char* build(char (&buffer)[48], const char* name, const char* tag) {
  if (!buffer[0])
    std::snprintf(buffer, sizeof buffer, "%s%s%s%s %s%i.%i.%i%s", "", name, "", tag, "", kVersionMajor, kVersionMinor,
                  kVersionRelease, "");
  return buffer;
}

char g_long[48];
char g_short[48];

}  // namespace

const char* LongVersionText() { return build(g_long, "Yelvar", "/LNX"); }
const char* ShortVersionText() { return build(g_short, "YLV", "LNX"); }
