#pragma once
// The areas of the LoraBBS system: config.dat (its system areas, the
// addresses and the message-base directory) and SYSMSG.DAT (a record per
// message area).

#include "ycfg/framework.h"

// The reader of "LORABBS": the directory is the first plain word, else the
// variable LORA, else LORABBS, else the area directory.
void LoadLoraAreas(AreaFileReader& context, char* arguments);
