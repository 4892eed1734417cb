// The helpers of the rules that every reader follows: the argument text,
// the programs' directories from words and environment variables, the
// base-directory prefix, filling an empty directory setting, and opening a
// file of another program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config/config_source.h"
#include "foreign_fixture.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

using Strings = std::vector<std::string>;

// The words are split at blanks, tabs and the line end, while the option text keeps all of these.
// An option is found by its letter in either case, after a dash or a slash, and comes back as the
// whole word: 'C' finds "-c=tm.cfg". Empty text gives no words and null from both lookups.
TEST(ReaderArguments, WordsOptionsAndTheOptionText) {
  char empty[] = "";
  ReaderArguments none(empty);
  EXPECT_TRUE(none.words.empty());
  EXPECT_EQ(none.first_plain(), nullptr);
  EXPECT_EQ(none.option('C'), nullptr);

  char text[] = "  -c=tm.cfg\t/NOCHK  /srv/fido/tm  second\r\n";
  ReaderArguments args(text);
  EXPECT_EQ(args.options, "  -c=tm.cfg\t/NOCHK  /srv/fido/tm  second\r\n");
  EXPECT_EQ(Strings(args.words.begin(), args.words.end()),
            (Strings{"-c=tm.cfg", "/NOCHK", "/srv/fido/tm", "second"}));
  // A path of this system is a word, not an option.
  EXPECT_STREQ(args.first_plain(), "/srv/fido/tm");
  EXPECT_STREQ(args.option('C'), "-c=tm.cfg");
  EXPECT_STREQ(args.option('n'), "/NOCHK");
  EXPECT_EQ(args.option('G'), nullptr);
}

// Removes the two variables after the test, because the environment is shared by the whole
// process.
class ProgramDirectories : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("YLVTEST_FIRST");
    unsetenv("YLVTEST_SECOND");
  }
};

// The order is the word, then the variables as listed, then the fallback. A word or a variable
// gets forward slashes and a closing slash, so "C:\\FD" becomes "C:/FD/"; the fallback is copied
// unchanged, without a closing slash.
TEST_F(ProgramDirectories, WordThenVariablesThenFallback) {
  static constexpr const char* kVariables[] = {"YLVTEST_FIRST", "YLVTEST_SECOND", nullptr};
  struct Case {
    const char* label;
    const char* word;
    const char* first;
    const char* second;
    const char* fallback;
    const char* expected;
  } cases[] = {
      {"nothing at all", nullptr, nullptr, nullptr, nullptr, ""},
      {"the fallback as it stands", nullptr, nullptr, nullptr, "/srv/areas", "/srv/areas"},
      {"the later variable when the first is unset", nullptr, nullptr, "/srv/db", "/x/", "/srv/db/"},
      {"an empty variable is passed over", nullptr, "", "/srv/db", "/x/", "/srv/db/"},
      {"the first variable wins; a DOS value keeps its drive", nullptr, "C:\\FD", "/srv/db", "/x/", "C:/FD/"},
      {"the word wins", "/srv/word", "C:\\FD", "/srv/db", "/x/", "/srv/word/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both variables are set or removed on every turn, or a value from the previous case would
    // decide this one.
    c.first ? setenv("YLVTEST_FIRST", c.first, 1) : unsetenv("YLVTEST_FIRST");
    c.second ? setenv("YLVTEST_SECOND", c.second, 1) : unsetenv("YLVTEST_SECOND");
    // The old text shows that the buffer is emptied even when no source gives a directory.
    char dest[260] = "old";
    EXPECT_STREQ(ProgramDirectory(dest, c.word, kVariables, c.fallback), c.expected);
  }
  EXPECT_EQ(ProgramEnvironment(nullptr), nullptr);
}

// A reader refers to the list it was given and does not copy it, hence the comparison of
// addresses. The shared reader must be tied to the shared list in the same way.
TEST(AreaFileReader, StartsEmpty) {
  EchoAreaList list;
  AreaFileReader c(list);
  EXPECT_EQ(&c.echo_areas, &list);
  EXPECT_EQ(&area_file_reader().echo_areas, &echo_area_list());
  EXPECT_STREQ(c.base_dir, "");
  EXPECT_EQ(c.quiet, 1u);
  EXPECT_EQ(c.share_mode, 0);
  EXPECT_EQ(c.msg_format, 0);
  EXPECT_EQ(c.primary_aka.compare(ftn_node_address()), 0);
  EXPECT_EQ(c.echo_attributes.word[0] | c.echo_attributes.word[1], 0u);
  EXPECT_EQ(c.area_path, nullptr);
  EXPECT_EQ(c.lastread_name, nullptr);
}

// Only a relative or empty path gets the prefix; a drive letter or a leading slash of either kind
// keeps it out. The size counts the terminator: "/srv/tm/" has 8 characters, so with "ab" it needs
// 11 bytes and fits, while "abc" needs 12 and the path is left untouched, not cut.
TEST(AreaFileReader, PrefixBaseDir) {
  struct Case {
    const char* label;
    const char* base;
    std::string path;
    size_t size;
    std::string expected;
  } cases[] = {
      {"no base directory", "", "msg/a", 260, "msg/a"},
      {"an empty path takes the base", "/srv/tm/", "", 260, "/srv/tm/"},
      {"a relative path", "/srv/tm/", "msg/a", 260, "/srv/tm/msg/a"},
      {"a DOS base", "C:\\TM\\", "MSG\\A", 260, "C:\\TM\\MSG\\A"},
      {"a drive letter", "/srv/tm/", "C:/MSG/A", 260, "C:/MSG/A"},
      {"a path of this system", "/srv/tm/", "/srv/msg/a", 260, "/srv/msg/a"},
      {"a DOS root path", "/srv/tm/", "\\MSG\\A", 260, "\\MSG\\A"},
      {"exactly fitting", "/srv/tm/", "ab", 11, "/srv/tm/ab"},
      {"one too long stays as it is", "/srv/tm/", "abc", 11, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EchoAreaList list;
    AreaFileReader context(list);
    copy_bounded(context.base_dir, c.base, sizeof context.base_dir);
    // The real buffer is larger than the size passed in the last two cases, so the limit under
    // test is the argument.
    char path[260];
    copy_bounded(path, c.path.c_str(), sizeof path);
    context.prefix_base_dir(path, c.size);
    EXPECT_EQ(std::string(path), c.expected);
  }
}

using ReaderHelpers = ForeignTest;

// The directory pointers of the reader lead into the configuration once load_settings() has run,
// so a fill through c.hudson_path shows up in g_config->hudson_dir. The value passes through the
// path translation and gets a closing slash. False means nothing was written: the setting already
// had a value, the new value was empty, or there was no setting to fill.
TEST_F(ReaderHelpers, FillDirectoryOnlyWhenEmpty) {
  load("PATHTRANSLATION C:\\FIDO " + dir_.path() + "/fido\nJAMPATH /set/jam\n");
  AreaFileReader& c = area_file_reader();
  c.load_settings(*g_config, 1);
  EXPECT_TRUE(c.fill_directory(c.hudson_path, "C:\\FIDO\\HUDSON"));
  EXPECT_EQ(std::string(g_config->hudson_dir), dir_.path() + "/fido/HUDSON/");
  EXPECT_FALSE(c.fill_directory(c.hudson_path, "/other"));
  EXPECT_FALSE(c.fill_directory(c.jam_path, "/other"));
  EXPECT_STREQ(g_config->jam_dir, "/set/jam/");
  EXPECT_FALSE(c.fill_directory(c.pcboard_path, ""));
  EXPECT_FALSE(c.fill_directory(nullptr, "/x"));
  EXPECT_STREQ(g_config->pcboard_dir, "");
}

TEST_F(ReaderHelpers, OpenAnnouncesAndRecords) {
  const std::string file = write("setup.dat", "data");
  AreaFileReader& c = area_file_reader();
  c.load_settings(*g_config, 0);
  struct Case {
    const char* label;
    std::string name;
    const char* options;
    bool announce;
    bool opened;
    bool shown;
    int recorded;
  } cases[] = {
      {"a missing file says nothing", dir_.file("missing.dat"), "", true, false, false, 0},
      {"announced and recorded", file, "", true, true, true, 1},
      {"not announced, still recorded", file, "", false, true, false, 1},
      {"not recorded with -NOCHK", file, "-nochk", true, true, true, 0},
  };
  for (const Case& c2 : cases) {
    SCOPED_TRACE(c2.label);
    // Clears the recorded sources and the output, so that each case counts only its own call.
    ReleaseConfigSources();
    output().clear();
    yfile f;
    EXPECT_EQ(c.open(f, c2.name.c_str(), "rb", c2.options, c2.announce), c2.opened);
    // Compares two truth values: the exact announcement must be there when expected, and must not
    // be there otherwise.
    EXPECT_EQ(output() == "\n* Reading " + c2.name, c2.shown) << output();
    // Recording does not depend on the announcement. Only a failed open or the NOCHK option, here
    // in lower case, keeps the file out of the list.
    EXPECT_EQ(config_sources().count, c2.recorded);
    if (c2.opened) {
      char buf[8] = {};
      EXPECT_EQ(f.fread(buf, 1, sizeof buf), 4u);
    }
  }
}

}  // namespace
