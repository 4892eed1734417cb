// The record of configuration source files and their times.

#include "app/config/config_source.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/paths.h"

namespace {

TEST(ConfigSources, RecordAndChange) {
  TempDir dir;
  std::string path = dir.write("a.cfg", "x");
  ReleaseConfigSources();
  RememberConfigSource(path.c_str(), 0);
  RememberConfigSourceOpt(path.c_str(), "/nochk");
  RememberConfigSourceOpt(path.c_str(), "-NoChk other");
  RememberConfigSourceOpt(path.c_str(), "");
  RememberConfigSource(dir.file("missing.cfg").c_str(), 0);
  auto& list = config_sources();
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list[0].path, path.c_str());
  EXPECT_EQ(list[0].time, file_time(path.c_str()));
  EXPECT_NE(list[0].time, 0u);
  EXPECT_EQ(list[2].time, 0u) << "a missing file";
  EXPECT_FALSE(ConfigSourceChanged(list[0]));
  EXPECT_FALSE(ConfigSourceChanged(list[2]));

  ConfigSourceRecord older = list[0];
  older.time -= 1;
  EXPECT_TRUE(ConfigSourceChanged(older)) << "any difference, older too";
  remove_file(path.c_str());
  EXPECT_TRUE(ConfigSourceChanged(list[0])) << "a file that vanished";
  ReleaseConfigSources();
  EXPECT_EQ(config_sources().count, 0);
}

}  // namespace
