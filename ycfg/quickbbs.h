#pragma once
// The areas of QuickBBS: the old layout (config.bbs with 200 board
// records) or, where quickcfg.dat exists, the new one (quickcfg.dat and
// MSGCFG.DAT, whose record count decides between Hudson and Yelvbase).

#include "ycfg/framework.h"

// The reader of "QUICKBBS": the directory from QUICKBBS or QBBS (else the
// area directory, or the first directory word while that is empty); the
// other words are AREAS.BBS-style lists that give the boards echo ids.
void LoadQuickBbsAreas(AreaFileReader& context, char* arguments);

// The two layouts, on the QuickBBS directory, the origin text of the lists
// and the option text.
void ReadQuickBbsConfigBbs(AreaFileReader& context, const char* dir, const char* origin, const char* options);
void ReadQuickBbsAreaSetup(AreaFileReader& context, const char* dir, const char* origin, const char* options);
