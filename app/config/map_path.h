#pragma once
// Path mapping: the configured pairs of path prefixes (PATHTRANSLATION) by
// which paths read from other programs' files are rewritten for this
// system, and paths written for those programs are rewritten back. The
// pairs live in the configuration record (g_config->path_map); the first
// pair whose prefix matches is the one used.

#include <cstddef>

#include "yall/paths.h"

enum map_path_direction : int {
  kMapPathIn = 0,   // a path read from elsewhere: first prefix of a pair to its second
  kMapPathOut = 1,  // a path written for another program: second prefix to first
};

// Rewrites path in place and returns it. The source prefix is compared
// with the path ignoring case and taking "/" and "\" as the same character
// (the other programs' prefixes hold "\", this system's paths "/"); the
// result is the target prefix followed by the path behind the source
// prefix's length. When both prefixes hold a separator ("/" or "\"), each
// occurrence in the result of the source prefix's first separator becomes
// the target prefix's first separator. No matching pair, no configuration,
// or a result that would not fit in size bytes leaves the path unchanged.
char* MapPath(char* path, int direction, size_t size = kPathBufSize);
