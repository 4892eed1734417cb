// The renumber command's two outcomes, and the help screens that the
// drivers call up.

#include <gtest/gtest.h>

#include "app/core/run_values.h"
#include "area_fixture.h"
#include "yall/checksum.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/winmgr.h"

namespace {

// Installs itself as the application's services when built and takes itself out when destroyed, so
// as a fixture member it serves exactly one test.
class RecordingServices : public ApplicationServices {
 public:
  std::vector<uint16_t> sounds;
  std::vector<int32_t> help_categories;
  RecordingServices() { SetApplicationServices(this); }
  ~RecordingServices() override { SetApplicationServices(nullptr); }
  void play_event_sound(uint16_t event) override { sounds.push_back(event); }
  // The category is noted at the moment of the call, because the caller may change it right
  // afterwards.
  void run_help_key() override { help_categories.push_back(window_manager.help_category); }
};

// A driver that renumbers its base into 1..count.
class RenumberingDriver : public SepArea {
 public:
  int renumber() override { return 1; }
};

class RenumberTest : public AreaTest {
 protected:
  void TearDown() override {
    // A stuffed key that nothing read would otherwise be taken by the next test.
    ClearStuffedKeys();
    AreaTest::TearDown();
  }
  RecordingServices services_;
};

TEST_F(RenumberTest, AnAreaThatCannotBeRenumberedSaysSoAndKeepsTheMessage) {
  auto area = MakeJamArea("FIDO.TEST");
  area->marked.AppendNumber(3);
  // Queued beforehand, so that a wait for a key finds one instead of hanging the test.
  StuffKey(kKeyEsc);
  RenumberArea(*area);
  EXPECT_EQ(services_.sounds, std::vector<uint16_t>{keyword_crc("JobFailed")});
  EXPECT_STREQ(StatusText(), "This area cannot be renumbered");
  EXPECT_TRUE(keep_message_shown);
  // The base kept its numbers, so the marked ones are still valid.
  EXPECT_EQ(area->marked.count, 1);
}

TEST_F(RenumberTest, RenumberingEmptiesTheListsOfOldNumbers) {
  struct Case {
    const char* label;
    uint32_t type;
    bool semaphore;
  };
  const Case cases[] = {{"echo area", kAreaEcho, false}, {"net area", kAreaNet, true}};
  copy_bounded(g_config->sem_netmail, "netmail.now", sizeof g_config->sem_netmail);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The file of an earlier row would hide whether this row writes one.
    remove_file(path("netmail.now").c_str());
    Area area(new RenumberingDriver);
    area.driver->type = c.type;
    // Three messages, the count that the status text reports.
    for (uint32_t n : {1u, 2u, 3u}) area.msgnos.AppendNumber(n);
    area.marked.AppendNumber(2);
    area.exported.AppendNumber(3);
    StuffKey(kKeyEsc);
    RenumberArea(area);
    EXPECT_EQ(area.marked.count, 0);
    EXPECT_EQ(area.exported.count, 0);
    EXPECT_STREQ(StatusText(), "3 Messages Renumbered - Press Key");
    EXPECT_FALSE(keep_message_shown);
    // Only the net area leaves the netmail semaphore.
    EXPECT_EQ(file_exists(path("netmail.now").c_str()), c.semaphore);
  }
}

TEST_F(RenumberTest, DriverHelpScreens) {
  // A start value that neither help screen uses, so each change is seen.
  window_manager.help_category = 1234;
  ShowBaseMismatchHelp();
  EXPECT_EQ(services_.help_categories, std::vector<int32_t>{9008});
  EXPECT_EQ(window_manager.help_category, 9008);
  ShowBaseSizeWarning();
  EXPECT_EQ(services_.help_categories, (std::vector<int32_t>{9008, 9002}));
  // The size warning shows 9002 but leaves 1000 behind, whereas the mismatch help leaves its own
  // 9008.
  EXPECT_EQ(window_manager.help_category, 1000);
  // The window manager is shared by all tests, so the category goes back to 0.
  window_manager.help_category = 0;
}

}  // namespace
