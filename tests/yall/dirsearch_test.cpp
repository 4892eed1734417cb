// The directory walkers on real directories: the DOS wildcard rule, the
// attribute filter, entry details and order of yfindfirst, and the walk of
// ydirectory with its status cache.

#include "yall/dirsearch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/datetime.h"
#include "yall/paths.h"
#include "yall/platform/clock.h"
#include "yall/platform/files.h"

namespace {

// Maps a drive letter to a directory for one test.
class DriveScope {
 public:
  // Replaces the whole drive map, so the given letter is the one drive there is while the object
  // lives. The destructor goes back to what YLVDRIVES sets, not to the map found here, so scopes
  // do not nest.
  DriveScope(char letter, const std::string& dir) { platform::set_drive_map(std::string(1, letter) + "=" + dir); }
  ~DriveScope() {
    const char* env = std::getenv("YLVDRIVES");
    platform::set_drive_map(env ? env : "");
  }
};

// The permission given at creation does not bind the descriptor that creates the file, so opening
// for writing works and leaves a read-only file behind. A failed ASSERT_GE returns from this
// helper alone; the calling test goes on.
void make_readonly_file(const std::string& path) {
  int fd = platform::open_file(path, platform::kOpenWrite | platform::kOpenCreate, platform::kShareDenyNone,
                               platform::kPermRead);
  ASSERT_GE(fd, 0) << path;
  platform::close_file(fd);
}

void append(const std::string& path, const std::string& bytes) {
  int fd = platform::open_file(path, platform::kOpenWrite | platform::kOpenAppend, platform::kShareDenyNone);
  ASSERT_GE(fd, 0) << path;
  platform::write_file(fd, bytes.data(), bytes.size());
  platform::close_file(fd);
}

// All names yfindfirst gives for a pattern, with the extra wanted bits.
std::vector<std::string> find_all(const std::string& pattern, uint32_t extra = 0) {
  yfindfirst f;
  // set_pattern keeps the caller's pointer instead of a copy, so the text has to live as long as
  // the walk uses it.
  f.set_pattern(pattern.c_str());
  if (extra & kAttrDirectory) f.want_directory();
  if (extra & kAttrHidden) f.want_hidden();
  if (extra & kAttrSystem) f.want_system();
  std::vector<std::string> names;
  for (bool more = f.first(); more; more = f.next()) names.push_back(f.name());
  return names;
}

using Names = std::vector<std::string>;

// ---- the DOS wildcard rule ----------------------------------------------------------

TEST(DosWildcard, Cases) {
  struct Row {
    const char* label;
    const char* name;
    const char* mask;
    bool match;
  } rows[] = {
      {"empty mask", "a", "", false},
      {"star", "anything.at.all", "*", true},
      {"star-dot-star, with extension", "a.txt", "*.*", true},
      {"star-dot-star, without extension", "README", "*.*", true},
      {"star-dot-star, dot name", ".hidden", "*.*", true},
      {"extension", "1.MSG", "*.msg", true},
      {"extension, other", "1.msg.bak", "*.msg", false},
      {"last extension", "a.b.msg", "*.msg", true},
      {"star before a dot passes earlier dots", "a.b.c", "*.c", true},
      {"star-dot-star, several dots", "a.b.c", "*.*", true},
      {"star not before a dot passes the last dot", "a.b.txt", "*t", true},
      {"star-dot: no extension", "README", "*.", true},
      {"star-dot: with extension", "a.txt", "*.", false},
      {"name-dot-star without extension", "FILE", "FILE.*", true},
      {"question mark", "a1.pkt", "a?.pkt", true},
      {"question mark needs no character at a dot", "FILE.TXT", "FILE????.TXT", true},
      {"question mark at the end", "ab", "ab??", true},
      {"question mark mid-name", "ab", "a?b", false},
      {"question mark takes a dot", "a.b", "a?b", true},
      {"question mark stops at a dot", "a.b", "a?", false},
      {"ignoring case", "Users.Bbs", "USERS.BBS", true},
      {"exact name", "nodelist.123", "nodelist.123", true},
      {"longer name", "nodelist.1234", "nodelist.123", false},
      {"star in the middle", "0000ffff.su0", "*ffff.su?", true},
  };
  for (const Row& r : rows) EXPECT_EQ(dos_wildcard_match(r.name, r.mask), r.match) << r.label;
}

// ---- yfindfirst ---------------------------------------------------------------------

class FindFirst : public ::testing::Test {
 protected:
  // A.txt and a.txt must be two files, so the tests need a file system that tells case apart. The
  // names also show the order: case is ignored in sorting, with the capital first between names
  // otherwise equal.
  void SetUp() override {
    tmp.write("b.txt", "bb");
    tmp.write("A.txt", "a");
    tmp.write("a.txt", "aa");
    tmp.write("C.TXT", std::string(1234, 'c'));
    tmp.write("readme", "r");
    tmp.write(".hidden", "h");
    make_dir(tmp.file("sub").c_str());
    make_readonly_file(tmp.file("locked.txt"));
  }
  TempDir tmp;
};

TEST_F(FindFirst, NoStateNoPattern) {
  yfindfirst f;
  EXPECT_FALSE(f.first());
  EXPECT_FALSE(f.next());
  EXPECT_FALSE(f.close());
  EXPECT_EQ(f.pattern(), nullptr);
  EXPECT_STREQ(f.name(), "");
  EXPECT_EQ(f.size(), 0u);
  // A setter makes the state and close drops it. close returns true when there was one to drop,
  // hence true and then false below.
  f.want_hidden();  // makes the state, still without a pattern
  EXPECT_FALSE(f.first());
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.close());
}

TEST_F(FindFirst, DefaultsSkipDirectoriesHiddenAndSystemEntries) {
  EXPECT_EQ(find_all(tmp.file("*.*")), (Names{"A.txt", "a.txt", "b.txt", "C.TXT", "locked.txt", "readme"}));
  // "." and ".." come along as directories and do not count as hidden, whereas .hidden stays out
  // until want_hidden asks for it.
  EXPECT_EQ(find_all(tmp.file("*"), kAttrDirectory),
            (Names{".", "..", "A.txt", "a.txt", "b.txt", "C.TXT", "locked.txt", "readme", "sub"}));
  EXPECT_EQ(find_all(tmp.file("*"), kAttrHidden),
            (Names{".hidden", "A.txt", "a.txt", "b.txt", "C.TXT", "locked.txt", "readme"}));
  EXPECT_EQ(find_all(tmp.file("*.txt")), (Names{"A.txt", "a.txt", "b.txt", "C.TXT", "locked.txt"}));
  EXPECT_EQ(find_all(tmp.file("?.TXT")), (Names{"A.txt", "a.txt", "b.txt", "C.TXT"}));
  // A device is a system entry.
  EXPECT_EQ(find_all("/dev/null"), Names{});
  EXPECT_EQ(find_all("/dev/null", kAttrSystem), Names{"null"});
}

TEST_F(FindFirst, EntryDetails) {
  platform::FakeClock clock;  // file times as UTC, so the expectation is exact
  platform::set_clock(&clock);
  yfindfirst f;
  std::string pattern = tmp.file("c.txt");  // found whatever its case
  f.set_pattern(pattern.c_str());
  f.want_directory();
  ASSERT_TRUE(f.first());
  EXPECT_STREQ(f.name(), "C.TXT");
  EXPECT_EQ(f.size(), 1234u);
  EXPECT_TRUE(f.is_normal());
  EXPECT_FALSE(f.is_readonly() || f.is_directory() || f.is_hidden() || f.is_system() || f.is_archive());
  FileStatRecord st;
  ASSERT_EQ(file_stat(tmp.file("C.TXT").c_str(), st), 0);
  ytm t = seconds_to_tm(st.modify_time);
  EXPECT_EQ(f.year(), t.tm_year + 1900);
  EXPECT_EQ(f.month(), t.tm_mon + 1);
  EXPECT_EQ(f.day(), t.tm_mday);
  EXPECT_EQ(f.hour(), t.tm_hour);
  EXPECT_EQ(f.minute(), t.tm_min);
  EXPECT_EQ(f.second(), t.tm_sec);
  // Running off the end also clears the entry, so name() is empty afterwards.
  EXPECT_FALSE(f.next());
  EXPECT_STREQ(f.name(), "");
  platform::set_clock(nullptr);

  // The same object takes a new pattern with no close between. want_directory from above still
  // holds; without it the name of a directory would find nothing.
  std::string sub = tmp.file("sub");
  f.set_pattern(sub.c_str());
  EXPECT_EQ(f.pattern(), sub.c_str());
  ASSERT_TRUE(f.first());
  EXPECT_TRUE(f.is_directory());
  EXPECT_FALSE(f.is_normal());
  EXPECT_EQ(f.size(), 0u);

  std::string locked = tmp.file("locked.txt");
  f.set_pattern(locked.c_str());
  ASSERT_TRUE(f.first());
  EXPECT_TRUE(f.is_readonly());
  EXPECT_FALSE(f.is_normal());
}

TEST_F(FindFirst, DosPathsAndRestarts) {
  tmp.write("sub/1.msg", "1");
  tmp.write("sub/2.MSG", "2");
  // Q: stands for the temporary directory, and SUB has to find sub although the file system tells
  // case apart.
  DriveScope drive('Q', tmp.path());
  EXPECT_EQ(find_all("Q:\\SUB\\*.msg"), (Names{"1.msg", "2.MSG"}));
  EXPECT_EQ(find_all("Q:\\SUB\\*.pkt"), Names{});

  yfindfirst f;
  f.set_pattern("Q:\\SUB\\*.MSG");
  ASSERT_TRUE(f.first());
  ASSERT_TRUE(f.next());
  EXPECT_FALSE(f.next());
  // A second call past the end must stay false; going back to the beginning is left to first.
  EXPECT_FALSE(f.next());
  ASSERT_TRUE(f.first());  // starts over
  EXPECT_STREQ(f.name(), "1.msg");
  EXPECT_TRUE(f.close());
  // The pattern is dropped as well, so a later walk has to begin with set_pattern.
  EXPECT_FALSE(f.first());  // the state went with close
}

TEST_F(FindFirst, MissingDirectoryFindsNothing) {
  EXPECT_EQ(find_all(tmp.file("nowhere/*.*")), Names{});
  EXPECT_EQ(find_all(tmp.file("sub/")), Names{});  // no name mask
}

// ---- ydirectory ---------------------------------------------------------------------

TEST(YDirectory, NothingOpen) {
  // With nothing open, the getters give empty text, 0 or false, and the texts are not null. rewind
  // and close may still be called. A failed open leaves the object closed too.
  ydirectory d;
  EXPECT_FALSE(d.is_open());
  EXPECT_FALSE(d.next());
  EXPECT_STREQ(d.name(), "");
  EXPECT_STREQ(d.path(), "");
  EXPECT_STREQ(d.full_path(), "");
  EXPECT_EQ(d.size(), 0u);
  EXPECT_FALSE(d.is_file() || d.is_directory() || d.is_readonly() || d.is_dot_name());
  d.rewind();
  d.close();
  TempDir tmp;
  EXPECT_FALSE(d.open(tmp.file("missing").c_str()));
  EXPECT_FALSE(d.is_open());
  EXPECT_FALSE(d.open(std::string(300, 'x').c_str()));
}

TEST(YDirectory, WalksInOrderWithDosPath) {
  TempDir tmp;
  tmp.write("msg/2.msg", "22");
  tmp.write("msg/1.msg", "1");
  tmp.write("msg/.hidden", "");
  DriveScope drive('C', tmp.path());
  ydirectory d("C:\\MSG");
  ASSERT_TRUE(d.is_open());
  // path() keeps the DOS form: the backslash is turned and a slash added at the end, but drive and
  // case stay, and the mapped directory does not show. full_path() is this plus the name.
  EXPECT_STREQ(d.path(), "C:/MSG/");
  Names names;
  while (d.next()) {
    names.push_back(d.name());
    if (names.back() == "1.msg") {
      EXPECT_STREQ(d.full_path(), "C:/MSG/1.msg");
      EXPECT_EQ(d.size(), 1u);
      EXPECT_TRUE(d.is_file());
    }
  }
  // Unlike yfindfirst, the walk filters nothing: the dot entries and .hidden are included, in
  // sorted order.
  EXPECT_EQ(names, (Names{".", "..", ".hidden", "1.msg", "2.msg"}));
  EXPECT_STREQ(d.name(), "");
  EXPECT_FALSE(d.next());

  // Rewinding reads the directory afresh.
  tmp.write("msg/3.msg", "333");
  d.rewind();
  names.clear();
  while (d.next()) names.push_back(d.name());
  EXPECT_EQ(names.back(), "3.msg");
}

TEST(YDirectory, StatusIsFetchedOncePerEntry) {
  TempDir tmp;
  std::string file = tmp.write("a.msg", "abc");
  ydirectory d(tmp.path().c_str());
  // next stands first in the condition, so no name is compared past the end. The ASSERT after the
  // loop catches a file that was not found.
  while (d.next() && std::string(d.name()) != "a.msg") {
  }
  ASSERT_STREQ(d.name(), "a.msg");
  // This first question fetches the status and keeps it. The four bytes appended below do not show
  // until the entry is reached again after rewind, which gives 3 + 4 = 7.
  EXPECT_EQ(d.size(), 3u);
  append(file, "defg");
  EXPECT_EQ(d.size(), 3u);  // the cached status
  EXPECT_GT(d.modify_time(), 0);
  d.rewind();
  while (d.next() && std::string(d.name()) != "a.msg") {
  }
  EXPECT_EQ(d.size(), 7u);  // a new entry, examined again
}

TEST(YDirectory, EntryKinds) {
  TempDir tmp;
  tmp.write("file", "x");
  make_dir(tmp.file("dir").c_str());
  make_readonly_file(tmp.file("ro"));
  tmp.write(".dot", "");
  struct Expect {
    bool file, directory, readonly, dot_name;
  };
  ydirectory d(tmp.path().c_str());
  int seen = 0;
  while (d.next()) {
    std::string n = d.name();
    Expect e{};
    // "." and ".." do not count as dot names, although they begin with a dot; .dot does.
    if (n == "." || n == ".." || n == "dir") e = {false, true, false, false};
    else if (n == "file") e = {true, false, false, false};
    else if (n == "ro") e = {true, false, true, false};
    else if (n == ".dot") e = {true, false, false, true};
    else ADD_FAILURE() << n;
    EXPECT_EQ(d.is_file(), e.file) << n;
    EXPECT_EQ(d.is_directory(), e.directory) << n;
    EXPECT_EQ(d.is_readonly(), e.readonly) << n;
    EXPECT_EQ(d.is_dot_name(), e.dot_name) << n;
    if (e.directory) {
      EXPECT_EQ(d.size(), 0u) << n;
    }
    ++seen;
  }
  // ".", ".." and the four entries made above. Without the count, the loop would pass if one were
  // left out.
  EXPECT_EQ(seen, 6);
}

// Whether an entry is a file or a directory comes from the listing where
// it records the type, and from the entry's status for links.
TEST(YDirectory, LinksAreExaminedAsWhatTheyLeadTo) {
  namespace fs = std::filesystem;
  TempDir tmp;
  tmp.write("file", "x");
  make_dir(tmp.file("dir").c_str());
  fs::create_symlink(tmp.file("file"), tmp.file("to-file"));
  fs::create_symlink(tmp.file("dir"), tmp.file("to-dir"));
  // Leads to a name that does not exist, so the link is neither a file nor a directory.
  fs::create_symlink(tmp.file("none"), tmp.file("to-none"));
  struct Row {
    const char* name;
    bool file, directory;
  };
  const Row rows[] = {{"file", true, false}, {"dir", false, true}, {"to-file", true, false},
                      {"to-dir", false, true}, {"to-none", false, false}};
  for (const Row& row : rows) {
    ydirectory d(tmp.path().c_str());
    while (d.next() && std::string(d.name()) != row.name) {
    }
    ASSERT_STREQ(d.name(), row.name);
    EXPECT_EQ(d.is_file(), row.file) << row.name;
    EXPECT_EQ(d.is_directory(), row.directory) << row.name;
  }
  std::vector<platform::DirEntry> entries;
  ASSERT_EQ(platform::read_directory(tmp.path(), entries, false), 0);
  // Links must come without a type in the listing. That is what sends ydirectory to the status of
  // the target, on which the rows above depend.
  for (const platform::DirEntry& e : entries) {
    if (e.name.rfind("to-", 0) != 0) continue;
    EXPECT_EQ(e.listed_type, platform::kTypeNone) << e.name;
  }
}

// The visiting listing gives every entry but "." and ".." with the type the
// directory records, the same as the full listing; untyped where the file
// system records none.
TEST(VisitDirectory, NamesWithTheirListedTypes) {
  namespace fs = std::filesystem;
  TempDir tmp;
  tmp.write("file", "x");
  make_dir(tmp.file("dir").c_str());
  fs::create_symlink(tmp.file("file"), tmp.file("to-file"));
  // Sorted here because a file system may list its entries in any order; the pairs can then be
  // compared with a fixed list.
  const auto visited = [&] {
    std::vector<std::pair<std::string, platform::FileType>> seen;
    EXPECT_EQ(platform::visit_directory(tmp.path(), [&](const char* name, platform::FileType listed) {
      seen.emplace_back(name, listed);
    }), 0);
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  using Seen = std::vector<std::pair<std::string, platform::FileType>>;
  EXPECT_EQ(visited(), (Seen{{"dir", platform::kTypeDirectory}, {"file", platform::kTypeRegular},
                             {"to-file", platform::kTypeNone}}));
  // Makes the listing behave like a file system that records no types: the names still come, all
  // with kTypeNone. The setting outlasts the call, so it is cleared below before it can reach
  // other tests.
  platform::set_file_faults({.untyped_listings = true});
  EXPECT_EQ(visited(), (Seen{{"dir", platform::kTypeNone}, {"file", platform::kTypeNone},
                             {"to-file", platform::kTypeNone}}));
  platform::set_file_faults({});
  // A missing directory gives -1 without a single visit; FAIL reports the callback if it runs.
  EXPECT_EQ(platform::visit_directory(tmp.file("none"), [](const char*, platform::FileType) { FAIL(); }), -1);
}

TEST(YDirectory, ReopenClosesTheFirst) {
  TempDir a, b;
  a.write("in-a", "");
  b.write("in-b", "");
  ydirectory d(a.path().c_str());
  // Opening over an open walk lets go of the first directory, so in-a must not appear among the
  // names.
  ASSERT_TRUE(d.open(b.path().c_str()));
  Names names;
  while (d.next()) names.push_back(d.name());
  EXPECT_EQ(names, (Names{".", "..", "in-b"}));
  d.close();
  EXPECT_FALSE(d.is_open());
  EXPECT_FALSE(d.next());
}

}  // namespace
