#pragma once
// The program word of AdeptXBBS is known, but its areas are not taken
// over: the reader adds nothing and reads nothing.

#include "ycfg/framework.h"

void LoadAdeptXbbsAreas(AreaFileReader& context, char* arguments);
