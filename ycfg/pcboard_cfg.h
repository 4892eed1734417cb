#pragma once
// The conferences of PCBoard: PCBOARD.DAT names the conference file (with
// its companion ".add" file) and the directory of PCBoard's FidoNet
// configuration, pcbfido.cfg (version 2, or version 3 with areas.dat,
// akas.dat and origins.dat), which gives conferences echo ids, addresses
// and origins and adds the netmail area. PCBoard's directory fills an
// empty PCBOARDPATH.

#include "ycfg/framework.h"

// The reader of "PCBOARD": the directory is the first plain word, else
// PCBOARDPATH, else the variable PCBOARD, else the area directory. Its
// files are opened denying other programs nothing.
void LoadPcboardAreas(AreaFileReader& context, char* arguments);
