// The file picker on the screen grid over a temporary directory tree: the
// listing and its order, walking into subdirectories and back up, the
// wildcard and its case rule, and the current directory left as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "picker_fixture.h"
#include "support/tempdir.h"
#include "yall/filepick.h"
#include "yall/platform/files.h"

namespace {

using namespace picker_test;

TEST(PickFileEntryCompare, DirectoriesFirstThenByName) {
  struct Row {
    const char* label;
    const char* a;
    const char* b;
    bool case_sensitive;
    int sign;
  };
  // A trailing "/" marks a directory. It is left out of the comparison because "-" sorts before
  // "/" and would put "ab-/" ahead of "ab/".
  const Row rows[] = {
      {"equal", "a.txt", "a.txt", false, 0},
      {"a directory before a file", "zz/", "a.txt", false, -1},
      {"a file after a directory", "a.txt", "../", false, 1},
      {"names ignoring case", "Beta/", "alpha/", false, 1},
      {"the exact order breaks a tie", "a.txt", "A.txt", false, 1},
      {"exactly: capitals first", "Beta/", "alpha/", true, -1},
      {"the separator takes no part", "ab/", "ab-/", false, -1},
      {"a shorter name first", "ab", "abc", false, -1},
  };
  for (const Row& r : rows) {
    const int got = PickFileEntryCompare(r.a, r.b, r.case_sensitive);
    // Only the sign of the result matters to a sort, so it is reduced to -1, 0 or 1.
    EXPECT_EQ((got > 0) - (got < 0), r.sign) << r.label;
  }
}

// The process's current directory, put back at the end of the scope.
struct CwdGuard {
  // Read when the guard is created, so the guard must stand before the first change_dir of its
  // scope.
  std::string saved = platform::current_directory();
  ~CwdGuard() { change_dir(saved.c_str()); }
};

// Builds a small directory tree for each test and runs the picker over it. root_ is the tree's
// path as the system reports it, and start_ is the current directory that must be back in place
// when the test ends.
class FilePickerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // Capitals and small letters are mixed so that the two case rules give different matches and a
    // different order.
    for (const char* name : {"b.txt", "A.TXT", "c.log", "notes", "sub/inner.txt"}) tmp_.write(name, "x");
    for (const char* name : {"sub/deep", "Alpha", "empty", "Zed"}) make_dir(tmp_.file(name).c_str());
    // The path as the system reports it (the temporary area may lie behind
    // a symbolic link).
    CwdGuard guard;
    change_dir(tmp_.path().c_str());
    root_ = platform::current_directory();
    start_ = guard.saved;
    // A known text, so that a test can tell whether a cancelled pick wrote to the result.
    std::strcpy(result_, "untouched");
  }
  void TearDown() override {
    // Checked after every test, so a picker that is cancelled or refused must also return to the
    // directory it started from.
    EXPECT_EQ(platform::current_directory(), start_);
    PickerTest::TearDown();
  }
  char* pick(const std::string& mask, int case_sensitive = 0, int c2 = 79, size_t size = kPathBufSize) {
    return PickFile(1, 0, 12, c2, 0, kBorder, kNormal, kBar, 1, mask.c_str(), result_, count_open, case_sensitive,
                    size);
  }
  // The window covers rows 1 to 12 and columns 0 to 79; this is what its border leaves free. It
  // holds only for the default c2.
  static constexpr Interior kView{2, 1, 11, 78};
  TempDir tmp_;
  std::string root_, start_;
  char result_[kPathBufSize];
};

TEST_F(FilePickerTest, ListsSubdirectoriesBeforeTheMatchingFiles) {
  struct Row {
    const char* label;
    int case_sensitive;
    std::vector<std::string> entries;
  };
  // "*.txt" finds A.TXT only when case is ignored. The exact order puts Zed/ before empty/, since
  // capitals sort first.
  const Row rows[] = {
      {"ignoring case", 0, {"../", "Alpha/", "empty/", "sub/", "Zed/", "A.TXT", "b.txt"}},
      {"case sensitive", 1, {"../", "Alpha/", "Zed/", "empty/", "sub/", "b.txt"}},
  };
  for (const Row& r : rows) {
    press({kShot, kEsc});
    EXPECT_EQ(pick(tmp_.file("*.txt"), r.case_sensitive), nullptr) << r.label;
    ASSERT_EQ(g_shots.size(), 1u) << r.label;
    EXPECT_EQ(words(g_shots[0], kView), r.entries) << r.label;
    const std::string title = " " + root_ + "/*.txt ";
    // Only the first 76 characters are looked for, because a long temporary path can make the
    // title wider than the window.
    EXPECT_NE(grid_row(g_shots[0], 1).find(title.substr(0, std::min<size_t>(title.size(), 76))), std::string::npos)
        << r.label;
    EXPECT_STREQ(result_, "untouched") << r.label;
    g_shots.clear();
  }
}

TEST_F(FilePickerTest, WalksUpAndDownAndReturnsTheFullPath) {
  g_opened = 0;
  // Home puts the bar on "../" and Enter goes up from sub; "b" then moves to b.txt and Enter takes
  // it.
  press({kShot, kHome, kEnter, kShot, chr('b'), kEnter});
  EXPECT_EQ(pick(tmp_.file("sub/*.txt")), result_);
  EXPECT_EQ(std::string(result_), root_ + "/b.txt");
  // One opening for the listing of sub and one for its parent.
  EXPECT_EQ(g_opened, 2);
  ASSERT_EQ(g_shots.size(), 2u);
  EXPECT_EQ(words(g_shots[0], kView), (std::vector<std::string>{"../", "deep/", "inner.txt"}));
  EXPECT_EQ(words(g_shots[1], kView)[3], "sub/");
}

TEST_F(FilePickerTest, EscInASubdirectoryGivesNothing) {
  // "s" and Enter go into sub and "i" moves to inner.txt. Esc there ends the whole pick instead of
  // going back up one level.
  press({chr('s'), kEnter, chr('i'), kEsc});
  EXPECT_EQ(pick(tmp_.file("*.txt")), nullptr);
  EXPECT_STREQ(result_, "untouched");
  EXPECT_EQ(window_manager.active, nullptr);
}

TEST_F(FilePickerTest, AnEmptyDirectoryListsOnlyTheWayUp) {
  press({kShot, kEnter, kShot, kEsc});
  EXPECT_EQ(pick(tmp_.file("empty/*.txt")), nullptr);
  ASSERT_EQ(g_shots.size(), 2u);
  EXPECT_EQ(words(g_shots[0], kView), std::vector<std::string>{"../"});
  // Enter on the only entry leads to the parent: "../", four directories and two text files.
  EXPECT_EQ(words(g_shots[1], kView).size(), 7u);
}

TEST_F(FilePickerTest, ADirectoryThatCannotBeEnteredGivesNothing) {
  const Grid before = window_test::snapshot();
  press({kEnter});
  EXPECT_EQ(pick(tmp_.file("missing/*.txt")), nullptr);
  // The Enter is still waiting, so the picker gave up before it read a key.
  EXPECT_EQ(keys_.pending(), 1u);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}

TEST_F(FilePickerTest, ARelativeMaskStartsInTheCurrentDirectory) {
  // Goes out of scope before TearDown runs, which expects the starting directory again.
  CwdGuard guard;
  change_dir(root_.c_str());
  for (const char* mask : {"sub/*.txt", "sub\\*.txt"}) {
    press({kEnd, kEnter});
    EXPECT_EQ(pick(mask), result_) << mask;
    EXPECT_EQ(std::string(result_), root_ + "/sub/inner.txt") << mask;
    // The picker went into sub to list it and must have come back.
    EXPECT_EQ(platform::current_directory(), root_) << mask;
  }
  press({kEnd, kEnter});
  EXPECT_EQ(pick("*.log"), result_);
  EXPECT_EQ(std::string(result_), root_ + "/c.log");
}

TEST_F(FilePickerTest, APathLongerThanTheResultIsRefused) {
  // End puts the bar on b.txt, the last entry.
  press({kEnd, kEnter});
  EXPECT_EQ(pick(tmp_.file("*.txt"), 0, 79, root_.size() + 6), nullptr);  // "/b.txt" needs 7 more
  press({kEnd, kEnter});
  EXPECT_EQ(pick(tmp_.file("*.txt"), 0, 79, root_.size() + 7), result_);
}

// The entry array starts with room for 100 and doubles: 250 files and
// "../" make it grow twice.
TEST_F(FilePickerTest, AManyEntriesDirectoryGrowsTheList) {
  char name[32];
  for (int i = 0; i < 250; ++i) {
    std::snprintf(name, sizeof name, "many/f%03d.txt", i);
    tmp_.write(name, "");
  }
  // The padded numbers make the name order equal the number order, so End lands on f249.txt.
  press({kEnd, kEnter});
  EXPECT_EQ(pick(tmp_.file("many/*.txt")), result_);
  EXPECT_EQ(std::string(result_), root_ + "/many/f249.txt");
  // Right moves from "../" to the next entry, the first file.
  press({kHome, kRight, kEnter});
  EXPECT_EQ(pick(tmp_.file("many/*.txt")), result_);
  EXPECT_EQ(std::string(result_), root_ + "/many/f000.txt");
}

TEST_F(FilePickerTest, ALongNameWidensTheColumns) {
  tmp_.write("long/a.txt", "x");
  tmp_.write("long/a_rather_long_file_name.txt", "x");
  // 27 characters in 78: two columns, spare 24, gap 8.
  press({kRight, kShot, kEnter});
  // The spare 24 columns are shared by three gaps of 8: before, between and after the two columns.
  // Entries therefore start at screen columns 9 and 44, and the third one wraps to the next row.
  EXPECT_EQ(pick(tmp_.file("long/*.txt")), result_);
  EXPECT_EQ(std::string(result_), root_ + "/long/a.txt");
  ASSERT_EQ(g_shots.size(), 1u);
  EXPECT_EQ(grid_row(g_shots[0], 2).substr(9, 3), "../");
  // The bar covers the full column width: 5 characters and 22 blanks make 27.
  EXPECT_EQ(bar_text(g_shots[0], kView), "a.txt" + std::string(22, ' '));
  EXPECT_EQ(cell(g_shots[0], 2, 1 + 8 + 27 + 8).attr, kBar);
  EXPECT_EQ(grid_row(g_shots[0], 3).substr(9, 27), "a_rather_long_file_name.txt");

  // A window narrower than the name cannot show it.
  const Grid before = window_test::snapshot();
  press({kEnter});
  // With c2 at 20 the interior is 19 columns wide, too few for 27 characters, so no window is
  // drawn.
  EXPECT_EQ(pick(tmp_.file("long/*.txt"), 0, 20), nullptr);
  EXPECT_EQ(window_manager.result, kWinNoFit);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  keys_.clear();
}

}  // namespace
