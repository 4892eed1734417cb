// The idle clock over the keyboard layer's idle callback and key times.

#include "app/core/idle.h"

namespace {

constexpr int kIdleIntervalMs = 500;

}  // namespace

void InstallIdleCallback(KeyFunction callback) {
  keyboard_state.idle_callback = callback;
  keyboard_state.idle_interval = kIdleIntervalMs;
  keyboard_state.idle_enabled = 1;
}

long IdleSeconds() {
  const int64_t idle = keyboard_state.last_idle_tick - keyboard_state.last_key_time;
  return idle > 0 ? static_cast<long>(idle / 1000) : 0;
}
