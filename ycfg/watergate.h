#pragma once
// The areas of the WaterGate gateway: wtrcfg.tdb (its system areas, the
// addresses and two origin texts) and areabase.tdb in the WaterGate
// directory that wtrcfg.tdb names.

#include "ycfg/framework.h"

class ForeignBytes;

// The reader of "WaterGate": the directory is the first plain word, else
// the variable WTRGATE, else the area directory.
void LoadWaterGateAreas(AreaFileReader& context, char* arguments);

// The areas of areabase.tdb in the directory cfg names; cfg is the block
// of wtrcfg.tdb behind its signature.
void ReadWaterGateAreabase(AreaFileReader& context, const char* options, const ForeignBytes& cfg);

// The format bit of a WaterGate base type (0 for none); *.MSG areas take
// their style from the configuration block.
uint32_t WaterGateFormat(const ForeignBytes& cfg, unsigned base_type);
