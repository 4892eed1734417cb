#pragma once
// The areas of the IMAIL tosser: imail.cf (structure revisions 4, 5 and 6,
// told apart by its fourth byte) and its area file, whose record layout
// follows the structure.

#include "ycfg/framework.h"

// The reader of "IMAIL" (and of the timEd line that names IMAIL's
// directory): the directory is the first plain word, else the variable
// IMAIL, else the area directory.
void LoadIMailAreas(AreaFileReader& context, char* arguments);

// One structure's reading of imail.cf (cf_name) and of the area file in dir.
void ReadIMailStruct4(AreaFileReader& context, const char* options, const char* cf_name, const char* dir);
void ReadIMailStruct5(AreaFileReader& context, const char* options, const char* cf_name, const char* dir);
void ReadIMailStruct6(AreaFileReader& context, const char* options, const char* cf_name, const char* dir);
