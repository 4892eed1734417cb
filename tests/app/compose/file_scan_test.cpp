// Requestable file names found in message texts: the file-list line with
// its size and date columns, names at a line's start and anywhere in it,
// the announcement layouts, descriptions taken from later lines, names
// given up after three lines, and names that try to leave their directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/compose/file_scan.h"

namespace {

// The tests feed text lines to the file-name parser, the description cleaner and the line scanner,
// and compare the results with tables of expected values. Entry holds one parser result and serves
// both as actual value and as table row. List tests go through scan, which pushes lines in order
// into one fresh scanner, and row, which builds the fixed-width text an entry must equal.
struct Entry {
  std::string name, size, description;
  int result;
};

// Passing false hands ParseFileEntry a null description pointer. All buffers start empty, so an
// output left alone reads back as "".
Entry parse(const char* text, bool with_description = true) {
  char name[260] = "", description[200] = "", size[9] = "";
  const int result = ParseFileEntry(name, with_description ? description : nullptr, size, text);
  return {name, size, description, result};
}

// Result 1 means a name was found with no description behind it. Result 0 covers both a complete
// entry and a line without a name, so only the name tells those apart: "Hello there." gives 0 with
// an empty name.
TEST(FileEntry, FileListLinesGiveNameSizeAndDescription) {
  struct Case {
    const char* text;
    Entry want;
  } cases[] = {
      {"NEWS.ZIP 123K The weekly news", {"NEWS.ZIP", "123K", "The weekly news", 0}},
      {"NEWS.ZIP  12-05-98  The weekly news", {"NEWS.ZIP", "", "The weekly news", 0}},
      {"NEWS.ZIP 12.05.98 text", {"NEWS.ZIP", "", "text", 0}},
      {"NEWS.ZIP 1,234 [5] text", {"NEWS.ZIP", "1,234", "text", 0}},
      {"NEWS.ZIP, and more", {"NEWS.ZIP", "", "and more", 0}},
      {"NEWS.ZIP 123K", {"NEWS.ZIP", "", "", 1}},  // a size must have text behind it
      {"NEWS.ZIP ----", {"NEWS.ZIP", "", "", 1}},
      {"NEWS.ZIP", {"NEWS.ZIP", "", "", 1}},
      {"Hello there.", {"", "", "", 0}},
      {".ZIP files", {"", "", "", 0}},
      {"NEWS. ZIP", {"", "", "", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Entry e = parse(c.text);
    EXPECT_EQ(e.name, c.want.name);
    EXPECT_EQ(e.size, c.want.size);
    EXPECT_EQ(e.description, c.want.description);
    EXPECT_EQ(e.result, c.want.result);
  }
  EXPECT_EQ(parse("NEWS.ZIP 123K text", false).name, "NEWS.ZIP");
  // Without a description buffer the size is not reported either, although the same text gives
  // 123K when one is passed.
  EXPECT_EQ(parse("NEWS.ZIP 123K text", false).size, "");
}

// An empty text becomes a single blank with result 0, so it counts as a description, while a text
// made only of dashes or control characters becomes empty with result 1, meaning none yet.
TEST(FileEntry, DescriptionsAreCleaned) {
  struct Case {
    const char* in;
    const char* out;
    int result;
  } cases[] = {
      {"", " ", 0}, {"--==--", "", 1}, {"text \x01\xF0  ", "text", 0}, {"\x01", "", 1}, {"a", "a", 0},
  };
  for (const Case& c : cases) {
    char d[200];
    // Cleaning edits the text in place, so the literal is copied into a writable buffer first.
    std::snprintf(d, sizeof d, "%s", c.in);
    EXPECT_EQ(CleanFileDescription(d), c.result) << c.in;
    EXPECT_STREQ(d, c.out) << c.in;
  }
}

std::vector<std::string> scan(const std::vector<const char*>& lines) {
  RequestableFileScanner scanner({".ZIP", ".TXT", ".R??"});
  for (const char* line : lines) scanner.line(line);
  return scanner.entries;
}

// The description starts at column 23 (1 + 12 + 1 + 8 + 1), and the row is padded or cut to 76
// characters. Because of the padding, a description of "" and one of " " give the same row.
std::string row(const char* name, const char* size, const char* description) {
  char text[200];
  std::snprintf(text, sizeof text, " %-12s %8s %s", name, size, description);
  std::string s = text;
  s.resize(76, ' ');
  return s;
}

TEST(RequestableFiles, LayoutsOfListsAndAnnouncements) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    std::vector<std::string> want;
  } cases[] = {
      {"a file list", {"NEWS.ZIP 123K The weekly news", "  TOOLS.ZIP 2M Handy tools"},
       {row("NEWS.ZIP", "123K", "The weekly news"), row("TOOLS.ZIP", "2M", "Handy tools")}},
      {"a four-letter extension at the start", {"NEWS.ZIPX 123K text"}, {}},
      {"the description after a line of dashes", {"NEWS.ZIP", "----------", "The weekly news"},
       {row("NEWS.ZIP", "", "The weekly news")}},
      {"dropped after three more lines", {"NEWS.ZIP", "----", "====", "****", "late text"}, {}},
      {"a name followed by a blank line", {"NEWS.ZIP", "", "other"}, {row("NEWS.ZIP", "", " ")}},
      {"a name anywhere in the line", {"Please get my TOOLS.ZIP now"}, {row("TOOLS.ZIP", "", "now")}},
      {"wildcard extension", {"Grab the archive game.rar today"}, {row("game.rar", "", "today")}},
      {"File and Desc lines", {"Area : UTILS", "File : TOOLS.ZIP", "Desc : Handy tools"},
       {row("TOOLS.ZIP", "", "Handy tools")}},
      {"Name and Note lines, description continued", {"Name: TOOLS.ZIP", "Note: ---", "Handy tools"},
       {row("TOOLS.ZIP", "", "Handy tools")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan(c.lines), c.want);
  }
}

TEST(RequestableFiles, TheOneLineAnnouncementTakesItsDescriptionFromTheNextLine) {
  // Positions: "/" at 16 and 19, "(" at 24, " Bytes) " after 25, " Origin: " at 45.
  std::string line = "NEWS.ZIP      05/06/24  (12345 Bytes)";
  // The text is 37 characters long; padding to 45 supplies the blank after "Bytes)" and puts "
  // Origin: " at its column.
  line.resize(45, ' ');
  line += " Origin: 2:5020/1";
  ASSERT_EQ(line[16], '/');
  ASSERT_EQ(line[24], '(');
  ASSERT_EQ(line.substr(45, 9), " Origin: ");
  // The byte count in parentheses does not reach the size column, and the word Desc is dropped
  // from the description.
  EXPECT_EQ(scan({line.c_str(), "Desc  The weekly news"}), std::vector<std::string>{row("NEWS.ZIP", "", "The weekly news")});
}

TEST(RequestableFiles, NamesNeverNameAPathOutsideTheirDirectory) {
  // Slash, backslash and a drive colon all end a directory part, and only what follows the last
  // one is kept. A remainder of "." or ".." gives an empty name.
  EXPECT_EQ(scan({"a.b/../../etc/passwd.txt text"}), std::vector<std::string>{row("passwd.txt", "", "text")});
  EXPECT_EQ(PlainFileName("..\\..\\boot.ini"), "boot.ini");
  EXPECT_EQ(PlainFileName("c:evil.zip"), "evil.zip");
  EXPECT_EQ(PlainFileName("sub/.."), "");
  EXPECT_EQ(PlainFileName("."), "");
}

}  // namespace
