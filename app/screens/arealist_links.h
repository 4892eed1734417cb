#pragma once
// What the area selection screen asks of the reader's commands, which come
// later: the shell, the semaphore command and the reader's start area. The
// reader plugs its functions in through area_list_links; while one is unset
// its command does nothing. (The menus, the scans and the packet jobs the
// screen reaches directly: app/ui/menus.h, app/scan/area_scan.h,
// app/scan/semaphores.h.)

struct AreaListLinks {
  // The command interpreter, the screen repainted after it.
  void (*shell)() = nullptr;
  // The reader's semaphore command: the netmail semaphore touched, with its
  // notice.
  void (*touch_semaphore)() = nullptr;
  // The echo id the reader starts in next time.
  void (*set_start_area)(const char* echoid) = nullptr;
};
extern AreaListLinks area_list_links;

void ShellFromAreaList();
void TouchSemaphoreFromAreaList();
void SetReaderStartArea(const char* echoid);
