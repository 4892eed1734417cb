#pragma once
// The language tests' fixture: a fresh configuration (which sets up a fresh
// language table) with the home directory a temporary one, a fake clock and
// an empty scripted keyboard, so the 10-second waits of the run-time reader
// pass at once.

#include <string>

#include "app/config/config_fixture.h"
#include "app/lang/language_strings.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"

class LanguageTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
  }
  void TearDown() override {
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    ConfigTest::TearDown();
  }

  std::string source_path() const { return dir_.file("yelvlang.cfg"); }
  std::string compiled_path() const { return dir_.file("yelvlang.yew"); }
  // The slot's own text; "<empty>" while it has none.
  static std::string slot(LangId id) {
    const char* text = LanguageSlot(static_cast<int>(id));
    return text ? text : "<empty>";
  }
  static std::string default_text(LangId id) { return kLanguageRows[static_cast<int>(id)].text; }

  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
};
