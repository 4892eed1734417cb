// The record of configuration source files and their times.

#include "app/config/config_source.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/paths.h"

namespace {

TEST(ConfigSources, RecordAndChange) {
  TempDir dir;
  std::string path = dir.write("a.cfg", "x");
  // The list is shared by the whole process. Emptying it first makes the count and the indexes
  // below hold whatever ran before.
  ReleaseConfigSources();
  RememberConfigSource(path.c_str(), 0);
  RememberConfigSourceOpt(path.c_str(), "/nochk");
  RememberConfigSourceOpt(path.c_str(), "-NoChk other");
  RememberConfigSourceOpt(path.c_str(), "");
  RememberConfigSource(dir.file("missing.cfg").c_str(), 0);
  auto& list = config_sources();
  // Five calls leave three records. The nochk option, with either lead character and in any case
  // shown, keeps a file off the list, while an empty option does not. The same path is recorded
  // twice without being merged.
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list[0].path, path.c_str());
  EXPECT_EQ(list[0].time, file_time(path.c_str()));
  EXPECT_NE(list[0].time, 0u);
  EXPECT_EQ(list[2].time, 0u) << "a missing file";
  EXPECT_FALSE(ConfigSourceChanged(list[0]));
  // A file that was missing when recorded and is still missing counts as unchanged.
  EXPECT_FALSE(ConfigSourceChanged(list[2]));

  // The file's modification time to the nanosecond and its size decide;
  // the DOS stamp (two-second steps) does not.
  struct Change {
    const char* label;
    int64_t ns, size;
    uint32_t time;
    bool changed;
  };
  const Change changes[] = {
      {"a nanosecond older", -1, 0, 0, true},
      {"a second newer", 1000000000, 0, 0, true},
      {"one byte longer", 0, 1, 0, true},
      {"the DOS stamp alone", 0, 0, 2, false},
  };
  for (const Change& c : changes) {
    // Each row shifts one field in a fresh copy, so the rows cannot affect each other.
    ConfigSourceRecord r = list[0];
    r.modified_ns += c.ns;
    r.size += c.size;
    r.time += c.time;
    EXPECT_EQ(ConfigSourceChanged(r), c.changed) << c.label;
  }
  remove_file(path.c_str());
  EXPECT_TRUE(ConfigSourceChanged(list[0])) << "a file that vanished";
  ReleaseConfigSources();
  EXPECT_EQ(config_sources().count, 0);
}

}  // namespace
