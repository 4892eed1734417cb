// Random lines of a text file through the ".sdx" offset index: the index
// as built (a line cut into 511-byte reads, a last line without a line end,
// an empty file), its rebuild when the text is newer, the picked line's
// trimming and size limit, and the draw under a fixed seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/random_line.h"
#include "app/config/config_globals.h"
#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"

namespace {

class RandomLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetupGlobals();
    copy_bounded(g_config->home_dir, (dir_.path() + "/").c_str(), sizeof g_config->home_dir);
  }
  void TearDown() override { ReleaseGlobals(); }

  // The index entries of a ".sdx" file.
  std::vector<uint32_t> Index(const std::string& name) const {
    std::string bytes = TempDir::read(dir_.file(name));
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
      out.push_back(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    return out;
  }
  std::string Pick(const char* name, const char* before = "unchanged", size_t size = 256) {
    char buffer[256];
    copy_bounded(buffer, before, sizeof buffer);
    return PickRandomLine(buffer, size, name);
  }
  // Moves a file's modification time by seconds.
  void Age(const std::string& name, int64_t seconds) {
    FileStatRecord st;
    ASSERT_EQ(file_stat(dir_.file(name).c_str(), st), 0);
    ASSERT_EQ(platform::set_file_times(dir_.file(name), st.access_time, st.modify_time + seconds), 0);
  }

  TempDir dir_;
};

TEST_F(RandomLineTest, NoLineLeavesTheBufferAlone) {
  EXPECT_EQ(Pick("missing.txt"), "unchanged");
  EXPECT_FALSE(file_exists(dir_.file("missing.sdx").c_str()));

  dir_.write("empty.txt", "");
  EXPECT_EQ(Pick("empty.txt"), "unchanged");
  ASSERT_TRUE(file_exists(dir_.file("empty.sdx").c_str()));
  EXPECT_TRUE(Index("empty.sdx").empty());

  // A buffer of size 0 is never written.
  dir_.write("one.txt", "line\n");
  EXPECT_EQ(Pick("one.txt", "x", 0), "x");
}

TEST_F(RandomLineTest, IndexHasAnEntryPerRead) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<uint32_t> offsets;
  };
  const Case cases[] = {
      {"lines with and without CR", "one\r\ntwo\nthree\n", {0, 5, 9}},
      {"last line without a line end", "one\ntwo", {0, 4}},
      {"empty lines count", "\n\nx\n", {0, 1, 2}},
      {"a line of 1200 characters", std::string(1200, 'a') + "\nend\n", {0, 511, 1022, 1201}},
      {"a NUL byte inside a line", std::string("a\0b\nc\n", 6), {0, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    dir_.write("t.txt", k.text);
    platform::remove_path(dir_.file("t.sdx"));
    Pick("t.txt");
    EXPECT_EQ(Index("t.sdx"), k.offsets);
  }
}

TEST_F(RandomLineTest, IndexNameReplacesTheExtension) {
  make_dir(dir_.file("sub").c_str());
  struct Case {
    const char* name;
    const char* index;
  };
  const Case cases[] = {
      {"tags.txt", "tags.sdx"},
      {"plain", "plain.sdx"},
      {"two.dots.txt", "two.dots.sdx"},
      {".hidden", ".hidden.sdx"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    dir_.write(k.name, "text\n");
    EXPECT_EQ(Pick(k.name), "text");
    EXPECT_TRUE(file_exists(dir_.file(k.index).c_str()));
  }
  // A name with a directory is taken as it is, not under the home directory.
  std::string full = dir_.file("sub/full.txt");
  dir_.write("sub/full.txt", "full\n");
  EXPECT_EQ(Pick(full.c_str()), "full");
  EXPECT_TRUE(file_exists(dir_.file("sub/full.sdx").c_str()));
}

TEST_F(RandomLineTest, PickedLineIsTrimmedAndCut) {
  struct Case {
    const char* label;
    const char* text;
    size_t size;
    const char* line;
  };
  const Case cases[] = {
      {"blanks and control characters", " \t line \x01\r\n", 256, "line"},
      {"enclosing quotes", "  \"quoted text\"  \n", 256, "quoted text"},
      {"single quotes", "'it'\n", 256, "it"},
      {"cut to size - 1", "abcdefghij\n", 6, "abcde"},
      {"a blank line", "   \n", 256, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    dir_.write("t.txt", k.text);
    platform::remove_path(dir_.file("t.sdx"));
    EXPECT_EQ(Pick("t.txt", "unchanged", k.size), k.line);
  }

  // The long line's pieces are lines of their own.
  dir_.write("long.txt", std::string(600, 'x') + "\n");
  std::srand(7);
  for (int i = 0; i < 20; ++i) {
    std::string got = Pick("long.txt");
    EXPECT_TRUE(got == std::string(255, 'x') || got == std::string(89, 'x')) << got.size();
  }
}

TEST_F(RandomLineTest, FixedSeedGivesTheSameLines) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\n";
  dir_.write("t.txt", text);
  std::srand(42);
  std::vector<std::string> first;
  for (int i = 0; i < 30; ++i) first.push_back(Pick("t.txt"));
  std::srand(42);
  for (int i = 0; i < 30; ++i) {
    int expected = std::rand() % 10;
    EXPECT_EQ(first[i], "line " + std::to_string(expected));
  }
  // Every line comes up in time.
  std::srand(1);
  std::vector<bool> seen(10);
  for (int i = 0; i < 200; ++i) seen[Pick("t.txt")[5] - '0'] = true;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(seen[i]) << i;
}

TEST_F(RandomLineTest, IndexIsRebuiltOnlyWhenTheTextIsNewer) {
  dir_.write("t.txt", "old line\n");
  EXPECT_EQ(Pick("t.txt"), "old line");

  // Same length, same time: the index stays and still points at offset 0.
  dir_.write("t.txt", "new line\nsecond\n");
  Age("t.txt", -3600);
  EXPECT_EQ(Index("t.sdx").size(), 1u);
  EXPECT_EQ(Pick("t.txt"), "new line");
  EXPECT_EQ(Index("t.sdx").size(), 1u);

  // Edited later than the index: rebuilt at the next pick.
  Age("t.txt", 7200);
  Pick("t.txt");
  EXPECT_EQ(Index("t.sdx"), (std::vector<uint32_t>{0, 9}));

  // An index that looks current but whose entry lies past the end of the text
  // gives no line.
  dir_.write("t.sdx", std::string("\xff\x00\x00\x00", 4));
  Age("t.txt", -7200);
  EXPECT_EQ(Pick("t.txt"), "unchanged");
}

TEST_F(RandomLineTest, NameMayLieInTheBuffer) {
  dir_.write("names.txt", "Picked Name\n");
  char buffer[256] = "@names.txt";
  EXPECT_STREQ(PickRandomLine(buffer, sizeof buffer, buffer + 1), "Picked Name");
  char missing[256] = "@nothing.txt";
  EXPECT_STREQ(PickRandomLine(missing, sizeof missing, missing + 1), "@nothing.txt");
}

}  // namespace
