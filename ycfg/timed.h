#pragma once
// The areas of the timEd reader: timed.cfg and the files it includes, its
// area lines, origins, addresses, names and paths, and the configurations
// of the tossers it names, read by their own readers.

#include "ycfg/framework.h"

// The reader of "TIMED": a plain word is the directory, else the variable
// TIMED; "-C" names the file (default timed.cfg), joined to the directory.
void LoadTimedAreas(AreaFileReader& context, char* arguments);

// Reads one file; includes are joined to dir, the directory of the main
// file; origin is the origin text in force.
void ReadTimedCfg(AreaFileReader& context, const char* dir, const char* name, const char* options,
                  char (&origin)[kForeignOriginSize], int depth = 0);

// Ends path in place at its last backslash, else at its last slash; a path
// with neither stays as it is.
char* CutAtLastSlash(char* path);
