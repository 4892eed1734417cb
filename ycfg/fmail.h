#pragma once
// The areas of the FMail tosser: FMAIL.CFG (an old layout, and the layouts
// that go with area-file revisions 1.00 and 1.16) gives the system areas
// (netmail, sent, received, the netmail boards of the addresses, recovery,
// bad echomail, duplicates, personal mail), FMAIL.AR the echo and local
// areas. The Hudson directory fills the configuration's when that is empty.
// The reader prints no "Reading" lines.

#include "ycfg/framework.h"

class ForeignBytes;

// The reader of "FMAIL": the directory is the first plain word, else the
// variable FMAIL, else the area directory.
void LoadFMailAreas(AreaFileReader& context, char* arguments);

// One layout's reading: cfg is FMAIL.CFG whole (cfg_name names it in
// messages), dir the directory that holds FMAIL.AR.
void ReadFMailOld(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                  const char* options);
void ReadFMail100(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                  const char* options);
void ReadFMail116(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                  const char* options);
