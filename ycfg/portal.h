#pragma once
// The areas of the Portal mailer: portal.cfg (or the configuration of one
// task, portalNN.cfg) with the system areas and the addresses, and
// portal.are with a record per echo area.

#include "ycfg/framework.h"

// The reader of "PORTAL": the directory is the first plain word; without
// one, Portal's own command line in POPCMDLINE names the task (-T), the
// directory (-H) or the configuration file; else the area directory.
void LoadPortalAreas(AreaFileReader& context, char* arguments);
