#pragma once
// The areas of RemoteAccess: config.ra (version, Hudson base directory,
// address table, where messages.ra lives) and messages.ra in the layout
// of its version (RemoteAccess 2 adds JAM areas and board numbers).

#include "ycfg/framework.h"

// The reader of "RemoteAccess": the directory from RA (else the area
// directory, or the first directory word while that is empty); the other
// words are AREAS.BBS-style lists that give the boards echo ids. Sets the
// RA2 user-base flag for RemoteAccess 2 unless the configuration set it.
void LoadRemoteAccessAreas(AreaFileReader& context, char* arguments);
