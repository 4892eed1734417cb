#pragma once
// The areas of SuperBBS from version 1.16 on: config.bbs (origin and, in
// 1.16, the boards' address numbers), sconfig.bbs (version, Hudson base
// directory, address table) and boards.bbs.

#include "ycfg/framework.h"

// The reader of "SUPERBBS": the directory from SUPERBBS or SBBS (else the
// area directory, or the first directory word while that is empty); the
// other words are AREAS.BBS-style lists that give the boards echo ids.
void LoadSuperBbsAreas(AreaFileReader& context, char* arguments);
