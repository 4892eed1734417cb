// File attaches and requests saved into a real *.MSG netmail area: the
// subjects that make a netmail a file attach by themselves, file-request
// subjects with passwords, and an attach of more files than one subject
// holds saved as a series of netmails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/attach_list.h"
#include "app/compose/edit_loop.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/scan/current_area.h"
#include "app/text/parser.h"
#include "app/text/tokens_text.h"
#include "edit_fixture.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

// Runs typed subjects through BuildAttachList, and one attach that is too long for a subject
// through SaveComposedMsg. SetUp connects the edit loop to the real splitting code, start()
// prepares a fresh netmail, and build() returns the subject as the list code rewrote it. The tests
// then compare that subject with the attributes and with the list behind attach_list(). That list
// and the drive map outlive a test, so TearDown resets both.
class AttachTest : public EditLoopTest {
 protected:
  void SetUp() override {
    EditLoopTest::SetUp();
    edit_loop_hooks().split_file_messages = SplitFileMessages;
    // Goes by total, the number of files, so a list filled by hand has to set it as well as its
    // entries.
    edit_loop_hooks().attach_list_has_entries = [] { return attach_list().total > 0; };
    make_dir(path("files").c_str());
    g_config->zonegate = 0;
  }
  void TearDown() override {
    EmptyAttachList();
    platform::set_drive_map("");
    EditLoopTest::TearDown();
  }
  std::string file(const std::string& name) {
    return dir_.write("files/" + name, "contents of " + name + "\n");
  }
  // A new netmail to 2:5030/7 with a typed body.
  MsgRecord& start(const char* typed = "Here are the files.\r") {
    // Cases call start() in a loop; the area is entered only when it is not already the current
    // one.
    if (CurrentArea() != &area(kNetmail)) Enter(kNetmail);
    PrepareNew("");
    MsgRecord& m = *message_;
    ReplaceRawText(m, typed, std::strlen(typed), 256);
    ParseMessageText(CurrentArea(), m, 80, 1);
    return m;
  }
  std::string build(MsgRecord& m, const std::string& typed) {
    // BuildAttachList rewrites the subject in place, so it gets a writable copy of the typed text.
    char subject[1301];
    copy_bounded(subject, typed.c_str(), sizeof subject);
    BuildAttachList(m, subject);
    return subject;
  }
};

TEST_F(AttachTest, ASubjectNamingAPathMakesTheNetmailAFileAttach) {
  const std::string a = file("a.txt");
  // Drives C and A lead to the same directory, so a:\a.txt is not refused for want of a mapping.
  // Drive B has none.
  platform::set_drive_map("C=" + path("files") + ",A=" + path("files"));
  struct Case {
    std::string subject;
    bool attach;
  } cases[] = {
      {"c:\\a.txt", true}, {"^C:/a.txt", true}, {a, true}, {"a:\\a.txt", false}, {"b:/a.txt", false},
      {"Meeting at 5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    MsgRecord& m = start();
    const std::string subject = build(m, c.subject);
    // No attribute is set beforehand: the path in the subject alone has to bring the attach
    // attribute.
    EXPECT_EQ(m.attr.has(kAttrAtt), c.attach);
    if (c.attach) {
      EXPECT_EQ(attach_list().total, 1);
      // The mapped path replaces the typed one and a leading ^ stays: "^C:/a.txt" becomes "^"
      // followed by the full path of a.txt.
      EXPECT_EQ(subject, (c.subject[0] == '^' ? "^" : "") + a);
    } else {
      EXPECT_EQ(subject, c.subject);
      // The attaching cases run first, so a total of 0 also shows that nothing of their list is
      // left.
      EXPECT_EQ(attach_list().total, 0);
    }
  }
}

// A password belongs to the name before it and is no entry of its own: three words give two
// entries. "!early" has no name before it and is dropped. Names and passwords come back in upper
// case.
TEST_F(AttachTest, FileRequestSubjectsKeepPasswordsAfterTheirNames) {
  struct Case {
    const char* typed;
    int entries;
    const char* rebuilt;
  } cases[] = {
      {"files.zip !secret nodelist.zip", 2, "FILES.ZIP !SECRET NODELIST.ZIP"},
      {"!early files.zip", 1, "FILES.ZIP"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MsgRecord& m = start();
    m.attr.set(kAttrFrq);
    EXPECT_EQ(build(m, c.typed), c.rebuilt);
    EXPECT_EQ(static_cast<int>(attach_list().entries.size()), c.entries);
  }
  EXPECT_TRUE(attach_list().entries.empty());
}

// Unlike the file request above, the path and password keep their case here.
TEST_F(AttachTest, AnUpdateRequestTakesFilesWithTheirPasswords) {
  const std::string a = file("a.txt");
  MsgRecord& m = start();
  m.attr.set(kAttrUrq);
  EXPECT_EQ(build(m, "!early " + a + " !secret"), a + " !secret");
  ASSERT_EQ(attach_list().entries.size(), 1u);
  EXPECT_STREQ(attach_list().entries[0].password, "!secret");
  EXPECT_EQ(attach_list().entries[0].del, 0);
}

// The request attribute is set, so only the kind of area can keep the list empty and the subject
// in lower case.
TEST_F(AttachTest, OutsideNetmailNoListIsBuilt) {
  Enter(kChat);
  PrepareNew("");
  message_->attr.set(kAttrFrq);
  EXPECT_EQ(build(*message_, "files.zip"), "files.zip");
  EXPECT_EQ(attach_list().total, 0);
}

TEST_F(AttachTest, FilesThatDoNotFitOneSubjectAreSavedAsSeveralNetmails) {
  // Entries of 30 characters: the directory, a name and the blank. Two
  // fit into one subject of 71, three do not.
  const std::string dir = "/f/";
  std::vector<std::string> names;
  // 22 letters and ".txt" make 26 characters; "/f/" brings the path to 29 and the blank to 30.
  // Three entries would need about 90.
  for (char c = 'a'; c <= 'e'; ++c) names.push_back(std::string(22, c) + ".txt");
  MsgRecord& m = start();
  m.attr.set(kAttrAtt);
  AttachSpec entry;
  copy_bounded(entry.path, dir.c_str(), sizeof entry.path);
  for (const std::string& n : names) {
    PickedFile f;
    copy_bounded(f.name, n.c_str(), sizeof f.name);
    entry.picked.push_back(f);
  }
  // The expected split rests on this length, so the test stops here if an entry is built
  // differently.
  ASSERT_EQ(FileSubjectEntry(entry, 0, false).size(), 30u);
  // The list is filled by hand, so the count has to be set before the entry is copied into it.
  entry.count = 5;
  attach_list().entries.push_back(entry);
  attach_list().total = 5;
  copy_bounded(m.subject, (dir + names[0]).c_str(), sizeof m.subject);
  SaveComposedMsg(kComposeNew, m);

  // Five files at two to a subject make netmails of 2, 2 and 1.
  ASSERT_EQ(Count(kNetmail), 3u);
  const std::vector<std::string> subjects = {dir + names[0] + " " + dir + names[1],
                                             dir + names[2] + " " + dir + names[3], dir + names[4]};
  for (uint32_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // The saved netmails are read back as numbers 2 to 4, while the expected subjects are indexed
    // from 0.
    EditRecord saved = SavedHeader(kNetmail, n + 1);
    EXPECT_EQ(std::string(saved->subject), subjects[n - 1]);
    EXPECT_TRUE(saved->attr.has(kAttrAtt));
    const std::string text = SavedText(kNetmail, n + 1);
    // Only the first netmail of the series carries the typed body; the address line checked next
    // must be in each.
    EXPECT_EQ(text.find("Here are the files.") != std::string::npos, n == 1) << text;
    EXPECT_NE(text.find("^AINTL 2:5030/7 2:5020/100"), std::string::npos) << text;
  }
  // The status counts files, 5 of 5, and not the three netmails.
  EXPECT_STREQ(StatusText(), "File Attaching [5/5] to 2:5030/7.0");
  EXPECT_NE(std::string(m.txt).find("Here are the files."), std::string::npos) << "the message keeps its own text";
}

}  // namespace
