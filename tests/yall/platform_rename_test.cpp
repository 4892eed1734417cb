// The platform file layer's rename that never replaces, the read-only
// attribute and setting file times.

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/platform/files.h"

using namespace platform;

// Checks file layer calls against real files in temporary directories, by result, by last_status()
// and by what is on disk afterwards. Each rename case puts something beside "5.msg", tries to
// rename that to "2.msg", and expects either a move or a refusal that leaves both files as they
// were. The second test sets attributes and times and reads them back with stat_path().
TEST(PlatformRename, NeverReplacesWhatIsInTheWay) {
  struct Case {
    const char* label;
    // The name created beforehand; the rename itself goes to "2.msg" each time. An existing
    // "2.MSG" must block it too, even on a file system that tells the two apart.
    const char* target;
    bool make_file, make_dir;
    bool renamed;
  };
  const Case cases[] = {
      {"free name", "2.msg", false, false, true},
      {"a file", "2.msg", true, false, false},
      {"a case variant", "2.MSG", true, false, false},
      {"a directory", "2.msg", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir d;
    d.write("5.msg", "five");
    if (c.make_file) d.write(c.target, "two");
    if (c.make_dir) make_directory(d.file(c.target));
    int r = rename_no_replace(d.file("5.msg"), d.file("2.msg"));
    EXPECT_EQ(r == 0, c.renamed);
    if (c.renamed) {
      EXPECT_EQ(TempDir::read(d.file("2.msg")), "five");
    } else {
      EXPECT_EQ(last_status(), kStatusErrnoBase + EEXIST);
      EXPECT_EQ(TempDir::read(d.file("5.msg")), "five");
      if (c.make_file) {
        EXPECT_EQ(TempDir::read(d.file(c.target)), "two");
      }
    }
  }
  TempDir dir;
  EXPECT_NE(rename_no_replace(dir.file("missing"), dir.file("other")), 0);
  EXPECT_EQ(last_status(), kStatusNotFound);
}

TEST(PlatformRename, ReadOnlyAttributeAndTimes) {
  TempDir dir;
  std::string f = dir.write("file", "x");
  FileStatus st;
  ASSERT_EQ(set_read_only(f, true), 0);
  ASSERT_EQ(stat_path(f, st), 0);
  EXPECT_TRUE(st.read_only);
  ASSERT_EQ(set_read_only(f, false), 0);
  ASSERT_EQ(stat_path(f, st), 0);
  EXPECT_FALSE(st.read_only);
  // Access time comes first, then modification time; two different values would reveal a swap.
  ASSERT_EQ(set_file_times(f, 1000000000, 1577880000), 0);
  ASSERT_EQ(stat_path(f, st), 0);
  EXPECT_EQ(st.access_time, 1000000000);
  EXPECT_EQ(st.modify_time, 1577880000);
  EXPECT_NE(set_read_only(dir.file("missing"), true), 0);
  EXPECT_NE(set_file_times(dir.file("missing"), 0, 0), 0);
}
