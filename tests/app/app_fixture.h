#pragma once
// The fixture of the application's run-wide services (idle work, spawning,
// exit): a fresh configuration record, a fake clock, a scripted key source,
// the keyboard and the window stack emptied and the application's hooks
// cleared around each test, on an 80 x 25 screen.

#include <gtest/gtest.h>

#include "app/app_exit.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/ui/idle_work.h"
#include "app/core/run_options.h"
#include "app/ui/spawn.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/winmgr.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    platform::screen().resize(25, 80);
    SetupGlobals();
    reset();
    KbdStampKeyTime();
    KbdStampIdleTime();
  }
  void TearDown() override {
    CloseAllWindows();
    reset();
    ReleaseGlobals();
    platform::set_key_source(nullptr);
    platform::set_presenter(nullptr);
    platform::set_clock(nullptr);
  }
  static void reset() {
    ClearStuffedKeys();
    ClearKeyHandlers();
    KeyboardState& ks = keyboard_state;
    ks.idle_enabled = 0;
    ks.idle_interval = 0;
    ks.idle_callback = nullptr;
    ks.last_idle_tick = 0;
    ks.last_key_time = 0;
    KeyHandlersSuspended = 0;
    idle_hooks = IdleHooks{};
    spawn_setup = SpawnSetup{};
    ResetRunOptions();
    exit_code = 0;
    unsent_saved[0] = unsent_saved[1] = unsent_saved[2] = 0;
  }
  // Seconds on the fake monotonic clock.
  uint64_t now_ms() { return clock_.monotonic_ms(); }

  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
};
