#pragma once
// The areas of the Dutchie tosser: one line per echo area in DUTCHIE.ARE
// (path, description, then the echo id as the third or fourth word).

#include "ycfg/framework.h"

// The reader of "DUTCHIE": the directory is the first plain word, else the
// variable DUTCHIE, else the area directory.
void LoadDutchieAreas(AreaFileReader& context, char* arguments);
