// The file selector on the headless console over a real directory: one
// existing file taken at once, a directory or a wildcard listed with the
// file-selector keys, the counts with their byte totals, nothing found,
// and the directory the chosen files are given with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/compose/attach_list.h"
#include "app/keys/key_file.h"
#include "app/keys/key_table.h"
#include "header_form_fixture.h"
#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

class FileSelectTest : public header_test::HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    LoadDefaultKeys();
    SortKeyBindings();
    dir_.write("files/alpha.zip", std::string(1234, 'a'));
    dir_.write("files/beta.zip", std::string(5000, 'b'));
    dir_.write("files/gamma.txt", "g");
    files_ = dir_.file("files");
  }
  void TearDown() override {
    ui_test::snapshot_action() = nullptr;
    if (!cwd_.empty()) change_dir(cwd_.c_str());
    HeaderTest::TearDown();
  }
  // ChooseFiles over the script; the names chosen.
  std::vector<std::string> choose(const std::string& spec, const char* keys = "") {
    script(keys);
    entry_ = AttachSpec{};
    copy_bounded(entry_.path, spec.c_str(), sizeof entry_.path);
    ChooseFiles(msg_, " Attach Files ", entry_);
    std::vector<std::string> names;
    for (const PickedFile& f : entry_.picked) names.emplace_back(f.name);
    EXPECT_EQ(entry_.count, static_cast<int32_t>(names.size()));
    return names;
  }
  using Names = std::vector<std::string>;
  TempDir dir_;
  std::string files_, cwd_;
  AttachSpec entry_;
};

TEST_F(FileSelectTest, ANameOfOneExistingFileIsTakenWithoutTheList) {
  bool shown = false;
  ui_test::snapshot_action() = [&] { shown = true; };
  EXPECT_EQ(choose(files_ + "/BETA.ZIP", "{F2}"), Names{"beta.zip"});
  EXPECT_FALSE(shown);
  EXPECT_EQ(std::string(entry_.path), files_ + "/");
  ClearStuffedKeys();
}

TEST_F(FileSelectTest, TheKeysTagTheFilesThatAreTaken) {
  struct Case {
    const char* keys;
    Names want;
  } cases[] = {
      {"{Enter}", {"alpha.zip"}},                        // nothing tagged: the file under the bar
      {"{Ins}{Ins}{Enter}", {"alpha.zip", "beta.zip"}},  // tagged ones only, not the bar's
      {"{Ins}{Up} {Enter}", {"beta.zip"}},               // Space untags and moves down
      {"{CtrlEnter}{Del}{Enter}", {"beta.zip", "gamma.txt"}},
      {"{CtrlEnter}{CEnd}{End}{Enter}", {"gamma.txt"}},
      {"{Ins}{Ins}{Esc}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(choose(files_, c.keys), c.want) << "a directory lists all its files";
  }
}

TEST_F(FileSelectTest, TheCountsShowTaggedAndListedFilesAndBytes) {
  std::vector<std::string> screen;
  ui_test::snapshot_action() = [&] {
    for (int i = 0; i < 25; ++i) screen.push_back(row(i));
  };
  EXPECT_EQ(choose(files_ + "/*.zip", "{Ins}{Ins}{F2}{Enter}"), (Names{"alpha.zip", "beta.zip"}));
  ASSERT_EQ(screen.size(), 25u);
  // List height 16: the counts on rows 12-15 of the window, screen 19-22.
  EXPECT_EQ(screen[19].substr(47, 31), "Selected Files                2");
  EXPECT_EQ(screen[20].substr(47, 31), "         Bytes            6.234");
  EXPECT_EQ(screen[21].substr(47, 31), "Total    Files                2");
  EXPECT_EQ(screen[22].substr(47, 31), "         Bytes            6.234");
  EXPECT_NE(screen[7].find("alpha.zip"), std::string::npos) << screen[7];
  EXPECT_EQ(screen[7][1], '\x10') << "the tag mark";
  EXPECT_NE(screen[6].find(" Attach Files "), std::string::npos) << screen[6];
}

TEST_F(FileSelectTest, NothingFoundWaitsForAKeyAndChoosesNothing) {
  std::string status;
  ui_test::snapshot_action() = [&] { status = StatusText(); };
  SetStatusText("Before");
  EXPECT_EQ(choose(files_ + "/*.arj", "{F2}x"), Names{});
  EXPECT_EQ(status, "Press any key to continue");
  EXPECT_STREQ(StatusText(), "Before") << "the status line is given back";
}

TEST_F(FileSelectTest, ARelativeSpecificationIsGivenWithTheCurrentDirectory) {
  cwd_ = platform::current_directory();
  ASSERT_EQ(change_dir(dir_.path().c_str()), 0);
  EXPECT_EQ(choose("files/a*.zip"), Names{"alpha.zip"}) << "one match is taken without the list";
  EXPECT_EQ(std::string(entry_.path), platform::current_directory() + "/files/");
  // An empty specification lists the current directory.
  ASSERT_EQ(change_dir(files_.c_str()), 0);
  EXPECT_EQ(choose("", "{End}{Enter}"), Names{"gamma.txt"});
  EXPECT_EQ(std::string(entry_.path), files_ + "/");
}

}  // namespace
