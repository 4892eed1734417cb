#include "yall/checksum.h"

#include <gtest/gtest.h>

TEST(KeywordCrc, KnownValues) {
  EXPECT_EQ(keyword_crc("123456789"), 0xBEEF);
  EXPECT_EQ(keyword_crc("ADDRESS"), 0xFDD6);
  EXPECT_EQ(keyword_crc("LoadLanguage"), 0x9F1B);
  EXPECT_EQ(keyword_crc(""), 0);
  EXPECT_EQ(keyword_crc("A"), 0x0041);
  static_assert(keyword_crc("IF") == 0x4946);
  static_assert(keyword_crc("INCLUDE") == 0x379B);
}
