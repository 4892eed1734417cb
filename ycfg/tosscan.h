#pragma once
// The areas of the TosScan tosser: the netmail area of the FrontDoor setup
// file it shares, and its area records (areafile.fd).

#include "ycfg/framework.h"

// The reader of "TosScan": the directory is the first plain word, else the
// variable FD, else the area directory. Nothing is read unless areafile.fd
// is there.
void LoadTosScanAreas(AreaFileReader& context, char* arguments);
