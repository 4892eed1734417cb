#pragma once
// The areas of the QFront mailer: qechos.dat (a PCBoard conference per
// echo area) and the origin texts of qorigin.dat.

#include "ycfg/framework.h"

// The reader of "QFRONT": the directory is the first plain word, else the
// variable QFRONT, else the area directory.
void LoadQFrontAreas(AreaFileReader& context, char* arguments);
