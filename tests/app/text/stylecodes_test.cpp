// Style codes: which segments a line holds under the default character
// sets and under configured ones, and how a line is drawn with the codes
// stripped or shown, long pieces included.

#include "app/text/stylecodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"

namespace {

// Must stay outside 0x41 to 0x4F, the values SetUp gives the style colours, because Record tells a
// piece in the line's colour from a styled one by this number alone.
constexpr int kLine = 7;
constexpr int kRow = 3;

// Global because Record is handed over as a plain callback and has no argument through which it
// could reach the test object.
std::vector<std::string> g_pieces;

// "column:colour:text", the colour "L" for the line's and "S<mask>" for a
// style colour; the column is counted from the line's first column (10).
void Record(int row, int column, int attribute, const char* piece) {
  // The row is not part of the recorded string, so a piece on a wrong row can only be noticed
  // here.
  EXPECT_EQ(row, kRow);
  // An attribute of 0x45 becomes "S5", the colour for masks 1 and 4 together.
  std::string colour = attribute == kLine ? "L" : "S" + std::to_string(attribute - 0x40);
  g_pieces.push_back(std::to_string(column - 10) + ":" + colour + ":" + piece);
}

// SetUp gives the fifteen masks distinct colours, Draw runs the drawing routine with Record as its
// output, and the tests compare the recorded pieces in drawing order.
class StyleCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetupGlobals();
    // Slot 1 + mask holds the colour of a combination of codes, so mask 1 is in slot 2 and mask 15
    // in slot 16.
    for (int mask = 1; mask <= 15; ++mask) g_config->colours[ColourSlot(kColourStyleCodes, 1 + mask)] = 0x40 + mask;
    g_pieces.clear();
  }
  void TearDown() override { ReleaseGlobals(); }

  static std::vector<std::string> Draw(const char* text, bool strip) {
    // Without this, pieces of an earlier call in the same test would be compared as well.
    g_pieces.clear();
    DrawStyledText(text, kRow, 10, strip, kLine, Record);
    return g_pieces;
  }
};

using Pieces = std::vector<std::string>;

TEST_F(StyleCodeTest, DegenerateLines) {
  for (bool strip : {false, true}) {
    EXPECT_EQ(Draw(nullptr, strip), Pieces{});
    EXPECT_EQ(Draw("", strip), Pieces{});
  }
  // Stripping draws the plain parts too, so a line without codes is one piece in the line's
  // colour. With the codes shown only the segments reach the callback, and the same line gives
  // nothing.
  EXPECT_EQ(Draw("plain text", true), Pieces{"0:L:plain text"});
  EXPECT_EQ(Draw("plain text", false), Pieces{});
  DrawStyledText("*a*", kRow, 10, true, kLine, nullptr);  // no print: nothing happens
}

// The segments of a line, shown without stripping: each at its column.
TEST_F(StyleCodeTest, Recognition) {
  struct Case {
    const char* label;
    const char* text;
    Pieces shown;
  };
  // The number after "S" is the sum of the codes: * is 1, / is 2, _ is 4 and # is 8. So "*_both_*"
  // gives 1 + 4 = 5, and all four give 15.
  const Case cases[] = {
      {"opening code alone", "*", {}},
      {"opening run at the end", "text *_", {}},
      {"bold between blanks", " *bold* ", {"1:S1:*bold*"}},
      {"segment at column 4", "one *two* three", {"4:S1:*two*"}},
      {"bold underline", " *_both_* ", {"1:S5:*_both_*"}},
      {"closing codes in other order", " *_both*_ ", {"1:S5:*_both*_"}},
      {"all four codes", "*/_#x#_/*", {"0:S15:*/_#x#_/*"}},
      {"code twice before the word", " **bold** ", {}},
      {"code directly after a letter", "a*b* c", {}},
      {"path at the line start", "/usr/local/", {"0:S2:/usr/local/"}},
      {"word starting with a blank", "* x*", {}},
      {"word ending with a blank", "*x *", {}},
      {"word edges '-', '|', backslash", "*-x* *x-* *|x* *x|* *\\x* *x\\*", {}},
      {"inner blank allowed", " *a b* ", {"1:S1:*a b*"}},
      {"reverse ends at a comma", "#word#, more", {"0:S8:#word#"}},
      {"reverse followed by a letter", "#word#x more", {}},
      {"a failed candidate swallows the rest", "#word#x and *bold*", {}},
      {"closing code twice", "*a** x", {}},
      {"closing codes differ", "*a_* x", {}},
      {"closing run lacks a code", "*_a* x", {}},
      {"inside brackets", "(*a*)", {"1:S1:*a*"}},
      {"codes inside the word", "*a**b* x", {"0:S1:*a**b*"}},
      {"repeat: scan goes on behind the run's next character", "** *y*", {"3:S1:*y*"}},
      {"repeat: that character is the previous one", "**_x_", {}},
      {"repeat followed by a blank", "** _x_", {"3:S4:_x_"}},
      {"two segments", "*a* and /b/", {"0:S1:*a*", "8:S2:/b/"}},
      {"tab and line feed are edges", "\t_u_\n", {"1:S4:_u_"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Draw(c.text, false), c.shown);
  }
}

TEST_F(StyleCodeTest, ConfiguredEdgesAndStops) {
  // A stop character spoils a segment when it stands inside the word, but the character right
  // before the closing code is not held against it.
  std::strcpy(g_config->stylecode_stops, ".");
  EXPECT_EQ(Draw(" *a.b* ", false), Pieces{}) << "stop inside the word";
  EXPECT_EQ(Draw(" *ab.* ", false), Pieces{"1:S1:*ab.*"}) << "the last character may be a stop";
  // The stops are emptied so that the results below depend on the edge characters alone.
  std::strcpy(g_config->stylecode_stops, "");
  std::strcpy(g_config->stylecode_punct, "~");
  EXPECT_EQ(Draw(" *a* ", false), Pieces{}) << "a blank is no edge now";
  EXPECT_EQ(Draw("~*a*~", false), Pieces{"1:S1:*a*"});
  EXPECT_EQ(Draw("*a*", false), Pieces{}) << "the line start counts as a blank";
  std::strcpy(g_config->stylecode_punct, "");
  EXPECT_EQ(Draw(" *a* ", false), Pieces{});
}

TEST_F(StyleCodeTest, Stripping) {
  struct Case {
    const char* label;
    const char* text;
    Pieces drawn;
  };
  // The pieces close up over the removed codes, and blanks fill the cells left at the end. "
  // *bold* " takes 8 cells: a blank, "bold" in columns 1 to 4, then from column 5 its own blank
  // plus two for the codes.
  const Case cases[] = {
      {"bold between blanks", " *bold* ", {"0:L: ", "1:S1:bold", "5:L:   "}},
      {"segment first and last", "/usr/local/", {"0:S2:usr/local", "9:L:  "}},
      {"two segments", "*a* and /b/", {"0:S1:a", "1:L: and ", "6:S2:b", "7:L:    "}},
      {"four codes taken out", "x *_y_* z", {"0:L:x ", "2:S5:y", "3:L: z    "}},
      {"no segment", "**no** ", {"0:L:**no** "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Draw(c.text, true), c.drawn);
  }
}

TEST_F(StyleCodeTest, LongPiecesAreCut) {
  const std::string a255(255, 'a');
  std::string word = "*" + std::string(300, 'a') + "*";
  // A piece holds at most 255 characters. With the codes shown, the opening one counts, which
  // leaves room for 254 letters.
  EXPECT_EQ(Draw(word.c_str(), false), Pieces{"0:S1:*" + std::string(254, 'a')});
  // The next column follows from the characters drawn, not from the word's length: the two blanks
  // start at 255, although the word has 300 letters.
  EXPECT_EQ(Draw(word.c_str(), true), (Pieces{"0:S1:" + a255, "255:L:  "}));

  std::string plain = std::string(300, 'a') + " *b*";
  EXPECT_EQ(Draw(plain.c_str(), true), (Pieces{"0:L:" + a255, "255:S1:b", "256:L:  "}));
  // With the codes shown the column is the position in the text, 300 letters and a blank, so the
  // cut that moves "b" to 255 above has no effect here.
  EXPECT_EQ(Draw(plain.c_str(), false), Pieces{"301:S1:*b*"});

  // The rest and its blanks share one piece.
  std::string rest = "*b* " + std::string(300, 'c');
  // The blank and 254 letters already fill the piece, so the two blanks for the removed codes are
  // cut off with the remaining letters.
  EXPECT_EQ(Draw(rest.c_str(), true), (Pieces{"0:S1:b", "1:L: " + std::string(254, 'c')}));
}

}  // namespace
