#pragma once
// The reader's current area: the one area of the list that the reader,
// the composer and the scans work on at a time, with its area number. An
// area of the list becomes current through SelectAreaByIndex, directly or
// through the area list's SetCurrentAreaById (InstallAreaSelector makes it
// the list's selector). Making an area current also makes its origin the
// configuration's current origin. Nothing is opened or closed here.

#include <cstdint>

class Area;
class AreaCatalog;

// Makes the area at index current and returns its area number. An index
// outside the list is the list's Index fatal exit (0 should that return,
// and nothing changes).
uint32_t SelectAreaByIndex(AreaCatalog& list, int index);

// The current area (null before the first selection) and its number.
Area* CurrentArea();
uint32_t CurrentAreaNumber();
// Forgets the current area (the list is being rebuilt, tests).
void ClearCurrentArea();

// Makes SelectAreaByIndex on the program's list the selector behind
// SetCurrentAreaById.
void InstallAreaSelector();
