#pragma once
// The areas of the D'Bridge mailer: the netmail and bad-messages areas of
// its text file DBRIDGE.PRM, then its area records, in DBRIDGE.ADF (four
// record layouts, told apart by an option or by the file size) or in the
// older pair dbridge.aa1 and dbridge.aa2.

#include <cstddef>

#include "ycfg/framework.h"

// The reader of "D'Bridge" and "DBRIDGE": the directory is the first plain
// word, else the variable DBRIDGE, then DB, else the area directory.
// Options "-2011", "-1047A27", "-1047A22" and "-1046" name the ADF layout.
void LoadAreasOfDBridge(AreaFileReader& context, char* arguments);

// DBRIDGE.ADF in the 587-byte layout, and in the 601-, 606- or 1779-byte
// layouts (record_size).
void ReadDBridgeAdfOld(AreaFileReader& context, const char* name, size_t record_size, const char* options);
void ReadDBridgeAdf(AreaFileReader& context, const char* name, size_t record_size, const char* options);
void ReadDBridgeAdfLong(AreaFileReader& context, const char* name, size_t record_size, const char* options);
// dbridge.aa1 and dbridge.aa2 of dir, read in step.
void ReadAreaFilesOfDBridge(AreaFileReader& context, const char* options, const char* dir);
