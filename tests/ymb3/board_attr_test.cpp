// The attribute map of the Hudson and Yelvbase headers, with the cases its
// rules leave open settled so that a message keeps its state: a stored
// sent bit reads back as sent, and an unsent message of a local board is
// not put on any export list (nothing sends it) nor read as sent.

#include <gtest/gtest.h>

#include <initializer_list>

#include "ymb3/board_layout.h"
#include "ymb3/msgbase.h"

namespace {

msg_attribute_set Set(std::initializer_list<msg_attr> attrs) {
  msg_attribute_set s{};
  for (msg_attr a : attrs) s.set(a);
  return s;
}

TEST(BoardAttributes, ReadingFollowsTheStoredBits) {
  struct Case {
    const char* label;
    uint32_t msgattr, netattr, type;
    msg_attribute_set want;
  };
  const Case cases[] = {
      {"one to one", 0x01 | 0x08 | 0x10 | 0x80, 0x01 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80, kAreaNet,
       Set({kAttrDel, kAttrPvt, kAttrRcv, kAttrGrp, kAttrKs, kAttrAtt, kAttrCra, kAttrRrq, kAttrArq, kAttrRrc, kAttrFrq})},
      {"unmoved net", 0x02 | 0x04, 0, kAreaNet, Set({kAttrUns})},
      {"unmoved echo", 0x20, 0, kAreaEcho, Set({kAttrUns})},
      {"unmoved but sent", 0x02, 0x02, kAreaNet, Set({kAttrSnt})},
      {"local, moved: sent", 0x40, 0, kAreaEcho, Set({kAttrLoc, kAttrSnt})},
      {"local and received: not sent", 0x40 | 0x10, 0, kAreaNet, Set({kAttrLoc, kAttrRcv})},
      {"local and unsent", 0x40 | 0x20, 0, kAreaEcho, Set({kAttrLoc, kAttrUns})},
      // The open cases: a stored sent bit is kept whatever else is set.
      {"sent bit of a message from elsewhere", 0, 0x02, kAreaNet, Set({kAttrSnt})},
      {"sent bit of a received message", 0x10, 0x02, kAreaEcho, Set({kAttrRcv, kAttrSnt})},
      {"local board: a local message is not sent", 0x40, 0, kAreaLocal, Set({kAttrLoc})},
      {"local board: a stored sent bit is", 0x40, 0x02, kAreaLocal, Set({kAttrLoc, kAttrSnt})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    msg_attribute_set got{};
    board_attr_to_set(c.msgattr, c.netattr, c.type, got);
    EXPECT_EQ(got.word[0], c.want.word[0]);
    EXPECT_EQ(got.word[1], c.want.word[1]);
  }
}

TEST(BoardAttributes, WritingPutsUnsentMailOnTheRightList) {
  struct Case {
    const char* label;
    msg_attribute_set attrs;
    uint32_t type;
    uint32_t msgattr, netattr;
  };
  const Case cases[] = {
      {"unsent netmail", Set({kAttrUns, kAttrLoc}), kAreaNet, 0x02 | 0x04 | 0x40, 0},
      {"netmail is always marked", Set({}), kAreaNet, 0x04, 0},
      {"unsent echomail", Set({kAttrUns}), kAreaEcho, 0x20, 0},
      {"unsent in a local board: no list", Set({kAttrUns, kAttrLoc}), kAreaLocal, 0x40, 0},
      {"sent", Set({kAttrSnt}), kAreaEcho, 0, 0x02},
      {"keywords without a bit are not stored", Set({kAttrHld, kAttrDir, kAttrNwm}), kAreaNet, 0x04, 0},
      {"every mapped bit", Set({kAttrPvt, kAttrRcv, kAttrGrp, kAttrKs, kAttrAtt, kAttrCra, kAttrRrq, kAttrArq, kAttrRrc, kAttrFrq}),
       kAreaEcho, 0x08 | 0x10 | 0x80, 0x01 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    uint32_t msgattr = 0xFFFF, netattr = 0xFFFF;
    board_attr_from_set(c.attrs, c.type, msgattr, netattr);
    EXPECT_EQ(msgattr, c.msgattr);
    EXPECT_EQ(netattr, c.netattr);
  }
}

TEST(BoardAttributes, SavedStateReadsBackInEveryKindOfBoard) {
  const msg_attribute_set states[] = {Set({kAttrUns, kAttrLoc}), Set({kAttrSnt, kAttrLoc}), Set({kAttrLoc, kAttrRcv}),
                                      Set({kAttrSnt})};
  for (uint32_t type : {kAreaNet, kAreaEcho}) {
    for (const msg_attribute_set& s : states) {
      uint32_t m = 0, n = 0;
      board_attr_from_set(s, type, m, n);
      msg_attribute_set back{};
      board_attr_to_set(m, n, type, back);
      EXPECT_EQ(back.word[0], s.word[0]) << type;
    }
  }
}

}  // namespace
