// The help file reader's line layout: carets of links removed, "^^" one
// caret, the links' texts, columns and rows. Reading compiled files back
// is tested with the help compiler (tests/app/compile) and the viewer.

#include "yall/helpfile.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpFile, LinkLayout) {
  struct Case {
    const char* label;
    const char* line;
    const char* shown;
    int count;
    const char* first;
    int column;
  } cases[] = {
      {"empty line", "", "", 0, "", 0},
      {"plain text", "no links", "no links", 0, "", 0},
      {"link at the start", "^Go^ there", "Go there", 1, "Go", 0},
      {"caret inside a link", "see ^a^^b^", "see a^b", 1, "a^b", 4},
      {"unclosed link is text", "x ^open", "x open", 0, "", 0},
      {"three carets", "^^^x^", "^x", 1, "x", 1},
  };
  for (const Case& c : cases) {
    HelpLinkTable links;
    HelpLine shown;
    LayoutHelpLine(c.line, 4, shown, links);
    EXPECT_STREQ(shown, c.shown) << c.label;
    EXPECT_EQ(links.count, c.count) << c.label;
    if (c.count) {
      EXPECT_STREQ(links.links[0].text, c.first) << c.label;
      EXPECT_EQ(links.links[0].column, c.column) << c.label;
      EXPECT_EQ(links.links[0].row, 4) << c.label;
    }
  }
}

}  // namespace
