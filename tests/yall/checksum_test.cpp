#include "yall/checksum.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeywordCrc, KnownValues) {
  EXPECT_EQ(keyword_crc("123456789"), 0xBEEF);
  EXPECT_EQ(keyword_crc("ADDRESS"), 0xFDD6);
  EXPECT_EQ(keyword_crc("LoadLanguage"), 0x9F1B);
  EXPECT_EQ(keyword_crc(""), 0);
  EXPECT_EQ(keyword_crc("A"), 0x0041);
  static_assert(keyword_crc("IF") == 0x4946);
  static_assert(keyword_crc("INCLUDE") == 0x379B);
}

TEST(StrCrc16, KnownValues) {
  struct Case {
    const char* label;
    const char* text;
    bool upper;
    uint16_t start, expected;
  } cases[] = {
      {"empty gives the start", "", false, 0x1234, 0x1234},
      {"one letter", "A", false, 0, 0x0041},
      {"check value", "123456789", false, 0, 0xBEEF},
      {"keyword", "ADDRESS", false, 0, 0xFDD6},
      {"upper-cased keyword", "LoadLanguage", true, 0, 0x9F1B},
      {"no upper-casing", "a", false, 0, 0x0061},
  };
  for (const Case& c : cases) EXPECT_EQ(strcrc16(c.text, c.upper, c.start), c.expected) << c.label;
}

// The run-time hash and the build-time one must agree, or no keyword table
// would ever match.
TEST(StrCrc16, AgreesWithKeywordCrc) {
  for (const char* name : {"AREADEF", "Include", "quoteprefix", "OverlaySwap", "x"})
    EXPECT_EQ(strcrc16(name, true, 0), keyword_crc(name)) << name;
}

TEST(StrCrc32, KnownValues) {
  EXPECT_EQ(strcrc32("", false, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(strcrc32("123456789", false, 0xFFFFFFFFu), 0x340BC6D9u);
  EXPECT_EQ(strcrc32("123456789", false, 0), 0x2DFD2D88u);
  EXPECT_EQ(strcrc32("Joe Sysop", true, 0xFFFFFFFFu), strcrc32("JOE SYSOP", false, 0xFFFFFFFFu));
  EXPECT_NE(strcrc32("Joe Sysop", false, 0xFFFFFFFFu), strcrc32("JOE SYSOP", false, 0xFFFFFFFFu));
  // Over a block, NUL bytes included: the standard CRC-32 check value.
  EXPECT_EQ(~crc32_bytes("123456789", 9, 0xFFFFFFFFu), 0xCBF43926u);
  EXPECT_NE(crc32_bytes("a\0b", 3, 0xFFFFFFFFu), crc32_bytes("a\0c", 3, 0xFFFFFFFFu));
  // Two texts chained: the first result is the start of the second.
  EXPECT_EQ(strcrc32("6789", false, strcrc32("12345", false, 0xFFFFFFFFu)), 0x340BC6D9u);
}

// Blocks are taken eight bytes a step: every length and split around the
// steps, high-bit bytes among them, gives what the byte-at-a-time CRC of the
// same text gives.
TEST(Checksum, BlockCrc32MatchesTheTextCrcAtEveryLength) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += static_cast<char>(i % 3 == 0 ? 0x80 + i * 3 : 'a' + i % 26);
  for (size_t n = 0; n <= text.size(); ++n)
    for (uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
      const std::string part = text.substr(0, n);
      const uint32_t want = strcrc32(part.c_str(), false, start);
      EXPECT_EQ(crc32_bytes(part.data(), n, start), want) << n;
      const size_t half = (n + 1) / 2;
      EXPECT_EQ(crc32_bytes(part.data() + half, n - half, crc32_bytes(part.data(), half, start)), want) << n;
    }
}

// Values from an independent implementation of the Squish hash; the longer
// names reach the top nibble, which this hash folds in without clearing.
TEST(StrHashSquish, KnownValues) {
  struct Case {
    const char* label;
    const char* text;
    bool lower;
    uint32_t expected;
  } cases[] = {
      {"empty", "", false, 0},
      {"one letter", "a", false, 0x61},
      {"short name", "sysop", false, 0x007B0A60},
      {"lower-cased", "SysOp", true, 0x007B0A60},
      {"top nibble kept", "joe sysop", false, 0x577B7A70},
      {"eight letters", "abcdefgh", false, 0x789ABEF8},
      {"nine letters", "abcdefghi", false, 0x09ABEFE9},
  };
  for (const Case& c : cases) EXPECT_EQ(strhash_squish(c.text, c.lower), c.expected) << c.label;
}

// The case flags fold code-page-437 letters beyond ASCII too.
TEST(Checksums, CodePageCaseRule) {
  const char* pairs[][2] = {
      {"\x81", "\x9A"}, {"\x82", "\x90"}, {"\x84", "\x8E"}, {"\x86", "\x8F"}, {"\x87", "\x80"},
      {"\x91", "\x92"}, {"\x94", "\x99"}, {"\x9B", "\x9D"}, {"\xA4", "\xA5"}, {"z", "Z"},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(strcrc16(p[0], true, 0), strcrc16(p[1], false, 0)) << int(static_cast<unsigned char>(p[0][0]));
    EXPECT_EQ(strcrc32(p[0], true, 0), strcrc32(p[1], false, 0));
    EXPECT_EQ(strhash_squish(p[1], true), strhash_squish(p[0], false));
  }
  // Bytes outside the pairs are left alone.
  EXPECT_EQ(strcrc16("\xE1", true, 0), strcrc16("\xE1", false, 0));
  EXPECT_EQ(strhash_squish("\x9A\x90", true), strhash_squish("\x81\x82", false));
}
