#pragma once
// The areas of the Squish tosser: squish.cfg and the files it includes,
// its echo, bad, dupe, net and local area lines, its origin lines, its
// AREAS.BBS-style lists and its addresses.

#include <cstdint>

#include "ycfg/framework.h"

// The reader of "SQUISH" (and its second key): a plain word names
// squish.cfg or its directory (the last one given wins), else the variable
// SQUISH does; "-c" followed by a file names it too. "-G" gives the areas a
// group: "-G=#n" the numbered group n, "-G=X" the letter X.
void LoadSquishAreas(AreaFileReader& context, char* arguments);

// Reads one file; includes are joined to dir, the directory of the main
// file. origin is the origin text in force (an origin line in an included
// file stays in force behind the include), group the AREAFILE line's.
void ReadSquishCfg(AreaFileReader& context, const char* dir, const char* name, const char* options,
                   char (&origin)[kForeignOriginSize], uint32_t group, int depth = 0);
