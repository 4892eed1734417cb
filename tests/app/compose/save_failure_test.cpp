// A composed message that the base does not take: a damaged JAM base, a
// *.MSG netmail directory on a read-only disk, and full disks that stop the
// writes part-way (the platform layer's fault seam, on the base's files
// only). Each save records nothing for the tosser (no export line, no
// exit-code bit, no unsent count), tells the user the file and the reason,
// logs it, and keeps the typed text in the editor file under the recovery
// marker. The same message saves once the fault is gone.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/edit_loop.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "edit_fixture.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

using Lines = std::vector<std::string>;

// Keeps every text the wait window shows.
class NoticeServices : public ApplicationServices {
 public:
  Lines notices;
  NoticeServices() { SetApplicationServices(this); }
  ~NoticeServices() override { SetApplicationServices(nullptr); }
  void show_wait_window(const char* text) override {
    if (text) notices.push_back(text);
    ApplicationServices::show_wait_window(text);
  }
};

class SaveFailureTest : public EditLoopTest {
 protected:
  void SetUp() override {
    EditLoopTest::SetUp();
    g_editor_settings->options &= static_cast<uint8_t>(~kEditBuiltin);
  }
  // Edits a new message in the area and saves it under the faults.
  void EditAndSave(int index, const platform::FileFaults& faults) {
    Area& a = Enter(index);
    copy_bounded(a.context->origin, "Home of Carl", sizeof a.context->origin);
    PrepareNew();
    SetTemplate("@position\n");
    // The editor writes the body and keeps the trailer lines of the file.
    SetEditorScript(
        "{ printf 'Hello All,\\n\\nSee you.\\n'; grep -e '^---' -e '^ [*] Origin' \"$1\"; } > \"$1.new\"; mv \"$1.new\" \"$1\"");
    ASSERT_EQ(Edit(), kComposeSave);
    platform::set_file_faults(faults);
    SaveComposedMsg(args_.mode, *message_);
    platform::set_file_faults({});
  }
  void TearDown() override {
    platform::set_file_faults({});
    EditLoopTest::TearDown();
  }
};

TEST_F(SaveFailureTest, AMessageTheBaseDoesNotTakeIsKeptAndNothingIsExported) {
  struct Case {
    const char* label;
    int area;
    const char* base;      // the base's path under the home
    bool damage;           // the JAM header file has no signature
    int refuse_errno;      // opens for writing fail so
    int64_t write_budget;  // bytes the disk still takes (-1: no limit)
    const char* reason;
  };
  const Case cases[] = {
      {"damaged JAM base", kChat, "FIDO.CHAT", true, 0, -1, "the base header is damaged"},
      {"read-only netmail directory", kNetmail, "NETMAIL", false, EROFS, -1, "Read-only file system"},
      {"full disk under the JAM base", kTech, "FIDO.TECH", false, 0, 40, "No space left on device"},
      {"full disk after the JAM text", kOther, "OTHER.TALK", false, 0, 300, "No space left on device"},
      {"full disk under the netmail", kNetmail, "NETMAIL", false, 0, 100, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.damage) dir_.write(std::string(c.base) + ".jhr", std::string(1024, 'x'));
    NoticeServices notices;
    LogCapture log;
    platform::FileFaults faults;
    faults.refuse_write_opens = c.refuse_errno;
    faults.write_budget = c.write_budget;
    faults.only_under = path(c.base);
    EditAndSave(c.area, faults);

    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(unsent_saved[1] + unsent_saved[2], 0);
    EXPECT_TRUE(FileLines("exported.lst").empty());
    EXPECT_TRUE(FileLines("echomail.jam").empty());
    EXPECT_TRUE(FileLines("netmail.jam").empty());

    ASSERT_FALSE(notices.notices.empty());
    bool told = false;
    for (const std::string& n : notices.notices)
      told = told || (n.rfind(" NOT saved: ", 0) == 0 && n.find(std::string(": ") + c.reason + " ") != std::string::npos);
    EXPECT_TRUE(told) << notices.notices.back();
    const Lines logged = log.lines();
    size_t at = 0;
    const std::string head = std::string("! A message could not be saved in ") + area(c.area).echoid() + ".";
    while (at < logged.size() && logged[at] != head) ++at;
    ASSERT_LT(at + 1, logged.size()) << head;
    EXPECT_EQ(logged[at + 1].rfind(": " + path(c.base), 0), 0u) << logged[at + 1];
    EXPECT_NE(logged[at + 1].find(std::string(": ") + c.reason + "."), std::string::npos) << logged[at + 1];

    // The typed text waits in the editor file for the next edit; the
    // control lines and the trailer are made again by the next save.
    EXPECT_EQ(FileLines("yelvar.msg"), (Lines{kEditorMarker, "Hello All,", "", "See you."}));
    EXPECT_EQ(std::filesystem::status(path("yelvar.msg")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    CloseArea(area(c.area));
    if (c.damage) continue;
    // The base is as it was: empty.
    OpenArea(area(c.area));
    EXPECT_EQ(area(c.area).msgnos.count, 0);
    CloseArea(area(c.area));
  }
}

// A text larger than the maximum message size would be read back cut (its
// tearline and origin lost without a word): the save is refused and the
// text kept, as for a base that does not take it.
TEST_F(SaveFailureTest, ATextLargerThanTheMaximumMessageSizeIsRefused) {
  const int32_t saved_most = msgbase_settings.maxtext;
  msgbase_settings.maxtext = 60;
  NoticeServices notices;
  EditAndSave(kChat, {});
  msgbase_settings.maxtext = saved_most;
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(FileLines("exported.lst").empty());
  bool told = false;
  for (const std::string& n : notices.notices)
    told = told || (n.rfind(" NOT saved: ", 0) == 0 &&
                    n.find("FIDO.CHAT: the text of 120 bytes is larger than the maximum message size of 60 bytes") !=
                        std::string::npos);
  EXPECT_TRUE(told) << (notices.notices.empty() ? "" : notices.notices.back());
  EXPECT_EQ(FileLines("yelvar.msg"), (Lines{kEditorMarker, "Hello All,", "", "See you."}));
  CloseArea(area(kChat));
  OpenArea(area(kChat));
  EXPECT_EQ(area(kChat).msgnos.count, 0);
  CloseArea(area(kChat));
}

TEST_F(SaveFailureTest, OnceTheDiskHasRoomTheSameMessageSavesAndIsExported) {
  platform::FileFaults full;
  full.write_budget = 0;
  full.only_under = path("FIDO.CHAT");
  EditAndSave(kChat, full);
  EXPECT_EQ(exit_code, 0);
  CloseArea(area(kChat));
  EditAndSave(kChat, {});
  EXPECT_EQ(exit_code, 4);
  EXPECT_EQ(FileLines("exported.lst"), Lines{"FIDO.CHAT"});
  EXPECT_EQ(SavedText(kChat, 1),
            "^AMSGID: 2:5020/100.5@fidonet SERIAL|Hello All,||See you.||--- Yelvar/LNX 3.0.0|"
            " * Origin: Home of Carl (2:5020/100.5)|");
}

}  // namespace
