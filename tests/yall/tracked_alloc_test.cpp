// The tracked allocator: block layout, fills, guard reports, second frees,
// wild pointers, the exit report and the fatal exits.

#include "yall/tracked_alloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "support/logcapture.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/ystring.h"

namespace {

class TrackedAlloc : public ::testing::Test {
 protected:
  void SetUp() override {
    tracked_init();
    tracked_set_log(&yelvar_log);
    // Tests that damage a block leave it allocated, so in a shared process the count may not start
    // at zero. The tests therefore compare against this value.
    live_at_start_ = tracked_live_count();
  }
  void TearDown() override { tracked_set_log(nullptr); }

  // Some cases need the allocator as a fresh process has it (ctest runs
  // each test in a process of its own; a whole-binary run may not).
  bool fresh_allocator() const { return live_at_start_ == 0; }

  std::vector<std::string> lines() const { return capture_.lines(); }

  LogCapture capture_;
  int live_at_start_ = 0;
};

// Copies the bytes because the rear guard directly follows the data, at p + 10 for instance, and
// may be unaligned.
uint32_t read32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Matches a block's report line for a given size and source line.
std::string ptr_line(size_t size, unsigned line) {
  return ": Ptr \\([0-9A-F]{8,},"  + std::to_string(size) + "\\) at \\[tracked_alloc_test.cpp," + std::to_string(line) +
         "\\]\\.";
}

TEST_F(TrackedAlloc, BlockLayoutAndFills) {
  auto* p = static_cast<unsigned char*>(tracked_malloc(10, __FILE__, __LINE__));
  // The header lies immediately before the pointer handed out, so one step back in header units
  // reaches it.
  auto* h = reinterpret_cast<alloc_header*>(p) - 1;
  EXPECT_EQ(h->size, 10u);
  EXPECT_EQ(h->front_guard, kFrontGuard);
  EXPECT_STREQ(h->file, __FILE__);
  // The guard begins right after the requested 10 bytes, with no padding, so an overrun of a
  // single byte is already caught.
  EXPECT_EQ(read32(p + 10), kRearGuard);
  // Fresh memory is filled with 0xEE, so use of uninitialised data stands out; tracked_calloc()
  // clears its 4 x 3 bytes instead.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0xEE);
  EXPECT_EQ(tracked_live_count(), live_at_start_ + 1);

  auto* z = static_cast<unsigned char*>(tracked_calloc(4, 3, __FILE__, __LINE__));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(z[i], 0);
  EXPECT_EQ(read32(z + 12), kRearGuard);

  tracked_free(p, __FILE__, __LINE__);
  tracked_free(z, __FILE__, __LINE__);
  EXPECT_EQ(tracked_live_count(), live_at_start_);
  EXPECT_TRUE(lines().empty());
}

TEST_F(TrackedAlloc, ReallocCopiesAndFrees) {
  char* p = YMALLOC(char, 4);
  std::memcpy(p, "abcd", 4);
  char* q = YREALLOC(char, p, 8);
  EXPECT_EQ(std::memcmp(q, "abcd", 4), 0);
  // Bytes 4 to 7 are new after growing from 4 to 8, and they get the same fill as a fresh block.
  EXPECT_EQ(static_cast<unsigned char>(q[5]), 0xEE);
  char* r = YREALLOC(char, q, 2);
  EXPECT_EQ(std::memcmp(r, "ab", 2), 0);
  // Resizing to 0 frees the block and returns null, so `r` must not be freed again. The count
  // below confirms the release.
  EXPECT_EQ(YREALLOC(char, r, 0), nullptr);
  EXPECT_EQ(tracked_live_count(), live_at_start_);
  char* s = YSTRDUP("text");
  EXPECT_STREQ(s, "text");
  EXPECT_EQ(YSTRDUP(nullptr), nullptr);
  YFREE(s);
  YFREE(static_cast<char*>(nullptr));
  EXPECT_TRUE(lines().empty());
}

TEST_F(TrackedAlloc, OverrunIsReportedAndSurvived) {
  // The line numbers passed are made up, so that the report can be checked for the place of
  // allocation (100) and the place of the free (200).
  auto* p = static_cast<char*>(tracked_malloc(10, __FILE__, 100));
  p[10] = 'X';  // one byte past the end: the rear guard
  tracked_free(p, __FILE__, 200);
  auto l = lines();
  // The length may vary because the report can name a suspect block, so the closing lines are
  // checked from the end.
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "! Pointer error exit at [tracked_alloc_test.cpp,200].");
  EXPECT_EQ(l[1], "! An allocated memory region was overrun.");
  EXPECT_TRUE(std::regex_match(l[2], std::regex(ptr_line(10, 100)))) << l[2];
  // The dump covers the block's 10 bytes and pads the row to 16 with zeros. In the text column the
  // 0xEE bytes appear as they are and the zeros as dots.
  EXPECT_EQ(l[3], ": EE EE EE EE  EE EE EE EE  EE EE 00 00  00 00 00 00  \xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE......");
  EXPECT_EQ(l[l.size() - 3], ": Detected while freeing the allocation.");
  EXPECT_EQ(l[l.size() - 2], "+ Info: This indicates a serious bug.");
  EXPECT_EQ(l[l.size() - 1], "+ Advice: Report to the Author immediately.");
  // The damaged block is not released.
  EXPECT_EQ(tracked_live_count(), live_at_start_ + 1);
}

TEST_F(TrackedAlloc, OverrunNamesTheBlockAboveAsSuspect) {
  // Make many blocks so that one lies above the damaged one.
  std::vector<char*> blocks;
  for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<char*>(tracked_malloc(16, __FILE__, 300 + i)));
  char* victim = blocks[0];
  // The allocator's address order is unknown, so the lowest block is taken as the victim; the
  // other seven are then sure to lie above it.
  for (char* b : blocks)
    if (b < victim) victim = b;
  victim[16] = 0;
  tracked_free(victim, __FILE__, 400);
  auto l = lines();
  bool suspect = false;
  for (auto& s : l) suspect |= s == "! Possibly cause - Underrun in this allocation:";
  EXPECT_TRUE(suspect);
  // The victim is left out because a damaged block is not released.
  for (char* b : blocks)
    if (b != victim) YFREE(b);
}

TEST_F(TrackedAlloc, UnderrunIsReportedWithInvalidFile) {
  auto* p = static_cast<char*>(tracked_malloc(8, __FILE__, 500));
  p[-1] = 0;  // the top byte of the front guard
  tracked_free(p, __FILE__, 501);
  auto l = lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "! Pointer error exit at [tracked_alloc_test.cpp,501].");
  EXPECT_EQ(l[1], "! An allocated memory region was underrun.");
  // With the front guard damaged, the file name in the header is not used and <invalid> is
  // printed, while size and line are still shown.
  EXPECT_TRUE(std::regex_match(l[2], std::regex(": Ptr \\([0-9A-F]{8,},8\\) at \\[<invalid>,500\\]\\."))) << l[2];
  EXPECT_EQ(tracked_live_count(), live_at_start_ + 1);
}

TEST_F(TrackedAlloc, SecondFreeAndWildPointerDoNotTouchMemory) {
  auto* p = static_cast<char*>(tracked_malloc(32, __FILE__, 600));
  // A second live block keeps the count above zero. With nothing allocated, a stray free gets the
  // different report tested in MoreFreesThanAllocs.
  auto* keep = static_cast<char*>(tracked_malloc(32, __FILE__, 601));
  tracked_free(p, __FILE__, 602);
  tracked_free(p, __FILE__, 603);  // ASan would flag any read of the freed block
  auto l = lines();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "! Pointer error exit at [tracked_alloc_test.cpp,603].");
  EXPECT_EQ(l[1], "! A memory allocation was already free'd.");
  EXPECT_EQ(l.back(), "+ Advice: Report to the Author immediately.");

  // The pointer is to the middle of a static array, so the bytes in front of it belong to the
  // program but hold no header.
  static char never_allocated[128];
  tracked_free(never_allocated + 64, __FILE__, 604);
  l = lines();
  // The captured lines still include the earlier report, so the new one is searched for rather
  // than expected at a fixed index.
  bool wild = false;
  for (auto& s : l) wild |= s == "! Pointer error exit at [tracked_alloc_test.cpp,604].";
  EXPECT_TRUE(wild);
  EXPECT_EQ(tracked_live_count(), live_at_start_ + 1);
  YFREE(keep);
}

TEST_F(TrackedAlloc, MoreFreesThanAllocs) {
  // This report depends on there being no live blocks at all, which a block left over from another
  // test would spoil.
  if (!fresh_allocator()) GTEST_SKIP() << "needs a fresh process";
  static char buf[64];
  tracked_free(buf + 48, __FILE__, 700);
  auto l = lines();
  // An exact count shows that no pointer line or dump is printed for the unknown address.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "! Memory error exit at [tracked_alloc_test.cpp,700].");
  EXPECT_EQ(l[1], "! More free's than allocs.");
  EXPECT_EQ(l[2], "+ Info: This indicates a potentially serious bug.");
  EXPECT_EQ(l[3], "+ Advice: Report to the Author immediately.");
}

TEST_F(TrackedAlloc, ExitReportListsOneBlock) {
  if (!fresh_allocator()) GTEST_SKIP() << "needs a fresh process";
  char* p = static_cast<char*>(tracked_malloc(3, __FILE__, 800));
  std::memcpy(p, "AB\n", 3);
  tracked_exit_report();
  auto l = lines();
  // Exactly six lines means just one block is listed; blocks left by other tests would add more,
  // hence the need for a fresh process.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "! Detected 1 unfree'd memory allocation.");
  EXPECT_TRUE(std::regex_match(l[1], std::regex(ptr_line(3, 800)))) << l[1];
  EXPECT_EQ(l[2], ": 41 42 0A 00  00 00 00 00  00 00 00 00  00 00 00 00  AB..............");
  EXPECT_EQ(l[3], "+ Info: The memory should have been free'd before exit.");
  tracked_init();  // the report left the module uninitialised
}

TEST_F(TrackedAlloc, TableGrowsBy100AfterTheFirstThousand) {
  if (!fresh_allocator()) GTEST_SKIP() << "needs a fresh process";
  std::vector<void*> blocks;
  for (int i = 0; i < 1001; ++i) blocks.push_back(tracked_malloc(1, __FILE__, __LINE__));
  auto* h = reinterpret_cast<alloc_header*>(blocks.back()) - 1;
  // Slots count from 0, so the 1001st block has slot 1000, the first that did not fit in the
  // initial table.
  EXPECT_EQ(h->slot, 1000);
  for (void* b : blocks) YFREE(b);
  EXPECT_EQ(tracked_live_count(), live_at_start_);
}

TEST(HexDump, StylesAndShortInput) {
  const unsigned char bytes[] = {0x41, 0x42, 0x0A};
  char out[100];
  EXPECT_STREQ(hex_dump_line(out, bytes, 3, nullptr, 2),
               "41 42 0A 00  00 00 00 00  00 00 00 00  00 00 00 00  AB..............");
  EXPECT_STREQ(hex_dump_line(out, bytes, 3, nullptr, 1), "4142 0A00 0000 0000  0000 0000 0000 0000  AB..............");
  // A caller's format receives sixteen byte values and then the text. "%.0X" prints nothing for a
  // zero, so the fourteen padding bytes use up their arguments without output and %s still gets
  // the text.
  EXPECT_STREQ(hex_dump_line(out, bytes, 2, "%02X%02X|%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X%.0X|%s", 0),
               "4142||AB..............");
  unsigned char many[40];
  for (int i = 0; i < 40; ++i) many[i] = static_cast<unsigned char>('a' + i % 26);
  // One line shows at most 16 bytes; the other 24 are ignored.
  EXPECT_STREQ(hex_dump_line(out, many, 40, nullptr, 2),
               "61 62 63 64  65 66 67 68  69 6A 6B 6C  6D 6E 6F 70  abcdefghijklmnop");
}

TEST(HexDump, BlockOfLines) {
  unsigned char bytes[20];
  for (int i = 0; i < 20; ++i) bytes[i] = static_cast<unsigned char>('A' + i);
  ystring out("head\n");
  hex_dump_block(out, bytes, 0, "\n");
  // No bytes means no lines, so the existing text is left alone. The calls append, which is why
  // "head" still leads the final result.
  EXPECT_STREQ(out.text(), "head\n");
  // Twenty bytes take two rows, with the hexadecimal offset in front of each. The second starts at
  // 0010 and pads its four bytes, and the given line ending follows the last row too.
  hex_dump_block(out, bytes, 20, "\r\n");
  EXPECT_STREQ(out.text(),
               "head\n"
               "0000   41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50  ABCDEFGHIJKLMNOP\r\n"
               "0010   51 52 53 54  00 00 00 00  00 00 00 00  00 00 00 00  QRST............\r\n");
}

// ---- fatal exits (each in a child process) -----------------------------------

TEST_F(TrackedAlloc, ZeroSizeRequestIsFatal) {
  // The request dies in a child process but its log lines are checked in the parent, so the
  // capture has to carry them across.
  EXPECT_EXIT(tracked_malloc(0, __FILE__, 900), ::testing::ExitedWithCode(34), "");
  auto l = lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "! Memory error exit at [tracked_alloc_test.cpp,900].");
  EXPECT_EQ(l[1], "! Attempted to allocate zero bytes of memory.");
  EXPECT_EQ(l[2], "+ Advice: This is a bug. Please report to the Author.");
}

TEST_F(TrackedAlloc, ImpossibleRequestIsOutOfMemory) {
  // The product does not fit in size_t. The request must fail as out of memory and not yield a
  // block of the wrapped size.
  EXPECT_EXIT(tracked_calloc(SIZE_MAX / 2, 4, __FILE__, 901), ::testing::ExitedWithCode(34), "");
  auto l = lines();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], "! Memory error exit at [tracked_alloc_test.cpp,901].");
  EXPECT_EQ(l[1], "! A memory allocation failed (out of memory).");
  EXPECT_EQ(l[3], "+ Info: Value could be from free'd data.");
}

TEST_F(TrackedAlloc, CheckOfDamagedBlockIsFatal) {
  auto* p = static_cast<char*>(tracked_malloc(5, __FILE__, 902));
  p[5] = 1;
  // The same damage that tracked_free() reports and survives ends the program when found by
  // tracked_check().
  EXPECT_EXIT(tracked_check(p, __FILE__, 903), ::testing::ExitedWithCode(34), "");
  auto l = lines();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "! Pointer error exit at [tracked_alloc_test.cpp,903].");
  EXPECT_EQ(l[1], "! An allocated memory region was overrun.");
  bool checking = false;
  for (auto& s : l) checking |= s == ": Detected while checking the allocation.";
  EXPECT_TRUE(checking);
  // A null pointer is fatal here, although YFREE accepts one silently.
  EXPECT_EXIT(tracked_check(nullptr, __FILE__, 904), ::testing::ExitedWithCode(34), "");
}

}  // namespace
