// The search for the main configuration file: the -C option, the three
// variables (only the first one set counts), the current directory, the
// program's directory, and how the result is completed into the main file,
// the cache file and the home directory.

#include "app/startup_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/tempdir.h"
#include "yall/platform/files.h"

namespace {

// The files are empty because only their presence counts. vars holds both names and vars2 just
// yelvar.cfg; empty and bare hold neither, one for a variable that leads nowhere and one for a
// current directory without a configuration.
class ConfigSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"vars", "vars2", "empty", "cwd", "bare"}) platform::make_directory(dir_.file(d));
    dir_.write("vars/ylvw32.cfg", "");
    dir_.write("vars/yelvar.cfg", "");
    dir_.write("vars2/yelvar.cfg", "");
    dir_.write("cwd/yelvar.cfg", "");
  }
  std::string at(const std::string& name) const { return dir_.file(name); }
  TempDir dir_;
};

TEST_F(ConfigSearchTest, FindConfigInAppendsOnlyAnExistingName) {
  char text[kConfigPathSize];
  std::string dir = at("vars") + "/";
  std::snprintf(text, sizeof text, "%s", dir.c_str());
  // A failed search leaves the text as it was, so the same buffer can be tried with another name,
  // as happens next.
  EXPECT_FALSE(FindConfigIn(text, sizeof text, "missing.cfg"));
  EXPECT_EQ(text, dir);
  EXPECT_TRUE(FindConfigIn(text, sizeof text, "yelvar.cfg"));
  EXPECT_EQ(text, dir + "yelvar.cfg");
  // No room for the name: the text stays.
  std::snprintf(text, sizeof text, "%s", dir.c_str());
  // The size given here, not the buffer's real one, is the limit: dir.size() + 3 leaves two
  // characters and the closing zero, while yelvar.cfg needs ten and the zero.
  EXPECT_FALSE(FindConfigIn(text, dir.size() + 3, "yelvar.cfg"));
  EXPECT_EQ(text, dir);
}

TEST_F(ConfigSearchTest, SearchOrder) {
  struct Case {
    const char* label;
    std::string option;
    std::string program;
    std::string current;
    // In the order YLVW32, YELVAR, YLV. Null stands for a variable that is not set, and {} in a
    // case makes all three null.
    const char* vars[3];
    std::string main_file;
  };
  const std::string vars = at("vars") + "/", vars2 = at("vars2") + "/", cwd = at("cwd") + "/";
  const std::string bare = at("bare") + "/";
  // Directories without a closing separator, kept in named strings because the cases store
  // pointers to their text.
  const std::string v = at("vars"), v2 = at("vars2"), e = at("empty");
  // A variable that is set but leads to no file still ends the look at the variables: with empty
  // in the first and vars in the second, the files in vars are not used and the current directory
  // comes next, then the program's. A -C value is completed without a search: a name without an
  // extension gets .cfg, a directory gets yelvar.cfg, and backslashes become slashes.
  const Case cases[] = {
      {"nothing anywhere: the program's directory", "", "/opt/bin/yelvar", bare, {}, "/opt/bin/yelvar.cfg"},
      {"a program without a directory: the current one", "", "yelvar", bare, {}, bare + "yelvar.cfg"},
      {"the current directory", "", "/opt/bin/yelvar", cwd, {}, cwd + "yelvar.cfg"},
      {"YLVW32: ylvw32.cfg before yelvar.cfg", "", "/p/y", cwd, {v.c_str(), nullptr, nullptr}, vars + "ylvw32.cfg"},
      {"YELVAR", "", "/p/y", cwd, {nullptr, v2.c_str(), nullptr}, vars2 + "yelvar.cfg"},
      {"YLV, with the separator given", "", "/p/y", bare, {nullptr, nullptr, vars2.c_str()}, vars2 + "yelvar.cfg"},
      {"an empty variable is passed over", "", "/p/y", bare, {"", v2.c_str(), nullptr}, vars2 + "yelvar.cfg"},
      {"the first variable set decides", "", "/p/y", bare, {v2.c_str(), v.c_str(), nullptr}, vars2 + "yelvar.cfg"},
      {"its directory without the files: the current one", "", "/p/y", cwd, {e.c_str(), v.c_str(), nullptr},
       cwd + "yelvar.cfg"},
      {"... and then the program's directory", "", "/p/y", bare, {e.c_str(), v.c_str(), nullptr}, "/p/yelvar.cfg"},
      {"-C wins", "/etc/my.conf", "/p/y", cwd, {v.c_str(), nullptr, nullptr}, "/etc/my.conf"},
      {"-C with a bare name", "myconf", "/p/y", bare, {}, bare + "myconf.cfg"},
      {"-C with a directory", "/etc/yelvar/", "/p/y", bare, {}, "/etc/yelvar/yelvar.cfg"},
      {"-C with DOS separators", "\\etc\\yelvar\\my", "/p/y", bare, {}, "/etc/yelvar/my.cfg"},
      {"-C naming the current directory", ".", "/p/y", bare, {}, "./yelvar.cfg"},
      {"-C of a file that does not exist is taken as given", "/nowhere/x.cfg", "/p/y", cwd, {}, "/nowhere/x.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ConfigSearch search;
    search.option_path = c.option.c_str();
    search.program_path = c.program.c_str();
    search.current_dir = c.current.c_str();
    for (int i = 0; i < 3; ++i) search.variables[i] = c.vars[i];
    EXPECT_EQ(FindMainConfig(search).main_file, c.main_file);
  }
}

TEST_F(ConfigSearchTest, CacheAndHomeDirectoryFollowTheMainFile) {
  struct Case {
    const char* label;
    const char* option;
    std::string main_file, cache_file, home_dir;
  };
  const std::string bare = at("bare"), cwd = bare + "/";
  // The cache file is the main file with its last extension replaced, so my.fido.cfg gives
  // my.fido.yew. The home directory is the main file's path up to and including the last
  // separator.
  const Case cases[] = {
      {"a bare name in the current directory", "myconf", cwd + "myconf.cfg", cwd + "myconf.yew", cwd},
      {"a path with another extension", "/srv/fido/point.ini", "/srv/fido/point.ini", "/srv/fido/point.yew",
       "/srv/fido/"},
      {"a name with dots", "/srv/my.fido.cfg", "/srv/my.fido.cfg", "/srv/my.fido.yew", "/srv/"},
      {"a relative directory stays relative", "sub/my", "sub/my.cfg", "sub/my.yew", "sub/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The program path and the variables keep their defaults, since every case here gives the -C
    // option, which decides before them.
    ConfigSearch search;
    search.option_path = c.option;
    search.current_dir = bare.c_str();  // without its separator
    const MainConfigFiles files = FindMainConfig(search);
    EXPECT_EQ(files.main_file, c.main_file);
    EXPECT_EQ(files.cache_file, c.cache_file);
    EXPECT_EQ(files.home_dir, c.home_dir);
  }
}

}  // namespace
