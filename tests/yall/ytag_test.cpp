// YTag: the slot policy, the sorted insert and the lookups against a
// reference set, large lists, and the stream form with damaged input.

#include "yall/ytag.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/yfile.h"

namespace {

// Positions run from 1 to count, because 0 is the answer for "not found". Reading through NumberAt
// also checks its bounds along the way.
std::vector<uint32_t> entries(const YTag& t) {
  std::vector<uint32_t> v;
  for (int32_t i = 1; i <= t.count; ++i) v.push_back(t.NumberAt(i));
  return v;
}

// Builds the expected stream bytes by shifting, low byte first, so the result does not depend on
// the host's byte order: 0x01020304 becomes 04 03 02 01.
std::string le32(uint32_t v) {
  std::string s;
  for (int b = 0; b < 4; ++b) s += static_cast<char>(v >> (8 * b));
  return s;
}

// Writes one list to tag.bin and returns the raw bytes. The file is closed before it is read back,
// and it stays in dir, where StreamForm opens it again.
std::string write_tag(const TempDir& dir, const YTag& t) {
  std::string path = dir.file("tag.bin");
  yfile f;
  f.fopen(path.c_str(), "wb");
  EXPECT_TRUE(t.WriteTo(f));
  f.fclose();
  return TempDir::read(path);
}

}  // namespace

TEST(YTag, EmptyList) {
  YTag t;
  EXPECT_EQ(t.numbers, nullptr);
  EXPECT_EQ(t.growth_step, 10);
  EXPECT_EQ(t.NumberAt(1), 0u);
  EXPECT_EQ(t.PositionOf(5), 0);
  EXPECT_EQ(t.Locate(5, true), 0);
  EXPECT_EQ(t.RemoveNumber(5), 0);
  EXPECT_EQ(t.RemoveAt(1), 0);
  t.SortNumbers();
  t.DropDuplicates();
  EXPECT_EQ(t.numbers, nullptr);

  // An empty list set to 0 entries still gets its spare slots; lookups on
  // an array without entries find nothing.
  t.SetCount(0);
  EXPECT_NE(t.numbers, nullptr);
  EXPECT_EQ(t.slots, 10);
  EXPECT_EQ(t.Locate(5, true), 0);
  EXPECT_EQ(t.NumberAt(1), 0u);

  t.SetCount(-3);
  EXPECT_EQ(t.count, 0);
}

TEST(YTag, ClearKeepsTheMirror) {
  YTag t;
  t.SetCount(5);
  EXPECT_EQ(t.count_mirror, 5);
  t.Clear();
  EXPECT_EQ(t.numbers, nullptr);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.slots, 0);
  EXPECT_EQ(t.count_mirror, 5);
}

TEST(YTag, SlotPolicy) {
  YTag t;
  // A resize leaves growth_step spare slots above the new count: 1 + 10 = 11.
  t.AppendNumber(1);
  EXPECT_EQ(t.slots, 11);
  for (uint32_t v = 2; v <= 10; ++v) t.AppendNumber(v);
  EXPECT_EQ(t.slots, 11);
  // The eleventh entry would just fit in 11 slots, yet the array grows as soon as the count
  // reaches the slot number, to 11 + 10 = 21.
  t.AppendNumber(11);
  EXPECT_EQ(t.slots, 21);
  EXPECT_EQ(t.count, 11);
  EXPECT_EQ(t.count_mirror, 11);

  YTag u;
  u.SetCount(30);  // 40 slots
  ASSERT_EQ(u.slots, 40);
  u.SetCount(30);
  EXPECT_EQ(u.slots, 40);
  // SetCount also gives memory back: 25 entries need 25 + 10 = 35 slots, fewer than the 40 held.
  // Repeating the same count above changed nothing.
  u.SetCount(25);
  EXPECT_EQ(u.slots, 35);
  // The entries survive a resize.
  for (int32_t i = 0; i < 25; ++i) u.numbers[i] = static_cast<uint32_t>(i * 3);
  u.SetCount(100);
  u.SetCount(25);
  EXPECT_EQ(u.slots, 35);
  // Position 25 is index 24, and 24 * 3 = 72, so the last kept entry came through both growing and
  // shrinking.
  EXPECT_EQ(u.NumberAt(25), 72u);
}

TEST(YTag, InsertSortedAndLookups) {
  YTag t;
  // The second 3 is dropped: InsertSorted keeps numbers other than 0 unique.
  for (uint32_t v : {5u, 3u, 9u, 3u}) t.InsertSorted(v);
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{3, 5, 9}));
  EXPECT_EQ(t.PositionOf(5), 2);
  EXPECT_EQ(t.PositionOf(4), 0);
  // With true, a missing number yields the position of the entry just below it: 4 falls between 3
  // and 5 and gives 1, and 10 lies above everything and gives the last position, 3. With false a
  // miss is 0.
  EXPECT_EQ(t.Locate(4, true), 1);
  EXPECT_EQ(t.Locate(10, false), 0);
  EXPECT_EQ(t.Locate(10, true), 3);
  EXPECT_EQ(t.NumberAt(0), 0u);
  EXPECT_EQ(t.NumberAt(4), 0u);
  EXPECT_EQ(t.NumberAt(-1), 0u);
  t.InsertSorted(4);
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{3, 4, 5, 9}));
  t.InsertSorted(1);
  t.InsertSorted(10);
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{1, 3, 4, 5, 9, 10}));

  // 0 is never found, so it always goes in front.
  t.InsertSorted(0);
  t.InsertSorted(0);
  EXPECT_EQ(t.NumberAt(1), 0u);
  EXPECT_EQ(t.NumberAt(2), 0u);
  EXPECT_EQ(t.PositionOf(0), 0);
  // Six entries plus two zeros make 8, since the duplicate check cannot find a 0 that is already
  // there.
  EXPECT_EQ(t.count, 8);
  EXPECT_EQ(t.count_mirror, 8);
}

TEST(YTag, InsertSortedAgreesWithASet) {
  std::mt19937 rng(12345);
  // The ranges steer how often values repeat: 4 makes nearly every insert a duplicate, 50 fills up
  // early, and the full range hardly repeats at all.
  for (uint32_t range : {4u, 50u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(range);
    YTag t;
    std::set<uint32_t> ref;
    // Picking starts at 1 because the list keeps repeated zeros, which a std::set would merge. The
    // fixed seed makes a failure repeatable.
    std::uniform_int_distribution<uint32_t> pick(1, range);
    for (int i = 0; i < 3000; ++i) {
      uint32_t v = pick(rng);
      t.InsertSorted(v);
      ref.insert(v);
    }
    ASSERT_EQ(entries(t), std::vector<uint32_t>(ref.begin(), ref.end()));
    int32_t position = 1;
    // A std::set iterates in ascending order, so each number's rank, counted from 1, must equal
    // its position in the list.
    for (uint32_t v : ref) EXPECT_EQ(t.PositionOf(v), position++);
    for (int i = 0; i < 200; ++i) {
      uint32_t v = pick(rng);
      EXPECT_EQ(t.PositionOf(v) != 0, ref.count(v) != 0);
    }
  }
}

TEST(YTag, Removal) {
  YTag t;
  for (uint32_t v : {10u, 20u, 30u, 40u}) t.AppendNumber(v);
  struct Case {
    const char* label;
    int32_t position;
  } out_of_range[] = {{"zero", 0}, {"negative", -1}, {"above count", 5}};
  for (const auto& c : out_of_range) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(t.RemoveAt(c.position), 0);
    EXPECT_EQ(t.count, 4);
  }
  EXPECT_EQ(t.RemoveNumber(25), 0);
  // The return value is the position the number had before removal, so 0 can stand for "not
  // there".
  EXPECT_EQ(t.RemoveNumber(20), 2);
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{10, 30, 40}));
  EXPECT_EQ(t.count_mirror, 3);
  EXPECT_EQ(t.RemoveAt(3), 3);
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{10, 30}));

  YTag big;
  for (uint32_t v = 1; v <= 30; ++v) big.AppendNumber(v);
  // Growth happens at counts 1, 11 and 21, giving 11, 21 and then 31 slots, which hold the 30
  // entries.
  ASSERT_EQ(big.slots, 31);
  EXPECT_EQ(big.RemoveNumber(1), 1);
  EXPECT_EQ(big.slots, 31);
  for (uint32_t v = 2; v <= 19; ++v) big.RemoveNumber(v);
  // Plain removal leaves the slots alone. Here 20 to 30 remain, so 20 is at position 1; removing
  // it leaves 10 entries, and the array shrinks to 10 + 10 slots.
  EXPECT_EQ(big.RemoveAndShrink(20), 1);
  EXPECT_EQ(big.count, 10);
  EXPECT_EQ(big.slots, 20);
  EXPECT_EQ(big.NumberAt(1), 21u);
}

TEST(YTag, SortAndDropDuplicates) {
  YTag t;
  // Numbers with the top bit set check that the order is unsigned; a signed comparison would put
  // 0x80000000 and 0xFFFFFFFF before 1.
  for (uint32_t v : {0x80000000u, 7u, 0xFFFFFFFFu, 7u, 1u, 0x80000000u, 7u}) t.AppendNumber(v);
  t.SortNumbers();
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{1, 7, 7, 7, 0x80000000u, 0x80000000u, 0xFFFFFFFFu}));
  t.DropDuplicates();
  EXPECT_EQ(entries(t), (std::vector<uint32_t>{1, 7, 0x80000000u, 0xFFFFFFFFu}));
  EXPECT_EQ(t.count_mirror, 4);
  EXPECT_EQ(t.PositionOf(0xFFFFFFFFu), 4);
}

TEST(YTag, ManyEntries) {
  constexpr int32_t kMany = 100000;
  YTag t;
  for (int32_t i = 0; i < kMany; ++i) t.AppendNumber(static_cast<uint32_t>(i) * 7 + 1);
  EXPECT_EQ(t.count, kMany);
  EXPECT_EQ(t.slots, kMany + 1);
  for (int32_t i = 0; i < kMany; i += 97) {
    uint32_t v = static_cast<uint32_t>(i) * 7 + 1;
    EXPECT_EQ(t.PositionOf(v), i + 1);
    // Every entry leaves remainder 1 when divided by 7, so v + 1 is never in the list and each
    // lookup must miss between two neighbours.
    EXPECT_EQ(t.PositionOf(v + 1), 0);
  }
  // The list begins 1, 8, 15, so 3 belongs at position 2 and all but the first entry have to move
  // up.
  t.InsertSorted(3);
  EXPECT_EQ(t.NumberAt(2), 3u);
  EXPECT_EQ(t.count, kMany + 1);

  // The same numbers in a scrambled order come back sorted.
  YTag u;
  // SetCount returns the array, so entries can be stored directly; the count is already kMany, and
  // each of them must be filled before sorting.
  uint32_t* a = u.SetCount(kMany);
  for (int32_t i = 0; i < kMany; ++i) a[i] = static_cast<uint32_t>((kMany - 1 - i)) * 7 + 1;
  u.SortNumbers();
  u.DropDuplicates();
  EXPECT_EQ(u.count, kMany);
  EXPECT_EQ(u.NumberAt(1), 1u);
  EXPECT_EQ(u.NumberAt(kMany), static_cast<uint32_t>(kMany - 1) * 7 + 1);
}

TEST(YTag, StreamForm) {
  TempDir dir;
  YTag t;
  for (uint32_t v : {3u, 0x01020304u, 0xFFFFFFFFu}) t.InsertSorted(v);
  std::string bytes = write_tag(dir, t);
  // A 4-byte count followed by three 4-byte numbers makes 16.
  EXPECT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes, le32(3) + le32(3) + le32(0x01020304u) + le32(0xFFFFFFFFu));

  // Two lists in a row, read back: equal, and the position is right.
  {
    YTag big;
    uint32_t* filled = big.SetCount(100000);
    for (uint32_t i = 0; i < 100000; ++i) filled[i] = (i + 1) * 3;
    std::string path = dir.file("two.bin");
    yfile f;
    f.fopen(path.c_str(), "wb");
    EXPECT_TRUE(big.WriteTo(f));
    EXPECT_TRUE(t.WriteTo(f));
    f.fclose();
    EXPECT_EQ(TempDir::read(path).size(), 4u + 400000u + 16u);

    yfile in;
    in.fopen(path.c_str(), "rb");
    YTag a, b;
    // ReadFrom must consume exactly the count and its numbers. One byte too many or too few here
    // would make the read of b start in the wrong place.
    EXPECT_TRUE(a.ReadFrom(in));
    EXPECT_TRUE(b.ReadFrom(in));
    EXPECT_EQ(entries(a), entries(big));
    EXPECT_EQ(a.count_mirror, 100000);
    // A list that was read gets the usual spare slots: 100000 + 10.
    EXPECT_EQ(a.slots, 100010);
    EXPECT_EQ(entries(b), entries(t));
  }

  // An empty list is its count alone and reads back empty, whatever the
  // list held before.
  YTag empty;
  EXPECT_EQ(write_tag(dir, empty), le32(0));
  yfile in;
  in.fopen(dir.file("tag.bin").c_str(), "rb");
  YTag back;
  back.AppendNumber(42);
  EXPECT_TRUE(back.ReadFrom(in));
  EXPECT_EQ(back.count, 0);
  EXPECT_EQ(back.count_mirror, 0);
}

TEST(YTag, StreamCountMatchesWhatFollows) {
  // After Clear the mirror still holds the old count but no numbers are
  // left; the stream must not promise them.
  TempDir dir;
  YTag t;
  t.SetCount(5);
  t.Clear();
  EXPECT_EQ(write_tag(dir, t), le32(0));

  // A mirror a caller set above the entries writes only the entries.
  YTag u;
  u.AppendNumber(8);
  u.count_mirror = 3;
  EXPECT_EQ(write_tag(dir, u), le32(1) + le32(8));
}

TEST(YTag, DamagedStreamIsACleanFailure) {
  TempDir dir;
  std::string five_thousand;
  // Only 4999 numbers follow a count of 5000, so the shortage shows up near the end, after many
  // numbers have been read correctly.
  for (uint32_t v = 1; v <= 4999; ++v) five_thousand += le32(v);
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"count cut short", std::string("\x03\x00", 2)},
      {"a number cut short", le32(2) + le32(1) + std::string("\x02\x00", 2)},
      {"count one too many", le32(3) + le32(1) + le32(2)},
      {"count beyond a read block", le32(5000) + five_thousand},
      {"count of all bits", le32(0xFFFFFFFFu) + le32(1) + le32(2)},
      {"count beyond the signed range", le32(0x7FFFFFFFu) + le32(1)},
      {"count that only looks plausible", le32(50000000u) + le32(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = dir.write("bad.bin", c.bytes);
    yfile f;
    f.fopen(path.c_str(), "rb");
    YTag t;
    // The list holds 7 and 8 beforehand so that a failed read can be seen to leave the entries,
    // the count and the mirror as they were, even when some numbers arrived intact.
    t.AppendNumber(7);
    t.AppendNumber(8);
    EXPECT_FALSE(t.ReadFrom(f));
    EXPECT_EQ(f.status, platform::kStatusEndOfFile);
    EXPECT_EQ(entries(t), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(t.count_mirror, 2);
  }
}
