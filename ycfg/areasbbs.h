#pragma once
// AREAS.BBS-style area lists: the list that many mail programs share (an
// origin line, then one line per area with its board or path, its echo id
// and, behind a ";", its description). Read directly for the program words
// "AREAS.BBS" and "AreasBBS", and by the readers of programs whose own
// records hold no echo ids, which name such lists for the echo ids.

#include <cstdint>

#include "ycfg/framework.h"

// What a list gave.
struct AreasBbsResult {
  bool opened = false;
  int32_t areas = 0;      // area lines added to the echo-area list
  int32_t passed = 0;     // lines that are neither skipped nor areas (fewer than two words)
};

// Reads one list into the context's echo-area list. The name is joined to
// the area directory; a file that cannot be opened adds nothing and says
// nothing. origin is the origin text in force: a line "text ! name" makes
// its text the new one. options is the option text of the AREAFILE line.
AreasBbsResult ReadAreasBbsFile(AreaFileReader& context, const char* name, char (&origin)[kForeignOriginSize],
                                const char* options);

// The reader of "AREAS.BBS" and "AreasBBS": each plain word of the
// argument text is a list; after each list, every area of the echo-area
// list (earlier lists and earlier AREAFILE lines included) is submitted as
// an echo area with the origin text last set. Boards 1-200 are Hudson,
// 201-500 Yelvbase; a "$" path Squish, a "!" path JAM, any other path
// *.MSG in the default style.
void LoadAreasBbs(AreaFileReader& context, char* arguments);
