// The platform file layer: errno to status, path mapping, case-insensitive
// lookup, share modes, open-file-description byte-range locks, stat without
// opening, unique names.

#include "yall/platform/files.h"

#include <sys/stat.h>  // mkfifo: fixture setup only

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/tempdir.h"

using namespace platform;

namespace {

// Leaves the drive table empty for the next test.
struct DriveMapReset {
  // The table outlives a test, so a mapping left behind would change how later tests resolve drive
  // letters. A destructor also runs when an ASSERT leaves the test early.
  ~DriveMapReset() { set_drive_map(""); }
};

}  // namespace

TEST(PlatformStatus, FromErrno) {
  // The same errno can mean two things, and lock_call tells which: EACCES from a lock call is a
  // lock held by another, kStatusLocked, but from an open it is reported as kStatusErrnoBase +
  // EACCES.
  struct Row {
    const char* label;
    int err;
    bool lock_call;
    int status;
  } rows[] = {
      {"success", 0, false, 0},
      {"missing file", ENOENT, false, kStatusNotFound},
      {"path through a file", ENOTDIR, false, kStatusNotFound},
      {"bad descriptor", EBADF, false, kStatusBadHandle},
      {"flock held by another", EWOULDBLOCK, true, kStatusLocked},
      {"range lock held (EAGAIN)", EAGAIN, true, kStatusLocked},
      {"range lock held (EACCES)", EACCES, true, kStatusLocked},
      {"busy executable", ETXTBSY, false, kStatusLocked},
      // A refusal on open must not look like a lock: the busy-file wait
      // would retry it for ever.
      {"permission refused on open", EACCES, false, kStatusErrnoBase + EACCES},
      {"operation not permitted on open", EPERM, false, kStatusErrnoBase + EPERM},
      {"EPERM from a lock call", EPERM, true, kStatusErrnoBase + EPERM},
      {"EAGAIN outside a lock call", EAGAIN, false, kStatusErrnoBase + EAGAIN},
      {"name exists", EEXIST, false, kStatusErrnoBase + EEXIST},
      {"name too long", ENAMETOOLONG, false, kStatusErrnoBase + ENAMETOOLONG},
  };
  for (const Row& r : rows) EXPECT_EQ(status_from_errno(r.err, r.lock_call), r.status) << r.label;
}

TEST(PlatformStatus, Texts) {
  EXPECT_STREQ(status_text(kStatusNotFound), "No such file or directory");
  EXPECT_STREQ(status_text(kStatusLocked), "Permission denied");
  EXPECT_STREQ(status_text(kStatusBadHandle), "Bad file number");
  EXPECT_STREQ(status_text(kStatusEndOfFile), "Reached the end of the file");
  EXPECT_STREQ(status_text(kStatusErrnoBase + ENOSPC), std::strerror(ENOSPC));
}

TEST(PlatformPaths, NativePathAndDriveTable) {
  DriveMapReset reset;
  // Entries may have blanks around them, a small letter, and a slash at the end of the path. bogus
  // has no equals sign and 7 is not a letter; neither may upset the mappings beside them.
  set_drive_map(" C=/srv/fido/ , d=/mnt/d,R=/, bogus, 7=/x");
  // The mapped directory replaces the drive prefix and one slash joins the rest: C:\MAIL\AREA.DAT
  // gives /srv/fido and /MAIL/AREA.DAT. A mapped drive has no current directory, so C:file lies
  // directly in /srv/fido, and with R mapped to / no second slash appears.
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"", ""},
      {"plain.txt", "plain.txt"},
      {"\\fido\\nodelist", "/fido/nodelist"},
      {"C:\\MAIL\\AREA.DAT", "/srv/fido/MAIL/AREA.DAT"},
      {"c:/mail", "/srv/fido/mail"},
      {"C:", "/srv/fido"},
      {"C:file", "/srv/fido/file"},
      {"D:\\x", "/mnt/d/x"},
      {"R:\\x", "/x"},
      {"R:x", "/x"},
      {"E:\\unmapped\\x", "/unmapped/x"},  // a letter without mapping is dropped
      {"E:rel", "rel"},
  };
  for (const Row& r : rows) EXPECT_EQ(native_path(r.in), r.out) << r.in;
}

TEST(PlatformPaths, HostPathFindsAnyCase) {
  TempDir dir;
  dir.write("Mail/users.bbs", "u");
  // Two names that differ only in case, which needs a file system that tells them apart. Both
  // spellings are asked for below, so taking simply the first match found would fail one of them.
  dir.write("both/a.txt", "lower");
  dir.write("both/A.TXT", "upper");
  const std::string d = dir.path();
  EXPECT_EQ(host_path(d + "/MAIL/USERS.BBS"), d + "/Mail/users.bbs");
  EXPECT_EQ(host_path(d + "\\mail\\Users.Bbs"), d + "/Mail/users.bbs");
  EXPECT_EQ(host_path(d + "/both/A.TXT"), d + "/both/A.TXT") << "an exact match wins";
  EXPECT_EQ(host_path(d + "/both/a.txt"), d + "/both/a.txt");
  // Missing parts keep the case they are given, found parts take the disk's.
  EXPECT_EQ(host_path(d + "/MAIL/NEW.DAT"), d + "/Mail/NEW.DAT");
  EXPECT_EQ(host_path(d + "/NODIR/X/"), d + "/NODIR/X/");
  EXPECT_EQ(host_path(d + "//mail/"), d + "/Mail/");
}

TEST(PlatformOpen, DriveLetterPathOfDosEraFile) {
  DriveMapReset reset;
  TempDir dir;
  dir.write("fido/mail/area.dat", "AREA");
  // Two steps work together here: the table turns C:\MAIL\AREA.DAT into fido/MAIL/AREA.DAT under
  // the temporary directory, and the search regardless of case then finds fido/mail/area.dat.
  set_drive_map("C=" + dir.path() + "/fido");
  // As another program's configuration names it.
  int fd = open_file("C:\\MAIL\\AREA.DAT", kOpenRead, kShareDenyNone);
  ASSERT_GE(fd, 0) << last_status();
  char buf[8] = {};
  EXPECT_EQ(read_file(fd, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "AREA");
  close_file(fd);
}

// A name is opened as written however it reaches the open: plain, with
// backslashes, as the first part of a longer text (no terminating NUL of its
// own), and longer than the room the open copies a plain name into.
TEST(PlatformOpen, NameIsOpenedAsWritten) {
  TempDir dir;
  const std::string segment(200, 'd');
  const std::string deep = segment + "/" + segment + "/" + segment + "/" + segment + "/" + segment + "/x.dat";
  dir.write("a/x.dat", "near");
  dir.write(deep, "deep");
  const std::string plain = dir.file("a/x.dat");
  std::string backslashed = plain;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  // An open that read on to the terminating NUL would look for x.datZZZ, which does not exist.
  const std::string longer = plain + "ZZZ";
  struct Row {
    const char* label;
    std::string_view name;
    const char* bytes;
  };
  // The rows hold views, which own nothing, so the path needs a variable that outlives them; a
  // view of the temporary from dir.file would dangle.
  const std::string deep_path = dir.file(deep);
  const Row rows[] = {
      {"plain", plain, "near"},
      {"backslashes", backslashed, "near"},
      {"part of a longer text", std::string_view(longer.data(), plain.size()), "near"},
      {"longer than the copy's room", deep_path, "deep"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    const int fd = open_file(r.name, kOpenRead, kShareDenyNone);
    ASSERT_GE(fd, 0) << last_status();
    char buf[8] = {};
    EXPECT_EQ(read_file(fd, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, r.bytes);
    close_file(fd);
  }
}

// A fault confined to a directory follows the descriptor opened there, not
// the number: a number closed in one directory and handed out again in the
// other takes the new file's place.
TEST(PlatformOpen, FaultUnderADirectoryFollowsTheDescriptorsFile) {
  TempDir dir;
  const std::string full = dir.write("full/f", "");
  const std::string room = dir.write("room/f", "");
  FileFaults faults;
  faults.write_budget = 0;
  faults.only_under = dir.file("full/");
  // Round 0 opens room first and then full, round 1 the other way round, so a reused number is
  // covered in both directions: from working to failing and from failing to working.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    int fd = open_file(round ? full : room, kOpenWrite, kShareDenyNone);
    ASSERT_GE(fd, 0);
    // The faults are on only around the write; opening and closing run without them. With a write
    // budget of 0 a write under full/ fails at its first byte, and one in room/ is unaffected.
    set_file_faults(faults);
    EXPECT_EQ(write_file(fd, "x", 1), round ? -1 : 1);
    set_file_faults(FileFaults{});
    close_file(fd);
    fd = open_file(round ? room : full, kOpenWrite, kShareDenyNone);
    ASSERT_GE(fd, 0);
    set_file_faults(faults);
    EXPECT_EQ(write_file(fd, "x", 1), round ? 1 : -1);
    set_file_faults(FileFaults{});
    close_file(fd);
  }
}

TEST(PlatformOpen, NewFileReusesCaseVariant) {
  TempDir dir;
  dir.write("new.dat", "old");
  // Creating also looks for other spellings: NEW.DAT finds new.dat, which is truncated and
  // rewritten under its old name. A plain create where case matters would leave two files.
  int fd = open_file(dir.file("NEW.DAT"), kOpenWrite | kOpenCreate | kOpenTruncate, kShareDenyNone);
  ASSERT_GE(fd, 0);
  write_file(fd, "fresh", 5);
  close_file(fd);
  EXPECT_EQ(TempDir::read(dir.file("new.dat")), "fresh");
  EXPECT_EQ(list_directory(dir.path()).size(), 1u);
}

TEST(PlatformOpen, MissingAndPermissions) {
  TempDir dir;
  EXPECT_EQ(open_file(dir.file("none"), kOpenRead, kShareDenyNone), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);
  EXPECT_EQ(open_file(dir.file("none/x"), kOpenRead, kShareDenyNone), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);

  // "Write permission" alone makes an ordinary readable and writable file.
  int fd = open_file(dir.file("w"), kOpenWrite | kOpenCreate, kShareDenyNone, kPermWrite);
  ASSERT_GE(fd, 0);
  close_file(fd);
  FileStatus st;
  ASSERT_EQ(stat_path(dir.file("w"), st), 0);
  EXPECT_FALSE(st.read_only);
  // The permission governs later opens and not the one that creates the file, so a read-only file
  // can be made through a descriptor that is open for writing.
  fd = open_file(dir.file("r"), kOpenWrite | kOpenCreate, kShareDenyNone, kPermRead);
  ASSERT_GE(fd, 0);
  close_file(fd);
  ASSERT_EQ(stat_path(dir.file("r"), st), 0);
  EXPECT_TRUE(st.read_only);
}

TEST(PlatformOpen, ShareModes) {
  // The first open stays in force while the second is tried. The check works both ways: the second
  // is refused because of what the first denies, or because the first already does what the second
  // would deny.
  struct Row {
    const char* label;
    int first_flags, first_share, second_flags, second_share;
    bool second_opens;
  } rows[] = {
      {"deny-write holder keeps a second writer out", kOpenRead, kShareDenyWrite, kOpenReadWrite, kShareDenyNone, false},
      {"deny-write holder lets a plain reader in", kOpenRead, kShareDenyWrite, kOpenRead, kShareDenyNone, true},
      {"deny-write open refused while another writes", kOpenReadWrite, kShareDenyNone, kOpenRead, kShareDenyWrite, false},
      {"deny-none writers share", kOpenReadWrite, kShareDenyNone, kOpenWrite, kShareDenyNone, true},
      {"deny-all keeps a writer out", kOpenRead, kShareDenyAll, kOpenWrite, kShareDenyNone, false},
      {"compatibility-mode writer is exclusive", kOpenWrite, kShareCompat, kOpenWrite, kShareDenyNone, false},
      {"compatibility-mode readers share", kOpenRead, kShareCompat, kOpenRead, kShareCompat, true},
  };
  TempDir dir;
  const std::string f = dir.write("base.dat", "contents");
  for (const Row& r : rows) {
    int a = open_file(f, r.first_flags, r.first_share);
    ASSERT_GE(a, 0) << r.label;
    int b = open_file(f, r.second_flags, r.second_share);
    EXPECT_EQ(b >= 0, r.second_opens) << r.label;
    if (b >= 0)
      close_file(b);
    else
      EXPECT_EQ(last_status(), kStatusLocked) << r.label;
    close_file(a);
    // Once the holder is gone, the refused open goes through.
    b = open_file(f, r.second_flags, r.second_share);
    EXPECT_GE(b, 0) << r.label;
    close_file(b);
  }
}

TEST(PlatformOpen, RefusedTruncatingOpenKeepsContents) {
  TempDir dir;
  const std::string f = dir.write("held.dat", "keep me");
  int a = open_file(f, kOpenRead, kShareDenyAll);
  ASSERT_GE(a, 0);
  // The truncation has to wait until the share check has passed. Handed straight to the system's
  // open, it would empty the file before the refusal.
  EXPECT_EQ(open_file(f, kOpenWrite | kOpenTruncate, kShareDenyNone), -1);
  EXPECT_EQ(last_status(), kStatusLocked);
  close_file(a);
  EXPECT_EQ(TempDir::read(f), "keep me");
}

TEST(PlatformLocks, ByteRangesBelongToTheDescriptor) {
  TempDir dir;
  const std::string f = dir.write("base.dat", std::string(64, 'x'));
  int a = open_file(f, kOpenReadWrite, kShareDenyNone);
  int b = open_file(f, kOpenReadWrite, kShareDenyNone);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);

  // The arguments are offset and length: a holds bytes 0 to 9, so b is refused byte 5 but gets 10
  // to 14.
  ASSERT_EQ(lock_range(a, 0, 10), 0);
  EXPECT_EQ(lock_range(b, 5, 1), -1) << "one process, two descriptors: still a conflict";
  EXPECT_EQ(last_status(), kStatusLocked);
  EXPECT_EQ(lock_range(b, 10, 5), 0) << "the next byte is free";

  // Closing another descriptor of the file keeps a's lock (a POSIX process
  // lock would be dropped here).
  int c = open_file(f, kOpenRead, kShareDenyNone);
  ASSERT_GE(c, 0);
  close_file(c);
  EXPECT_EQ(lock_range(b, 0, 1), -1);

  EXPECT_EQ(unlock_range(a, 0, 10), 0);
  EXPECT_EQ(lock_range(b, 0, 1), 0);
  close_file(a);
  close_file(b);
}

TEST(PlatformLocks, EdgeCases) {
  TempDir dir;
  const std::string f = dir.write("base.dat", "x");
  // Descriptor -1 would fail in a real call, so the result 0 shows that the empty range returns
  // first. To a POSIX lock a length of 0 means everything up to the end of the file, however far
  // it grows.
  EXPECT_EQ(lock_range(-1, 0, 0), 0) << "length 0 makes no call";
  EXPECT_EQ(lock_range(-1, 0, 1), -1);
  EXPECT_EQ(last_status(), kStatusBadHandle);

  int rw = open_file(f, kOpenReadWrite, kShareDenyNone);
  int ro = open_file(f, kOpenRead, kShareDenyNone);
  ASSERT_GE(rw, 0);
  ASSERT_GE(ro, 0);
  EXPECT_EQ(lock_range(rw, -1, 1), -1);
  EXPECT_EQ(last_status(), kStatusErrnoBase + EINVAL);
  // A read-only descriptor can lock (a write lock would need write access);
  // its lock keeps a writer's lock out.
  ASSERT_EQ(lock_range(ro, 0, 1), 0);
  EXPECT_EQ(lock_range(rw, 0, 1), -1);
  EXPECT_EQ(last_status(), kStatusLocked);
  EXPECT_EQ(unlock_range(ro, 0, 1), 0);
  EXPECT_EQ(lock_range(rw, 0, 1), 0);
  close_file(rw);
  close_file(ro);
}

TEST(PlatformStat, NeverOpensThePath) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileStatus st;
  // Opening a FIFO without a writer would block; stat must not.
  ASSERT_EQ(stat_path(fifo, st), 0);
  EXPECT_EQ(st.type, kTypeFifo);

  dir.write("file", "12345");
  ASSERT_EQ(stat_path(dir.file("FILE"), st), 0);
  EXPECT_EQ(st.type, kTypeRegular);
  EXPECT_EQ(st.size, 5u);
  ASSERT_EQ(stat_path(dir.path(), st), 0);
  EXPECT_EQ(st.type, kTypeDirectory);

  EXPECT_EQ(stat_path(dir.file("missing"), st), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);
  // file is no directory, so the system answers ENOTDIR, which status_from_errno reports as not
  // found too.
  EXPECT_EQ(stat_path(dir.file("file/below"), st), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);
  EXPECT_EQ(stat_path("", st), -1);
  EXPECT_EQ(stat_path(std::string(1000, 'n'), st), -1);
  EXPECT_EQ(last_status(), kStatusErrnoBase + ENAMETOOLONG);
}

TEST(PlatformUnique, CreatesNewNamesOnly) {
  TempDir dir;
  // The name is both pattern and result: create_unique writes the chosen characters over the X's
  // and leaves the length, the path, the YTMP in front and the dot as they were.
  std::string name = dir.file("YTMPXXXX.XXX");
  int fd = create_unique(name, kOpenReadWrite, kShareDenyNone);
  ASSERT_GE(fd, 0);
  close_file(fd);
  EXPECT_NE(name, dir.file("YTMPXXXX.XXX"));
  EXPECT_EQ(name.size(), dir.file("YTMPXXXX.XXX").size());
  EXPECT_EQ(name.substr(0, dir.file("YTMP").size()), dir.file("YTMP"));
  EXPECT_EQ(name[name.size() - 4], '.');
  FileStatus st;
  EXPECT_EQ(stat_path(name, st), 0);

  // Without X's there is one name to try; an existing file is never taken
  // over.
  const std::string taken = dir.write("fixed.tmp", "mine");
  std::string fixed = taken;
  // Even with kOpenTruncate the call has to fail before the contents are touched, so "mine" is
  // still there afterwards.
  EXPECT_EQ(create_unique(fixed, kOpenReadWrite | kOpenTruncate, kShareDenyNone), -1);
  EXPECT_EQ(last_status(), kStatusErrnoBase + EEXIST);
  EXPECT_EQ(TempDir::read(taken), "mine");
}

TEST(PlatformDirectories, ListAndChange) {
  TempDir dir;
  dir.write("a", "");
  dir.write("sub/b", "");
  auto names = list_directory(dir.path());
  // A directory is read in no particular order, so the names are sorted first. The list goes one
  // level deep and leaves out the . and .. entries.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "sub"}));
  EXPECT_TRUE(list_directory(dir.file("none")).empty());
  EXPECT_EQ(last_status(), kStatusNotFound);

  EXPECT_EQ(make_directory(dir.file("new")), 0);
  EXPECT_EQ(make_directory(dir.file("new")), -1);
  EXPECT_EQ(last_status(), kStatusErrnoBase + EEXIST);
  // Removing and renaming also find the name on disk in any case, NEW for new and A for a.
  EXPECT_EQ(remove_directory(dir.file("NEW")), 0);
  EXPECT_EQ(rename_path(dir.file("A"), dir.file("c")), 0);
  EXPECT_EQ(remove_path(dir.file("c")), 0);
  EXPECT_EQ(remove_path(dir.file("c")), -1);
  EXPECT_EQ(last_status(), kStatusNotFound);
}

TEST(PlatformStreams, TextModeLetterIsDropped) {
  TempDir dir;
  int fd = open_file(dir.file("t.txt"), kOpenWrite | kOpenCreate, kShareDenyNone);
  ASSERT_GE(fd, 0);
  // The t asks for text mode on DOS-like systems and is no mode letter of standard C, so stream_on
  // has to accept it without passing it on.
  FILE* f = stream_on(fd, "wt");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(stream_fd(f), fd);
  std::fputs("line\n", f);
  // Closing the stream closes fd with it, so no close_file follows. It also writes out the buffer,
  // which the check of the contents depends on.
  std::fclose(f);
  EXPECT_EQ(TempDir::read(dir.file("t.txt")), "line\n");
  EXPECT_EQ(stream_fd(nullptr), -1);
}
