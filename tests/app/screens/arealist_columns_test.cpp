// The area-list columns: the layout text read into positions and widths
// (degenerate texts first), the echo-id and group widths from the area
// list, and the row text with numbers too long for their column, marks,
// dashes for unscanned areas and group letters and numbers.

#include "app/screens/arealist_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "arealist_fixture.h"

namespace {

using arealist_test::ArealistTest;

// Where one column is expected: its first cell, counted from 0, and its width in cells.
struct Spot {
  area_column column;
  int position, width;
};

// The description takes what the others leave. In the default layout the fixed columns need
// 4+1+6+1+6+1+12+0 = 31 cells and the blanks 5, so of 78 cells 42 remain. When nothing remains,
// its width is 0 and not negative.
TEST(AreaColumnLayout, LayoutTexts) {
  struct Row {
    const char* label;
    const char* layout;
    // The echo and group widths are passed in, not read from a list, so these cases need no
    // configuration.
    int row_width, echo, group;
    std::vector<Spot> expected;  // columns not named here have width 0
  } rows[] = {
      {"an empty layout shows nothing", "", 78, 12, 1, {}},
      {"only blanks", "    ", 78, 12, 1, {}},
      {"A and E: no description", "AE", 78, 12, 0, {{kColumnArea, 0, 4}, {kColumnEcho, 4, 12}}},
      {"the default layout leaves the description the rest",
       "AM D CPUN E G ",
       78,
       12,
       0,
       {{kColumnArea, 0, 4},
        {kColumnMark, 4, 1},
        {kColumnDescription, 6, 42},
        {kColumnCount, 49, 6},
        {kColumnPersonal, 55, 1},
        {kColumnUnread, 56, 6},
        {kColumnChanged, 62, 1},
        {kColumnEcho, 64, 12},
        {kColumnGroup, 77, 0}}},
      {"widths behind letters", "A2 D10 C3", 78, 5, 0, {{kColumnArea, 0, 2}, {kColumnDescription, 3, 10}, {kColumnCount, 14, 3}}},
      {"digits not behind a letter are blanks", "9A", 78, 5, 0, {{kColumnArea, 1, 4}}},
      {"other letters are blanks", "XAX", 78, 5, 0, {{kColumnArea, 1, 4}}},
      {"lower-case letters are blanks", "aE", 78, 5, 0, {{kColumnEcho, 1, 5}}},
      {"a description the row has no room for", "E D", 10, 20, 0, {{kColumnEcho, 0, 20}, {kColumnDescription, 21, 0}}},
      {"a huge width is held", "D99999999999E", 78, 5, 0, {{kColumnDescription, 0, 9999}, {kColumnEcho, 9999, 5}}},
  };
  for (const Row& r : rows) {
    const AreaColumnLayout l = LayoutAreaColumns(r.layout, r.row_width, r.echo, r.group);
    for (int c = 0; c < kAreaColumnCount; ++c) {
      // A column missing from the expected list must have width 0; its position stays at -1 here
      // and is not checked.
      int width = 0, position = -1;
      for (const Spot& s : r.expected)
        if (s.column == c) width = s.width, position = s.position;
      EXPECT_EQ(l.columns[c].width, width) << r.label << ", column " << c;
      if (position >= 0) {
        EXPECT_EQ(l.columns[c].position, position) << r.label << ", column " << c;
      }
    }
  }
}

// Of the 40 cells the standard layout's other columns and blanks take 33, which leaves 7 for the
// description: "Fido test" becomes "Fido te". The narrow layout fills only 12 of its 20 cells and
// the rest is padded with blanks. A group of 0x8000 + n prints as the number n, other non-zero
// values as a letter; at width 2 the number is left out, even with a single digit.
TEST(AreaColumnLayout, RowTexts) {
  const AreaColumnLayout standard = LayoutAreaColumns("AM D CPUN E G ", 40, 6, 3);
  const AreaColumnLayout narrow = LayoutAreaColumns("A2 E G2", 20, 6, 2);
  struct Row {
    const char* label;
    const AreaColumnLayout* layout;
    AreaRowValues values;
    size_t width;
    std::string expected;
  } rows[] = {
      {"nothing to show", &standard, {}, 40, "   0               -      -             "},
      {"every column",
       &standard,
       {12, true, "Fido test", true, 345, true, 7, true, "FIDO.T", 0x8000 + 5},
       40,
       "  12\x10 Fido te    345+     7* FIDO.T   5 "},
      {"a group letter", &standard, {1, false, "", true, 0, false, 0, false, "X", 'F'}, 40,
       "   1               0      0  X        F "},
      {"a number too long keeps its first digits", &narrow, {123, false, "", false, 0, false, 0, false, "NET", 0}, 20,
       "12 NET              "},
      {"a narrow group column shows letters", &narrow, {1, false, "", false, 0, false, 0, false, "NET", 'Q'}, 20,
       " 1 NET     Q        "},
      {"but no numbers", &narrow, {1, false, "", false, 0, false, 0, false, "NET", 0x8003}, 20,
       " 1 NET              "},
      {"a row narrower than the layout is cut", &standard, {12, true, "Fido test", true, 345, true, 7, true, "FIDO.T", 0}, 8,
       "  12\x10 Fi"},
  };
  for (const Row& r : rows) {
    // One cell more than the row, for the terminating zero. The filling of x would show up in the
    // comparison if a cell or the terminator were not written.
    std::string buffer(r.width + 1, 'x');
    FormatAreaColumns(*r.layout, r.values, buffer.data(), r.width);
    EXPECT_EQ(std::string(buffer.c_str()), r.expected) << r.label;
  }
}

class AreaColumnWidths : public ArealistTest {};

// The longest echo id has 26 characters, so a setting of -3 gives 23, and -40 would give -14 and
// is held at 0.
TEST_F(AreaColumnWidths, EchoAndGroupWidthsFromTheList) {
  configure("AREADEF SHORT \"x\" 0 ECHO JAM " + home() + "jam/a\n"
            "AREADEF A.LONGER.ECHO.ID.OF.TWENTY \"x\" F ECHO JAM " + home() + "jam/b\n");
  struct Row {
    const char* label;
    int32_t setting;
    int expected;
  } rows[] = {
      {"no setting: the longest", 0, 26}, {"a negative one is taken off", -3, 23}, {"a positive one replaces it", 12, 12},
      {"held at 80", 100, 80},           {"never below 0", -40, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(AreaEchoColumnWidth(*g_area_catalog, r.setting), r.expected) << r.label;

  EXPECT_EQ(AreaGroupColumnWidth(*g_area_catalog, true), 1) << "a letter";
  EXPECT_EQ(AreaGroupColumnWidth(*g_area_catalog, false), 0) << "switched off";
  // The other area still has the letter F, so the wider need of a number decides: 3 cells, even
  // though 12 has two digits.
  g_area_catalog->areas[0]->driver->group = 0x8000 + 12;
  EXPECT_EQ(AreaGroupColumnWidth(*g_area_catalog, true), 3) << "a number";
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) g_area_catalog->areas[i]->driver->group = 0;
  EXPECT_EQ(AreaGroupColumnWidth(*g_area_catalog, true), 0) << "no groups";
}

// SOME.ECHO has 9 characters and the setting takes off 2, which gives 7. The column starts at 4,
// behind three cells for A and one blank.
TEST_F(AreaColumnWidths, TheConfiguredLayoutOnTheScreen) {
  configure("AREACOLUMNLAYOUT \"A3 E\"\nAREALISTWIDTH -2\n"
            "AREADEF SOME.ECHO \"x\" 0 ECHO JAM " + home() + "jam/a\n");
  // Reading the configuration does not work out the columns; that takes the call below.
  EXPECT_FALSE(AreaColumnsComputed());
  ComputeAreaColumns();
  // Stops the test here on failure, since the checks below read the computed layout.
  ASSERT_TRUE(AreaColumnsComputed());
  EXPECT_EQ(AreaColumns()[kColumnArea].width, 3);
  EXPECT_EQ(AreaColumns()[kColumnEcho].position, 4);
  EXPECT_EQ(AreaColumns()[kColumnEcho].width, 7);
  EXPECT_FALSE(AreaColumns().shown(kColumnDescription));
}

}  // namespace
