// The input prompt on the cell grid with scripted keys: its window and
// title, the two entry modes, Esc, trimming, an empty answer and the size
// of the caller's buffer; the file-name form with a short name and the
// environment expanded.

#include "app/ui/prompts.h"

#include <cstdlib>
#include <string>

#include "ui_fixture.h"

namespace {

using ui_test::UiTest;

class PromptTest : public UiTest {};

TEST_F(PromptTest, ThePromptShowsItsTitleAndFieldAndLeavesNothingBehind) {
  // The grid before the prompt is kept so that the last checks can show the window put back each
  // cell it covered.
  const window_test::Grid before = window_test::snapshot();
  std::string title_row, field_row;
  int field_attr = 0;
  // The title, field and colour can only be read while InputLine is running, because its window is
  // gone once it returns. The scripted F2 runs this action in the middle of the entry.
  ui_test::snapshot_action() = [&] {
    title_row = row(12);
    field_row = row(13);
    field_attr = attr_at(13, 9);
  };
  char text[80] = "old.txt";
  script("{F2}{Enter}");
  EXPECT_TRUE(InputLine(text, sizeof text, " Write to file ", 3011));
  // Columns 7 to 69 on rows 12 to 14; the field at window column 1.
  EXPECT_EQ(static_cast<uint8_t>(title_row[7]), BoxCharSets[1][kBoxTopLeft]);
  // The window is 63 columns wide and the title 15, so centring leaves 24 columns before it: 7 +
  // 24 = 31.
  EXPECT_EQ(title_row.substr(31, 15), " Write to file ");
  EXPECT_EQ(field_row.substr(8, 9), " old.txt\xB0");
  // The field fills screen columns 8 to 67, and column 68 stays blank before the border. The cast
  // is needed where char is signed, since 0xB0 would otherwise compare as a negative number.
  EXPECT_EQ(static_cast<uint8_t>(field_row[67]), 0xB0);
  EXPECT_EQ(field_row.substr(68, 1), " ");
  EXPECT_EQ(field_attr, 0x1F);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  EXPECT_EQ(ActiveWindowHandle(), 0);
}

TEST_F(PromptTest, EntryModesEscTrimmingAndTheBuffer) {
  struct Row {
    const char* label;
    int mode;
    const char* old_text;
    size_t size;
    const char* keys;
    bool answer;
    const char* result;
  };
  // In mode 2 the first key decides: a letter replaces the old text, while a cursor key or Enter
  // keeps it. In mode 1 the letter goes in front, so x and "old" give "xold". A size of 5 leaves
  // room for four characters and the terminating null.
  const Row rows[] = {
      {"a typed key clears the old text", 2, "old", 80, "new{Enter}", true, "new"},
      {"Enter at once keeps it", 2, "old", 80, "{Enter}", true, "old"},
      {"a cursor key keeps it too", 2, "old", 80, "{End}s{Enter}", true, "olds"},
      {"mode 1 edits the old text", 1, "old", 80, "x{Enter}", true, "xold"},
      {"Esc leaves the text alone", 2, "old", 80, "new{Esc}", false, "old"},
      {"trailing blanks go", 2, "", 80, "name   {Enter}", true, "name"},
      {"an empty answer is false", 2, "old", 80, "   {Enter}", false, ""},
      {"the buffer bounds the text", 2, "", 5, "abcdefg{Enter}", true, "abcd"},
  };
  for (const Row& r : rows) {
    SetInputEntryMode(r.mode);
    char text[80];
    std::snprintf(text, sizeof text, "%s", r.old_text);
    script(r.keys);
    EXPECT_EQ(InputLine(text, r.size, " Name ", 0), r.answer) << r.label;
    EXPECT_STREQ(text, r.result) << r.label;
    EXPECT_EQ(keyboard_state.queue, nullptr) << r.label;
    // Keys left over from a failed row would otherwise be typed into the next one.
    ClearStuffedKeys();
  }
}

TEST_F(PromptTest, AFileNameTakesItsShortNameAndTheEnvironment) {
  const char* home = std::getenv("HOME");
  // The value is copied because a later setenv may invalidate the pointer from getenv. After that,
  // home only tells whether the variable existed.
  const std::string old_home = home ? home : "";
  setenv("YLV_PROMPT_DIR", "/srv/fido", 1);
  setenv("HOME", "/home/sysop", 1);
  FileAlias& alias = g_config->file_aliases.append();
  std::snprintf(alias.name, sizeof alias.name, "%s", "notes");
  // The percent signs are stored as they are, so the first row passes only if the alias is looked
  // up first and the variable in its file name expanded afterwards.
  std::snprintf(alias.file, sizeof alias.file, "%s", "%YLV_PROMPT_DIR%/notes.txt");
  struct Row {
    const char* label;
    const char* keys;
    bool answer;
    const char* result;
  };
  const Row rows[] = {
      {"a short name in any case", "NOTES{Enter}", true, "/srv/fido/notes.txt"},
      {"home", "~/mail.txt{Enter}", true, "/home/sysop/mail.txt"},
      {"a plain name", "out.txt{Enter}", true, "out.txt"},
      {"Esc", "x{Esc}", false, "start"},
  };
  for (const Row& r : rows) {
    char text[260] = "start";
    script(r.keys);
    EXPECT_EQ(InputFileName(text, sizeof text, " File ", 0), r.answer) << r.label;
    EXPECT_STREQ(text, r.result) << r.label;
  }
  unsetenv("YLV_PROMPT_DIR");
  if (home)
    setenv("HOME", old_home.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
