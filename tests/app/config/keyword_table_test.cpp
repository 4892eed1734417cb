// The keyword rows of all handler families: arms from names, no collisions
// between rows, switch keywords and the reader's own keywords.

#include "app/config/keyword_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/config/config_reader.h"
#include "app/config/switch_keywords.h"

namespace {

// A row stores its checksum beside its name, so the two can drift apart. The test computes each
// checksum again from the name.
TEST(KeywordTable, RowsAgreeWithTheirNames) {
  for (std::span<const KeywordRow> family : KeywordFamilies())
    for (const KeywordRow& row : family) {
      // Without a name there is nothing to compute the checksum from, so only the stage is
      // checked.
      if (!row.name) {
        EXPECT_EQ(row.stage, kStageOlder) << "a row without a name is an older form";
        continue;
      }
      EXPECT_EQ(row.crc, keyword_crc(row.name)) << row.name;
      // The arm of a letter row is the first character of its name, 'M' for MAILROBOT. Rows of the
      // other stage carry '-'.
      if (row.stage == kStageLetter) EXPECT_EQ(row.arm, row.name[0]) << row.name;
      else EXPECT_EQ(row.arm, '-') << row.name;
    }
}

// Keywords are looked up by checksum, so two that share one could not be told apart. A new row has
// to pass this test.
TEST(KeywordTable, NoChecksumIsTakenTwice) {
  std::set<uint16_t> taken;
  // Clashes among the switches themselves go unnoticed here, as the result of insert is ignored.
  // LookupByChecksum finds them, since one of the two would get the wrong index.
  for (int i = 0; i < kSwitchCount; ++i) taken.insert(keyword_crc(kSwitchKeywords[i].name));
  for (uint16_t c : std::initializer_list<uint16_t>{kCrcIf, kCrcElif, kCrcElseIf, kCrcElse, kCrcEndIf, kCrcIgnore, kCrcInclude, kCrcAreaFile,
                     kCrcIgnoredKeyword1, kCrcIgnoredKeyword2})
    taken.insert(c);
  std::map<std::pair<char, uint16_t>, std::string> letters;
  std::map<uint16_t, std::string> older;
  for (std::span<const KeywordRow> family : KeywordFamilies())
    for (const KeywordRow& row : family) {
      std::string name = row.name ? row.name : "(older form)";
      EXPECT_EQ(taken.count(row.crc), 0u) << name << " collides with a switch or reader keyword";
      // For letter rows the arm is part of the key, so the same checksum may occur under two
      // letters. Older rows have the checksum alone.
      if (row.stage == kStageLetter) EXPECT_TRUE(letters.emplace(std::pair{row.arm, row.crc}, name).second) << name;
      else EXPECT_TRUE(older.emplace(row.crc, name).second) << name;
    }
}

TEST(KeywordTable, Lookups) {
  // A small 'm' finds the row stored under 'M'.
  const KeywordRow* row = FindLetterKeyword('m', keyword_crc("MAILROBOT"));
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "MAILROBOT");
  // The right checksum under another letter, or under a character that is no letter, finds
  // nothing.
  EXPECT_EQ(FindLetterKeyword('R', keyword_crc("MAILROBOT")), nullptr);
  EXPECT_EQ(FindLetterKeyword('1', keyword_crc("MAILROBOT")), nullptr);
  EXPECT_EQ(FindOlderKeyword(keyword_crc("MAILROBOT")), nullptr);
  ASSERT_NE(FindOlderKeyword(0xD095), nullptr);
  EXPECT_EQ(FindLetterKeyword('M', 0xD095), nullptr);
}

TEST(SwitchKeywords, LookupByChecksum) {
  // A switch's position in kSwitchKeywords is also the index of its byte, so the order of the
  // table matters.
  for (int i = 0; i < kSwitchCount; ++i) EXPECT_EQ(SwitchByteOf(keyword_crc(kSwitchKeywords[i].name)), i);
  EXPECT_EQ(SwitchByteOf(0x0000), -1);
  EXPECT_EQ(SwitchByteOf(0xFFFF), -1);
  EXPECT_EQ(SwitchByteOf(keyword_crc("MAILROBOT")), -1);
  // A failed lookup must leave the bytes alone, even with a value that would turn a switch on.
  uint8_t bytes[kSwitchCount] = {};
  EXPECT_FALSE(LookupSwitchKeyword(bytes, keyword_crc("MAILROBOT"), "yes"));
  for (uint8_t b : bytes) EXPECT_EQ(b, 0);
}

}  // namespace
