// The quote rules as tables: which lines are quotes (the reach of seven
// characters, initials, characters that stop the scan, extra quote
// characters, line feeds and soft returns), the prefix of each level, the
// colour by the number of quote characters, and the prefix replacement.

#include "app/text/quote_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "app/config/config_globals.h"

namespace {

// The extra quote characters are set through a global call and would outlast a test, so they are
// emptied on both sides of each one, while the globals exist.
class QuoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetupGlobals();
    SetExtraQuoteChars("");
  }
  void TearDown() override {
    SetExtraQuoteChars("");
    ReleaseGlobals();
  }
};

TEST_F(QuoteTest, WhichLinesAreQuotes) {
  struct Row {
    const char* label;
    const char* extra;
    const char* line;
    bool quote;
  };
  // The quote character must be among the first seven: after six blanks it is the seventh, after
  // seven blanks or "ABCDEFG" the eighth. Line feeds and soft returns inside the line are not
  // counted, so "abcdef\n>" still qualifies, but a leading line feed counts as a blank. An extra
  // character is accepted just as the first one.
  const Row rows[] = {
      {"empty", "", "", false},
      {"blanks only", "", "   ", false},
      {"a plain line", "", "Hello there", false},
      {"a plain quote", "", "> text", true},
      {"initials", "", "JD> text", true},
      {"six blanks before it", "", "      > text", true},
      {"seven blanks before it", "", "       > text", false},
      {"initials reaching too far", "", "ABCDEFG> text", false},
      {"a less-than before the initials", "", "<JD> text", false},
      {"a double quote first", "", "\"a\" > b", false},
      {"an apostrophe first", "", "it's > that", false},
      {"a tab first", "", "a\tb> c", false},
      {"a line feed lengthens the reach", "", "abcdef\n> text", true},
      {"a leading one is only a blank", "", "\n      > text", false},
      {"a soft return does too", "", "ab\x8D\x8D" "cde> x", true},
      {"an extra character first", "|", "| text", true},
      {"an extra character later is none", "|", "ab| text", false},
      {"without the extra character", "", "| text", false},
  };
  for (const Row& r : rows) {
    SetExtraQuoteChars(r.extra);
    EXPECT_EQ(IsQuoteLine(r.line), r.quote) << r.label;
  }
}

TEST_F(QuoteTest, ASoftReturnIsAnOrdinaryCharacterWhenConfiguredSo) {
  // The two soft returns now count, which makes the > in the first line the eighth character and
  // puts it out of reach.
  g_config->switch_bytes[kSwitchSoftCrAsText] = 1;
  EXPECT_FALSE(IsQuoteLine("ab\x8D\x8D" "cde> x"));
  EXPECT_TRUE(IsQuoteLine("\x8D> x"));  // no blank any more, but one of the seven
}

TEST_F(QuoteTest, ThePrefixOfEachLevel) {
  struct Row {
    const char* label;
    const char* extra;
    const char* line;
    const char* prefix;
    // An index into the colour table, so the expected colour is looked up there and follows the
    // configuration.
    int colour_slot;  // 4: odd count, kColourQuote2: even
  };
  constexpr int kOdd = kColourReader * kColourGroupSlots + 4;
  // Marks are counted, not levels as written: " AB>> text" has two and ">>>" three. An extra
  // character counts like >, so "| JD> text" is even. A line without marks has zero and gets the
  // even colour.
  const Row rows[] = {
      {"no quote", "", "Hello", "", kColourQuote2},
      {"one level", "", "> text", "> ", kOdd},
      {"without a blank", "", ">text", ">", kOdd},
      {"initials", "", "AB> text", "AB> ", kOdd},
      {"two levels", "", "> > text", "> > ", kColourQuote2},
      {"leading blank and a double mark", "", " AB>> text", " AB>> ", kColourQuote2},
      {"four marks", "", "> > >> text", "> > >> ", kColourQuote2},
      {"initials on two levels", "", "AB> CD> text", "AB> CD> ", kColourQuote2},
      {"an extra character", "|", "| text", "| ", kOdd},
      {"mixed", "|", "| JD> text", "| JD> ", kColourQuote2},
      {"line feeds are left out", "", "\n> text", "> ", kOdd},
      {"a quote line of marks only", "", ">>>", ">>>", kOdd},
  };
  for (const Row& r : rows) {
    SetExtraQuoteChars(r.extra);
    char prefix[kQuotePrefixMax + 1];
    // Starts at a value no prefix can have, so a length that is never written would show.
    int length = -1;
    EXPECT_EQ(GetQuotePrefix(r.line, prefix, &length), static_cast<int>(std::strlen(r.prefix))) << r.label;
    EXPECT_STREQ(prefix, r.prefix) << r.label;
    EXPECT_EQ(length, static_cast<int>(std::strlen(r.prefix))) << r.label;
    EXPECT_EQ(QuoteColour(r.line), static_cast<int>(g_config->colours[r.colour_slot])) << r.label;
  }
}

TEST_F(QuoteTest, APrefixIsCutAtFortyCharacters) {
  const std::string line = std::string(60, '>') + " text";
  // One more than the longest prefix, for the closing null.
  char prefix[kQuotePrefixMax + 1];
  int length = 0;
  // Of the 60 marks 40 are kept, and the returned length is that of the cut prefix, not of the one
  // in the line.
  EXPECT_EQ(GetQuotePrefix(line.c_str(), prefix, &length), 40);
  EXPECT_EQ(std::string(prefix), std::string(40, '>'));
}

TEST_F(QuoteTest, ReplacePrefix) {
  struct Row {
    const char* label;
    const char* text;
    // The limit passed to ReplacePrefix, closing null included; the buffer itself always has 256
    // bytes.
    size_t size;
    const char* prefix;
    const char* replacement;
    bool replaced;
    const char* result;
  };
  // The match ignores case, but the replacement goes in as given, so "seen-by" becomes "SEEN+BY".
  // In the last case "xyzwb" would need six bytes; with a limit of 5 the b is lost and "xyzw" with
  // its null just fits.
  const Row rows[] = {
      {"a tearline", "--- Yelvar", 256, "---", "-+-", true, "-+- Yelvar"},
      {"case ignored", "seen-by: 1/1", 256, "SEEN-BY", "SEEN+BY", true, "SEEN+BY: 1/1"},
      {"not at the start", "a --- b", 256, "---", "-+-", false, "a --- b"},
      {"a longer replacement is cut", "ab", 5, "a", "xyzw", true, "xyzw"},
  };
  for (const Row& r : rows) {
    char text[256];
    std::snprintf(text, sizeof text, "%s", r.text);
    EXPECT_EQ(ReplacePrefix(text, r.size, r.prefix, r.replacement), r.replaced) << r.label;
    EXPECT_STREQ(text, r.result) << r.label;
  }
}

}  // namespace
