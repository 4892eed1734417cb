#pragma once
// The key tests' fixture: a fresh configuration (ConfigTest) with the key
// file in its home directory, and the keyboard's queue and on-key handlers
// emptied around each test, under a fake clock and a scripted key source.

#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/keys/key_file.h"
#include "app/keys/key_table.h"
#include "support/config_fixture.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"

class KeysTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    ClearStuffedKeys();
    ClearKeyHandlers();
  }
  void TearDown() override {
    ClearStuffedKeys();
    ClearKeyHandlers();
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    ConfigTest::TearDown();
  }

  // Starts over, for the next row of a case table.
  void fresh() {
    TearDown();
    SetUp();
    bell_.bells = 0;
  }
  // Writes the key file and reads it as start-up does; returns the result.
  int read_keys(const std::string& text, int force = 0) {
    key_file_ = write("yelvkeys.cfg", text);
    output().clear();
    return ReadKeyFile(force);
  }
  // The command of a key in a key set's slice.
  static CommandId command(KeyCode key, uint32_t mode) { return FindKeyCommand(key, KeySliceOf(mode)); }
  static void keep_defaults(bool on) { g_config->switch_bytes[kSwitchKeysDefaults] = on ? 1 : 0; }
  // The keys waiting in the stuffed-key queue, taken out of it.
  static std::vector<KeyCode> stuffed() {
    std::vector<KeyCode> out;
    while (keyboard_state.queue) out.push_back(ReadKey(0));
    return out;
  }

  std::string key_file_;
  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
};
