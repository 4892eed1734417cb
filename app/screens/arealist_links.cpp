// The area selection screen's calls into the reader's commands.

#include "app/screens/arealist_links.h"

AreaListLinks area_list_links;

void ShellFromAreaList() {
  if (area_list_links.shell) area_list_links.shell();
}

void TouchSemaphoreFromAreaList() {
  if (area_list_links.touch_semaphore) area_list_links.touch_semaphore();
}

void SetReaderStartArea(const char* echoid) {
  if (area_list_links.set_start_area) area_list_links.set_start_area(echoid);
}
