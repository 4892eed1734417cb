#pragma once
// The areas of the Ezycom BBS: CONFIG.EZY (or CONFIG.<task>), the constant
// file and the area file, in the layout of version 1.02 or 1.10; the
// message-base and user-base directories for empty EZYCOMMSGPATH and
// EZYCOMUSERPATH.

#include "ycfg/framework.h"

// The reader of "Ezycom": the directory is the first plain word, else the
// variable EZY, else the area directory. With TASK set, CONFIG.<task> is
// read when it exists.
void LoadEzycomAreas(AreaFileReader& context, char* arguments);

// The two layouts, on the configuration file read whole, the Ezycom
// directory and the option text.
void ReadEzycom102Cfg(AreaFileReader& context, const ForeignBytes& config, const char* dir, const char* options);
void ReadEzycom110Cfg(AreaFileReader& context, const ForeignBytes& config, const char* dir, const char* options);
