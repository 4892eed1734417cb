#pragma once
// The areas of the xMail tosser: XMAIL.CFG (a keyword text file with the
// addresses, the Hudson directory, origins and the netmail area) and
// AREAS.XM (a record per area).

#include "ycfg/framework.h"

// The reader of "XMAIL" (and of the timEd line that names xMail's
// directory): the directory is the first plain word, else the variable XM,
// else the area directory.
void LoadXMailAreas(AreaFileReader& context, char* arguments);

// The keyword lines of XMAIL.CFG (name): addresses and origins go to the
// configuration, the netmail area is submitted at once.
void ReadXMailCfg(AreaFileReader& context, const char* name, const char* options);

// A path of more than 8 characters keeps at most 8 of its last component
// (the text behind its last "\" or "/", or all of it), in place: xMail
// names its bases by 8-character file names. Returns path.
char* ShortenBaseName(char* path);
