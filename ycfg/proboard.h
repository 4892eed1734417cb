#pragma once
// The areas of ProBoard: CONFIG.PRO (the Hudson base directory), AKA.PRO
// (its addresses) and msgareas.pb, whose records name Hudson, Squish,
// *.MSG and JAM areas with their echo ids.

#include "ycfg/framework.h"

// The reader of "ProBoard": the directory is the first plain word, else
// the variable PB, else the area directory.
void LoadProBoardAreas(AreaFileReader& context, char* arguments);
