#pragma once
// The areas of the InterMail mailer: the netmail area and the two folders
// embedded in its fd.sys (revision 0x0100 only), then the folders of
// imfolder.cfg (or, without it, folder.cfg) in its system directory.

#include "ycfg/framework.h"

// The reader of "InterMail": the directory is the first plain word, else
// the variable IM, else the area directory.
void LoadInterMailAreas(AreaFileReader& context, char* arguments);
