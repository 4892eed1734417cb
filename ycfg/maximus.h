#pragma once
// The areas of the Maximus BBS: Maximus 3 (marea.dat, variable records
// with string heaps, named by max.prm's heap) or Maximus 2 (area.dat,
// fixed records, addresses from max.prm). The Maximus directory fills an
// empty SQUISHUSERFILEDIR.

#include "ycfg/framework.h"

// The reader of "MAXIMUS": the last plain word names the directory (or
// the area file itself, read in the Maximus 2 layout); without one, the
// directory of the path in the variable MAXIMUS.
void LoadMaximusAreas(AreaFileReader& context, char* arguments);

// The two generations, on the Maximus directory, the area file and the
// option text.
void ReadMaximus2Areas(AreaFileReader& context, const char* dir, const char* area_file, const char* options);
void ReadMaximus3Areas(AreaFileReader& context, const char* dir, const char* area_file, const char* options);
