// The thread list over real JAM bases: the tree from the reply links with
// its lines, a damaged base (cycles, a chain deeper than the cap, links to
// messages outside the area) ending every walk, the next and previous
// thread, and the list screen's rows, marks and choice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys/command_ids.h"
#include "app/keys/key_file.h"
#include "app/keys/key_table.h"
#include "app/reader/position_fixture.h"
#include "app/reader/thread_list.h"
#include "app/reader/thread_tree.h"
#include "yall/strutil.h"

namespace {

using picker_test::chr;
using picker_test::kDown;
using picker_test::kEnter;
using picker_test::kEsc;
using picker_test::kSpace;

// A message replying to `to`, with its first reply and next sibling.
BaseMessage Linked(const char* from, uint32_t to, uint32_t first, uint32_t next) {
  // A message's number is its place in the vector counted from 1, and a link of 0 means none:
  // Linked("Two", 1, 3, 5) in second place answers 1, has 3 as its first reply and 5 as its next
  // sibling.
  BaseMessage m;
  m.from = from;
  m.reply_to = to;
  m.reply_1st = first;
  m.reply_next = next;
  return m;
}

// These tests write a base whose reply links are given by hand, build the tree from one message
// and compare the numbers listed. The build climbs the reply-to links to a root, then lists
// downwards through the first-reply and next-sibling links, each message ahead of its replies.
// Both directions have to end on damaged links, so bounds are checked as well as contents. The
// list screen's tests further down work on the same bases and add keys and a reading position.
class ThreadTest : public PositionTest {
 protected:
  std::vector<uint32_t> numbers(const ThreadTree& t) {
    std::vector<uint32_t> out;
    for (const ThreadEntry& e : t.entries()) out.push_back(e.number);
    return out;
  }
  // One tree serves several builds in a test; each build replaces the entries of the one before.
  ThreadTree tree;
};

// 1 has the replies 2 and 5; 2 has 3, which has 4.
std::vector<BaseMessage> Family() {
  return {Linked("Root", 0, 2, 0), Linked("Two", 1, 3, 5), Linked("Three", 2, 4, 0), Linked("Four", 3, 0, 0),
          Linked("Five", 1, 0, 0), Linked("Alone", 0, 0, 0)};
}

TEST_F(ThreadTest, AReplyThreeLevelsDeepListsTheWholeThreadWithItsLines) {
  Area& area = open(Family());
  // The result is the index of the starting message in the list, counted from 0: message 4 stands
  // at index 3, after 1, 2 and 3.
  EXPECT_EQ(tree.build(area, *current_, 4), 3u);
  EXPECT_EQ(numbers(tree), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  // Each level adds two columns. Message 2 has a later sibling, so its branch goes on (C3) and a
  // bar (B3) runs past 3 and 4 down to 5; 3, 4 and 5 are each the last at their level and end in a
  // corner (C0).
  const std::vector<std::string> lines = {" ", " \xC3 ", " \xB3 \xC0 ", " \xB3   \xC0 ", " \xC0 "};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(tree.prefix(i), lines[i]) << i;
  EXPECT_EQ(tree.entries()[1].next_sibling, 5u);
  EXPECT_EQ(tree.entries()[0].first_reply, 2u);
}

TEST_F(ThreadTest, DamagedLinksEndEveryWalk) {
  struct Case {
    const char* label;
    std::vector<BaseMessage> base;
    uint32_t start;
    std::vector<uint32_t> listed;
  };
  // The links disagree on purpose. In the second case B names 3 as its parent, which is not
  // listed, so B is dropped, while D names 1 and stays. In the circle, the climb from 1 reaches 2,
  // whose parent was already visited, so 2 becomes the root. In the last case B does answer 1, but
  // no first-reply or sibling link leads to it, so it is not found.
  const Case cases[] = {
      {"a reply to a message outside the area is the root",
       {Linked("A", 999, 2, 0), Linked("B", 1, 0, 0)}, 2, {1, 2}},
      {"a message whose parent is not listed is left out, its replies not",
       {Linked("A", 0, 2, 0), Linked("B", 3, 4, 0), Linked("C", 0, 0, 0), Linked("D", 1, 0, 0)}, 1, {1, 4}},
      {"reply-to links in a circle", {Linked("A", 2, 2, 0), Linked("B", 1, 1, 0)}, 1, {2, 1}},
      {"a reply that is its own first reply", {Linked("A", 0, 2, 0), Linked("B", 1, 2, 0)}, 2, {1, 2}},
      {"next-reply links in a circle",
       {Linked("A", 0, 2, 0), Linked("B", 1, 0, 3), Linked("C", 1, 0, 2)}, 1, {1, 2, 3}},
      {"a link to a message number the area lacks", {Linked("A", 0, 77, 0), Linked("B", 1, 0, 0)}, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Area& area = open(c.base);
    tree.build(area, *current_, c.start);
    EXPECT_EQ(numbers(tree), c.listed);
    for (size_t i = 0; i < tree.size(); ++i) EXPECT_LE(tree.prefix(i).size(), kThreadPrefixMax);
    // The area is closed and released so that the next case can open a base of its own.
    CloseArea(*area_);
    area_.reset();
  }
}

TEST_F(ThreadTest, AChainDeeperThanTheCapStopsThere) {
  std::vector<BaseMessage> chain;
  const uint32_t n = kThreadDepthMax + 100;
  // Every message answers the one before it; the last has no reply, so the chain has no circle and
  // the cap alone can cut it short.
  for (uint32_t i = 1; i <= n; ++i) chain.push_back(Linked("X", i - 1, i < n ? i + 1 : 0, 0));
  Area& area = open(chain);
  tree.build(area, *current_, 1);
  // The root is at depth 0 and the cap allows kThreadDepthMax levels below it, hence one more
  // entry than the cap.
  EXPECT_EQ(tree.size(), static_cast<size_t>(kThreadDepthMax + 1));
  // A level takes two columns, so a prefix cut to whole levels may fall up to two short of the
  // maximum.
  EXPECT_GE(tree.prefix(tree.size() - 1).size(), kThreadPrefixMax - 2);
  EXPECT_LE(tree.prefix(tree.size() - 1).size(), kThreadPrefixMax);
  // From the bottom the walk up stops at the cap as well.
  tree.build(area, *current_, n);
  EXPECT_GT(tree.size(), 0u);
  EXPECT_LE(tree.size(), static_cast<size_t>(kThreadDepthMax + 1));
}

TEST_F(ThreadTest, NextAndPreviousThreadSkipTheThreadShown) {
  Area& area = open({Linked("Alone", 0, 0, 0), Linked("A", 0, 3, 0), Linked("B", 2, 0, 0), Linked("C", 0, 0, 0)});
  tree.build(area, *current_, 2);
  // The tree holds 2 and 3. Backwards from 2 comes 1; forwards, 3 is skipped as part of the same
  // thread and 4 is the answer.
  EXPECT_EQ(NextThreadTarget(area, tree, 2, false), 1u);
  EXPECT_EQ(NextThreadTarget(area, tree, 2, true), 4u);
  // The two ends differ: backwards from message 1 the answer is 1 itself, while forwards from the
  // last message, below, it is 0.
  EXPECT_EQ(NextThreadTarget(area, tree, 1, false), 1u);
  tree.build(area, *current_, 4);
  EXPECT_EQ(NextThreadTarget(area, tree, 4, true), 0u);
}

// No key waits: the notice's timed wait runs out on the fake clock.
class NoKeys : public platform::KeySource {
 public:
  bool peek(platform::KeyEvent&) override { return false; }
  bool take(platform::KeyEvent&) override { return false; }
  bool wait(int) override { return false; }
};

class ThreadListTest : public ThreadTest {
 protected:
  void SetUp() override {
    ThreadTest::SetUp();
    // The default keys are needed because a key that the list does not use itself must be
    // recognised as a reader command.
    LoadDefaultKeys();
    SortKeyBindings();
  }
  Area& read(const std::vector<BaseMessage>& base, uint32_t position) {
    Area& area = open(base);
    // Set before the list is made; the bar starts on this message, so the keys in the tests count
    // from it.
    set_position(position);
    list_ = std::make_unique<YThreadlist>(area, *current_);
    return area;
  }
  std::unique_ptr<YThreadlist> list_;
};

TEST_F(ThreadListTest, EnterChoosesTheMessageUnderTheBar) {
  read(Family(), 2);
  keys({kDown, kDown, kEnter});
  RunThreadList(*list_);
  EXPECT_FALSE(list_->aborted);
  EXPECT_EQ(position(), 4u);
  EXPECT_EQ(keyboard_state.queue, nullptr);  // Enter is the list's own: nothing goes back to the reader
}

TEST_F(ThreadListTest, AReaderKeyEndsTheListAndGoesBackToTheReader) {
  read(Family(), 2);
  keys({kDown, chr('r')});  // the reader's reply key
  RunThreadList(*list_);
  EXPECT_FALSE(list_->aborted);
  EXPECT_EQ(position(), 3u);
  // Checked first, because with an empty queue ReadKey would turn to the key source instead of the
  // command handed back.
  ASSERT_NE(keyboard_state.queue, nullptr);
  EXPECT_EQ(ReadKey(0), KeyCode{cmd::READERREPLY});
}

TEST_F(ThreadListTest, SpaceMarksAndEscLeavesThePositionAsItWas) {
  Area& area = read(Family(), 1);
  // Space marks the message and moves the bar down, so two of them mark 1 and 2. Esc then gives up
  // the choice but keeps the marks.
  keys({kSpace, kSpace, kEsc});
  RunThreadList(*list_);
  EXPECT_TRUE(list_->aborted);
  EXPECT_EQ(position(), 1u);
  EXPECT_EQ(area.marked.count, 2);
  EXPECT_GT(area.marked.PositionOf(1), 0);
  EXPECT_GT(area.marked.PositionOf(2), 0);
}

TEST_F(ThreadListTest, AMessageWithoutAThreadShowsTheNoticeAndStays) {
  read(Family(), 6);
  NoKeys none;
  platform::set_key_source(&none);
  RunThreadList(*list_);
  // The source is held by address, so the fixture's own is put back before the local one goes out
  // of scope.
  platform::set_key_source(&guard_);
  EXPECT_TRUE(list_->aborted);
  EXPECT_EQ(position(), 6u);
}

TEST_F(ThreadListTest, RowsShowNumberAndTheDateColumnOrTenMoreColumnsForTheName) {
  Area& area = read(Family(), 1);
  list_->width = 78;
  list_->build(1);
  area.context->msglist_date = 1;
  char with_date[256], without[256];
  list_->row_text(0, with_date, sizeof with_date);
  area.context->msglist_date = 0;
  list_->row_text(0, without, sizeof without);
  // The number is right-aligned in six columns.
  EXPECT_EQ(std::string(with_date).substr(0, 6), "     1");
  // Both rows come to 78, the width set above: 8 columns in front, then either 70 for the name or
  // 60 for the name and 10 for the date.
  EXPECT_EQ(std::strlen(without), 8u + 70u);  // the name width 60 + 10
  EXPECT_EQ(std::strlen(with_date), 8u + 60u + 10u);
  EXPECT_NE(std::string(with_date).find(" 14 Jan 21 "), std::string::npos) << with_date;
}

}  // namespace
