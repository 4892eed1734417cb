// The attribute set: keyword parsing, display text, union and stream form.

#include "ymb3/msgattr.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/yfile.h"
#include "yall/ystring.h"

namespace {

// Word 0 comes first: Set(0x100, 0x1) puts one bit in each word.
msg_attribute_set Set(uint32_t w0, uint32_t w1) { return msg_attribute_set{{w0, w1}}; }

TEST(AttrFromText, KeywordsAnywhereSetTheirBits) {
  struct Case {
    const char* label;
    const char* text;
    uint32_t w0, w1;
  };
  // Matching ignores case and word limits: "loc pvt" gives 0x100 | 0x1, and "PVTCRALOC" sets three
  // bits (0x1, 0x2 and 0x100) with no blanks between its keywords.
  const Case cases[] = {
      {"null", nullptr, 0, 0},
      {"empty", "", 0, 0},
      {"no keyword", "hello world", 0, 0},
      {"lower case", "loc pvt", 0x100 | 0x1, 0},
      {"inside a word", "xKFSy", 0x100000, 0},
      {"slash keywords", "K/S A/S R/O", 0x80 | 0x400000, 0x200},
      {"word 1", "DEL HEX PRN", 0, 0x1 | 0x8 | 0x1000},
      {"unsent", "UNS", 0x80000000u, 0},
      {"run together", "PVTCRALOC", 0x1 | 0x2 | 0x100, 0},
  };
  for (const Case& c : cases) {
    // A fresh set for each case, because AttrFromText only adds bits and those of the case before
    // would stay.
    msg_attribute_set set{};
    AttrFromText(set, c.text);
    EXPECT_EQ(set.word[0], c.w0) << c.label;
    EXPECT_EQ(set.word[1], c.w1) << c.label;
  }
}

TEST(AttrFromText, EveryKeywordOfTheTableSetsItsOwnBitOnly) {
  // Catches a keyword that contains another one: it would set two bits, and the comparison with
  // the single wanted bit would fail.
  for (int a = 0; a < kAttrCount; ++a) {
    msg_attribute_set set{};
    AttrFromText(set, AttrKeyword(static_cast<msg_attr>(a)));
    msg_attribute_set want{};
    want.set(static_cast<msg_attr>(a));
    EXPECT_TRUE(AttrEqual(set, want)) << AttrKeyword(static_cast<msg_attr>(a));
  }
}

TEST(AttrFromText, NeverClearsABit) {
  // With word 0 full, a change there could only be a cleared bit. Word 1 has bits 0 to 12 and the
  // wildcard bits 22 to 27.
  msg_attribute_set set = Set(0xFFFFFFFFu, 0x0FC01FFFu);
  AttrFromText(set, "nothing here");
  EXPECT_EQ(set.word[0], 0xFFFFFFFFu);
  EXPECT_EQ(set.word[1], 0x0FC01FFFu);
}

TEST(AttrToText, DisplayOrderSingleBlanks) {
  struct Case {
    const char* label;
    msg_attribute_set set;
    const char* text;
  };
  // Display order is not bit order: bit 0 of word 1 comes first, as DEL, ahead of the names of
  // word 0. The "all" case shows 36 names, 32 from word 0 and four from word 1.
  const Case cases[] = {
      {"empty", Set(0, 0), ""},
      {"DEL PVT LOC", Set(0x1 | 0x100, 0x1), "DEL Pvt Loc"},
      {"hidden flags only", Set(0, 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200 | 0x400), ""},
      {"wildcat bits not shown", Set(0, 0x0FC00000u), ""},
      {"all",
       Set(0xFFFFFFFFu, 0x1FFF),
       "DEL Rcv Snt Uns Imm Dir Lok Tfs Kfs Pvt Cra Loc Hld K/s Frq URq Att ARq RRq RRc Trs Orp A/s Zon Hub "
       "Xma Cfm Hir Cov Sig Let Fax Rsv Grp Scn Prn"},
  };
  for (const Case& c : cases) {
    // The old content shows that the text is replaced, not appended to, even when no attribute is
    // displayed.
    ystring out("junk");
    AttrToText(c.set, out);
    EXPECT_STREQ(out.c_str(), c.text) << c.label;
  }
}

TEST(AttrUnion, CopiesOnlyKeywordBits) {
  msg_attribute_set set = Set(0x1, 0);
  // Bits 0x00400000 and 0x80000000 of word 1 belong to no keyword and are dropped, while 0x1000 is
  // copied. In word 0, 0x1 joined with 0x80000100 gives 0x80000101.
  AttrUnion(set, Set(0x80000100u, 0x00400000u | 0x1000 | 0x80000000u));
  EXPECT_EQ(set.word[0], 0x80000101u);
  EXPECT_EQ(set.word[1], 0x1000u);
}

TEST(AttrStream, WordsLittleEndianAndShortReadFails) {
  TempDir dir;
  std::string path = dir.file("attr.bin");
  {
    yfile f;
    ASSERT_TRUE(f.fopen(path.c_str(), "wb"));
    EXPECT_TRUE(AttrWrite(f, Set(0x04030201u, 0x08070605u)));
  }
  EXPECT_EQ(TempDir::read(path), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  yfile f;
  ASSERT_TRUE(f.fopen(path.c_str(), "rb"));
  msg_attribute_set set{};
  EXPECT_TRUE(AttrRead(f, set));
  EXPECT_TRUE(AttrEqual(set, Set(0x04030201u, 0x08070605u)));
  // The first read used up all eight bytes, so this one meets the end of the file and must leave
  // the caller's values alone.
  msg_attribute_set untouched = Set(7, 9);
  EXPECT_FALSE(AttrRead(f, untouched));
  EXPECT_TRUE(AttrEqual(untouched, Set(7, 9)));
}

}  // namespace
