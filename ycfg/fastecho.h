#pragma once
// The areas of the FastEcho tosser: its system file fastecho.cfg (system
// file revisions 4, 5 and 6), a header of fixed size followed by extension
// blocks (addresses, origins), node records and area records. The netmail
// area of the header and every area record become area definitions; the
// Hudson directory fills the configuration's when that is empty.

#include "ycfg/framework.h"

class ForeignBytes;

// The reader of "FASTECHO" (and its second key): the directory is the first
// plain word, else the variable FASTECHO, else the area directory.
void LoadFastEchoAreas(AreaFileReader& context, char* arguments);

// One revision's reading of the whole file (name names it in messages);
// false when its structure does not hold (nothing was added then).
bool ReadFastEchoRev4(AreaFileReader& context, const ForeignBytes& file, const char* name);
bool ReadFastEchoRev5(AreaFileReader& context, const ForeignBytes& file, const char* name);
bool ReadFastEchoRev6(AreaFileReader& context, const ForeignBytes& file, const char* name);
