// Saving messages through an area and what an unsent one leaves for the
// tosser: the exit-code bits and unsent counters by area kind, the JAM
// export list (with the path mapped back), the QWK, SOUP and configured
// export lists without duplicate lines, the busy-file wait of those lists,
// and the file requests with their flow files.

#include <gtest/gtest.h>

#include <functional>

#include "app/core/run_values.h"
#include "area_fixture.h"
#include "yall/paths.h"
#include "yall/yfile.h"

namespace {

using Lines = std::vector<std::string>;

class SaveTest : public AreaTest {
 protected:
  // Names the configured export list, relative to the test's home. Tests that want no such list
  // empty the name again.
  void SetUp() override {
    AreaTest::SetUp();
    copy_bounded(g_config->sem_exportlist, "exported.lst", sizeof g_config->sem_exportlist);
  }
  // Opens the area, saves m as a new message, closes it; the message number.
  uint32_t SaveNew(Area& area, MsgRecord& m, uint32_t mode = kSaveNew) {
    OpenArea(area);
    SaveMessage(area, mode, m);
    // SaveMessage writes the new number into the record, which is how the caller learns it.
    uint32_t n = m.msgno;
    CloseArea(area);
    return n;
  }
  Lines List(const char* name) const { return FileLines(path(name)); }
};

TEST_F(SaveTest, UnsentEchoMessageInAJamAreaIsListedOnceForTheTosser) {
  auto area = MakeJamArea("FIDO.TEST");
  const std::string base = path("area");
  auto m1 = NewUnsent();
  EXPECT_EQ(SaveNew(*area, *m1), 1u);
  auto m2 = NewUnsent();
  EXPECT_EQ(SaveNew(*area, *m2), 2u);
  // The JAM list holds base path and message number, so two messages make two lines. The
  // configured list holds the echo id alone, so the second save finds its line there and adds
  // none.
  EXPECT_EQ(List("echomail.jam"), (Lines{base + " 1", base + " 2"}));
  EXPECT_EQ(List("exported.lst"), Lines{"FIDO.TEST"});
  // The exit code collects bits: saving two echo messages sets the same bit twice and leaves 4,
  // while the counter goes to 2.
  EXPECT_EQ(exit_code, 4);
  EXPECT_EQ(unsent_saved[2], 2);
  EXPECT_EQ(unsent_saved[0] + unsent_saved[1], 0);

  // The same line in another case or with trailing blanks is there already.
  AppendUniqueLine(path("echomail.jam").c_str(), (base + " 1").c_str());
  AppendUniqueLine(path("exported.lst").c_str(), "fido.test  ");
  EXPECT_EQ(List("echomail.jam").size(), 2u);
  // Read raw to show the line end, CR LF, and that the variant with small letters and blanks was
  // not added.
  EXPECT_EQ(TempDir::read(path("exported.lst")), "FIDO.TEST\r\n");
}

TEST_F(SaveTest, AreaKindDecidesExitBitCounterAndList) {
  struct Case {
    const char* label;
    uint32_t type;
    // The exit bit and the counter follow the base kind: local 1 and 0, net 2 and 1, echo 4 and 2.
    // The e-mail, news and QWK flags change only which other list is used.
    int exit_bit;
    int counter;
    const char* jam_list;    // null: none
    const char* other_list;  // the one list among QWK, SOUP and the configured one
    bool echo_and_number;    // the other list holds "ECHO n", else the echo id alone
  };
  const Case cases[] = {
      {"local", kAreaLocal, 1, 0, nullptr, "exported.lst", false},
      {"net", kAreaNet, 2, 1, "netmail.jam", "exported.lst", false},
      {"e-mail", kAreaNet | kAreaEmail, 2, 1, "netmail.jam", "yelvsoup.lst", true},
      {"echo", kAreaEcho, 4, 2, "echomail.jam", "exported.lst", false},
      {"news", kAreaEcho | kAreaNews, 4, 2, "echomail.jam", "yelvsoup.lst", true},
      {"QWK echo", kAreaEcho | kAreaQwk, 4, 2, "echomail.jam", "yelvqwk.lst", true},
  };
  const char* all_lists[] = {"netmail.jam", "echomail.jam", "exported.lst", "yelvsoup.lst", "yelvqwk.lst"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Lists, exit code and counters all accumulate over saves, so each row starts by clearing
    // them.
    for (const char* l : all_lists) remove_file(path(l).c_str());
    exit_code = 0;
    for (int& n : unsent_saved) n = 0;
    // The type is part of the name, so no two rows share a base and each message is the first of
    // its own.
    const std::string base = std::string("base_") + std::to_string(c.counter) + std::to_string(c.type);
    auto area = MakeJamArea("AREA.X", c.type, base);
    auto m = NewUnsent();
    const uint32_t n = SaveNew(*area, *m);
    EXPECT_EQ(exit_code, c.exit_bit);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(unsent_saved[k], k == c.counter ? 1 : 0);
    for (const char* l : all_lists) {
      // Stays empty for a list this row must not touch; a file that was never written reads as no
      // lines.
      Lines want;
      if (c.jam_list && std::string(l) == c.jam_list) want = {path(base) + " " + std::to_string(n)};
      if (std::string(l) == c.other_list) want = {c.echo_and_number ? "AREA.X " + std::to_string(n) : "AREA.X"};
      EXPECT_EQ(List(l), want) << l;
    }
  }
}

// Local messages are never unsent; the exit code still tells that local
// mail was written, unless the save was a copy. No list names them.
TEST_F(SaveTest, AMessageOfALocalAreaSetsTheLocalExitBitWithoutBeingUnsent) {
  const uint32_t modes[] = {kSaveNew, kSaveChanged, kSaveNew | kSaveApplication};
  for (uint32_t mode : modes) {
    SCOPED_TRACE(mode);
    exit_code = 0;
    for (int& n : unsent_saved) n = 0;
    auto area = MakeJamArea("LOCAL.X", kAreaLocal, "local_" + std::to_string(mode));
    auto m = NewUnsent();
    m->attr.clear(kAttrUns);
    // A changed message must exist first, so that mode starts with a save as new.
    SaveNew(*area, *m, mode == kSaveChanged ? kSaveNew : mode);
    if (mode == kSaveChanged) {
      // Forgets the bit of the preparing save, so that the bit seen below comes from the change
      // alone.
      exit_code = 0;
      OpenArea(*area);
      SaveMessage(*area, kSaveChanged, *m);
      CloseArea(*area);
    }
    const bool copy = mode & kSaveApplication;
    EXPECT_EQ(exit_code, copy ? 0 : 1);
    // Compared with zero, not with 1, because the counter is not cleared after the preparing save
    // of the changed-message row.
    EXPECT_EQ(unsent_saved[0] > 0, !copy);
    EXPECT_EQ(unsent_saved[1] + unsent_saved[2], 0);
    EXPECT_FALSE(file_exists(path("exported.lst").c_str()));
  }
}

TEST_F(SaveTest, WithoutAnExportListSemaphoreOnlyTheJamListIsWritten) {
  // An empty name switches the configured list off; the JAM list does not depend on it.
  g_config->sem_exportlist[0] = 0;
  auto area = MakeJamArea("FIDO.TEST");
  auto m = NewUnsent();
  SaveNew(*area, *m);
  EXPECT_EQ(List("echomail.jam").size(), 1u);
  EXPECT_FALSE(file_exists(path("exported.lst").c_str()));
}

TEST_F(SaveTest, ACopyThatIsNotUnsentChangesNoListCountOrExitCode) {
  auto area = MakeJamArea("FIDO.TEST");
  OpenArea(*area);
  // Taken after opening, since the scan sets the count, and before the save that must not move it.
  const int32_t unread_before = area->last_unread;
  auto m = NewUnsent();
  m->attr.clear(kAttrUns);
  SaveMessage(*area, kSaveNew | kSaveApplication, *m);
  EXPECT_EQ(area->msgnos.count, 1);  // saved,
  EXPECT_EQ(area->last_unread, unread_before);  // but the area's counts are left alone
  CloseArea(*area);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(unsent_saved[2], 0);
  EXPECT_FALSE(file_exists(path("echomail.jam").c_str()));
  EXPECT_FALSE(file_exists(path("exported.lst").c_str()));

  // An unsent copy counts like any unsent message.
  auto unsent = NewUnsent();
  OpenArea(*area);
  SaveMessage(*area, kSaveNew | kSaveApplication, *unsent);
  // The reopening scan counts the earlier copy as unread, and the unsent one adds to it: two
  // messages, none read, gives 2.
  EXPECT_EQ(area->last_unread, 2);
  CloseArea(*area);
  EXPECT_EQ(exit_code, 4);
}

TEST_F(SaveTest, ASentMessageRefreshesTheCountsOnly) {
  auto area = MakeJamArea("FIDO.TEST");
  OpenArea(*area);
  auto m = NewUnsent();
  m->attr.clear(kAttrUns);
  SaveMessage(*area, kSaveNew, *m);
  // One message in the base and none read, so the refresh moves the count from 0 to 1 and flags
  // the change.
  EXPECT_EQ(area->last_unread, 1);
  EXPECT_TRUE(area->state & kAreaUnreadChanged);
  CloseArea(*area);
  EXPECT_EQ(exit_code, 0);
  EXPECT_FALSE(file_exists(path("echomail.jam").c_str()));
}

TEST_F(SaveTest, InternetAreasSaveTheRealNames) {
  struct Case {
    const char* label;
    uint32_t type;
    const char* realby;
    const char* expected_by;
  };
  const Case cases[] = {
      {"e-mail area", kAreaNet | kAreaEmail, "John Doe", "John Doe"},
      {"news area", kAreaEcho | kAreaNews, "John Doe", "John Doe"},
      {"e-mail area without a real name", kAreaNet | kAreaEmail, "", "Test User"},
      {"echo area", kAreaEcho, "John Doe", "Test User"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The real name is part of the base name because two rows have the same type and would
    // otherwise share a base.
    auto area = MakeJamArea("AREA", c.type, std::string("b") + std::to_string(c.type) + c.realby);
    auto m = NewUnsent();
    copy_bounded(m->realby, c.realby, sizeof m->realby);
    SaveNew(*area, *m);
    // The name is replaced in the caller's record itself, not only in what is stored. Without a
    // real name the old one stays.
    EXPECT_STREQ(m->by, c.expected_by);
  }
}

TEST_F(SaveTest, TheJamListNamesTheBaseByTheOtherProgramsPath) {
  // The pair is used backwards here: the local directory in "to" becomes the path in "from", and
  // the separator after it changes too, so mail/fido is listed as C:\MAIL\fido.
  PathMapping& pair = g_config->path_map.append();
  copy_bounded(pair.from, "C:\\MAIL", sizeof pair.from);
  copy_bounded(pair.to, (home() + "mail").c_str(), sizeof pair.to);
  // The directory has to exist before the area is opened, since the base is created in it.
  make_dir(path("mail").c_str());
  auto area = MakeJamArea("FIDO.TEST", kAreaEcho, "mail/fido");
  auto m = NewUnsent();
  SaveNew(*area, *m);
  EXPECT_EQ(List("echomail.jam"), Lines{"C:\\MAIL\\fido 1"});
}

// ---- the busy-file wait of the lists ------------------------------------------

class WaitServices : public ApplicationServices {
 public:
  std::vector<unsigned long> retries;
  std::function<int(unsigned long)> answer;
  WaitServices() { SetApplicationServices(this); }
  ~WaitServices() override { SetApplicationServices(nullptr); }
  // Retry numbers count up from 1, and a call with 0 ends the wait. An answer other than 0 means
  // try again, 0 means give up; the 0 call does not reach the test's answer function.
  int locked_file_wait(unsigned long retry, int, const char*) override {
    retries.push_back(retry);
    return retry && answer ? answer(retry) : 1;
  }
};

TEST_F(SaveTest, AListHeldByAnotherIsWaitedFor) {
  const std::string list = path("exported.lst");
  // Held by pointer so that the answer function can let go of the file in the middle of the wait.
  auto holder = std::make_unique<yfile>();
  ASSERT_NE(holder->open(list.c_str(), platform::kOpenReadWrite | platform::kOpenCreate, platform::kShareDenyAll), -1);
  WaitServices wait;
  wait.answer = [&holder](unsigned long retry) {
    if (retry == 2) holder.reset();
    return 1;
  };
  AppendUniqueLine(list.c_str(), "FIDO.TEST");
  // Attempt 1 finds the file held, the answer to attempt 2 releases it, the next open succeeds and
  // the call with 0 closes the wait.
  EXPECT_EQ(wait.retries, (std::vector<unsigned long>{1, 2, 0}));
  EXPECT_EQ(FileLines(list), Lines{"FIDO.TEST"});
}

TEST_F(SaveTest, GivingUpOnABusyListIsFatal) {
  const std::string list = path("exported.lst");
  yfile holder;
  // Opened with all sharing denied and kept open by the parent while the child tries to get at the
  // list.
  ASSERT_NE(holder.open(list.c_str(), platform::kOpenReadWrite | platform::kOpenCreate, platform::kShareDenyAll), -1);
  // The child installs its own services, and their first answer of 0 turns the busy file into an
  // open error.
  EXPECT_EXIT(
      {
        WaitServices wait;
        wait.answer = [](unsigned long) { return 0; };
        AppendUniqueLine(list.c_str(), "FIDO.TEST");
      },
      ::testing::ExitedWithCode(34), "");
  Lines l = log_.lines();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0].rfind("! Open error exit at [area_export.cpp,", 0), 0u) << l[0];
  EXPECT_EQ(l[1], "! A semaphore file could not be opened.");
  EXPECT_EQ(l[2], ": " + list);
  // The fourth line is checked for its lead only; its wording is left open.
  EXPECT_EQ(l[3].rfind(": ", 0), 0u);
}

TEST_F(SaveTest, AListThatCannotBeCreatedIsFatal) {
  const std::string list = path("no/such/dir/exported.lst");
  // The directory is missing, so creating the list fails although nobody holds it, and the exit is
  // the same as after giving up.
  EXPECT_EXIT(AppendUniqueLine(list.c_str(), "FIDO.TEST"), ::testing::ExitedWithCode(34), "");
  Lines l = log_.lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[1], "! A semaphore file could not be opened.");
  EXPECT_EQ(l[2], ": " + list);
}

}  // namespace
