// Marks: the actions by position, a reply thread (with loops of links),
// marking by a search specification, the menu, and the reader's flips.

#include "app/reader/marks.h"

#include <string>
#include <vector>

#include "app/area/area_context.h"
#include "app/reader/position_fixture.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"

namespace {

using picker_test::chr;

std::vector<BaseMessage> Plain(int count) { return std::vector<BaseMessage>(static_cast<size_t>(count)); }

// The positions of the marked numbers, in order.
std::vector<uint32_t> marked_positions(const Area& area) {
  std::vector<uint32_t> out;
  for (int32_t i = 1; i <= area.marked.count; ++i)
    out.push_back(static_cast<uint32_t>(area.msgnos.PositionOf(area.marked.NumberAt(i))));
  return out;
}

void mark_at(Area& area, std::initializer_list<uint32_t> positions) {
  for (uint32_t p : positions) area.marked.InsertSorted(area.msgnos.NumberAt(static_cast<int32_t>(p)));
}

class MarksTest : public PositionTest {
 protected:
  // The search walk looks for a waiting Esc before each message: the
  // script alone, which has no key waiting once it has run dry.
  void plain_keys() { platform::set_key_source(&script_); }
};

struct PositionCase {
  const char* label;
  void (*action)(Area&);
  uint32_t position;                 // the reading position
  uint32_t bookmark;                 // its position, 0 none
  std::vector<uint32_t> before;      // marked positions
  std::vector<uint32_t> after;
};

TEST_F(MarksTest, ActionsByPosition) {
  const PositionCase cases[] = {
      {"newer on the last message marks nothing", MarkNewer, 10, 0, {}, {}},
      {"older on the first message marks nothing", MarkOlder, 1, 0, {}, {}},
      {"newer marks after the current one", MarkNewer, 8, 0, {2}, {2, 9, 10}},
      {"older marks before the current one", MarkOlder, 3, 0, {2, 9}, {1, 2, 9}},
      {"all", MarkAll, 5, 0, {3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"unmark all", UnmarkAll, 5, 0, {3, 4}, {}},
      {"range with the bookmark after the current message", MarkRange, 4, 7, {}, {4, 5, 6, 7}},
      {"range with the bookmark before it", MarkRange, 4, 2, {9}, {2, 3, 4, 9}},
      {"range without a bookmark starts at the first message", MarkRange, 3, 0, {}, {1, 2, 3}},
      {"toggle with 3 of 10 marked leaves the other 7", ToggleAllMarks, 5, 0, {1, 5, 10}, {2, 3, 4, 6, 7, 8, 9}},
      {"toggle with nothing marked marks nothing", ToggleAllMarks, 5, 0, {}, {}},
  };
  Area& area = open(Plain(10));
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.label);
    UnmarkAll(area);
    for (uint32_t p : c.before) mark_at(area, {p});
    set_position(c.position);
    area.bookmark = c.bookmark ? area.msgnos.NumberAt(static_cast<int32_t>(c.bookmark)) : 0;
    c.action(area);
    EXPECT_EQ(marked_positions(area), c.after);
  }
}

TEST_F(MarksTest, UnmarkingAndTogglingEndReadingTheMarkedMessages) {
  Area& area = open(Plain(4));
  for (void (*action)(Area&) : {UnmarkAll, ToggleAllMarks}) {
    mark_at(area, {2});
    area.state |= kAreaMarkedStepping;
    action(area);
    EXPECT_EQ(area.state & kAreaMarkedStepping, 0);
  }
}

TEST_F(MarksTest, ToggleDropsMarksOfMessagesNoLongerInTheArea) {
  Area& area = open(Plain(4));
  mark_at(area, {1});
  area.marked.InsertSorted(999);
  ToggleAllMarks(area);
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_EQ(area.marked.PositionOf(999), 0);
}

// Messages 1-7: 1 is the top; 2 and 3 answer 1 (3 a further reply of 1
// through the chain); 4 answers 2; 5 answers 4; 6 is 1's next-reply link
// only (another thread); 7 stands alone.
std::vector<BaseMessage> Thread() {
  std::vector<BaseMessage> m = Plain(7);
  m[0].reply_1st = 2, m[0].reply_next = 6;
  m[1].reply_to = 1, m[1].reply_1st = 4, m[1].reply_next = 3;
  m[2].reply_to = 1;
  m[3].reply_to = 2, m[3].reply_1st = 5;
  m[4].reply_to = 4;
  return m;
}

TEST_F(MarksTest, ThreadFromTheMiddle) {
  Area& area = open(Thread());
  for (uint32_t start : {4u, 1u, 5u}) {
    SCOPED_TRACE(start);
    UnmarkAll(area);
    ASSERT_TRUE(ReadMessageHeader(area, *current_, start));
    MarkThread(area, *current_);
    EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{1, 2, 3, 4, 5}))
        << "ancestors and everything below the top, not 6 (a next-reply link of the top) nor 7";
  }
}

TEST_F(MarksTest, LoopsOfLinksEndTheWalks) {
  std::vector<BaseMessage> m = Plain(4);
  // 1 and 2 answer each other; 3's first reply is 4, whose first reply is 3.
  m[0].reply_to = 2;
  m[1].reply_to = 1;
  m[2].reply_1st = 4;
  m[3].reply_1st = 3;
  Area& area = open(m);
  ASSERT_TRUE(ReadMessageHeader(area, *current_, 1));
  MarkThread(area, *current_);
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{1, 2}));
  UnmarkAll(area);
  ASSERT_TRUE(ReadMessageHeader(area, *current_, 3));
  MarkThread(area, *current_);
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{3, 4}));
}

TEST_F(MarksTest, ALongChainDoesNotRunTheStackDry) {
  // Each message the first reply of the one before: the downward walk goes
  // as deep as the area is long.
  std::vector<BaseMessage> m = Plain(3000);
  for (size_t i = 0; i + 1 < m.size(); ++i) {
    m[i].reply_1st = static_cast<uint32_t>(i + 2);
    m[i + 1].reply_to = static_cast<uint32_t>(i + 1);
  }
  Area& area = open(m);
  ASSERT_TRUE(ReadMessageHeader(area, *current_, 1));
  MarkThread(area, *current_);
  EXPECT_EQ(area.marked.count, 3000);
}

std::vector<BaseMessage> Senders() {
  std::vector<BaseMessage> m = Plain(6);
  const char* from[] = {"Anna Berg", "Peter Lund", "Anna Lund", "Olof Strand", "Anna Holm", "Demo User"};
  const char* subject[] = {"Modems", "Boxes", "Lund news", "Modems", "Boxes", "Modems"};
  for (size_t i = 0; i < m.size(); ++i) m[i].from = from[i], m[i].subject = subject[i];
  m[5].to = "Anna Berg";
  return m;
}

TEST_F(MarksTest, SearchMarksFromTheReadingPositionInItsDirection) {
  struct Case {
    const char* label;
    const char* spec;
    uint32_t position;
    std::vector<uint32_t> after;
  };
  const Case cases[] = {
      {"a term in from, to or subject", "anna", 1, {1, 3, 5, 6}},
      {"a term and a negated one", "anna & !lund", 1, {1, 5, 6}},
      {"forward from the middle", "modems", 3, {4, 6}},
      {"backward from the middle", "-modems", 5, {1, 4}},
      {"negated as a whole", "!anna", 1, {2, 4}},
      {"nothing matches", "zebra", 1, {}},
  };
  Area& area = open(Senders());
  plain_keys();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UnmarkAll(area);
    set_position(c.position);
    MarkBySearch(area, kMarkSearchPersonal, c.spec);
    EXPECT_EQ(marked_positions(area), c.after);
  }
}

TEST_F(MarksTest, SearchByHeaderAsksForTheString) {
  Area& area = open(Senders());
  plain_keys();
  set_position(1);
  std::strcpy(MarkingString(), "old text");
  // The prompt starts with the previous text: it is replaced by the typed one.
  keys({{0x19, 0x19, 0}});  // Ctrl-Y clears the line
  for (char ch : std::string("boxes")) keys({chr(ch)});
  keys({picker_test::kEnter});
  MarkBySearch(area, kMarkSearchHeader, MarkingString());
  EXPECT_STREQ(MarkingString(), "boxes");
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{2, 5}));

  // Esc at the prompt marks nothing.
  UnmarkAll(area);
  keys({picker_test::kEsc});
  MarkBySearch(area, kMarkSearchHeader, MarkingString());
  EXPECT_EQ(area.marked.count, 0);
}

TEST_F(MarksTest, EscDuringTheWalkKeepsTheMarksMadeSoFar) {
  Area& area = open(Senders());
  plain_keys();
  set_position(1);
  // The walk looks at the keyboard before each message: Esc waits from the
  // start, so nothing is marked, and the sound for a failed search plays.
  mark_at(area, {4});
  keys({picker_test::kEsc});
  MarkBySearch(area, kMarkSearchPersonal, "anna");
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{4})) << "the marks already made stay";
  EXPECT_EQ(bells(), 0) << "no error sound: the search sound";
}

TEST_F(MarksTest, TheMenuRunsTheChosenAction) {
  Area& area = open(Plain(5));
  set_position(3);
  current_->msgno = ReadingNumber(area);
  keys({chr('a')});
  MarkMsgs(area, *current_);
  EXPECT_EQ(area.marked.count, 5);
  keys({chr('u')});
  MarkMsgs(area, *current_);
  EXPECT_EQ(area.marked.count, 0);
  keys({chr('n')});
  MarkMsgs(area, *current_);
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{4, 5}));
  keys({picker_test::kEsc});
  MarkMsgs(area, *current_);
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{4, 5}));
}

TEST_F(MarksTest, PersonalMailMarksTheAreasUserNameQuoted) {
  std::vector<BaseMessage> m = Plain(3);
  m[1].to = "Demo Reader";
  Area& area = open(m);
  plain_keys();
  std::snprintf(area.context->username, sizeof area.context->username, "%s", "Demo Reader");
  set_position(1);
  keys({chr('y')});
  MarkMsgs(area, *current_);
  EXPECT_STREQ(MarkingString(), "\"Demo Reader\"");
  EXPECT_EQ(marked_positions(area), (std::vector<uint32_t>{2}));
}

TEST_F(MarksTest, FlipsOfOneMessage) {
  Area& area = open(Plain(3));
  const uint32_t n = area.msgnos.NumberAt(2);
  EXPECT_TRUE(FlipMark(area, n));
  EXPECT_EQ(area.marked.count, 1);
  EXPECT_FALSE(FlipMark(area, n));
  EXPECT_EQ(area.marked.count, 0);
  EXPECT_FALSE(FlipMark(area, 0)) << "no message, no mark";
  EXPECT_EQ(area.marked.count, 0);

  FlipBookmark(area, n);
  EXPECT_EQ(area.bookmark, n);
  FlipBookmark(area, area.msgnos.NumberAt(3));
  EXPECT_EQ(area.bookmark, area.msgnos.NumberAt(3));
  FlipBookmark(area, area.msgnos.NumberAt(3));
  EXPECT_EQ(area.bookmark, 0u);
}

}  // namespace
