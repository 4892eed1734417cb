// The subject of an answer, the walk along a first-reply chain and the link
// each base format keeps.

#include <cstring>

#include "app/compose/maker.h"
#include "app/compose/maker_fixture.h"

namespace {

struct PrefixCase {
  const char* label;
  const char* subject;
  uint32_t count;
  const char* rest;  // null: no prefix
};
// The rest starts right after the colon, so "Re: Hello" leaves " Hello" with its blank. A count
// too large for 32 bits stops at 4294967295 instead of wrapping round.
const PrefixCase kPrefixCases[] = {
    {"empty", "", 0, nullptr},
    {"plain", "Hello", 0, nullptr},
    {"Re colon", "Re: Hello", 1, " Hello"},
    {"lower case", "re:x", 1, "x"},
    {"upper case", "RE:x", 1, "x"},
    {"counted", "Re^3:x", 3, "x"},
    {"caret without digits", "Re^:x", 0, nullptr},
    {"digits without colon", "Re^3 x", 0, nullptr},
    {"huge count held", "Re^99999999999:x", 4294967295u, "x"},
    {"Re alone", "Re", 0, nullptr},
};

TEST(ParseRePrefix, Cases) {
  for (const PrefixCase& c : kPrefixCases) {
    // Starts at 99 so that the rows without a prefix prove the count is set to 0, not just left
    // untouched.
    uint32_t count = 99;
    const char* rest = ParseRePrefix(c.subject, count);
    EXPECT_EQ(count, c.count) << c.label;
    if (c.rest)
      EXPECT_STREQ(rest, c.rest) << c.label;
    else
      EXPECT_EQ(rest, nullptr) << c.label;
  }
}

// As the rows show, setting 0 removes prefixes, 1 makes sure there is one and 2 counts them. In an
// internet area 0 leaves the subject unchanged and 2 acts like 1.
struct SubjectCase {
  const char* label;
  const char* subject;
  int32_t setting;
  bool internet;
  bool no_prefix;
  const char* expected;
};
// A bare "Re:" counts as 1, so counting turns it into Re^2:, and "re^3:x" gives "Re^4:x" with a
// capital R and no blank added.
const SubjectCase kSubjectCases[] = {
    {"counting: Re: becomes Re^2:", "Re: Hello", 2, false, false, "Re^2: Hello"},
    {"counting: Re^3 becomes Re^4", "re^3:x", 2, false, false, "Re^4:x"},
    {"counting: held at the top", "Re^4294967295:x", 2, false, false, "Re^4294967295:x"},
    {"counting: plain subject", "Hello", 2, false, false, "Re: Hello"},
    {"removing: every prefix and its blanks", "Re: Re:  Hi", 0, false, false, "Hi"},
    {"removing: in an internet area unchanged", "Re: Re:  Hi", 0, true, false, "Re: Re:  Hi"},
    {"removing: plain subject stays", "Hi", 0, false, false, "Hi"},
    {"once: prefix kept", "Re^2: Hi", 1, false, false, "Re^2: Hi"},
    {"once: plain", "Hi", 1, false, false, "Re: Hi"},
    {"counting in an internet area: once", "Re: Hi", 2, true, false, "Re: Hi"},
    {"file request: nothing in front", "Hello", 1, false, true, "Hello"},
    {"empty subject", "", 1, false, false, "Re: "},
};

TEST(MakeReplySubject, Cases) {
  for (const SubjectCase& c : kSubjectCases) {
    // The old content makes a row fail if the buffer is not rewritten.
    char out[64] = "junk";
    MakeReplySubject(out, sizeof out, c.subject, c.setting, c.internet, c.no_prefix);
    EXPECT_STREQ(out, c.expected) << c.label;
  }
}

// Eight bytes hold seven characters and the terminator: four for "Re: " and three for "A l".
TEST(MakeReplySubject, CutToTheRoom) {
  char out[8];
  MakeReplySubject(out, sizeof out, "A long subject", 1, false, false);
  EXPECT_STREQ(out, "Re: A l");
}

using ReplyChainTest = MakerTest;

// The walk goes 1, 2, 3 and ends at 3, which has no first reply. Message 4 has no links and is its
// own result.
TEST_F(ReplyChainTest, FindLastReplyFollowsFirstReplies) {
  TestMsg a, b, c, d;
  a.reply_first = 2;
  b.reply_to = 1, b.reply_first = 3;
  c.reply_to = 2;
  Fill(kFidoNet, {a, b, c, d});
  Area& area = Enter(kFidoNet);
  EXPECT_EQ(FindLastReply(area, Source(1)), 3u);
  EXPECT_EQ(FindLastReply(area, Source(3)), 3u) << "no first reply: the message itself";
  EXPECT_EQ(FindLastReply(area, Source(4)), 4u);
}

// In both cases the result is the last message that could be reached: 1 when its reply 7 does not
// exist, and 2 when the message names itself.
TEST_F(ReplyChainTest, FindLastReplyStopsOnAMissingMessageAndOnALoop) {
  TestMsg a, b;
  a.reply_first = 7;  // not in the area
  b.reply_first = 2;  // itself: a loop
  Fill(kFidoNet, {a, b});
  Area& area = Enter(kFidoNet);
  EXPECT_EQ(FindLastReply(area, Source(1)), 1u);
  EXPECT_EQ(FindLastReply(area, Source(2)), 2u);
}

// From message 1 the first reply leads to 2, and its next reply to 3, where the chain ends and 9
// is stored. The record passed in is reused for the walk, so it holds message 3 afterwards. A
// message without a first reply takes the link itself, in reply_first.
TEST_F(ReplyChainTest, JamLinkGoesToTheEndOfTheNextReplyChain) {
  TestMsg a, b, c;
  a.reply_first = 2;
  b.reply_to = 1, b.reply_next = 3;
  c.reply_to = 1;
  Fill(kJamNet, {a, b, c});
  Area& area = Enter(kJamNet);
  MsgRecordPtr link = Header(kJamNet, 1);
  ASSERT_TRUE(StoreReplyLink(area, *link, 9));
  EXPECT_EQ(link->msgno, 3u);
  EXPECT_EQ(link->reply_next, 9u);

  MsgRecordPtr free_first = Header(kJamNet, 3);
  ASSERT_TRUE(StoreReplyLink(area, *free_first, 9));
  EXPECT_EQ(free_first->msgno, 3u);
  EXPECT_EQ(free_first->reply_first, 9u);
}

// The first walk goes 1, 2 and fails on the absent 8; the second goes 3, 4 and meets 4 again.
// Neither has an end to hang the link on, so the call returns false.
TEST_F(ReplyChainTest, JamLinkNotWrittenWhenTheChainBreaksOrLoops) {
  TestMsg a, b, c, d;
  a.reply_first = 2;
  b.reply_next = 8;  // not in the base
  c.reply_first = 4;
  d.reply_next = 4;  // a loop
  Fill(kJamNet, {a, b, c, d});
  Area& area = Enter(kJamNet);
  MsgRecordPtr broken = Header(kJamNet, 1);
  EXPECT_FALSE(StoreReplyLink(area, *broken, 9));
  MsgRecordPtr loop = Header(kJamNet, 3);
  EXPECT_FALSE(StoreReplyLink(area, *loop, 9));
}

// The first link goes to reply_first and later ones to reply_more, starting at index 0. The area
// has no base filled or opened here; the checks look at the record alone.
TEST_F(ReplyChainTest, SquishLinkTakesAFreeSlotOfTheFirst28) {
  std::unique_ptr<Area> squish(MakeListArea("SQUISH", kFormatSquish, kAreaEcho));
  MsgRecordPtr link = NewRecord();
  ASSERT_TRUE(StoreReplyLink(*squish, *link, 5));
  EXPECT_EQ(link->reply_first, 5u);
  ASSERT_TRUE(StoreReplyLink(*squish, *link, 6));
  EXPECT_EQ(link->reply_more[0], 6u);
  // Any nonzero value marks a slot as taken. Index 28 stays zero, which shows that the search ends
  // at index 27 although the array goes on.
  for (int i = 0; i < 28; ++i) link->reply_more[i] = 100 + i;
  EXPECT_FALSE(StoreReplyLink(*squish, *link, 7)) << "all 28 taken";
  EXPECT_EQ(link->reply_more[28], 0u);
}

// Message 4 is not in the area, yet the store succeeds: the old link is overwritten with 9, not
// followed.
TEST_F(ReplyChainTest, OtherFormatsReplaceTheFirstReply) {
  TestMsg a;
  a.reply_first = 4;
  Fill(kFidoNet, {a});
  Area& area = Enter(kFidoNet);
  MsgRecordPtr link = Header(kFidoNet, 1);
  ASSERT_TRUE(StoreReplyLink(area, *link, 9));
  EXPECT_EQ(link->reply_first, 9u);
}

}  // namespace
