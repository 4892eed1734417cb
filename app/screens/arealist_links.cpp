// The area selection screen's calls into the reader's commands.

#include "app/screens/arealist_links.h"

AreaListLinks area_list_links;

void SetReaderStartArea(const char* echoid) {
  if (area_list_links.set_start_area) area_list_links.set_start_area(echoid);
}
