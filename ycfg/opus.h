#pragma once
// The areas of the Opus mailer: sysmsg.dat (a record per area, each a
// fixed part followed by its texts), or without it one system*.dat file
// per area.

#include "ycfg/framework.h"

// The reader of "OPUS": the directory is the first plain word, else the
// variable OPUS, else the area directory.
void LoadOpusAreas(AreaFileReader& context, char* arguments);
