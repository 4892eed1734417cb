// The reader's current area and the selection of an area of the list.

#include "app/scan/current_area.h"

#include "app/area/area_list.h"
#include "app/config/config_globals.h"

namespace {

// Set and cleared together with the number below, so the two always describe the same selection.
Area* g_current_area = nullptr;
uint32_t g_current_number = 0;

// The selector receives only an index, so the program's list is looked up at each call; without a
// list the call does nothing.
void select_in_program_list(int index) {
  if (g_area_catalog) SelectAreaByIndex(*g_area_catalog, index);
}

}  // namespace

uint32_t SelectAreaByIndex(AreaCatalog& list, int index) {
  Area* area = list.AreaByIndex(index);
  // Tested before anything is assigned: an area without a driver also gives 0 and leaves the
  // previous selection standing.
  if (!area || !area->driver) return 0;
  g_current_area = area;
  g_current_number = area->driver->number;
  if (g_config) g_config->origin_current = static_cast<int32_t>(area->driver->origin_index);
  return g_current_number;
}

Area* CurrentArea() { return g_current_area; }
uint32_t CurrentAreaNumber() { return g_current_number; }

void ClearCurrentArea() {
  g_current_area = nullptr;
  g_current_number = 0;
}

void InstallAreaSelector() { SetAreaSelector(select_in_program_list); }
