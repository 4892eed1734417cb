#pragma once
// The areas of the WMail mail processor: wmail.prm (its system areas, the
// address table and ten origin texts) and areas.prm (a record per area).

#include "ycfg/framework.h"

// The reader of "WMAIL": the directory is the first plain word, else the
// variable WMAIL, else the area directory.
void LoadWMailAreas(AreaFileReader& context, char* arguments);
