/*
 * Brackets each test with the same resets of global state, before and after, so that nothing
 * carries over. Console text collects in one static string, which read clears first so that it
 * returns only its own output.
 */
#include "support/config_fixture.h"

#include "yall/strutil.h"

namespace {
void capture(const char* text) { ConfigTest::output() += text; }
}  // namespace

std::string& ConfigTest::output() {
  static std::string out;
  return out;
}

void ConfigTest::SetUp() {
  ResetRunOptions();
  ResetConfigReader();
  config_reader_hooks() = ConfigReaderHooks{};
  SetupGlobals();
  copy_bounded(g_config->home_dir, (dir_.path() + "/").c_str(), sizeof g_config->home_dir);
  output().clear();
  SetConfigConsoleSink(capture);
  platform::set_presenter(&bell_);
}

void ConfigTest::TearDown() {
  // The presenter is a member of this fixture, so the global pointer must be dropped before the
  // fixture is destroyed.
  platform::set_presenter(nullptr);
  SetConfigConsoleSink(nullptr);
  ReleaseGlobals();
  ResetConfigReader();
  config_reader_hooks() = ConfigReaderHooks{};
  ResetRunOptions();
}

std::string ConfigTest::read(const std::string& name) {
  output().clear();
  ReadConfigLines(name.c_str(), 0);
  return output();
}

std::vector<std::string> ConfigTest::robots() const {
  std::vector<std::string> out;
  for (const RobotName& r : g_config->robot_names) out.emplace_back(r.text);
  return out;
}
