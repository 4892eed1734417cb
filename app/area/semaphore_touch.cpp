// The netmail semaphore touched on request, with or without its notice.

#include "app/area/semaphore_touch.h"

#include "app/config/config_globals.h"
#include "app/core/sound_spec.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/yfile.h"

namespace {

constexpr int kNoticeMs = 10000;

}  // namespace

// False also comes back when there is no configuration or when the path does not fit the buffer.
bool TouchNetmailSemaphore(bool notify) {
  if (!g_config || !g_config->sem_netmail[0]) return false;
  char path[kPathBufSize];
  if (!join_path(path, g_config->area_dir, g_config->sem_netmail, sizeof path)) return false;
  yfile file;
  if (!file.fopen(path, "wb", g_config->file_share_mode)) return false;
  // Opening with "wb" has already created or emptied the file. It is closed before the notice,
  // which can wait 10 seconds for a key.
  file.fclose();
  if (!notify) return true;
  WaitWindowPrintf(" %s ", g_config->sem_netmail);
  PlayEventSound(kEventJobDone);
  ReadKeyTimeout(kNoticeMs);
  ShowWaitWindow(nullptr);
  return true;
}
