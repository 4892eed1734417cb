#pragma once
// The areas of the RA-Echo tosser: areas.rae, whose record size (260 or
// 400 bytes) follows from its length.

#include "ycfg/framework.h"

// The reader of "RA-ECHO" and "RAECHO": the directory is the first plain
// word, else the variable RAECHO, else the area directory.
void LoadRaEchoAreas(AreaFileReader& context, char* arguments);
