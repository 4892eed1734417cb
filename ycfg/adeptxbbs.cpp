// AdeptXBBS: known by its word, so that its AREAFILE line is neither an
// unknown program nor a reader this build lacks; it adds no areas.

#include "ycfg/adeptxbbs.h"

void LoadAdeptXbbsAreas(AreaFileReader&, char*) {}
