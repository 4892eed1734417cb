#pragma once
// The keyboard tests' fixture: a fake clock, a scripted key source and the
// keyboard state reset around each test. Also the key scripts the screen
// tests drive their screens with: texts in which "{Name}" stands for a named
// key and every other character is typed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// The code ReadKey gives for a typed character.
inline KeyCode typed_key(char c) {
  const uint8_t u = static_cast<uint8_t>(c);
  return static_cast<KeyCode>(ScanCodeOfChar(u) << 8 | u);
}

// Walks a key script: on_char(c) for every typed character, on_name(name)
// for every "{name}". on_name answers false (or a failed AssertionResult)
// for a name it does not know, which fails the test and ends the walk, as
// does a "{" without its "}".
template <class OnChar, class OnName>
void walk_script(std::string_view script, OnChar on_char, OnName on_name) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      on_char(script[i]);
      continue;
    }
    const size_t close = script.find('}', i);
    ASSERT_NE(close, std::string_view::npos) << script;
    const std::string name(script.substr(i + 1, close - i - 1));
    ASSERT_TRUE(on_name(name)) << name;
    i = close;
  }
}

// The named keys of the screen tests' scripts. Some keys go by two names,
// since the tests of different screens spelled them differently.
struct ScriptKeyName {
  const char* name;
  KeyCode key;
};
inline constexpr ScriptKeyName kScriptKeyNames[] = {
    {"Esc", kKeyEsc},           {"Enter", kKeyEnter},       {"CtrlEnter", kKeyCtrlEnter}, {"CEnter", kKeyCtrlEnter},
    {"Tab", kKeyTab},           {"ShiftTab", kKeyShiftTab}, {"STab", kKeyShiftTab},       {"BS", kKeyBackspace},
    {"CBS", kKeyCtrlBackspace}, {"Del", kKeyDelete},        {"Ins", kKeyInsert},          {"Up", kKeyUp},
    {"Down", kKeyDown},         {"Left", kKeyLeft},         {"Right", kKeyRight},         {"Home", kKeyHome},
    {"End", kKeyEnd},           {"PgUp", kKeyPgUp},         {"PgDn", kKeyPgDn},           {"CHome", kKeyCtrlHome},
    {"CEnd", kKeyCtrlEnd},      {"CLeft", kKeyCtrlLeft},    {"CtrlLeft", kKeyCtrlLeft},   {"CRight", kKeyCtrlRight},
    {"F1", kKeyF1},             {"F2", 0x3C00},             {"F3", 0x3D00},               {"F5", 0x3F00},
    {"F10", 0x4400},            {"ShiftF10", 0x5D00},       {"AltF1", 0x6800},            {"AltA", 0x1E00},
    {"AltB", 0x3000},           {"AltC", 0x2E00},           {"AltH", 0x2300},             {"AltJ", 0x2400},
    {"AltO", 0x1800},           {"AltP", 0x1900},           {"AltR", 0x1300},             {"AltS", 0x1F00},
    {"AltT", 0x1400},           {"AltW", 0x1100},           {"AltZ", 0x2C00},             {"CtrlM", 0x320D},
    {"CtrlQ", 0x1011},          {"CtrlZ", 0x2C1A},          {"CT", 0x1414},               {"CR", 0x1312},
    {"CU", 0x1615},             {"CY", 0x1519},
};

// The code of a name of the table; false for no such name.
inline bool script_key_named(const std::string& name, KeyCode& key) {
  for (const ScriptKeyName& k : kScriptKeyNames)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  return false;
}

// Queues a script's keys; lookup gives the code of a name.
inline void stuff_script(std::string_view script,
                         bool (*lookup)(const std::string& name, KeyCode& key) = script_key_named) {
  walk_script(
      script, [](char c) { StuffKey(typed_key(c)); },
      [lookup](const std::string& name) {
        KeyCode key = 0;
        if (!lookup(name, key)) return false;
        StuffKey(key);
        return true;
      });
}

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
