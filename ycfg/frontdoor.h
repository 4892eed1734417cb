#pragma once
// The areas of the FrontDoor mailer: the netmail area of its setup file
// and its folders (FOLDER.FD or FOLDER.SYS). Folders hold no echo ids: the
// AREAS.BBS-style lists named on the AREAFILE line supply them (and
// descriptions) by path, through the echo-area list.

#include "ycfg/framework.h"

// The reader of "FrontDoor": the directory is the variable FD, else the
// area directory; a directory word takes its place only while it is empty;
// every other word is an AREAS.BBS-style list.
void LoadFrontDoorAreas(AreaFileReader& context, char* arguments);
