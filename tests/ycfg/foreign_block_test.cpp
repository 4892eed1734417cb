// Fields of blocks read from other programs' binary files: numbers, texts
// and addresses inside the bytes, and the same fields when the block is cut
// short or a length byte claims more than there is.

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"
#include "ycfg/foreign_block.h"
#include "yall/yfile.h"

namespace {

const std::string kBytes("\x34\x12\x78\x56\x34\x12"   // 0: u16 0x1234, u32 0x12345678 at 2
                         "\x02\x00\x9C\x13\x01\x00\x05\x00"  // 6: address 2:5020/1.5
                         "ABC\0xyz"                   // 14: text field of 7
                         "FULL"                       // 21: text field of 4, no terminator
                         "\x05Hello!!"                // 25: ptext, length 5
                         "\xC8Lie",                   // 33: ptext claiming 200, 3 there
                         37);

TEST(ForeignBlock, AnEmptyBlockReadsAsZeroAndEmpty) {
  ForeignBlock b;
  char text[8] = "old";
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.u8(0), 0);
  EXPECT_EQ(b.u32(0), 0u);
  EXPECT_STREQ(b.text(0, 4, text), "");
  EXPECT_STREQ(b.ptext(0, 4, text), "");
  EXPECT_FALSE(b.holds(0, 1));
  EXPECT_TRUE(b.holds(0, 0));
}

TEST(ForeignBlock, FieldsInsideTheBytes) {
  ForeignBlock b;
  b.assign(kBytes.data(), kBytes.size());
  char text[16];
  EXPECT_EQ(b.u16(0), 0x1234);
  EXPECT_EQ(b.u32(2), 0x12345678u);
  EXPECT_EQ(b.s16(2), 0x5678);
  EXPECT_EQ(b.u8(1), 0x12);
  const ftn_node_address a = b.address(6);
  EXPECT_EQ(a.compare(ftn_node_address(2, 5020, 1, 5)), 0);
  EXPECT_STREQ(b.text(14, 7, text), "ABC");
  EXPECT_STREQ(b.text(21, 4, text), "FULL");
  EXPECT_STREQ(b.ptext(25, 60, text), "Hello");
  EXPECT_STREQ(b.ptext(25, 3, text), "Hel");
  char small[3];
  EXPECT_STREQ(b.text(21, 4, small), "FU");
  EXPECT_STREQ(b.ptext(25, 60, small), "He");
}

TEST(ForeignBlock, FieldsThatReachPastTheBytes) {
  ForeignBlock b;
  b.assign(kBytes.data(), kBytes.size());
  char text[300];
  EXPECT_EQ(b.u16(36), 0);  // one byte left
  EXPECT_EQ(b.u32(34), 0u);
  EXPECT_EQ(b.u8(37), 0);
  EXPECT_EQ(b.address(36).compare(ftn_node_address()), 0);
  EXPECT_STREQ(b.ptext(33, 255, text), "Lie");  // the length byte lies
  EXPECT_STREQ(b.text(35, 100, text), "ie");    // the field runs past the end
  EXPECT_STREQ(b.text(37, 4, text), "");
  EXPECT_STREQ(b.ptext(36, 10, text), "");      // the length byte alone
  EXPECT_STREQ(b.text(static_cast<size_t>(-1), 4, text), "");
  EXPECT_EQ(b.u32(static_cast<size_t>(-2)), 0u);
}

TEST(ForeignBlock, ReadingFromAFileCutShort) {
  TempDir dir;
  const std::string path = dir.write("setup.dat", kBytes);
  yfile f;
  ASSERT_NE(f.fopen(path.c_str(), "rb"), nullptr);
  ForeignBlock b;
  EXPECT_TRUE(b.read(f, 20));
  EXPECT_EQ(b.size(), 20u);
  EXPECT_EQ(b.u16(0), 0x1234);
  // The rest of the file is shorter than the record asked for.
  EXPECT_FALSE(b.read(f, 100));
  EXPECT_EQ(b.size(), 17u);
  EXPECT_EQ(b.u8(0), 'z');
  EXPECT_EQ(b.u32(16), 0u);
  EXPECT_FALSE(b.read(f, 10));
  EXPECT_EQ(b.size(), 0u);
  EXPECT_TRUE(b.read(f, 0));
}

}  // namespace
