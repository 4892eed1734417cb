// File status and the small file operations: existence, directories, the
// status record (never opening the path), packed times, shared streams,
// touching, wiping, the record-locking test.

#include <sys/stat.h>  // mkfifo: fixture setup only

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/platform/clock.h"
#include "yall/platform/files.h"
#include "yall/yfile.h"

using namespace platform;

namespace {

// The clock is installed by address, so this object must outlive its use. The destructor body runs
// before the member is destroyed, which means the global clock is reset while the fake still
// exists.
struct FakeClockScope {
  FakeClock fake;
  FakeClockScope() { set_clock(&fake); }
  ~FakeClockScope() { set_clock(nullptr); }
};

// Empties the process-wide drive map on scope exit, also when a failed ASSERT leaves the test
// early. Otherwise later tests would resolve drive letters into a deleted directory.
struct DriveMapReset {
  ~DriveMapReset() { set_drive_map(""); }
};

// The conversion through from_sys is needed because the file clock's epoch need not be the Unix
// one that the seconds count from.
void set_mtime(const std::string& path, int64_t utc_seconds) {
  std::filesystem::last_write_time(
      path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{utc_seconds}}));
}

// As one path component this is far over the 255 bytes that common file systems allow for a name,
// so it makes a path that has to fail.
const std::string k1000(1000, 'p');

}  // namespace

TEST(FileStatus, ExistsAndDirectories) {
  DriveMapReset reset;
  TempDir dir;
  const std::string file = dir.write("Users.Bbs", "x");
  // C: maps to a place that does not exist: a drive root is a directory
  // without a look at the disk.
  set_drive_map("C=" + dir.file("nowhere"));
  // The two answers exclude each other: a directory does not count as an existing file. Names are
  // found whatever their case, a separator behind a plain file makes both answers false, and
  // "C:\\x" fails because the mapped directory is missing while the bare root passes.
  struct Row {
    std::string path;
    bool exists, is_directory;
  } rows[] = {
      {"", false, false},
      {dir.file("missing"), false, false},
      {file, true, false},
      {dir.file("USERS.BBS"), true, false},
      {file + "/", false, false},
      {dir.path(), false, true},
      {dir.path() + "/", false, true},
      {dir.path() + "\\", false, true},
      {"/", false, true},
      {"C:\\", false, true},
      {"c:/", false, true},
      {"C:\\x", false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(file_exists(r.path.c_str()), r.exists) << r.path;
    EXPECT_EQ(is_dir(r.path.c_str()), r.is_directory) << r.path;
  }
  EXPECT_FALSE(file_exists(nullptr));
  EXPECT_FALSE(is_dir(nullptr));
}

TEST(FileStatus, StatRecord) {
  DriveMapReset reset;
  TempDir dir;
  const std::string file = dir.write("f.dat", "12345");
  FileStatRecord st;
  ASSERT_EQ(file_stat(file.c_str(), st), 0);
  EXPECT_EQ(st.mode, kModeRegular | kModeRead | kModeWrite);
  EXPECT_EQ(st.size, 5);
  EXPECT_EQ(st.links, 1);
  EXPECT_EQ(st.drive, 0);
  EXPECT_GT(st.modify_time, 0);

  ASSERT_EQ(file_stat(dir.path().c_str(), st), 0);
  EXPECT_EQ(st.mode, kModeDirectory | kModeExec | kModeRead | kModeWrite);
  EXPECT_EQ(st.size, 0);

  // A FIFO is examined, never opened: opening it would wait for a writer.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(file_stat(fifo.c_str(), st), 0);
  // The mask keeps the file type bits and drops the permission bits, which depend on how the pipe
  // was created.
  EXPECT_EQ(st.mode & 0xF000u, kModeFifo);
  EXPECT_TRUE(file_exists(fifo.c_str()));
  EXPECT_EQ(file_size(fifo.c_str()), 0u);

  ASSERT_EQ(file_stat("/dev/null", st), 0);
  EXPECT_EQ(st.mode & 0xF000u, kModeCharDevice);

  set_drive_map("D=" + dir.path());
  ASSERT_EQ(file_stat("d:\\F.DAT", st), 0);
  // Drives count from 0 for A, so D gives 3. A path without a drive letter gave 0 above, the same
  // number as A.
  EXPECT_EQ(st.drive, 3);
  EXPECT_EQ(st.size, 5);

  // A value that no file here has, so that the 0 expected after the failed call proves the record
  // was cleared and not just left alone.
  st.size = 77;
  EXPECT_EQ(file_stat(dir.file("missing").c_str(), st), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);
  EXPECT_EQ(st.size, 0) << "cleared";
  EXPECT_EQ(file_stat(nullptr, st), -1);
  EXPECT_EQ(file_stat((dir.path() + "/" + k1000).c_str(), st), -1);

  EXPECT_EQ(file_size(file.c_str()), 5u);
  // Failure has its own value because 0 is a real size, as the pipe shows.
  EXPECT_EQ(file_size(dir.file("missing").c_str()), 0xFFFFFFFFu);
}

TEST(FileStatus, PackedTimes) {
  FakeClockScope clock;  // file times read as UTC
  TempDir dir;
  const std::string older = dir.write("older", "");
  const std::string newer = dir.write("newer", "");
  set_mtime(older, 1710510330);  // 2024-03-15 13:45:30
  set_mtime(newer, 1710596730);  // a day later
  // Date word: (2024 - 1980) << 9 is 0x5800, month 3 << 5 is 0x60 and day 15 is 0xF, together
  // 0x586F. Time word: 13 << 11 is 0x6800, 45 << 5 is 0x5A0 and 30 / 2 is 0xF, together 0x6DAF.
  // Seconds are stored halved, so odd ones are lost.
  EXPECT_EQ(file_time(older.c_str()), 0x586F6DAFu) << "time word low, date word high";
  EXPECT_GT(file_time_diff(newer.c_str(), older.c_str()), 0);
  EXPECT_LT(file_time_diff(older.c_str(), newer.c_str()), 0);
  EXPECT_EQ(file_time_diff(older.c_str(), older.c_str()), 0);
  EXPECT_EQ(file_time(dir.file("missing").c_str()), 0u);

  // Dates from 2044 on set the top bit; the difference must not wrap.
  set_mtime(newer, 2400000000);  // 2046
  // 2046 is 66 years after 1980, and 66 << 9 is 0x8400, so the newer value would be negative if
  // the packed word were compared as a signed number.
  EXPECT_GT(file_time_diff(newer.c_str(), older.c_str()), 0);
}

TEST(FileOps, StreamsAndDescriptors) {
  TempDir dir;
  const std::string f = dir.write("s.dat", "0123456789");
  FILE* s = fsopen(f.c_str(), "r+b", kShareDenyWrite);
  ASSERT_NE(s, nullptr);
  // Appending needs write access, which the stream still open above denies; the status tells this
  // from a missing file or a bad mode.
  EXPECT_EQ(fsopen(f.c_str(), "ab", kShareDenyNone), nullptr);
  EXPECT_EQ(last_status(), kStatusLocked);
  EXPECT_EQ(fsopen(f.c_str(), "", kShareDenyNone), nullptr);
  EXPECT_EQ(last_status(), kStatusErrnoBase + EINVAL);
  EXPECT_EQ(fsopen(dir.file("none").c_str(), "rb", kShareDenyNone), nullptr);
  EXPECT_EQ(last_status(), kStatusNotFound);

  std::fseek(s, 4, SEEK_SET);
  EXPECT_EQ(stream_length(s), 10);
  EXPECT_EQ(std::ftell(s), 4) << "position unmoved";
  std::fseek(s, 0, SEEK_END);
  std::fputs("ab", s);
  EXPECT_EQ(stream_length(s), 12) << "buffered bytes count";
  // The two appended bytes may still sit in the stream's buffer when the file is cut to 3. The
  // text read after fclose must be "012", which shows that closing does not write them back.
  EXPECT_EQ(stream_chsize(s, 3), 0);
  EXPECT_EQ(stream_length(s), 3);
  EXPECT_EQ(commit_handle(fileno(s)), 0);
  std::fclose(s);
  EXPECT_EQ(TempDir::read(f), "012");

  EXPECT_EQ(stream_length(nullptr), 0);
  EXPECT_EQ(stream_chsize(nullptr, 0), -1);
  EXPECT_EQ(commit_handle(-1), -1);
}

TEST(FileOps, TouchMakeRemoveChange) {
  TempDir dir;
  const std::string f = dir.file("mbunlock.now");
  EXPECT_EQ(touch_file(f.c_str()), 0);
  EXPECT_EQ(file_size(f.c_str()), 0u);
  dir.write("keep.dat", "data");
  // An old time, from 2001, makes the later comparison certain to see the touch, while the
  // contents must stay the same.
  set_mtime(dir.file("keep.dat"), 1000000000);
  EXPECT_EQ(touch_file(dir.file("KEEP.DAT").c_str()), 0);
  EXPECT_EQ(TempDir::read(dir.file("keep.dat")), "data");
  FileStatRecord st;
  file_stat(dir.file("keep.dat").c_str(), st);
  EXPECT_GT(st.modify_time, 1000000000);
  EXPECT_EQ(touch_file(dir.file("no/such/dir").c_str()), -1);

  EXPECT_EQ(make_dir(dir.file("sub").c_str()), 0);
  EXPECT_TRUE(is_dir(dir.file("sub").c_str()));
  EXPECT_EQ(remove_file(f.c_str()), 0);
  EXPECT_FALSE(file_exists(f.c_str()));
  EXPECT_EQ(remove_file(f.c_str()), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);

  // The current directory belongs to the whole process, so it is saved here and restored at the
  // end, before the temporary directory goes away.
  const std::string home = current_directory();
  EXPECT_EQ(change_dir((dir.path() + "/SUB/").c_str()), 0);
  EXPECT_EQ(current_directory(), dir.file("sub"));
  EXPECT_EQ(change_dir(dir.file("none/").c_str()), -1);
  EXPECT_EQ(change_dir(nullptr), -1);
  change_directory(home);
}

TEST(FileOps, WipeFile) {
  TempDir dir;
  const std::string f = dir.write("secret.msg", std::string(1500, 'S'));
  {
    // The inner scope ends this hold, and the same call then succeeds. A refused wipe must leave
    // the full 1500 bytes, not a partly overwritten file.
    yfile holder(f.c_str(), kOpenRead, kShareDenyWrite);
    EXPECT_FALSE(wipe_file(f.c_str())) << "a held file is left alone";
    EXPECT_EQ(file_size(f.c_str()), 1500u);
  }
  EXPECT_TRUE(wipe_file(f.c_str()));
  EXPECT_FALSE(file_exists(f.c_str()));
  EXPECT_FALSE(wipe_file(f.c_str()));
  EXPECT_FALSE(wipe_file(nullptr));
}

TEST(FileOps, LockTest) {
  TempDir dir;
  EXPECT_TRUE(lock_test((dir.path() + "/").c_str()));
  EXPECT_TRUE(lock_test(dir.path().c_str())) << "a directory named without its separator";
  // Checked after two successful runs, and before the test writes its own plain file into the
  // directory.
  EXPECT_TRUE(list_directory(dir.path()).empty()) << "the probe file is deleted";
  EXPECT_FALSE(lock_test(dir.file("none/").c_str()));
  const std::string file = dir.write("plain", "");
  EXPECT_FALSE(lock_test(file.c_str()));
  EXPECT_FALSE(lock_test((dir.path() + "/" + k1000).c_str()));
}
