// Handlers of the settings between the program and its surroundings: the
// semaphore files that other programs create or watch, the file sharing
// mode, and the modes handed to the Squish driver.

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_r_z.h"
#include "yall/checksum.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"

namespace {

struct SemaphoreKind {
  uint16_t crc;
  char (ConfigRecord::*field)[260];
};

// The loader completes the names: the first four against the area
// directory, the rest against the home directory.
constexpr SemaphoreKind kSemaphores[] = {
    {keyword_crc("NETMAILSEM"), &ConfigRecord::sem_netmail},
    {keyword_crc("ECHOMAILSEM"), &ConfigRecord::sem_echomail},
    {keyword_crc("EXPORTLIST"), &ConfigRecord::sem_exportlist},
    {keyword_crc("MARKAREASSEM"), &ConfigRecord::sem_markareas},
    {keyword_crc("SCANALLSEM"), &ConfigRecord::sem_scan_all},
    {keyword_crc("SCANLISTSEM"), &ConfigRecord::sem_scan_list},
    {keyword_crc("SCANKIND12SEM"), &ConfigRecord::sem_scan_12},
    {keyword_crc("PMSCANALLSEM"), &ConfigRecord::sem_pmscan_all},
    {keyword_crc("PMSCANLISTSEM"), &ConfigRecord::sem_pmscan_list},
    {keyword_crc("PMSCANKIND12SEM"), &ConfigRecord::sem_pmscan_12},
    {keyword_crc("QWKIMPORTSEM"), &ConfigRecord::sem_qwk_import},
    {keyword_crc("QWKEXPORTSEM"), &ConfigRecord::sem_qwk_export},
    {keyword_crc("SOUPIMPORTSEM"), &ConfigRecord::sem_soup_import},
    {keyword_crc("SOUPEXPORTSEM"), &ConfigRecord::sem_soup_export},
    {keyword_crc("EXITNOWSEM"), &ConfigRecord::sem_exit},
};
constexpr uint16_t kPollSeconds = keyword_crc("POLLSECONDS");

}  // namespace

void CfgSemaphore() {
  char* cursor = CfgValue();
  char* kind;
  uint16_t crc = get_keyword_crc(kind, cursor);
  if (crc == kPollSeconds) {
    const int32_t seconds = text_to_long(cursor);
    if (CfgNumberFits("POLLSECONDS", seconds)) g_config->sem_poll_seconds = seconds;
    return;
  }
  for (const SemaphoreKind& s : kSemaphores)
    if (s.crc == crc) {
      copy_bounded(g_config->*s.field, cursor, sizeof(g_config->*s.field));
      return;
    }
}

void CfgFileSharing() {
  // 64 is the mode that denies nothing to other programs; 0 shares nothing.
  int32_t mode = CfgNumberValue();
  g_config->file_share_mode = mode != 0 ? mode : CfgSwitchValue() ? 64 : 0;
}

void CfgSquishFreeMode() {
  g_config->squish_free_mode = CfgValueIs("MSGAPI1") ? 2 : CfgValueIs("MSGAPI2") ? 3 : CfgSwitchValue();
}

void CfgSquishScan() {
  if (CfgValueIs("API")) g_config->squish_scan = 1;
  else if (CfgValueIs("QUICK")) g_config->squish_scan = 2;
}
