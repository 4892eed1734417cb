// The video primitives on the in-memory screen: cells and attributes, the
// box sets, clipping at the screen's edges and saved rectangles.

#include "yall/video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "video_fixture.h"
#include "yall/platform/console.h"

namespace {

using platform::Cell;

// Each case is a closure run on a fresh blank screen, so a new way of writing needs only a row in
// the table. The checks cover the characters, the attribute column by column, and the row below.
TEST_F(VideoTest, WritesCellsWithAttributes) {
  struct Case {
    const char* label;
    std::function<void()> write;
    std::string row0;  // the first 10 characters of row 0
    // A last below first is an empty range: with 1 and 0 no column satisfies both comparisons, so
    // all ten must still hold 0x07.
    int first, last;   // columns written in attribute 0x1E
  } cases[] = {
      {"one character", [] { VidPutChar(0, 2, 0x1E, 'x'); }, "  x       ", 2, 2},
      {"one cell word", [] { VidPutCell(0, 2, 0x1E41); }, "  A       ", 2, 2},
      {"print", [] { VidPrint(0, 1, 0x1E, "abc"); }, " abc      ", 1, 3},
      {"print nothing", [] { VidPrint(0, 1, 0x1E, ""); }, "          ", 1, 0},
      {"padded, text longer than the width", [] { VidPrintPadded(0, 1, 0x1E, "abcdef", 4); }, " abcd     ", 1, 4},
      {"padded, text shorter than the width", [] { VidPrintPadded(0, 1, 0x1E, "ab", 5); }, " ab       ", 1, 5},
      {"padded, no text", [] { VidPrintPadded(0, 1, 0x1E, nullptr, 3); }, "          ", 1, 3},
      {"cells", [] {
         // Bytes go in pairs, character first and attribute second, while the count is in cells:
         // these four bytes are passed as 2.
         const uint8_t cells[] = {'p', 0x1E, 'q', 0x1E};
         VidWriteCells(0, 3, cells, 2);
       }, "   pq     ", 3, 4},
      {"fill run", [] { VidFillRun(0, 0, 0x1E, 0xC4, 3); }, "\xC4\xC4\xC4       ", 0, 2},
      {"fill run of 0", [] { VidFillRun(0, 0, 0x1E, 'z', 0); }, "          ", 0, -1},
  };
  for (const auto& c : cases) {
    // The fixture resets the screen only once per test, so the loop has to do it for each case;
    // otherwise the x of the first case would still stand in column 2 for the next.
    SetUp();
    c.write();
    EXPECT_EQ(text(0, 0, 10), c.row0) << c.label;
    for (int col = 0; col < 10; ++col)
      EXPECT_EQ(attr(0, col), col >= c.first && col <= c.last ? 0x1E : 0x07) << c.label << " column " << col;
    // Row 1 must stay blank, which catches a write that runs on into the next row.
    EXPECT_EQ(text(1, 0, 80), std::string(80, ' ')) << c.label;
  }
}

TEST_F(VideoTest, FillsColumnsRectanglesAndTheScreen) {
  VidFillColumn(2, 5, 0x1E, 'c', 3);
  // Both lists are built row by row and left to right, so they can be compared without sorting.
  // Three cells down from row 2 end at row 4.
  EXPECT_EQ(changed(), cells_of({{2, 5, 4, 5}}));
  SetUp();
  // The character comes before the attribute here, the other way round from VidFillColumn.
  VidFillRect(1, 2, 3, 4, 'r', 0x1E);
  EXPECT_EQ(changed(), cells_of({{1, 2, 3, 4}}));
  EXPECT_EQ(text(2, 2, 3), "rrr");

  VidSetCursor(5, 5);
  // This cell supplies the attribute for the clear below: the cursor stands on it, so 0x4E has to
  // spread to both far corners of the screen.
  VidPutChar(5, 5, 0x4E, 'x');
  VidClearScreen();  // in the attribute under the cursor
  EXPECT_EQ(text(5, 5, 1), " ");
  EXPECT_EQ(attr(0, 0), 0x4E);
  EXPECT_EQ(attr(24, 79), 0x4E);
  // Clearing also sends the cursor home, from 5,5 to 0,0.
  EXPECT_EQ(platform::screen().cursor_row, 0);
  EXPECT_EQ(platform::screen().cursor_column, 0);
  // Blanks in attribute 7 equal a default cell, so a full clear in 0x07 leaves nothing for
  // changed() to report.
  VidClearScreenAttr(0x07);
  EXPECT_TRUE(changed().empty());
}

TEST_F(VideoTest, ClipsAtTheScreenEdges) {
  struct Case {
    const char* label;
    std::function<void()> write;
    // Inclusive corners; an empty list means that no cell may change. The box case needs two
    // rectangles, since only its top side (row 22, columns 76-79) and its left side (column 76,
    // rows 23-24) reach the screen.
    std::vector<Rect> expected;
  } cases[] = {
      {"run longer than the width", [] { VidFillRun(0, 0, 0x1F, 'x', 200); }, {{0, 0, 0, 79}}},
      {"run past the right edge does not wrap", [] { VidFillRun(3, 75, 0x1F, 'x', 100); }, {{3, 75, 3, 79}}},
      {"huge count", [] { VidFillRun(3, 70, 0x1F, 'x', 0x7FFFFFFF); }, {{3, 70, 3, 79}}},
      {"print past the right edge", [] { VidPrint(4, 78, 0x1F, "abcdef"); }, {{4, 78, 4, 79}}},
      {"print from a negative column", [] { VidPrint(4, -2, 0x1F, "abcd"); }, {{4, 0, 4, 1}}},
      {"print on a row below the screen", [] { VidPrint(25, 0, 0x1F, "abc"); }, {}},
      {"print on a negative row", [] { VidPrint(-1, 0, 0x1F, "abc"); }, {}},
      {"print from the column after the last", [] { VidPrint(0, 80, 0x1F, "abc"); }, {}},
      {"padded past the edge", [] { VidPrintPadded(6, 70, 0x1F, "ab", 300); }, {{6, 70, 6, 79}}},
      {"cells past the edge", [] {
         // The same byte serves as character and attribute, so each written cell differs from a
         // blank in both. Of the 120 cells, 70 fit between column 10 and the edge.
         std::vector<uint8_t> cells(2 * 120, 'x');
         VidWriteCells(7, 10, cells.data(), 120);
       }, {{7, 10, 7, 79}}},
      {"column past the bottom", [] { VidFillColumn(20, 3, 0x1F, 'x', 50); }, {{20, 3, 24, 3}}},
      {"column from above the screen", [] { VidFillColumn(-3, 3, 0x1F, 'x', 5); }, {{0, 3, 1, 3}}},
      {"column right of the screen", [] { VidFillColumn(0, 80, 0x1F, 'x', 5); }, {}},
      {"rectangle reaching past two edges", [] { VidFillRect(20, 70, 40, 200, 'x', 0x1F); }, {{20, 70, 24, 79}}},
      {"rectangle from negative corners", [] { VidFillRect(-5, -5, 1, 1, 'x', 0x1F); }, {{0, 0, 1, 1}}},
      {"inverted rectangle", [] { VidFillRect(5, 5, 4, 4, 'x', 0x1F); }, {}},
      {"character outside", [] { VidPutChar(25, 80, 0x1F, 'x'); }, {}},
      {"box reaching past the corner", [] { DrawBox(22, 76, 30, 90, 0, 0x1F, -1); },
       {{22, 76, 22, 79}, {23, 76, 24, 76}}},
  };
  for (const auto& c : cases) {
    SetUp();
    c.write();
    // The whole screen is compared, so a clipped write that lands somewhere else fails as well.
    EXPECT_EQ(changed(), cells_of(c.expected)) << c.label;
  }
}

TEST_F(VideoTest, ClipsToTheScreenAsItIsNowNotAsLastRead) {
  // The terminal shrank; the video state still holds 25 x 80.
  platform::screen().resize(10, 20);
  // SetMode is not called after the resize, so the old far corner 24,79 must be cut to 9,19 from
  // the live screen size.
  VidFillRect(0, 0, 24, 79, 'x', 0x1F);
  VidFillRun(9, 0, 0x1F, 'y', 80);
  EXPECT_EQ(text(9, 0, 20), std::string(20, 'y'));
  // Row 9 holds the y characters and moves up 3 to row 6; rows 7-9 are vacated and turn blank.
  VidScroll(0, 0, 24, 79, 0x07, 3);
  EXPECT_EQ(text(6, 0, 20), std::string(20, 'y'));
  EXPECT_EQ(text(9, 0, 20), std::string(20, ' '));
  VidFillRun(9, 0, 0x1F, 'x', 80);
  uint8_t* saved = VidSaveRect(-1, -1, 24, 79);
  int r1, c1, r2, c2;
  SaveRectBounds(saved, r1, c1, r2, c2);
  // The bounds stored with the picture are the clipped ones, not those asked for.
  EXPECT_EQ(r2, 9);
  EXPECT_EQ(c2, 19);
  VidRestoreRect(saved);
  EXPECT_EQ(text(9, 0, 20), std::string(20, 'x'));
}

TEST_F(VideoTest, ReadsCells) {
  VidPutChar(3, 4, 0x1E, 'q');
  // The attribute is the high byte and the character the low one: 0x1E and q (0x71) give 0x1E71.
  EXPECT_EQ(VidGetCell(3, 4), 0x1E71);
  int a = -1, ch = -1;
  VidReadCell(3, 4, a, ch);
  EXPECT_EQ(a, 0x1E);
  EXPECT_EQ(ch, 'q');
  // Outside: a blank from VidGetCell, the variables untouched by VidReadCell.
  EXPECT_EQ(VidGetCell(25, 0), 0x0720);
  // No cell holds -1 in either part, so any store by the two calls below would show.
  a = ch = -1;
  VidReadCell(-1, 0, a, ch);
  VidReadCell(0, 80, a, ch);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(ch, -1);
}

TEST_F(VideoTest, ScrollsWithinTheRectangle) {
  auto paint = [] {
    // Rows 0-4 get the letters a to e, six columns wide: one column more on each side than the
    // rectangle scrolled below, to show that its neighbours stay put.
    for (int r = 0; r < 5; ++r) VidFillRun(r, 0, 0x1F, 'a' + r, 6);
  };
  auto column1 = [] {
    std::string s;
    for (int r = 0; r < 5; ++r) s += static_cast<char>(platform::screen().get(r, 1).ch);
    return s;
  };
  struct Case {
    const char* label;
    // Positive counts move the text up, negative ones down. With -1, rows 2-4 holding c, d, e
    // become blank, c, d, hence "ab cd"; a count of the height or more empties the rectangle.
    int count;
    std::string column1;
  } cases[] = {
      {"nothing", 0, "abcde"},
      {"up one", 1, "abde "},
      {"down one", -1, "ab cd"},
      {"up two", 2, "abe  "},
      {"up by the height", 3, "ab   "},
      {"down by more than the height", -40, "ab   "},
  };
  for (const auto& c : cases) {
    SetUp();
    paint();
    VidScroll(2, 1, 4, 4, 0x4F, c.count);
    EXPECT_EQ(column1(), c.column1) << c.label;
    EXPECT_EQ(text(3, 0, 6).front(), 'd') << c.label << ": left of the rectangle";
    EXPECT_EQ(text(3, 0, 6).back(), 'd') << c.label << ": right of the rectangle";
    // A count of 0 vacates no row, so there is no fill attribute to look for. Otherwise the
    // vacated row is the bottom one (4) after scrolling up and the top one (2) after scrolling
    // down.
    if (c.count != 0) {
      EXPECT_EQ(attr(c.count > 0 ? 4 : 2, 2), 0x4F) << c.label;
    }
  }
}

TEST_F(VideoTest, DrawsTheNineBoxSets) {
  // Runs parallel to kinds: entry i is a cell of the 4 x 5 box, and kinds[i] is the part of the
  // frame expected there. Keep both in the same order.
  const int positions[8][2] = {{0, 0}, {0, 1}, {0, 4}, {1, 0}, {1, 4}, {3, 0}, {3, 1}, {3, 4}};
  const int kinds[8] = {kBoxTopLeft, kBoxTop, kBoxTopRight, kBoxLeft, kBoxRight, kBoxBottomLeft, kBoxBottom,
                        kBoxBottomRight};
  for (int set = 0; set < kBoxSetCount; ++set) {
    SetUp();
    DrawBox(0, 0, 3, 4, set, 0x1F, -1);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(platform::screen().get(positions[i][0], positions[i][1]).ch, BoxCharSets[set][kinds[i]])
          << "set " << set << " position " << i;
    EXPECT_EQ(text(1, 1, 3), "   ") << "set " << set << ": the interior is left alone";
    // The top side is checked along its whole length, not just at the one cell in the table.
    EXPECT_EQ(text(0, 1, 3), std::string(3, static_cast<char>(BoxCharSets[set][kBoxTop]))) << "set " << set;
  }
  // A few codes by name: the frames the program shows most.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(BoxCharSets[0]), 3), "\xDA\xC4\xBF");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(BoxCharSets[1]), 3), "\xC9\xCD\xBB");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(BoxCharSets[7]), 15), ".-.||`-'+||--##");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(BoxCharSets[8]), 15), "lqkxxmqjntuwvaa");
  // Set 5 repeats set 0 byte for byte, so a change to one has to be made in the other.
  EXPECT_EQ(0, std::memcmp(BoxCharSets[5], BoxCharSets[0], kBoxSetSize));

  // The nearest numbers outside the valid sets 0 to 8; either must draw nothing at all.
  for (int bad : {-1, 9}) {
    SetUp();
    DrawBox(0, 0, 3, 4, bad, 0x1F, -1);
    EXPECT_TRUE(changed().empty()) << "set " << bad;
  }
}

TEST_F(VideoTest, BoxSidesTakeTheirAttributes) {
  struct Case {
    const char* label;
    int attribute2;
    // The attribute expected on the right and bottom sides. For -2 the intensity bit 0x08 flips:
    // 0x1F becomes 0x17.
    int right_bottom;
  } cases[] = {
      {"second attribute given", 0x4E, 0x4E},
      {"-1: the first", -1, 0x1F},
      {"-2: the first with intensity toggled", -2, 0x17},
  };
  for (const auto& c : cases) {
    SetUp();
    DrawBox(0, 0, 3, 4, 0, 0x1F, c.attribute2);
    // Top and left (and the bottom-left corner) in the first attribute.
    for (auto [r, col] : {std::pair{0, 0}, {0, 2}, {2, 0}, {3, 0}}) EXPECT_EQ(attr(r, col), 0x1F) << c.label;
    // The top-right and bottom-right corners go with the second attribute, so of the four corners
    // the two on the left keep the first.
    for (auto [r, col] : {std::pair{0, 4}, {2, 4}, {3, 2}, {3, 4}}) EXPECT_EQ(attr(r, col), c.right_bottom) << c.label;
  }
  SetUp();
  // The opposite direction, 0x17 to 0x1F, shows that -2 toggles the bit rather than just clearing
  // it.
  DrawBox(0, 0, 3, 4, 0, 0x17, -2);
  EXPECT_EQ(attr(3, 4), 0x1F);
}

TEST_F(VideoTest, SavesAndRestoresTheWholeScreen) {
  VidPrint(0, 0, 0x1E, "top left");
  VidPutChar(24, 79, 0x4F, '#');
  // Four times -1 selects the full screen, stored as real bounds 0,0 to 24,79.
  uint8_t* saved = VidSaveRect(-1, -1, -1, -1);
  int r1, c1, r2, c2;
  SaveRectBounds(saved, r1, c1, r2, c2);
  EXPECT_EQ(std::vector<int>({r1, c1, r2, c2}), std::vector<int>({0, 0, 24, 79}));
  // Character then attribute, row by row.
  const uint8_t* cells = SaveRectCells(saved);
  EXPECT_EQ(cells[0], 't');
  EXPECT_EQ(cells[1], 0x1E);
  // Two bytes per cell: cell 24 * 80 + 79 = 1999 is the last of 2000, so its character is at byte
  // 3998 and its attribute at 3999.
  EXPECT_EQ(cells[2 * (24 * 80 + 79)], '#');
  EXPECT_EQ(cells[2 * (24 * 80 + 79) + 1], 0x4F);
  // Copies all 2000 cells through the pointer to row 0, which relies on the rows lying one after
  // another in memory.
  std::vector<Cell> before(platform::screen().row_cells(0), platform::screen().row_cells(0) + 25 * 80);

  // No cell had attribute 0x70 before, so one that the restore skips would differ from the copy.
  VidClearScreenAttr(0x70);
  VidRestoreRect(saved);
  std::vector<Cell> after(platform::screen().row_cells(0), platform::screen().row_cells(0) + 25 * 80);
  EXPECT_EQ(after, before);
}

TEST_F(VideoTest, PutsASavedPictureElsewhere) {
  VidPrint(2, 3, 0x1E, "ab");
  VidPrint(3, 3, 0x1E, "cd");
  uint8_t* saved = VidSaveRect(2, 3, 3, 4);
  // Each bound takes two bytes, low byte first, and the far corner is inclusive: 2,3 to 3,4 is a
  // picture of 2 x 2 cells.
  const uint8_t header[8] = {2, 0, 3, 0, 3, 0, 4, 0};
  EXPECT_EQ(0, std::memcmp(saved, header, 8)) << "little-endian words r1 c1 r2 c2";

  VidPutRect(saved, 10, 20, 11, 21);
  EXPECT_EQ(text(10, 20, 2), "ab");
  EXPECT_EQ(text(11, 20, 2), "cd");
  EXPECT_EQ(attr(11, 21), 0x1E);

  // Only r1 and c1 given: the stored far corner makes a smaller target, and
  // only the part both cover is written.
  SetUp();
  // The target runs from 3,4 to the stored corner 3,4, a single cell, which takes the picture's
  // top-left character.
  VidPutRect(saved, 3, 4);
  EXPECT_EQ(changed(), cells_of({{3, 4, 3, 4}}));
  EXPECT_EQ(text(3, 4, 1), "a");

  // A target larger than the picture gets the picture's size only.
  SetUp();
  // The target is 16 x 56 cells, but just the 2 x 2 of the picture are written, from its top-left
  // corner.
  VidPutRect(saved, 5, 5, 20, 60);
  EXPECT_EQ(changed(), cells_of({{5, 5, 6, 6}}));

  // Partly off the screen: clipped.
  SetUp();
  VidPutRect(saved, 24, 79, 25, 80);
  EXPECT_EQ(changed(), cells_of({{24, 79, 24, 79}}));
  EXPECT_EQ(text(24, 79, 1), "a");
  // A c1 of -2 is a position off the left edge, not "as stored".
  SetUp();
  VidPrint(5, 0, 0x1E, "xyz");
  uint8_t* wide = VidSaveRect(5, 0, 5, 2);
  // The picture's x falls on column -2 and y on -1, so z is the first character to reach the
  // screen, at column 0.
  VidRestoreRect(wide, 0, -2, 0, 0);
  EXPECT_EQ(text(0, 0, 2), "z ");

  // VidPutRect used this picture several times; VidRestoreRect gets it last, and it is not touched
  // afterwards. A null picture is accepted too.
  VidRestoreRect(saved, 0, 0, 1, 1);
  VidRestoreRect(nullptr);
}

TEST_F(VideoTest, SavedRectanglesAreClippedToTheScreen) {
  VidFillRect(20, 70, 24, 79, 'x', 0x1F);
  uint8_t* saved = VidSaveRect(20, 70, 30, 200);
  int r1, c1, r2, c2;
  SaveRectBounds(saved, r1, c1, r2, c2);
  // Rows 25-30 and columns 80-200 are cut off before the bounds are stored.
  EXPECT_EQ(std::vector<int>({r1, c1, r2, c2}), std::vector<int>({20, 70, 24, 79}));
  VidClearScreenAttr(0x07);
  VidRestoreRect(saved);
  EXPECT_EQ(changed(), cells_of({{20, 70, 24, 79}}));

  // Nothing of it on the screen: an empty picture that puts back nothing.
  uint8_t* empty = VidSaveRect(30, 0, 40, 10);
  SaveRectBounds(empty, r1, c1, r2, c2);
  // A far corner of -1,-1 makes both sizes zero: -1 - 0 + 1 = 0.
  EXPECT_EQ(std::vector<int>({r1, c1, r2, c2}), std::vector<int>({0, 0, -1, -1}));
  VidClearScreenAttr(0x07);
  // The target is 6 x 6 cells and on the screen, so only the picture's zero size keeps it from
  // being written.
  VidRestoreRect(empty, 0, 0, 5, 5);
  EXPECT_TRUE(changed().empty());
}

}  // namespace
