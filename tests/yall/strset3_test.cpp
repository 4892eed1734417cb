// YStrSet3: the three-text block, rebuilding from its own texts, and the
// stream form with its damaged inputs.

#include "yall/strset3.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"

namespace {

// Exercises a block that packs three zero-terminated texts behind one another, described by a
// total size and two offsets, together with its form in a stream. le32 turns a number into the
// four header bytes, so that the tests can spell out a stream byte by byte. The round trip writes
// through one yfile and reads through another. The damage table feeds hand-made streams to
// ReadFrom and checks both the status left in the file and the state of the set.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  put_le32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}

TEST(YStrSet3, NeverBuiltReadsAsEmpty) {
  YStrSet3 set;
  EXPECT_STREQ(set.First(), "");
  EXPECT_STREQ(set.Second(), "");
  EXPECT_STREQ(set.Third(), "");
  EXPECT_EQ(set.TotalSize(), 0);
}

TEST(YStrSet3, BuildPacksThreeTexts) {
  YStrSet3 set;
  // A null text is packed as an empty one. "echo" takes 5 bytes with its terminator, the null 1
  // and the path 7, hence offsets 5 and 6 and a total of 13.
  set.Build("echo", nullptr, "c:\\msg");
  EXPECT_EQ(set.TotalSize(), 13);
  EXPECT_EQ(set.Offset2(), 5);
  EXPECT_EQ(set.Offset3(), 6);
  EXPECT_STREQ(set.First(), "echo");
  EXPECT_STREQ(set.Second(), "");
  EXPECT_STREQ(set.Third(), "c:\\msg");
}

TEST(YStrSet3, RebuildsFromItsOwnTexts) {
  YStrSet3 set;
  set.Build("one", "two", "three");
  // The arguments point into the very block being replaced, so its old bytes must stay readable
  // until the new block is complete.
  set.Assign(set.Third(), set.First(), "x");
  EXPECT_STREQ(set.First(), "three");
  EXPECT_STREQ(set.Second(), "one");
  EXPECT_STREQ(set.Third(), "x");
  set.Build(set.Second(), set.Second(), set.Second());
  EXPECT_STREQ(set.Third(), "one");
}

TEST(YStrSet3, StreamRoundTrips) {
  TempDir dir;
  std::string path = dir.file("set.bin");
  {
    // The bytes are read back right after this scope, so the writing yfile must have delivered
    // them by the time it is destroyed.
    YStrSet3 a, b, never;
    a.Build("AREA.ECHO", "A description", "/var/spool/msg/area");
    b.Build("", "", "");
    yfile f;
    f.fopen(path.c_str(), "wb");
    EXPECT_TRUE(a.WriteTo(f) && b.WriteTo(f) && never.WriteTo(f));
  }
  std::string bytes = TempDir::read(path);
  // A set that was never built has a total of 0 but is written like three empty texts: total 3,
  // offsets 1 and 2, then three terminators, 15 bytes together.
  EXPECT_EQ(bytes.substr(bytes.size() - 15), le32(3) + le32(1) + le32(2) + std::string(3, '\0'));

  yfile f;
  f.fopen(path.c_str(), "rb");
  YStrSet3 a, b, never;
  // Old contents show that a successful read replaces what the set held.
  a.Build("old", "old", "old");
  ASSERT_TRUE(a.ReadFrom(f));
  ASSERT_TRUE(b.ReadFrom(f));
  ASSERT_TRUE(never.ReadFrom(f));
  EXPECT_STREQ(a.First(), "AREA.ECHO");
  EXPECT_STREQ(a.Second(), "A description");
  EXPECT_STREQ(a.Third(), "/var/spool/msg/area");
  EXPECT_EQ(b.TotalSize(), 3);
  EXPECT_STREQ(never.Third(), "");
  EXPECT_TRUE(f.ok());
}

TEST(YStrSet3, DamagedFormsFailCleanly) {
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  const std::string block("a\0b\0c\0", 6);
  struct Case {
    const char* label;
    std::string bytes;
    // Missing bytes give end of file, contradictory ones kStatusBadForm. In "ab\0c\0\0" with
    // second offset 2, byte 1 should be a terminator but is "b".
    int status;
  } cases[] = {
      {"nothing", "", platform::kStatusEndOfFile},
      {"header cut short", le32(6) + le32(2), platform::kStatusEndOfFile},
      {"block cut short", le32(6) + le32(2) + le32(4) + "a", platform::kStatusEndOfFile},
      {"total that lies", le32(0x7FFFFFF0) + le32(2) + le32(4) + block, platform::kStatusEndOfFile},
      {"total past 31 bits", le32(0xFFFFFFF0) + le32(2) + le32(4) + block, kStatusBadForm},
      {"total below three", le32(2) + le32(1) + le32(1) + block, kStatusBadForm},
      {"offset 2 of zero", le32(6) + le32(0) + le32(4) + block, kStatusBadForm},
      {"offsets out of order", le32(6) + le32(4) + le32(2) + block, kStatusBadForm},
      {"offset 3 past the block", le32(6) + le32(2) + le32(6) + block, kStatusBadForm},
      {"first text unterminated", le32(6) + le32(2) + le32(4) + std::string("ab\0c\0\0", 6), kStatusBadForm},
      {"last text unterminated", le32(6) + le32(2) + le32(4) + std::string("a\0b\0cc", 6), kStatusBadForm},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = dir.write("bad.bin", c.bytes);
    yfile f;
    f.fopen(path.c_str(), "rb");
    YStrSet3 set;
    // Filled beforehand, so the empty texts below prove that a failed read clears the set.
    set.Build("x", "y", "z");
    EXPECT_FALSE(set.ReadFrom(f));
    EXPECT_EQ(f.status, c.status);
    EXPECT_STREQ(set.First(), "");
    EXPECT_STREQ(set.Third(), "");
  }
}

}  // namespace
