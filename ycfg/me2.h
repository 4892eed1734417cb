#pragma once
// The areas of ME2: its area-description file gives local areas and
// descriptions by echo id; the AREAS.BBS-style lists named behind it give
// the echo areas, which take those descriptions when they carry none.

#include "ycfg/framework.h"

// The reader of "ME2": the first word is the description file (joined to
// the area directory), the rest is the argument text of the list reader.
void LoadMe2Areas(AreaFileReader& context, char* arguments);
