#pragma once
// A PCBoard installation in a test directory for the PCBoard driver:
// PCBOARD.DAT naming the user files and the conference file, a conference
// file of eight conferences, and four users (the test user is the fourth,
// number 3).

#include "support/tempdir.h"

void WritePcboardSetup(const TempDir& dir);
