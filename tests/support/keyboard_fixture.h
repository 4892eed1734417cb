#pragma once
// The keyboard tests' fixture: a fake clock, a scripted key source and the
// keyboard state reset around each test.

#include <gtest/gtest.h>

#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"

namespace keyboard_test {

using platform::KeyEvent;
constexpr uint32_t kShift = platform::kShift;
constexpr uint32_t kCtrl = platform::kLeftCtrl;
constexpr uint32_t kAlt = platform::kLeftAlt;
constexpr uint32_t kAltGr = platform::kRightAlt | platform::kLeftCtrl;
constexpr uint32_t kEnh = platform::kEnhancedKey;

class CountingPresenter : public platform::Presenter {
 public:
  void present(const platform::Screen&) override { ++count; }
  int count = 0;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    reset();
  }
  void TearDown() override {
    reset();
    platform::set_key_source(nullptr);
    platform::set_presenter(nullptr);
    platform::set_clock(nullptr);
  }
  static void reset() {
    ClearStuffedKeys();
    ClearKeyHandlers();
    KeyboardState& ks = keyboard_state;
    ks.running_handler = nullptr;
    ks.key_from_queue = 0;
    ks.idle_enabled = 0;
    ks.idle_interval = 0;
    ks.idle_callback = nullptr;
    ks.last_idle_tick = 0;
    ks.last_key_time = 0;
    ks.in_idle_callback = 0;
    keyboard_hooks = KeyboardHooks{};
    KeyHandlersSuspended = 0;
  }
  void type(uint16_t vk, uint8_t ch, uint32_t state = 0) { keys_.push(vk, ch, state); }
  void type_char(char c) { type(0, static_cast<uint8_t>(c)); }

  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
};

}  // namespace keyboard_test
