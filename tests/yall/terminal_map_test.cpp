// The terminal presenter's tables without a terminal: code page 437 to
// Unicode and its stand-ins, PC attributes to curses colour pairs.

#include "yall/platform/terminal_map.h"

#include <gtest/gtest.h>

#include <set>

#include "yall/video.h"

namespace {

using platform::CellStyle;
using platform::ColorMode;
using platform::ColorSetup;

TEST(TerminalMap, Cp437Glyphs) {
  struct Case {
    uint8_t ch;
    char32_t unicode;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'}, {0x1A, U'→'}, {0x1F, U'▼'},
      {0x20, U' '}, {'A', U'A'},  {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xA9, U'⌐'},
      {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDA, U'┌'}, {0xDB, U'█'},
      {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, 0x00A0},
  };
  // Both sides are converted to plain integers so that a failure prints numbers rather than
  // characters.
  for (const auto& c : cases)
    EXPECT_EQ(uint32_t{platform::cp437_to_unicode(c.ch)}, uint32_t{c.unicode}) << std::hex << int(c.ch);

  // Every byte but NUL (drawn as a blank) is a glyph of its own, and none
  // is a control character the terminal would act on.
  std::set<char32_t> seen;
  // The loop starts at 1 because byte 0 and byte 0x20 both map to a space and would count as a
  // repeat.
  for (int i = 1; i < 256; ++i) {
    char32_t u = platform::cp437_to_unicode(static_cast<uint8_t>(i));
    EXPECT_TRUE(seen.insert(u).second) << "byte " << i << " repeats U+" << std::hex << uint32_t{u};
    // The ranges left out are the C0 controls, DEL and the C1 controls. U+00A0 is just outside
    // them and is allowed, since byte 0xFF maps to it.
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "byte " << i;
  }
}

TEST(TerminalMap, BoxSetsAreLineCharacters) {
  // Every frame character of the drawn sets is in the box-drawing and
  // block range, and the line shapes of the line sets are the VT100 letters
  // that set 8 holds at the same positions.
  for (int set : {0, 1, 2, 3, 5, 6}) {
    for (int k = 0; k < kBoxSetSize; ++k) {
      char32_t u = platform::cp437_to_unicode(BoxCharSets[set][k]);
      EXPECT_TRUE(u >= 0x2500 && u <= 0x259F) << "set " << set << " position " << k;
    }
  }
  for (int set : {0, 1, 2, 3, 5})
    for (int k = 0; k < kBoxSetSize; ++k)
      EXPECT_EQ(platform::cp437_line_letter(BoxCharSets[set][k]), static_cast<char>(BoxCharSets[8][k]))
          << "set " << set << " position " << k;
  // Zero means that a byte has no line letter. Set 6 is held to the range check above but not to
  // the letter check.
  EXPECT_EQ(platform::cp437_line_letter('A'), 0);
  EXPECT_EQ(platform::cp437_line_letter(0xDC), 0) << "half blocks have no line shape";
}

TEST(TerminalMap, AsciiStandIns) {
  for (int i = 0; i < 256; ++i) {
    char a = platform::cp437_to_ascii(static_cast<uint8_t>(i));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << i;
    if (i >= 0x20 && i < 0x7F) {
      EXPECT_EQ(a, static_cast<char>(i));
    }
  }
  EXPECT_EQ(platform::cp437_to_ascii(0xC4), '-');
  EXPECT_EQ(platform::cp437_to_ascii(0xDA), '+');
  EXPECT_EQ(platform::cp437_to_ascii(0x82), 'e');
}

TEST(TerminalMap, PcColoursSwapRedAndBlue) {
  // The PC has blue in bit 0 and red in bit 2, curses the other way round, so those bits trade
  // places while green and the bright bit stay. PC 3 (011) becomes 6 (110), 5 stays 5, and 9
  // becomes 12.
  const int curses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(platform::pc_to_curses_color(pc), curses[pc]) << pc;
}

TEST(TerminalMap, ChoosesTheColourMode) {
  struct Case {
    const char* label;
    bool has_colors;
    int colors, pairs;
    ColorMode mode;
    // True when grey on black is left to pair 0, the terminal's default, because there are not
    // enough definable pairs for every combination.
    bool grey_is_default;
  } cases[] = {
      {"no colours", false, 256, 65536, ColorMode::kMono, false},
      {"too few colours", true, 2, 8, ColorMode::kMono, false},
      {"8 colours, 64 pairs", true, 8, 64, ColorMode::kEight, true},
      {"8 colours, enough pairs", true, 8, 256, ColorMode::kEight, false},
      {"256 colours, 64 pairs", true, 256, 64, ColorMode::kEight, true},
      {"16 colours, 256 pairs", true, 16, 256, ColorMode::kSixteen, true},
      {"256 colours, many pairs", true, 256, 65536, ColorMode::kSixteen, false},
  };
  // Eight colours need 8 x 8 = 64 pairs and sixteen foregrounds on sixteen backgrounds need 256.
  // Pair 0 cannot be defined, so a terminal with 64 pairs has only 63 to give and leaves grey on
  // black to pair 0. A shortage of pairs also lowers the mode: 256 colours with 64 pairs is
  // treated as eight colours.
  for (const auto& c : cases) {
    ColorSetup s = platform::choose_colors(c.has_colors, c.colors, c.pairs);
    EXPECT_EQ(s.mode, c.mode) << c.label;
    EXPECT_EQ(s.grey_is_default, c.grey_is_default) << c.label;
    // Definable pairs are numbered from 1, so the highest usable number is one less than the
    // terminal's count.
    EXPECT_LE(platform::pair_count(s), c.pairs - 1) << c.label << ": pairs fit";
  }
}

// For every attribute: the pair's colours are those of the attribute, and
// different colours never share a pair.
TEST(TerminalMap, EveryAttributeGetsItsColours) {
  const ColorSetup setups[] = {
      {ColorMode::kSixteen, false}, {ColorMode::kSixteen, true}, {ColorMode::kEight, false}, {ColorMode::kEight, true}};
  for (const ColorSetup& setup : setups) {
    bool sixteen = setup.mode == ColorMode::kSixteen;
    std::set<int> pairs;
    for (int a = 0; a < 256; ++a) {
      CellStyle style = platform::attribute_style(static_cast<uint8_t>(a), setup);
      int fg = platform::pc_to_curses_color(sixteen ? a & 15 : a & 7);
      // The bright bit is added after the conversion, as only the lower three bits change places.
      // In eight colours bit 7 is ignored, so 0x9E and 0x1E get the same background.
      int bg = platform::pc_to_curses_color((a >> 4) & 7) | (sixteen && (a & 0x80) ? 8 : 0);
      std::string label = "attribute " + std::to_string(a) + (sixteen ? " in 16" : " in 8") +
                          (setup.grey_is_default ? " with default grey" : "");
      // Eight colours cannot show a bright foreground as a colour, so bit 3 becomes bold; in
      // sixteen it is part of the colour.
      EXPECT_EQ(style.bold, !sixteen && (a & 8)) << label;
      EXPECT_FALSE(style.reverse) << label;
      short f = -1, b = -1;
      if (style.pair == 0) {
        // Pair 0 is acceptable for one combination only, grey on black, and only when the setup
        // says so.
        EXPECT_TRUE(setup.grey_is_default && fg == 7 && bg == 0) << label;
      } else {
        ASSERT_TRUE(platform::pair_colors(style.pair, setup, f, b)) << label;
        EXPECT_EQ(f, fg) << label;
        EXPECT_EQ(b, bg) << label;
      }
      pairs.insert(style.pair);
    }
    // Exact counts prove that no two combinations share a pair. With the default grey, pair 0 is
    // in the set but not defined, so pair_count() is one less: 63 or 255.
    int combinations = sixteen ? 256 : 64;
    EXPECT_EQ(static_cast<int>(pairs.size()), combinations);
    EXPECT_EQ(platform::pair_count(setup), setup.grey_is_default ? combinations - 1 : combinations);
  }
}

TEST(TerminalMap, AttributeStyles) {
  struct Case {
    const char* label;
    uint8_t attribute;
    ColorSetup setup;
    // A value of -1 marks a monochrome row, where the style must use pair 0 and no colours are
    // looked up.
    short fg, bg;
    bool bold, reverse;
  } cases[] = {
      {"yellow on blue, 16", 0x1E, {ColorMode::kSixteen, false}, 11, 4, false, false},
      {"blink is a bright background, 16", 0x9E, {ColorMode::kSixteen, false}, 11, 12, false, false},
      {"yellow on blue, 8", 0x1E, {ColorMode::kEight, false}, 3, 4, true, false},
      {"blink dropped, 8", 0x9E, {ColorMode::kEight, false}, 3, 4, true, false},
      {"red on grey, 8", 0x74, {ColorMode::kEight, false}, 1, 7, false, false},
      {"light background, mono", 0x3F, {}, -1, -1, false, true},
      {"bright white, mono", 0x1F, {}, -1, -1, true, false},
      {"dark grey is plain, mono", 0x08, {}, -1, -1, false, false},
      {"grey, mono", 0x07, {}, -1, -1, false, false},
  };
  for (const auto& c : cases) {
    CellStyle style = platform::attribute_style(c.attribute, c.setup);
    EXPECT_EQ(style.bold, c.bold) << c.label;
    EXPECT_EQ(style.reverse, c.reverse) << c.label;
    // Starting at -1 lets the comparisons below serve both kinds of row. For 0x9E in sixteen
    // colours, foreground 14 becomes 11 and background 9 becomes 12.
    short f = -1, b = -1;
    if (c.fg >= 0) {
      ASSERT_TRUE(platform::pair_colors(style.pair, c.setup, f, b)) << c.label;
    } else {
      EXPECT_EQ(style.pair, 0) << c.label;
    }
    EXPECT_EQ(f, c.fg) << c.label;
    EXPECT_EQ(b, c.bg) << c.label;
  }
  EXPECT_EQ(platform::attribute_style(0x07, {ColorMode::kEight, true}).pair, 0);
  short f, b;
  // Pair 0 has no colours to report, and the eight-colour pairs run from 1 to 64, which makes 65
  // the first number out of range.
  EXPECT_FALSE(platform::pair_colors(0, {ColorMode::kEight, false}, f, b));
  EXPECT_FALSE(platform::pair_colors(65, {ColorMode::kEight, false}, f, b));
}

}  // namespace
