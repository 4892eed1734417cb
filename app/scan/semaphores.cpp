// The semaphore poll.

#include "app/scan/semaphores.h"

#include <cstdio>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/ui/idle_work.h"
#include "app/scan/area_scan.h"
#include "app/scan/current_area.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/paths.h"

SemaphoreJobs semaphore_jobs;

namespace {

// Runs job when the semaphore exists and the job is there, then deletes the
// semaphore; the job's count, 0 when it did not run.
uint32_t run_job(const char* semaphore, uint32_t (*job)()) {
  if (!job || !file_exists(semaphore)) return 0;
  const uint32_t done = job();
  // Deleted whatever the count, so a job that found nothing is not started again by the next poll.
  remove_file(semaphore);
  return done;
}

// A scan semaphore: the scan, then the semaphore deleted, unless the
// semaphore is the list file, which the scan deletes.
bool run_scan(AreaCatalog& list, const char* semaphore, int criterion, bool personal) {
  if (!file_exists(semaphore)) return false;
  // The criteria polled here choose areas without this index; ScanAreas merely carries it through
  // its sort.
  const int index = list.AreaIndexById(CurrentAreaNumber());
  PersonalMailFound found;
  if (criterion != kScanListFile) {
    // Also true when ScanAreas only sorted the list by the scan order and chose no area, so the
    // caller still sorts it again.
    const bool scanned = ScanAreas(list, criterion, index, personal, found);
    remove_file(semaphore);
    return scanned;
  }
  // The 16 extra bytes hold the 8 characters of " -delete" and the terminator behind even the
  // longest path. ScanAreas takes only the last word as the option, so blanks in the path survive.
  char spec[kPathBufSize + 16];
  std::snprintf(spec, sizeof spec, "%s -delete", semaphore);
  return ScanAreas(list, criterion, index, personal, found, spec);
}

}  // namespace

void PollSemaphores() {
  YTRACK("PollSemaphores");
  if (!g_config || !g_area_catalog) return;
  AreaCatalog& list = *g_area_catalog;
  const ConfigRecord& c = *g_config;

  bool changed = run_job(c.sem_qwk_import, semaphore_jobs.import_qwk) != 0;
  run_job(c.sem_qwk_export, semaphore_jobs.export_qwk);
  // The job stands left of the || so that it runs even when changed is already true: after a QWK
  // import of 3 messages, the reverse order would skip the SOUP import. The scans below keep the
  // same order.
  changed = (run_job(c.sem_soup_import, semaphore_jobs.import_soup) != 0) || changed;
  run_job(c.sem_soup_export, semaphore_jobs.export_soup);

  const bool list_open = idle_hooks.area_list_open && idle_hooks.area_list_open();
  if (list_open && file_exists(c.sem_exit)) {
    keyboard_state.quit = 1;
    StuffKey(kAreaListLeaveCommand);
    remove_file(c.sem_exit);
  } else {
    changed = run_scan(list, c.sem_scan_all, kScanAll, false) || changed;
    changed = run_scan(list, c.sem_scan_list, kScanListFile, false) || changed;
    changed = run_scan(list, c.sem_scan_12, kScanNetmail, false) || changed;
    changed = run_scan(list, c.sem_pmscan_all, kScanAll, true) || changed;
    changed = run_scan(list, c.sem_pmscan_list, kScanListFile, true) || changed;
    changed = run_scan(list, c.sem_pmscan_12, kScanNetmail, true) || changed;
  }
  if (!changed) return;
  // A scan may have left the list in the configured scan order, so it is sorted before the redraw
  // shows it.
  list.SortAreas(nullptr);
  if (list_open && !ScreenBlanking() && idle_hooks.redraw_area_list) idle_hooks.redraw_area_list();
  list.SaveLastread();
}

void InstallAreaScans() {
  idle_hooks.poll_semaphores = PollSemaphores;
  InstallAreaSelector();
}
