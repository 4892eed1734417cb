// The idle key's work: the inactivity time-out, the periodic semaphore poll
// and the start of the screen blanker.

#include "app/ui/idle_work.h"

#include "app/config/config_globals.h"

IdleHooks idle_hooks;

namespace {

long g_last_polled_second = 0;

}  // namespace

void PeriodicSemaphorePoll() {
  const long seconds = IdleSeconds();
  if (seconds == 0 || seconds == g_last_polled_second) return;
  const int32_t interval = g_config ? g_config->sem_poll_seconds : 0;
  if (idle_hooks.area_list_open && idle_hooks.area_list_open() && interval > 0 && seconds % interval == 0 &&
      idle_hooks.poll_semaphores)
    idle_hooks.poll_semaphores();
  g_last_polled_second = seconds;
}

void IdleTick(KeyCode timeout_command) {
  if (!g_config) return;
  const long seconds = IdleSeconds();
  if (g_config->timeout > 0 && seconds >= g_config->timeout) {
    if (timeout_command) StuffKey(timeout_command);
    return;
  }
  PeriodicSemaphorePoll();
  if (g_config->blanker_seconds > 0 && seconds >= g_config->blanker_seconds) RunScreenBlanker();
}
