// The editor settings: defaults and the cache form.

#include "app/config/editor_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"
#include "yall/yfile.h"

namespace {

TEST(EditorSettings, Defaults) {
  EditorSettings e;
  // Fields of different types are widened to int64_t, so one loop can compare them all. The last
  // four rows are not values but indexes into e.strings.
  struct Case {
    const char* field;
    int64_t actual;
    int64_t expected;
  } cases[] = {
      {"options", e.options, 0xDB},
      {"options2", e.options2, 0x05},
      {"autosave_seconds", e.autosave_seconds, 30},
      {"return_mark_char", e.return_mark_char, ' '},
      {"blank_mark_char", e.blank_mark_char, ' '},
      {"header_name_column", e.header_name_column, 8},
      {"header_name_width", e.header_name_width, 36},
      {"header_node_column", e.header_node_column, 44},
      {"header_node_width", e.header_node_width, 36},
      {"menu_mask", e.menu_mask, 15},
      {"line_width", e.line_width, 80},
      {"size_limit", e.size_limit, 512000},
      {"right_margin", e.right_margin, 75},
      {"quote_mode", e.quote_mode, 0},
      {"separator_char", e.separator_char, 0},
      {"undelete_depth", e.undelete_depth, 50},
      {"editor_command", e.editor_command, 0},
      {"editor_file", e.editor_file, 1},
      {"hard_return_mark", e.hard_return_mark, 2},
      {"spell_checker", e.spell_checker, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
  // An empty string still takes up its slot: the command at 0 and the spell checker at 3 are
  // empty, yet four strings are stored. text() turns such an index into the string.
  ASSERT_EQ(e.strings.StoredCount(), 4);
  EXPECT_STREQ(e.text(e.editor_command), "");
  EXPECT_STREQ(e.text(e.editor_file), "yelvar.msg");
  EXPECT_STREQ(e.text(e.hard_return_mark), "<<");
  EXPECT_STREQ(e.text(e.spell_checker), "");
  EXPECT_EQ(e.comment_triggers.StoredCount(), 0);
  EXPECT_EQ(e.completion_triggers.StoredCount(), 0);
  EXPECT_EQ(e.save_utils.StoredCount(), 0);
}

// Saves changed settings, loads them into a fresh object and saves that again. The changed values
// differ from the defaults, so a load that skipped a field would leave the default and be noticed.
TEST(EditorSettings, CacheFormRoundTrip) {
  TempDir dir;
  EditorSettings e;
  e.options = 0x12;
  e.autosave_seconds = 0;
  e.separator_char = '#';
  e.undelete_depth = 7;
  // Replacing the string in its slot keeps the other indexes valid, so editor_file still finds
  // "yelvar.msg" after loading.
  e.strings.ReplaceString(static_cast<int>(e.editor_command), "vi @file");
  // These lists hold pairs: two stored strings make one entry for EntryCount(), while EntryAt()
  // counts single strings, so index 1 is the second half of the first pair.
  e.comment_triggers.AddString("word");
  e.comment_triggers.AddString("comment");
  e.save_utils.AddString("3");
  e.save_utils.AddString("Spell check");
  {
    // The inner block ends the life of f before the file is read back.
    yfile f;
    f.fopen(dir.file("ed").c_str(), "wb");
    ASSERT_TRUE(e.save_cache(f));
  }
  std::string bytes = TempDir::read(dir.file("ed"));
  // The bytes are checked at fixed offsets, because a round trip alone would not notice a field
  // that moved in both save and load.
  EXPECT_EQ(bytes[0], 0x12);
  EXPECT_EQ(bytes[1], 0x05);
  EXPECT_EQ(bytes[44], '#') << "the separator character sits in its place";

  EditorSettings back;
  {
    yfile f;
    f.fopen(dir.file("ed").c_str(), "rb");
    ASSERT_TRUE(back.load_cache(f));
  }
  EXPECT_EQ(back.options, 0x12);
  // Zero is a real setting and must not be replaced by the default of 30.
  EXPECT_EQ(back.autosave_seconds, 0u);
  EXPECT_EQ(back.separator_char, '#');
  EXPECT_EQ(back.undelete_depth, 7u);
  EXPECT_STREQ(back.text(back.editor_command), "vi @file");
  EXPECT_STREQ(back.text(back.editor_file), "yelvar.msg");
  EXPECT_EQ(back.comment_triggers.EntryCount(), 1);
  EXPECT_STREQ(back.comment_triggers.EntryAt(1), "comment");
  EXPECT_STREQ(back.save_utils.EntryAt(1), "Spell check");
  {
    yfile f;
    f.fopen(dir.file("again").c_str(), "wb");
    back.save_cache(f);
  }
  // Comparing the whole files also covers the saved fields that have no check of their own above.
  EXPECT_EQ(TempDir::read(dir.file("again")), bytes);

  // Cut short anywhere: the read fails.
  for (size_t n : {size_t{0}, size_t{10}, size_t{EditorSettings::kHeadSize}, bytes.size() - 1}) {
    // The lengths are an empty file, a cut within the first kHeadSize bytes, a cut right behind
    // them, and one byte short of the end. Each gets a fresh object.
    dir.write("cut", bytes.substr(0, n));
    yfile f;
    f.fopen(dir.file("cut").c_str(), "rb");
    EditorSettings cut;
    EXPECT_FALSE(cut.load_cache(f)) << n;
  }
}

}  // namespace
