#pragma once
// What the area selection screen asks of the reader, which lies above it:
// the reader's start area. The reader plugs its function in through
// area_list_links; while it is unset nothing is stored. (The shell, the
// netmail semaphore, the menus, the scans and the packet jobs the screen
// reaches directly: app/ui/spawn.h, app/area/semaphore_touch.h,
// app/ui/menus.h, app/scan/area_scan.h, app/scan/semaphores.h.)

struct AreaListLinks {
  // The echo id the reader starts in next time.
  void (*set_start_area)(const char* echoid) = nullptr;
};
extern AreaListLinks area_list_links;

void SetReaderStartArea(const char* echoid);
