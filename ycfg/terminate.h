#pragma once
// The areas of the Terminate mail package: TMAIL.CFG (or tm.cfg), its
// netmail line, the AREAS.BBS-style lists and echo lists it names, its
// descriptions, origins, names and addresses. Paths in it are relative to
// the Terminate directory.

#include "ycfg/framework.h"

// The reader of "Termail" and "TMAIL": a plain word is the directory, else
// the variable TMAIL; "-C" names the file (default TMAIL.CFG).
void LoadTerminateAreas(AreaFileReader& context, char* arguments);

// Reads one file, origin being the origin text in force.
void ReadTerminateCfg(AreaFileReader& context, const char* name, const char* options,
                      char (&origin)[kForeignOriginSize]);
