// YStrBag and the pair bags: packing, growth in whole blocks, replacing, and
// the stream form with its damaged inputs.

#include "yall/strbag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/stream_read.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

// Fills string bags in memory, checks their counts, offsets and buffer sizes, and passes them
// through files. The stream form is the data size, the number of entries, the data bytes and then
// one offset per entry, each number as 32 bits with the low byte first. Expected and damaged
// streams are assembled by hand from this helper's pieces. Several tests compare the count of live
// tracked allocations before and after, to see that a bag frees what it took.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  put_le32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}

// The file name is fixed, so a second call in the same directory overwrites the first bag. Closing
// the file before returning lets the caller read all of it.
std::string write_bag(const TempDir& dir, const YStrBag& bag) {
  std::string path = dir.file("bag.bin");
  yfile f;
  f.fopen(path.c_str(), "wb");
  EXPECT_TRUE(bag.WriteTo(f));
  f.fclose();
  return path;
}

// Goes by StoredCount() because EntryCount() of a pair bag is only half as large. Each entry is
// read up to its first zero, so this suits text entries only.
std::vector<std::string> entries(const YStrBag& bag) {
  std::vector<std::string> out;
  for (int i = 0; i < bag.StoredCount(); ++i) out.emplace_back(bag.EntryAt(i));
  return out;
}

TEST(YStrBag, EmptyBag) {
  YStrBag bag;
  EXPECT_EQ(bag.EntryCount(), 0);
  EXPECT_EQ(bag.DataSize(), 0);
  EXPECT_EQ(bag.BufferSize(), 0);
  EXPECT_EQ(bag.EntryAt(0), nullptr);
  EXPECT_EQ(bag.EntryAt(-1), nullptr);
  bag.ReplaceString(0, "x");  // nothing to replace
  EXPECT_EQ(bag.StoredCount(), 0);
  // A negative length is refused with -1 where a successful add returns the new entry's index.
  EXPECT_EQ(bag.AddBytes("x", -1), -1);
}

TEST(YStrBag, PacksEntriesAndOffsetsInOneBuffer) {
  TempDir dir;
  YStrBag bag;
  EXPECT_EQ(bag.AddString("a"), 0);
  EXPECT_EQ(bag.AddString("bc"), 1);
  EXPECT_EQ(bag.DataSize(), 5);
  EXPECT_EQ(bag.StoredCount(), 2);
  EXPECT_EQ(bag.EntryOffset(0), 0u);
  EXPECT_EQ(bag.EntryOffset(1), 2u);
  // Five data bytes and two 4-byte offsets need 13 bytes, which rounds up to one block of 4096.
  // The file below holds only the used parts, 21 bytes with the header.
  EXPECT_EQ(bag.BufferSize(), 4096);
  EXPECT_STREQ(bag.EntryAt(1), "bc");
  EXPECT_EQ(TempDir::read(write_bag(dir, bag)),
            le32(5) + le32(2) + std::string("a\0bc\0", 5) + le32(0) + le32(2));
}

TEST(YStrBag, ByteEntriesKeepTheirZeros) {
  YStrBag bag;
  const char bytes[] = {'x', 0, 'y', 0, 'z'};
  bag.AddBytes(bytes, 5);
  bag.AddBytes(nullptr, 0);
  // A null string is stored as an empty one, a single terminator. The null byte entry before it
  // takes no space at all, so entries 1 and 2 both start at offset 5 and the data ends at 6.
  bag.AddString(nullptr);
  EXPECT_EQ(bag.DataSize(), 6);
  EXPECT_EQ(std::memcmp(bag.EntryAt(0), bytes, 5), 0);
  EXPECT_EQ(bag.EntryOffset(1), 5u);
  EXPECT_EQ(bag.EntryOffset(2), 5u);
  EXPECT_STREQ(bag.EntryAt(2), "");
}

TEST(YStrBag, GrowsByWholeBlocksAndKeepsEntries) {
  YStrBag bag;
  std::string text(9, 'x');  // 10 bytes and a 4-byte offset per entry
  int n = 0;
  while (bag.DataSize() + 4 * bag.StoredCount() <= 4096) bag.AddString((text + std::to_string(n++ % 10)).c_str());
  // Nine letters, a digit and the terminator take 11 bytes, 15 with the offset. After 273 entries
  // 4095 bytes are in use; the 274th brings it to 4110 and forces the second block.
  EXPECT_EQ(bag.BufferSize(), 8192);
  for (int i = 0; i < bag.StoredCount(); ++i) ASSERT_EQ(bag.EntryAt(i), text + std::to_string(i % 10)) << i;
}

TEST(YStrBag, ReplaceMovesLaterEntries) {
  YStrBag bag;
  bag.AddString("a");
  bag.AddString("bc");
  bag.ReplaceString(0, "xyz");
  // "xyz" takes 4 bytes where "a" took 2, so the data grows from 5 to 7 and the offset of "bc"
  // moves from 2 to 4.
  EXPECT_EQ(bag.DataSize(), 7);
  EXPECT_EQ(bag.EntryOffset(1), 4u);
  EXPECT_EQ(entries(bag), (std::vector<std::string>{"xyz", "bc"}));
  bag.ReplaceString(0, "");
  EXPECT_EQ(bag.DataSize(), 4);
  EXPECT_EQ(entries(bag), (std::vector<std::string>{"", "bc"}));
  bag.ReplaceString(1, "last");
  EXPECT_EQ(entries(bag), (std::vector<std::string>{"", "last"}));
}

TEST(YStrBag, ReplaceAcrossBlockBoundaries) {
  YStrBag bag;
  for (int i = 0; i < 100; ++i) bag.AddString(std::to_string(i).c_str());
  std::string big(5000, 'q');
  // The numbers 0 to 99 take 290 bytes. Swapping the 3 bytes of "50" for 5001 gives 5288, and 400
  // bytes of offsets make 5688: two blocks. Putting "back" there needs 692 in all, so the buffer
  // shrinks to one block again.
  bag.ReplaceString(50, big.c_str());
  EXPECT_EQ(bag.BufferSize(), 8192);
  EXPECT_EQ(bag.EntryAt(50), big);
  bag.ReplaceString(50, "back");
  EXPECT_EQ(bag.BufferSize(), 4096);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(bag.EntryAt(i), i == 50 ? std::string("back") : std::to_string(i)) << i;
}

TEST(YStrBag, ReplacingAnEntryWithoutTerminatorStaysInsideIt) {
  YStrBag bag;
  bag.AddBytes("abc", 3);  // no terminator
  bag.AddString("next");
  // The old length has to come from the offsets, 3 bytes here. Looking for a terminator would run
  // on through "next" and destroy it. The data goes from 8 bytes to 7.
  bag.ReplaceString(0, "z");
  EXPECT_EQ(bag.DataSize(), 7);
  EXPECT_STREQ(bag.EntryAt(0), "z");
  EXPECT_STREQ(bag.EntryAt(1), "next");
}

TEST(YStrBag, PairBagsCountPairs) {
  YStrBag2 pairs;
  YEditTrigger triggers;
  YAreaListScan scan;
  YSaveUtil utils;
  for (const char* s : {"1", "2", "3", "4", "5"}) {
    pairs.AddString(s);
    triggers.AddString(s);
    scan.AddString(s);
    utils.AddString(s);
  }
  // Called through the base class, EntryCount() still counts pairs, so it has to be virtual. Five
  // strings make two pairs; the fifth shows only in StoredCount(), and EntryAt() keeps numbering
  // single strings.
  YStrBag& base = triggers;
  EXPECT_EQ(pairs.EntryCount(), 2);
  EXPECT_EQ(base.EntryCount(), 2);
  EXPECT_EQ(scan.EntryCount(), 2);
  EXPECT_EQ(utils.EntryCount(), 2);
  EXPECT_EQ(base.StoredCount(), 5);
  EXPECT_STREQ(pairs.EntryAt(3), "4");
}

TEST(YStrBag, FreeStorageEmptiesTheBag) {
  int live = tracked_live_count();
  {
    YStrBag bag;
    bag.AddString("a");
    bag.FreeStorage();
    EXPECT_EQ(bag.StoredCount(), 0);
    EXPECT_EQ(bag.EntryAt(0), nullptr);
    EXPECT_EQ(bag.AddString("b"), 0);
    EXPECT_STREQ(bag.EntryAt(0), "b");
  }
  EXPECT_EQ(tracked_live_count(), live);
}

// ---- stream form -------------------------------------------------------------

TEST(YStrBagStream, RoundTrips) {
  TempDir dir;
  YStrBag2 empty, many;
  for (int i = 0; i < 10000; ++i) many.AddString(i % 7 == 0 ? "" : ("entry " + std::to_string(i)).c_str());
  for (YStrBag* bag : {static_cast<YStrBag*>(&empty), static_cast<YStrBag*>(&many)}) {
    std::string path = write_bag(dir, *bag);
    yfile f;
    f.fopen(path.c_str(), "rb");
    YStrBag2 back;
    // Reading must replace what the bag held, not add to it.
    back.AddString("old");
    ASSERT_TRUE(back.ReadFrom(f));
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(back.DataSize(), bag->DataSize());
    EXPECT_EQ(back.EntryCount(), bag->EntryCount());
    // A bag read from an empty stream still owns one block, while a bag that never held anything
    // reports a buffer size of 0.
    EXPECT_EQ(back.BufferSize(), bag->StoredCount() ? bag->BufferSize() : 4096);
    EXPECT_EQ(entries(back), entries(*bag));
  }
}

TEST(YStrBagStream, AddAfterReadingAnEmptyBagReusesTheBuffer) {
  TempDir dir;
  int live = tracked_live_count();
  {
    YStrBag bag;
    std::string path = write_bag(dir, bag);
    yfile f;
    f.fopen(path.c_str(), "rb");
    ASSERT_TRUE(bag.ReadFrom(f));
    EXPECT_EQ(bag.AddString("x"), 0);
    EXPECT_STREQ(bag.EntryAt(0), "x");
    // One allocation in total: the block taken while reading the empty bag also holds the new
    // entry.
    EXPECT_EQ(tracked_live_count(), live + 1);
  }
  EXPECT_EQ(tracked_live_count(), live);
}

// Running out of bytes gives the end-of-file status, numbers that contradict each other give
// kStatusBadForm. A count of 0x01000000 asks for 64 MB of offsets the file doesn't have;
// 0xFFFFFFFF offsets would not even fit a 32-bit size.
TEST(YStrBagStream, DamagedFormsFailCleanly) {
  // The explicit length 5 keeps the zeros inside the literal. Cutting this to 7 bytes leaves the
  // data whole and the first offset half read.
  const std::string good_data = std::string("a\0bc\0", 5) + le32(0) + le32(2);
  struct Case {
    const char* label;
    std::string bytes;
    int status;
  } cases[] = {
      {"nothing", "", platform::kStatusEndOfFile},
      {"half a header", le32(5), platform::kStatusEndOfFile},
      {"data cut short", le32(5) + le32(2) + "a", platform::kStatusEndOfFile},
      {"table cut short", le32(5) + le32(2) + good_data.substr(0, 7), platform::kStatusEndOfFile},
      {"count that lies", le32(5) + le32(0x01000000) + good_data, platform::kStatusEndOfFile},
      {"count past 32 bits", le32(5) + le32(0xFFFFFFFF) + good_data, kStatusBadForm},
      {"data size that lies", le32(0x7FFF0000) + le32(2) + good_data, platform::kStatusEndOfFile},
      {"data without entries", le32(5) + le32(0) + "a\0bc\0", kStatusBadForm},
      {"offset past the data", le32(5) + le32(2) + std::string("a\0bc\0", 5) + le32(0) + le32(6), kStatusBadForm},
      {"offsets out of order", le32(5) + le32(2) + std::string("a\0bc\0", 5) + le32(2) + le32(0), kStatusBadForm},
      {"first offset not 0", le32(5) + le32(2) + std::string("a\0bc\0", 5) + le32(1) + le32(2), kStatusBadForm},
  };
  TempDir dir;
  int live = tracked_live_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = dir.write("bad.bin", c.bytes);
    yfile f;
    f.fopen(path.c_str(), "rb");
    YStrBag bag;
    // A failed read must not bring this entry back: the bag ends up empty.
    bag.AddString("old");
    EXPECT_FALSE(bag.ReadFrom(f));
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(bag.StoredCount(), 0);
    EXPECT_EQ(bag.EntryAt(0), nullptr);
    EXPECT_EQ(bag.AddString("new"), 0);  // still usable
  }
  EXPECT_EQ(tracked_live_count(), live);
}

TEST(YStrBagStream, WriteFailureIsReported) {
  TempDir dir;
  std::string path = dir.write("ro.bin", "");
  yfile f;
  // Opened for reading only, so the bag's write has to fail; the file is created first because
  // "rb" needs an existing one.
  f.fopen(path.c_str(), "rb");
  YStrBag bag;
  bag.AddString("a");
  EXPECT_FALSE(bag.WriteTo(f));
}

}  // namespace
