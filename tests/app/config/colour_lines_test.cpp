// Colour lines: COLORITEM and COLOURITEM lines read through the reader set
// the slots their group and element name, and nothing else; bad lines
// change nothing and are counted. Colour values and words.

#include "app/config/colour_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/config/colour_defaults.h"
#include "support/config_fixture.h"
#include "yall/checksum.h"

namespace {

class ColourLines : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The parser remembers the last background for lines that name none. Without this reset the
    // background of one test or row would colour the next.
    ResetColorParser();
  }
  // A fresh configuration, then the lines as the main file.
  void load(const std::string& lines) {
    // Tearing down and setting up again puts the built-in colours back and clears the error count,
    // so what a row finds comes from its own lines alone.
    TearDown();
    SetUp();
    write("y.cfg", lines + "\n");
    read("y.cfg");
  }
};

struct Set {
  int slot;  // index into the colour table
  uint32_t value;
};
// Turns a group and a slot number within it into an index into the one flat colour table, the form
// in which all expectations are held.
int G(colour_group g, int slot) { return ColourSlot(g, slot); }
std::vector<Set> Slots(colour_group g, std::initializer_list<int> slots, uint32_t value) {
  std::vector<Set> out;
  for (int s : slots) out.push_back({G(g, s), value});
  return out;
}
// The style codes 2 to 16 are set together by the reader window and by STYLECODES ALL, so their 15
// slots are built in one place.
std::vector<Set> StyleSlots(uint32_t value) {
  std::vector<Set> out;
  for (int s = 2; s <= 16; ++s) out.push_back({G(kColourStyleCodes, s), value});
  return out;
}
std::vector<Set> operator+(std::vector<Set> a, const std::vector<Set>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A colour is one byte: the foreground in the low four bits, the background times 16, and 0x80 for
// blinking. White on blue is 15 + 16 = 0x1F; yellow on red blinking is 14 + 64 + 128 = 0xCE. A
// line without a background keeps the one before, so yellow after white on blue gives 0x1E.
TEST_F(ColourLines, LinesSetTheirSlotsAndNothingElse) {
  struct Case {
    const char* label;
    const char* lines;
    std::vector<Set> slots;
  } cases[] = {
      {"reader window: reader 1 and 10, style codes 2-16", "COLORITEM READER WINDOW white on blue",
       Slots(kColourReader, {1, 10}, 0x1F) + StyleSlots(0x1F)},
      {"header window: header 1, 4, 9, 10", "COLORITEM header window yellow on red blinking",
       Slots(kColourHeader, {1, 4, 9, 10}, 0xCE)},
      {"other windows: slot 1 only", "COLORITEM LISTS WINDOW cyan on black", Slots(kColourLists, {1}, 0x03)},
      {"background kept from the line before",
       "COLORITEM STATUS WINDOW white on blue\nCOLOURITEM AREA TITLE yellow",
       Slots(kColourStatus, {1}, 0x1F) + Slots(kColourArea, {3}, 0x1E)},
      {"style-code letters", "COLORITEM STYLECODES RBIU red on black\nCOLORITEM STYLES b green",
       Slots(kColourStyleCodes, {16}, 0x04) + Slots(kColourStyleCodes, {2}, 0x02)},
      {"all style codes", "COLORITEM STYLECODES ALL lightcyan", StyleSlots(0x0B)},
      {"element words of one slot in any group",
       "COLORITEM ASK QUOTE brown\nCOLORITEM INFO UNREAD magenta\nCOLORITEM LOGO HIDDEN lightred",
       Slots(kColourAsk, {4}, 6) + Slots(kColourInfo, {8}, 5) + Slots(kColourLogo, {11}, 12)},
      {"combined elements", "COLORITEM HELP ACCENT cyan\nCOLORITEM BACKGROUND EDGE red\nCOLORITEM AREA FIELDS blue",
       Slots(kColourHelp, {2, 12}, 3) + Slots(kColourBackground, {6, 11}, 4) + Slots(kColourArea, {7, 9}, 1)},
      {"box type as a number", "COLORITEM LISTS BOX 3", Slots(kColourLists, {0}, 3)},
      {"shadow takes no element", "COLORITEM SHADOW darkgray on black", {{kColourShadow, 8}}},
      {"signature and second quote colour", "COLORITEM READER SIGNATURE green\nCOLORITEM READER QUOTE2 lightgreen",
       {{kColourSignature, 2}, {kColourQuote2, 10}}},
      {"unknown colour words are black", "COLORITEM INFO WINDOW purple on green", Slots(kColourInfo, {1}, 0x20)},
      {"reverse", "COLORITEM LOGO I reverse on black", Slots(kColourLogo, {3}, 0x70)},
      {"tabs between words", "COLORITEM\tAREA\tB\tyellow\ton\tblue", Slots(kColourArea, {2}, 0x1E)},
  };
  for (const Case& c : cases) {
    load(c.lines);
    // The expectation starts from the whole built-in table and then takes the row's slots, so a
    // line that touches any further slot fails too.
    std::vector<uint32_t> expected(BuiltinColourTable(false), BuiltinColourTable(false) + kColourSlots);
    for (const Set& s : c.slots) expected[s.slot] = s.value;
    std::vector<uint32_t> got(g_config->colours, g_config->colours + kColourSlots);
    for (int i = 0; i < kColourSlots; ++i) EXPECT_EQ(got[i], expected[i]) << c.label << ", slot " << i;
    EXPECT_EQ(errors(), 0u) << c.label << output();
  }
}

TEST_F(ColourLines, BadLinesChangeNothingAndAreCounted) {
  struct Case {
    const char* label;
    const char* line;
    const char* message;
  } cases[] = {
      {"empty", "COLORITEM", "y.cfg: Empty colour line at line 2."},
      {"no element", "COLORITEM READER", "y.cfg: No colour element after \"READER\" at line 2."},
      {"unknown group", "COLORITEM NOSUCH WINDOW white", "y.cfg: Unknown colour group \"NOSUCH\" at line 2."},
      {"unknown element", "COLOURITEM READER NOSUCH white", "y.cfg: Unknown colour element \"NOSUCH\" at line 2."},
      {"ALL outside the style codes", "COLORITEM AREA ALL white", "y.cfg: Unknown colour element \"ALL\" at line 2."},
      {"SIGNATURE outside the reader", "COLORITEM AREA SIGNATURE white",
       "y.cfg: Unknown colour element \"SIGNATURE\" at line 2."},
  };
  for (const Case& c : cases) {
    // Rings are taken as a difference, so those of earlier rows do not count.
    int bells = bell_.bells;
    load(std::string("; colours\n") + c.line);
    // The whole table is compared because some of these lines name a valid group and fail only at
    // the element; even then nothing may have been written.
    EXPECT_EQ(std::memcmp(g_config->colours, BuiltinColourTable(false), sizeof g_config->colours), 0) << c.label;
    EXPECT_EQ(errors(), 1u) << c.label;
    EXPECT_EQ(bell_.bells - bells, 1) << c.label;
    EXPECT_NE(output().find(c.message), std::string::npos) << c.label << ": " << output();
  }
}

TEST_F(ColourLines, ErrorsNameTheFileBeingRead) {
  write("inc.cfg", "COLORITEM NOSUCH WINDOW white\n");
  load("INCLUDE inc.cfg\n\nCOLORITEM READER NOSUCH white");
  EXPECT_EQ(errors(), 2u);
  EXPECT_NE(output().find("inc.cfg: Unknown colour group \"NOSUCH\" at line 1."), std::string::npos) << output();
  EXPECT_NE(output().find("y.cfg: Unknown colour element \"NOSUCH\" at line 3."), std::string::npos) << output();
}

// Backgrounds from 8 up need the flag: lightgray, 7, leaves it at 0 and lightblue, 9, sets it. In
// the last row BRIGHTBACKGROUNDS no comes after the yellow background, yet the red line that
// follows still has that kept background and sets the flag again.
TEST_F(ColourLines, IntenseFlagFromBrightBackgrounds) {
  struct Case {
    const char* label;
    const char* lines;
    int32_t intense;
  } cases[] = {
      {"dark background", "COLORITEM AREA WINDOW white on lightgray", 0},
      {"light-blue background", "COLORITEM AREA WINDOW white on lightblue", 1},
      {"kept bright background", "COLORITEM AREA WINDOW white on yellow\nBRIGHTBACKGROUNDS no\nCOLORITEM AREA B red", 1},
  };
  for (const Case& c : cases) {
    load(c.lines);
    EXPECT_EQ(g_config->intense, c.intense) << c.label;
  }
}

// The rows depend on their order, because the background passes from one call to the next: "white"
// gives 0x1F only after the blue of the row before it. The blinking of that row, 0x9F, is not
// kept. A bright background shares the 0x80 bit with blinking, so black on white is 15 * 16 =
// 0xF0.
TEST_F(ColourLines, ColourValues) {
  struct Case {
    const char* label;
    const char* spec;
    uint32_t attribute;
  } cases[] = {
      {"empty: black on the kept background", "", 0x00},
      {"foreground only", "yellow", 0x0E},
      {"yellow on red, blinking", "yellow on red blinking", 0xCE},
      {"blinking in any case", "white on Blue BlInKiNg", 0x9F},
      {"background kept", "white", 0x1F},
      {"words count by place: blinking as foreground, \"on\" as background", "blinking white on blue", 0x80},
      {"second word not looked at", "white with green", 0x2F},
      {"bright background", "black on white", 0xF0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorSpec(c.spec), c.attribute) << c.label;
}

// Words match in any case and several spellings share a value, such as lightgray, lightgrey,
// silver and normal for 7. The one value above 15 is reverse: 112 is 7 * 16, so this single word
// already fills the background half, and as a foreground on black it gives 0x70.
TEST_F(ColourLines, ColourWords) {
  struct Case {
    const char* word;
    uint32_t value;
  } cases[] = {
      {"", 0},          {"black", 0},      {"BLUE", 1},        {"Green", 2},       {"cyan", 3},
      {"red", 4},       {"magenta", 5},    {"brown", 6},       {"lightgray", 7},   {"normal", 7},
      {"darkgray", 8},  {"lightblue", 9},  {"lightgreen", 10}, {"lightcyan", 11},  {"lightred", 12},
      {"lightmagenta", 13}, {"yellow", 14}, {"white", 15},     {"reverse", 112},   {"lightgrey", 7},
      {"silver", 7},    {"darkgrey", 8},   {"brightblack", 8}, {"darkblue", 1},    {"brightblue", 9},
      {"brightgreen", 10}, {"brightcyan", 11}, {"brightred", 12}, {"brightmagenta", 13}, {"brightwhite", 15},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorNameValue(c.word), c.value) << c.word;
}

}  // namespace
