// Path mapping by the configured prefix pairs, both ways.

#include <gtest/gtest.h>

#include <string>

#include "app/config/config_globals.h"
#include "app/config/map_path.h"
#include "yall/strutil.h"

namespace {

void AddPathMapping(const char* from, const char* to) {
  PathMapping& m = g_config->path_map.append();
  copy_bounded(m.from, from, sizeof m.from);
  copy_bounded(m.to, to, sizeof m.to);
}

class MapPathTest : public ::testing::Test {
 protected:
  void SetUp() override { SetupGlobals(); }
  void TearDown() override { ReleaseGlobals(); }
  static std::string Map(const char* path, int direction, size_t size = kPathBufSize) {
    char buf[kPathBufSize];
    copy_bounded(buf, path, sizeof buf);
    return MapPath(buf, direction, size);
  }
};

TEST_F(MapPathTest, WithoutPairsNothingChanges) {
  EXPECT_EQ(Map("c:\\mail\\fido", kMapPathIn), "c:\\mail\\fido");
  EXPECT_EQ(Map("", kMapPathOut), "");
}

TEST_F(MapPathTest, PrefixPairs) {
  struct Case {
    const char* label;
    const char* from;
    const char* to;
    const char* path;
    int direction;
    const char* result;
  };
  const Case cases[] = {
      {"in: a DOS path becomes native", "C:\\MAIL", "/var/mail", "c:\\mail\\fido\\x", kMapPathIn, "/var/mail/fido/x"},
      {"out: a UNC prefix back to the DOS one", "C:\\MAIL", "\\\\srv\\mail", "\\\\srv\\mail/fido", kMapPathOut,
       "C:\\MAIL/fido"},
      {"out: a native path back to DOS", "C:\\MAIL", "/var/mail", "/var/mail/fido/x", kMapPathOut,
       "C:\\MAIL\\fido\\x"},
      {"in: no matching prefix", "C:\\MAIL", "/var/mail", "d:\\mail\\x", kMapPathIn, "d:\\mail\\x"},
      {"out: the second prefix is the one compared", "C:\\MAIL", "/var/mail", "C:\\MAIL\\x", kMapPathOut,
       "C:\\MAIL\\x"},
      {"in: a target without a separator keeps the path's", "C:\\MAIL", "M:", "c:\\mail\\x", kMapPathIn, "M:\\x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->path_map.release();
    AddPathMapping(c.from, c.to);
    EXPECT_EQ(Map(c.path, c.direction), c.result);
  }
}

TEST_F(MapPathTest, TheFirstMatchingPairIsUsed) {
  AddPathMapping("C:\\MAIL\\ECHO", "/echo");
  AddPathMapping("C:\\MAIL", "/mail");
  EXPECT_EQ(Map("C:\\MAIL\\ECHO\\X", kMapPathIn), "/echo/X");
  EXPECT_EQ(Map("C:\\MAIL\\NET", kMapPathIn), "/mail/NET");
}

TEST_F(MapPathTest, AResultThatDoesNotFitLeavesThePath) {
  AddPathMapping("C:", std::string(120, 'x').c_str());
  EXPECT_EQ(Map("C:\\a", kMapPathIn, 20), "C:\\a");
  EXPECT_EQ(Map("C:\\a", kMapPathIn).size(), 122u);
}

}  // namespace
