#pragma once
// The areas of the GEcho tosser: setup.ge (system file revision 2, whose
// layout changed with the program's version) and areafile.ge.

#include "ycfg/framework.h"

// The reader of "GEcho" (and of the timEd line that names GEcho's
// directory): the directory is the first plain word, else the variable GE
// up to its first blank, else the area directory.
void LoadGEchoAreas(AreaFileReader& context, char* arguments);
