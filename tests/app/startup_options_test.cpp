// The start-up values of the command line against the configured ones: the
// keys stacked for the first screen (the command line wins unless the
// configured keys replace whatever was typed), and the time-out, start
// area and sort order.

#include "app/startup_options.h"

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "yall/strutil.h"

namespace {

class StartupOptions : public AppTest {
 protected:
  // The characters of the queued keys, in order.
  static std::string queued() {
    std::string out;
    while (keyboard_state.queue) out += static_cast<char>(ReadKey(0) & 0xFF);
    return out;
  }
};

TEST_F(StartupOptions, StartupKeys) {
  struct Case {
    const char* label;
    const char* command_line;
    const char* configured;
    bool replace;
    const char* keys;
    bool typed_kept;  // what was queued and typed ahead before survives
  };
  const Case cases[] = {
      {"none", "", "", false, "", true},
      {"configured only", "", "cfg", false, "cfg", true},
      {"command line only", "cl ", "", false, "cl", true},
      {"both: the command line wins", "cl ", "cfg", false, "cl", true},
      {"the configured keys replace", "cl ", "cfg", true, "cfg", false},
      {"replacing with no configured keys", "cl ", "", true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    copy_bounded(run_options().keystack, c.command_line, sizeof run_options().keystack);
    copy_bounded(g_config->keyboard_stack, c.configured, sizeof g_config->keyboard_stack);
    g_config->switch_bytes[kSwitchKeyb] = c.replace;
    keys_.clear();
    keys_.push(0x41, 'x');
    StuffKey(0x2D00 | 'q');
    StackStartupKeys();
    EXPECT_EQ(queued(), std::string(c.typed_kept ? "q" : "") + c.keys);
    EXPECT_EQ(keys_.pending(), c.typed_kept ? 1u : 0u);
  }
}

TEST_F(StartupOptions, CommandLineValuesOverConfiguredOnes) {
  g_config->timeout = 300;
  copy_bounded(g_config->start_area, "NETMAIL", sizeof g_config->start_area);
  copy_bounded(g_config->arealist_sort, "FYTUE", sizeof g_config->arealist_sort);
  ApplyStartupOptions();
  EXPECT_EQ(g_config->timeout, 300);
  EXPECT_STREQ(run_options().startup_area, "NETMAIL");
  EXPECT_STREQ(g_config->arealist_sort, "FYTUE");

  run_options().startup_timeout = 0;
  copy_bounded(run_options().startup_area, "FIDO.TEST", sizeof run_options().startup_area);
  copy_bounded(run_options().startup_sort_spec, "E", sizeof run_options().startup_sort_spec);
  ApplyStartupOptions();
  EXPECT_EQ(g_config->timeout, 0) << "-T0 switches the time-out off";
  EXPECT_STREQ(run_options().startup_area, "FIDO.TEST");
  EXPECT_STREQ(g_config->arealist_sort, "E");
}

}  // namespace
