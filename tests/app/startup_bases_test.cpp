// Start-up between the configuration and the bases: the main address for
// areas without one, the refusals (no mail area, no user name, no key
// binding) with their log lines and errorlevel 33, the locking decision,
// the settings handed to the drivers and the start of the formats in use.

#include "app/startup_bases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/config/area_definitions_fixture.h"
#include "app/config/keywords_address.h"
#include "app/keys/key_table.h"
#include "support/logcapture.h"
#include "ymb3/fido.h"
#include "ymb3/jam.h"

namespace {

// The driver settings are one global, so SetUp keeps a copy once the base class is ready. TearDown
// ends both drivers before it puts the copy back and lets the base class clean up.
class StartupBases : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
    saved_ = msgbase_settings;
  }
  void TearDown() override {
    JamExit();
    FidoExit();
    msgbase_settings = saved_;
    AreaDefTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  MsgBaseSettings saved_{};
};

TEST_F(StartupBases, AreasWithoutAnAddressGetTheMainOne) {
  load("AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail\n"
       "AREADEF FIDO.TEST \"Test\" F ECHO JAM /jam/fidotest\n");
  AssignMainAddress();  // no address configured: nothing to give
  EXPECT_EQ(area(0).aka.net, 0);
  CfgAddress("2:5020/1");
  CfgAddress("1:2/3");
  // Area 1 gets its address by hand, so the second call must leave it alone and fill only area 0,
  // whose net is still 0. Of the two configured addresses the first, 2:5020/1, is the main one.
  area(1).aka = ftn_node_address(1, 2, 3, 0);
  AssignMainAddress();
  EXPECT_EQ(area(0).aka.compare(ftn_node_address(2, 5020, 1, 0)), 0);
  EXPECT_EQ(area(1).aka.compare(ftn_node_address(1, 2, 3, 0)), 0);
}

TEST_F(StartupBases, RefusalsEndWithErrorlevel33AndSayWhy) {
  struct Case {
    const char* label;
    const char* lines;
    bool bindings;
    const char* reason;  // null: start-up goes on
    const char* advice;
  };
  const char* area = "AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail\n";
  // Kept in a variable of its own, since the cases hold only pointers into its text.
  const std::string with_user = std::string(area) + "USERNAME Test Sysop\n";
  const Case cases[] = {
      {"no area at all", "USERNAME Test Sysop\n", true, "! There do not seem to be any mail areas defined.",
       "+ Advice: Check your setup of mail areas."},
      {"only separators", "AREASEP SEP \"Separator\" 0 ECHO\nUSERNAME Test Sysop\n", true,
       "! There do not seem to be any mail areas defined.", "+ Advice: Check your setup of mail areas."},
      {"no user name", area, true, "! There do not seem to be any USERNAME's defined.",
       "+ Advice: Check your setup of USERNAME's."},
      {"no key binding", with_user.c_str(), false, "! There do not seem to be any command keys defined.",
       "+ Advice: Check your key setup in YELVKEYS.CFG."},
      {"everything there", with_user.c_str(), true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Emptied for each case, as areas, names or bindings left by the case before could satisfy a
    // check that is meant to fail.
    list().ResetAreas();
    g_config->user_names.release();
    g_config->key_bindings.release();
    load(c.lines);
    if (c.bindings) AddKeyBinding(0xFF41, 0x1C0D, 32);
    LogCapture log;
    // The block runs in a child process, so an exit in CheckStartupLists ends only that process
    // and the test goes on. The exit with 0 is reached only when the checks return, which tells a
    // start-up that goes on from a refusal with 33.
    EXPECT_EXIT(
        {
          InstallYelvarServices();
          CheckStartupLists();
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.reason ? 33 : 0), "");
    const std::vector<std::string> lines = log.lines();
    if (!c.reason) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_GE(lines.size(), 3u);
    // Searching backwards from position 0 asks whether the line begins with this text; what
    // follows the bracket is left open.
    EXPECT_EQ(lines[0].rfind("! Config error exit at [", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], c.reason);
    EXPECT_EQ(lines[2], c.advice);
  }
}

TEST_F(StartupBases, LockingOnlyWithSharingAndWorkingLocks) {
  EXPECT_FALSE(LockingWanted(0, home().c_str())) << "sharing off";
  EXPECT_TRUE(LockingWanted(64, home().c_str()));
  EXPECT_FALSE(LockingWanted(64, dir_.file("missing/").c_str())) << "the lock test fails";
}

TEST_F(StartupBases, SettingsForTheDrivers) {
  load("USERNAME Test Sysop\nUSERNAME Second Name\nFILESHARING NO\nSOFTCRASTEXT YES\n");
  run_options().verbose_log = 1;
  g_config->personal_mail_flags = kMsgBaseAllUserNames;
  // The settings are gathered from the loaded keywords, the run options and g_config, so all of
  // these are set before the call. FILESHARING NO turns off both sharemode and locking.
  SetMsgBaseSettings();
  const MsgBaseSettings& s = msgbase_settings;
  EXPECT_EQ(s.sink, &yelvar_log);
  EXPECT_EQ(s.verbose, 1);
  EXPECT_EQ(s.locking, 0);
  ASSERT_EQ(s.usercount, 2);
  EXPECT_STREQ(s.usernames[0], "Test Sysop");
  EXPECT_STREQ(s.usernames[1], "Second Name");
  EXPECT_EQ(s.sharemode, 0);
  EXPECT_EQ(s.softcr, 1);
  EXPECT_EQ(s.flags, kMsgBaseAllUserNames);
  EXPECT_EQ(s.maxtext, 512000);
}

TEST_F(StartupBases, OnlyTheFormatsInUseAreStarted) {
  load("USERNAME Test Sysop\nAREADEF FIDO.TEST \"Test\" F ECHO JAM /jam/fidotest\n");
  SetMsgBaseSettings();
  StartAreaFormats();
  EXPECT_NE(JamDriverSettings(), nullptr);
  EXPECT_EQ(FidoDriverSettings(), nullptr);
  EXPECT_STREQ(StatusText(), "Checking JAM");

  load("AREADEF NETMAIL \"Netmail\" 0 NET FTS1 " + home() + "netmail\n");
  // Set after SetMsgBaseSettings, which is not called again, and still expected in the driver:
  // StartAreaFormats hands the user number over itself.
  g_config->msg_user_number = 7;
  // Ends JAM from the first start, so that the next call starts it again beside the new format.
  JamExit();
  StartAreaFormats();
  ASSERT_NE(FidoDriverSettings(), nullptr);
  EXPECT_EQ(FidoDriverSettings()->usernumber, 7);
  EXPECT_STREQ(StatusText(), "Checking JAM") << "JAM is started after *.MSG";
}

}  // namespace
