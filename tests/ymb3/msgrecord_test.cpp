// Clearing a message record frees every part it owns and zero-fills it.

#include "ymb3/msgrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"

namespace {

bool AllZero(const MsgRecord& m) {
  std::vector<unsigned char> zero(sizeof m, 0);
  return std::memcmp(&m, zero.data(), sizeof m) == 0;
}

TEST(MsgRecord, NewIsZeroAndClearFreesEveryOwnedPart) {
  int live = tracked_live_count();
  MsgRecord* m = NewMsgRecord();
  EXPECT_TRUE(AllZero(*m));
  ClearMessage(*m);  // nothing owned yet
  EXPECT_TRUE(AllZero(*m));

  m->msgno = 12;
  std::strcpy(m->subject, "Subject");
  m->orig = ftn_node_address(2, 5020, 1, 0);
  m->attr.set(kAttrDel);
  m->txt = YSTRDUP("text\r");
  m->message_id = YSTRDUP("<id@host>");
  m->in_reply_to = YSTRDUP("<other@host>");
  m->references = YSTRDUP("<a@b> <c@d>");
  m->lines = AppendTextLine(nullptr, "first");
  AppendTextLine(m->lines, "second");
  m->visible = static_cast<MsgLine**>(checked_calloc(3, sizeof(MsgLine*), __FILE__, __LINE__));
  m->visible[0] = m->lines;
  m->visible_count = 1;
  EXPECT_EQ(tracked_live_count(), live + 1 + 4 + 2);
  ClearMessage(*m);
  EXPECT_TRUE(AllZero(*m));
  EXPECT_EQ(tracked_live_count(), live + 1);
  FreeMsgRecord(m);
  FreeMsgRecord(nullptr);
  EXPECT_EQ(tracked_live_count(), live);
}

}  // namespace
