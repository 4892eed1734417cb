#pragma once
// The areas of the FidoPCB mailer: FIDOPCB.CFG, a keyword text file naming
// the netmail, matrix and lost-mail directories and an entry per echo
// area; all but the netmail area are PCBoard conferences.

#include "ycfg/framework.h"

// The reader of "FIDOPCB": the directory is the first plain word, else the
// variable FIDOPCB, else the area directory.
void LoadFidoPcbAreas(AreaFileReader& context, char* arguments);
