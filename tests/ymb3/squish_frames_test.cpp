// Frames of a Squish base: free frames taken first fit, split and merged
// by the free-frame mode, messages rewritten in place or moved, deletions
// feeding the free chain, the maximum-messages purge with its skip count,
// header-only saves and the high-water mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squish_fixture.h"

namespace {

using squishfixture::get32;
using namespace sqoff;

// A text that makes a message without control lines need exactly `needed`
// bytes: 238 + 1 + n + 1.
std::string TextFor(uint32_t needed) { return std::string(needed - 240, 'a'); }

struct Frame {
  uint32_t next, prev, frame_length, total_length;
  uint16_t type;
};

class SquishFrames : public SquishTest {
 protected:
  Frame FrameAt(uint32_t at, const std::string& name = "area") const {
    std::string s = File("sqd", name);
    return {get32(s, at + kNext), get32(s, at + kPrev), get32(s, at + kFrameLength), get32(s, at + kTotalLength),
            static_cast<uint16_t>(get32(s, at + kType) & 0xFFFF)};
  }
  // The free chain as stored, from FirstFreeFrame, as offset and length.
  std::vector<std::pair<uint32_t, uint32_t>> FreeChain(const std::string& name = "area") const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t at = Sqd32(kFirstFree, name); at && out.size() < 100; at = FrameAt(at, name).next)
      out.push_back({at, FrameAt(at, name).frame_length});
    return out;
  }
  std::vector<uint32_t> MessageChain(const std::string& name = "area") const {
    std::vector<uint32_t> out;
    uint32_t prev = 0;
    for (uint32_t at = Sqd32(kFirstFrame, name); at && out.size() < 100; at = FrameAt(at, name).next) {
      EXPECT_EQ(FrameAt(at, name).prev, prev) << "at " << at;
      out.push_back(at);
      prev = at;
    }
    EXPECT_EQ(Sqd32(kLastFrame, name), prev);
    return out;
  }
  uint32_t IndexOffset(size_t i, const std::string& name = "area") const { return Sqi32(i * 12, name); }
};

using Chain = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(SquishFrames, FreeFrameIsSplitByTheMode) {
  struct Case {
    int32_t mode;
    uint32_t free_length;
    uint32_t taken_length;  // FrameLength of the message's frame
    Chain rest;             // the free chain afterwards
  };
  const Case cases[] = {
      {1, 1000, 300, {{256 + 328, 672}}},  // the rest split off behind the message
      {1, 328, 300, {{256 + 328, 0}}},     // a surplus of exactly a frame header
      {1, 327, 327, {}},                   // 27 bytes too few to split: taken whole
      {2, 1000, 1000, {}},                 // merging modes other than 1 never split
      {0, 1000, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.free_length));
    Start(c.mode);
    std::string name = "split" + std::to_string(&c - cases);
    squishfixture::Base b;
    b.add_free(c.free_length);
    b.write(base(name));
    const uint32_t end = 256 + 28 + c.free_length;
    auto area = MakeArea(name);
    area->open();
    SaveNew(*area, "All", TextFor(300));
    area->close();
    EXPECT_EQ(IndexOffset(0, name), 256u);
    EXPECT_EQ(FrameAt(256, name).frame_length, c.taken_length);
    EXPECT_EQ(FrameAt(256, name).total_length, 300u);
    EXPECT_EQ(FrameAt(256, name).type, 0);
    EXPECT_EQ(FreeChain(name), c.rest);
    EXPECT_EQ(Sqd32(kLastFree, name), c.rest.empty() ? 0u : c.rest.back().first);
    for (auto [at, length] : c.rest) EXPECT_EQ(FrameAt(at, name).type, 1);
    EXPECT_EQ(Sqd32(kEndFrame, name), end);  // nothing appended
    EXPECT_EQ(MessageChain(name), std::vector<uint32_t>{256});
  }
}

TEST_F(SquishFrames, NeighbouringFreeFramesMergeByTheMode) {
  struct Case {
    int32_t mode;
    uint32_t at;            // where the message goes
    uint32_t frame_length;  // and its FrameLength
    Chain rest;
  };
  // Free frames of 100 and 200 bytes at 256 and 384, one right behind the
  // other and in that order in the chain, together 328 bytes.
  const Case cases[] = {
      {1, 256, 300, {{584, 0}}},
      {2, 256, 328, {}},
      {7, 256, 328, {}},
      {0, 612, 300, {{256, 100}, {384, 200}}},
      {3, 612, 300, {{256, 100}, {384, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Start(c.mode);
    std::string name = "merge" + std::to_string(&c - cases);
    squishfixture::Base b;
    b.add_free(100);
    b.add_free(200);
    b.write(base(name));
    auto area = MakeArea(name);
    area->open();
    SaveNew(*area, "All", TextFor(300));
    area->close();
    EXPECT_EQ(IndexOffset(0, name), c.at);
    EXPECT_EQ(FrameAt(c.at, name).frame_length, c.frame_length);
    EXPECT_EQ(FreeChain(name), c.rest);
    EXPECT_EQ(Sqd32(kLastFree, name), c.rest.empty() ? 0u : c.rest.back().first);
  }

  // Free frames that are not neighbours in the file do not merge: a message
  // lies between them.
  squishfixture::Base b;
  b.add_free(100);
  squishfixture::Message m;
  m.to = "All";
  b.add(m);
  b.add_free(200);
  b.write(base("apart"));
  Start(1);
  auto area = MakeArea("apart");
  area->open();
  const uint32_t end = Sqd32(kEndFrame, "apart");
  SaveNew(*area, "All", TextFor(300));
  area->close();
  EXPECT_EQ(IndexOffset(1, "apart"), end);
  EXPECT_EQ(FreeChain("apart").size(), 2u);
}

// A changed text, shorter or longer, gets a frame of its own (a free one
// that fits, else one at the end) that takes the old one's place in the
// chain, and only then is the old frame freed: a save cut short never
// leaves the message half rewritten.
TEST_F(SquishFrames, RewritingMovesAndFreesTheOldFrame) {
  auto area = MakeArea();
  area->open();
  uint32_t n1 = SaveNew(*area, "All", TextFor(300));
  uint32_t n2 = SaveNew(*area, "All", TextFor(300));
  uint32_t n3 = SaveNew(*area, "All", TextFor(300));
  const uint32_t f1 = 256, f2 = 256 + 328, f3 = 256 + 2 * 328, end = 256 + 3 * 328;
  ASSERT_EQ(MessageChain(), (std::vector<uint32_t>{f1, f2, f3}));

  // Shorter: a new frame at the end, the old one free.
  MsgPtr m = Load(*area, n2);
  SetText(*m, TextFor(290));
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(IndexOffset(1), end);
  EXPECT_EQ(FrameAt(end).frame_length, 290u);
  EXPECT_EQ(MessageChain(), (std::vector<uint32_t>{f1, end, f3}));
  EXPECT_EQ(FreeChain(), (Chain{{f2, 300}}));
  EXPECT_EQ(FrameAt(f2).type, 1);
  const uint32_t end2 = end + 318;
  EXPECT_EQ(Sqd32(kEndFrame), end2);

  // Longer than the free frame: the end again, and its frame freed too.
  SetText(*m, TextFor(400));
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(IndexOffset(1), end2);
  EXPECT_EQ(MessageChain(), (std::vector<uint32_t>{f1, end2, f3}));
  EXPECT_EQ(FreeChain(), (Chain{{f2, 300}, {end, 290}}));
  EXPECT_EQ(Sqd32(kEndFrame), end2 + 428);
  MsgPtr r = Load(*area, n2);
  ASSERT_TRUE(r);
  EXPECT_EQ(std::string(r->txt), TextFor(400));

  // A text that fits a free frame takes it.
  SetText(*m, TextFor(280));
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(IndexOffset(1), f2);

  // The first and the last frame move the same way.
  for (uint32_t n : {n1, n3}) {
    MsgPtr x = Load(*area, n);
    SetText(*x, TextFor(500));
    EXPECT_TRUE(area->save_msg(kSaveChanged, *x));
  }
  std::vector<uint32_t> chain = MessageChain();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0], IndexOffset(0));
  EXPECT_EQ(chain[1], f2);
  EXPECT_EQ(chain[2], IndexOffset(2));
  EXPECT_EQ(Sqd32(kTotalMsgs), 3u);
  area->close();
  EXPECT_EQ(CheckBase(), "");
}

TEST_F(SquishFrames, DeletingFreesTheFrameForTheNextMessage) {
  auto area = MakeArea();
  area->open();
  std::vector<uint32_t> numbers;
  for (int i = 0; i < 4; ++i) numbers.push_back(SaveNew(*area, "All", TextFor(300)));
  const uint32_t f[] = {256, 256 + 328, 256 + 2 * 328, 256 + 3 * 328};
  area->lastread_index = 3;

  struct Step {
    uint32_t msgno;
    uint32_t lastread_index;  // afterwards
    std::vector<uint32_t> chain;
  };
  const Step steps[] = {
      {numbers[3], 3, {f[0], f[1], f[2]}},  // after the last-read message: its place stays
      {numbers[1], 2, {f[0], f[2]}},        // before it: one lower
      {numbers[0], 1, {f[2]}},              // the first frame
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.msgno);
    MsgPtr m = NewMsg();
    m->msgno = s.msgno;
    EXPECT_TRUE(area->del_msg(*m));
    EXPECT_EQ(area->lastread_index, s.lastread_index);
    EXPECT_EQ(MessageChain(), s.chain);
    EXPECT_EQ(Sqd32(kTotalMsgs), s.chain.size());
    EXPECT_EQ(Sqd32(kHighestMsg), s.chain.size());
    EXPECT_EQ(File("sqi").size(), s.chain.size() * 12);
    EXPECT_EQ(msgnos_.count, static_cast<int32_t>(s.chain.size()));
    EXPECT_FALSE(Load(*area, s.msgno));
  }
  EXPECT_EQ(FreeChain(), (Chain{{f[3], 300}, {f[1], 300}, {f[0], 300}}));

  // A message of the same size takes the first free frame of the chain.
  uint32_t n = SaveNew(*area, "All", TextFor(300));
  EXPECT_EQ(n, numbers[3] + 1);  // numbers are never given twice
  EXPECT_EQ(IndexOffset(1), f[3]);
  EXPECT_EQ(FreeChain(), (Chain{{f[1], 300}, {f[0], 300}}));
  EXPECT_EQ(MessageChain(), (std::vector<uint32_t>{f[2], f[3]}));

  // A number that is not there deletes nothing.
  MsgPtr m = NewMsg();
  m->msgno = 999;
  EXPECT_FALSE(area->del_msg(*m));
  EXPECT_EQ(Sqd32(kTotalMsgs), 2u);
  area->close();
}

TEST_F(SquishFrames, MaximumMessagesPurgeAfterTheSkipCount) {
  struct Case {
    uint32_t max, skip;
    std::vector<uint32_t> left;  // the numbers after saving one more
  };
  const Case cases[] = {
      {3, 1, {1, 3, 4}},     // the second message goes
      {3, 0, {2, 3, 4}},     // the oldest goes
      {2, 0, {3, 4}},        // down below the maximum
      {3, 3, {1, 2, 3, 4}},  // every message skipped: nothing to purge
      {0, 0, {1, 2, 3, 4}},  // no maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.max) + "/" + std::to_string(c.skip));
    std::string name = "purge" + std::to_string(&c - cases);
    squishfixture::Base b;
    b.max_msgs = c.max;
    b.skip_msgs = c.skip;
    for (int i = 0; i < 3; ++i) {
      squishfixture::Message m;
      m.to = "All";
      m.text = "Message " + std::to_string(i + 1) + "\r";
      b.add(m);
    }
    b.write(base(name));
    auto area = MakeArea(name);
    area->open();
    EXPECT_EQ(SaveNew(*area, "All", "New\r"), 4u);
    std::vector<uint32_t> left;
    for (int32_t i = 1; i <= msgnos_.count; ++i) left.push_back(msgnos_.NumberAt(i));
    EXPECT_EQ(left, c.left);
    area->close();
    area->open();
    left.clear();
    for (int32_t i = 1; i <= msgnos_.count; ++i) left.push_back(msgnos_.NumberAt(i));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(Sqd32(kTotalMsgs, name), c.left.size());
    MsgPtr r = Load(*area, c.left[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::string(r->txt), "Message " + std::to_string(c.left[0]) + "\r");
    area->close();
  }
}

TEST_F(SquishFrames, HeaderSaveWritesOnlyTheHeaderAndTheHash) {
  auto area = MakeArea();
  area->open();
  uint32_t n = SaveNew(*area, "Test User", "Text\r");
  const std::string before = File("sqd");
  EXPECT_EQ(Sqi32(8), squishfixture::hash_lower("Test User"));

  MsgPtr m = Load(*area, n);
  m->attr.set(kAttrRcv);
  std::snprintf(m->subject, sizeof m->subject, "%s", "Changed");
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  const std::string after = File("sqd");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 256 + 28), before.substr(0, 256 + 28));  // base and frame header
  EXPECT_EQ(after.substr(256 + 28 + 238), before.substr(256 + 28 + 238));  // control information and text
  EXPECT_EQ(after.substr(256 + 28 + 76, 7), "Changed");
  EXPECT_EQ(Sqi32(8), squishfixture::hash_lower("Test User") | 0x80000000u);  // received

  // An unsent message at or below the high-water mark lowers the mark.
  area->lock();
  area->unlock();
  std::string sqd = File("sqd");
  squishfixture::put32(sqd, kHighWater, 10);
  WriteFile("sqd", sqd);
  m->attr.set(kAttrUns);
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  EXPECT_EQ(Sqd32(kHighWater), n - 1);

  // A number the index does not hold writes nothing.
  const std::string now = File("sqd");
  m->msgno = 77;
  MsgSaveStatus gone = area->save_hdr(kSaveChanged, *m);
  EXPECT_FALSE(gone);
  EXPECT_EQ(gone.reason, "message 77 is no longer in the base");
  EXPECT_EQ(gone.file, base() + ".sqd");
  EXPECT_FALSE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(File("sqd"), now);
  area->close();
}

}  // namespace

namespace {

// A full disk: a save that cannot store its message says which file
// failed and why, and leaves the files as they were; with room again the
// next save stores it.
TEST_F(SquishFrames, AFullDiskFailsTheSaveAndLeavesTheBase) {
  auto area = MakeArea();
  area->open();
  SaveNew(*area, "All", TextFor(300));
  uint32_t second = SaveNew(*area, "All", TextFor(300));
  const std::string sqd_before = File("sqd"), sqi_before = File("sqi");
  struct Case {
    const char* name;
    int64_t budget;
    bool is_new;
    const char* file;  // the extension named by the status
  };
  const Case cases[] = {
      {"no room for the index entry", 0, true, "sqi"},
      {"room for the index entry, not for the frame", 12, true, "sqd"},
      {"a longer text cannot be appended", 0, false, "sqd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FileFaults faults;
    faults.write_budget = c.budget;
    platform::set_file_faults(faults);
    MsgPtr m = NewMsg();
    std::snprintf(m->to, sizeof m->to, "%s", "All");
    SetText(*m, TextFor(400));
    if (!c.is_new) m->msgno = second;
    MsgSaveStatus saved = area->save_msg(c.is_new ? kSaveNew : kSaveChanged, *m);
    platform::set_file_faults(platform::FileFaults{});
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.file, base() + "." + c.file);
    EXPECT_EQ(saved.reason, "No space left on device");
    EXPECT_EQ(File("sqd"), sqd_before);
    EXPECT_EQ(File("sqi"), sqi_before);
    EXPECT_EQ(msgnos_.count, 2);
  }
  // Room again: the area is as it was and takes the message.
  EXPECT_EQ(SaveNew(*area, "All", TextFor(400)), second + 1);
  area->close();
  EXPECT_EQ(CheckBase(), "");
  area->open();
  EXPECT_EQ(msgnos_.count, 3);
  area->close();
}

}  // namespace
