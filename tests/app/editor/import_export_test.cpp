// The editor's import and export over real files: binary files as
// uuencode and MIME lines, text files with the prefixes that would pass for
// the message's own lines replaced, quotes, wrapping, appending exports and
// the quote-buffer file names.

#include <gtest/gtest.h>

#include <string>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/editor/import_export.h"
#include "editor_fixture.h"
#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "support/keyboard_fixture.h"

namespace {

using editor_test::EditorTest;
using editor_test::Lines;

// Each import test starts from a one-line text, so whatever the import adds can be compared as a
// list on its own.
class EditorImportTest : public EditorTest {
 protected:
  // Imports after the first line of a one-line text; the lines after it.
  Lines import(int kind, const std::string& name, const std::string& bytes, int margin = 79) {
    const std::string file = dir_.write(name, bytes);
    // The same margin goes into both margin arguments, so a test that passes 15 gets text wrapped
    // at 15, and the default of 79 leaves the short test lines whole.
    InternalEditor& ed = open({"first\n"}, 0, 0, 18, margin, margin);
    EXPECT_NE(EditImportFrom(ed, ed.curr_line, kind, file.c_str()), nullptr);
    Lines all = lines();
    // "first\n" was there before the import; with it dropped, index 0 is the first imported line.
    all.erase(all.begin());
    return all;
  }

  TempDir dir_;
};

// Steps of 7 from 3, cut to a byte, give a repeatable mix: 3, 10, 17 and so on, passing 127 from i
// = 18. The second byte is 10, a newline, so binary data treated as text would be split there.
std::string Bytes(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += static_cast<char>(i * 7 + 3);
  return out;
}

// The 100 bytes split as 45 + 45 + 10, so three data lines stand between the begin line and the
// zero-length line; with the two cut lines that makes eight.
TEST_F(EditorImportTest, ABinaryFileBecomesUuencodeLines) {
  const Lines got = import(kImportUuencode, "data.bin", Bytes(100));
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0], "=== Cut ===\n");
  EXPECT_EQ(got[1], "begin 644 data.bin\n");
  EXPECT_EQ(got[2][0], 'M');
  // 45 bytes become 60 characters; the length character in front and the newline behind make 62.
  EXPECT_EQ(got[2].size(), 62u);
  EXPECT_EQ(got[3][0], 'M');
  // The length character is 32 plus the byte count: 32 + 45 = 77 is 'M', 32 + 10 = 42 is '*'.
  EXPECT_EQ(got[4][0], '*');  // 10 bytes
  // A data line of length zero closes the data, its count written as a backquote and not as a
  // blank.
  EXPECT_EQ(got[5], "`\n");
  EXPECT_EQ(got[6], "end\n");
  EXPECT_EQ(got[7], "=== Cut ===\n");
}

// 54 bytes fill exactly one base64 line and divide by three, so no padding and no second data line
// come into the count of seven.
TEST_F(EditorImportTest, ABinaryFileBecomesMimeBase64Lines) {
  const Lines got = import(kImportBase64, "pic.gif", Bytes(54));
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[1], "Content-type: application/octet-stream; name=\"pic.gif\"\n");
  EXPECT_EQ(got[2], "Content-transfer-encoding: base64\n");
  EXPECT_EQ(got[3], "\n");
  // 54 / 3 * 4 = 72 characters, plus the newline.
  EXPECT_EQ(got[4].size(), 73u);
  EXPECT_EQ(got[5], "\n");
}

// Four source lines give six, as one line is added before and one after, hence the indexes from 1.
// The "seen-by" prefix is matched whatever its case and comes out in capitals; the tab becomes a
// single blank.
TEST_F(EditorImportTest, TextLinesCannotPassForTheMessagesOwnLines) {
  const Lines got = import(kImportText, "notes.txt",
                           "--- a tearline\n * Origin: somewhere (1:2/3)\nseen-by: 1/2\nplain\ttabbed\n");
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[1], "-+- a tearline\n");
  EXPECT_EQ(got[2], " + Origin: somewhere (1:2/3)\n");
  EXPECT_EQ(got[3], "SEEN+BY: 1/2\n");
  EXPECT_EQ(got[4], "plain tabbed\n");
}

// Five lines result: the old one, the added line before the import, two quoted lines and the added
// line after it. The first quoted line is therefore index 2, both in the list and for line_at.
TEST_F(EditorImportTest, AQuoteImportPrefixesEveryLineAndTypesItAsQuote) {
  const std::string file = dir_.write("q.txt", "one\ntwo\n");
  InternalEditor& ed = open({"first\n"}, 0, 0, 18, 79, 79);
  ASSERT_NE(EditImportFrom(ed, ed.curr_line, kImportQuote, file.c_str()), nullptr);
  const Lines got = lines();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[2], " > one\n");
  EXPECT_EQ(got[3], " > two\n");
  EXPECT_TRUE(editor_test::line_at(ed.curr_line, 2)->type & LineQuote);
}

TEST_F(EditorImportTest, ALongLineIsWrappedAtOnceAndTheNextFollowsItsLastPiece) {
  // With import_begin empty, neither the line before nor the line after the import is added, so
  // the last line is the file's own.
  g_config->import_begin[0] = 0;
  const Lines got = import(kImportText, "long.txt", "aaaa bbbb cccc dddd eeee ffff\nnext\n", 15);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.back(), "next\n");
  // The size counts the trailing blank or hard return too; the last line is left out because it
  // was compared whole above.
  for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_LE(got[i].size(), 15u) << got[i];
}

// The null result is the only sign of failure here, and the text must not have gained the line
// that introduces an import.
TEST_F(EditorImportTest, ASourceThatDoesNotOpenLeavesTheText) {
  InternalEditor& ed = open({"first\n"}, 0, 0, 18, 79, 79);
  EXPECT_EQ(EditImportFrom(ed, ed.curr_line, kImportText, dir_.file("missing.txt").c_str()), nullptr);
  EXPECT_EQ(lines(), (Lines{"first\n"}));
}

TEST_F(EditorImportTest, TheMenuChoosesTheKindAndTheQuestionTheFile) {
  g_config->import_begin[0] = 0;
  const std::string file = dir_.write("q.txt", "quoted\n");
  InternalEditor& ed = open({"first\n"}, 0, 0, 18, 79, 79);
  // "Q" file as quote; the file name typed over the offered "*".
  keyboard_test::stuff_script("Q" + file + "{Enter}");
  // Without a name and with false as the last argument, both the kind and the file are asked for;
  // the name typed is also kept in import_file.
  Editimport(ed, ed.curr_line, nullptr, false);
  EXPECT_EQ(lines(), (Lines{"first\n", " > quoted\n"}));
  EXPECT_STREQ(g_config->import_file, file.c_str());
  // Esc in the menu, or in the question: nothing.
  keyboard_test::stuff_script("{Esc}");
  Editimport(ed, ed.curr_line, nullptr, false);
  // T gets past the menu, so this Esc is answered by the file question.
  keyboard_test::stuff_script("T{Esc}");
  Editimport(ed, ed.curr_line, nullptr, false);
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(EditorImportTest, ADirectoryNameOpensTheFilePicker) {
  g_config->import_begin[0] = 0;
  make_dir(dir_.file("in").c_str());
  dir_.write("in/only.txt", "picked text\n");
  InternalEditor& ed = open({"first\n"}, 0, 0, 18, 79, 79);
  // Text kind without the menu; the directory's name given; the last
  // entry of the picker (the file, after "..") chosen.
  keyboard_test::stuff_script("{Enter}{End}{Enter}");
  Editimport(ed, ed.curr_line, dir_.file("in").c_str(), true);
  EXPECT_EQ(lines(), (Lines{"first\n", "picked text\n"}));
}

TEST_F(EditorImportTest, ExportWritesTheLinesAndAppendsUnderAPlus) {
  InternalEditor& ed = open({"one\n", "soft ", "two\n", "three\n"}, 3, 0, 18, 79, 79);
  const std::string file = dir_.file("notes.txt");
  // Each export starts with an empty line, and a soft line such as "soft " still gets a newline of
  // its own in the file.
  ASSERT_TRUE(EditExportTo(ed, file.c_str(), editor_test::line_at(ed.curr_line, 0), false));
  EXPECT_EQ(TempDir::read(file), "\none\nsoft \ntwo\nthree\n");
  // Up to the line before the cursor line, appended.
  ASSERT_TRUE(EditExportTo(ed, ("+" + file).c_str(), editor_test::line_at(ed.curr_line, 0), true));
  EXPECT_EQ(TempDir::read(file), "\none\nsoft \ntwo\nthree\n\none\nsoft \ntwo\n");
  EXPECT_FALSE(EditExportTo(ed, dir_.file("no/such/dir.txt").c_str(), ed.curr_line, false));
}

// Path-based formats derive the name from the area's path, numbered ones from a configured
// directory and the board number. A separator is put in only where the path lacks one: "/msg/net"
// gains a slash, "/msg/opus/" does not get a second.
TEST_F(EditorImportTest, TheQuoteBufferFileFollowsTheBaseFormat) {
  copy_bounded(g_config->home_dir, "/home/u/", sizeof g_config->home_dir);
  copy_bounded(g_config->hudson_dir, "/hmb/", sizeof g_config->hudson_dir);
  copy_bounded(g_config->yelvbase_dir, "/ymb/", sizeof g_config->yelvbase_dir);
  copy_bounded(g_config->ezycom_msgbase_dir, "/ezy/", sizeof g_config->ezycom_msgbase_dir);
  struct Case {
    uint32_t format;
    const char* path;
    uint32_t board;
    const char* expected;
  };
  // The number is padded with zeros: board 7 gives "007" for Hudson, while Ezycom uses five
  // digits, so 42 gives "00042".
  const Case cases[] = {
      {kFormatJam, "/jam/fido", 0, "/jam/fido.qbf"},
      {kFormatSquish, "/sq/net", 0, "/sq/net.qbf"},
      {kFormatFts, "/msg/net", 0, "/msg/net/yelvar.qbf"},
      {kFormatOpus, "/msg/opus/", 0, "/msg/opus/yelvar.qbf"},
      {kFormatHudson, "", 7, "/hmb/yelvh007.qbf"},
      {kFormatYelvbase, "", 12, "/ymb/yelvg012.qbf"},
      {kFormatEzycom, "", 42, "/ezy/yrb00042.qbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // One kind of area serves for all rows, since the driver's format, board and names are
    // overwritten before the file name is asked for.
    Area* area = NewArea(kFormatSeparator);
    area->driver->format = c.format;
    area->driver->board = c.board;
    area->driver->names.Build("ECHO", "", c.path);
    EXPECT_EQ(QuoteBufferFileName(*area), c.expected);
    delete area;
  }
}

}  // namespace
