// Clearing a message record frees every part it owns and zero-fills it;
// emptying it frees the same and zero-fills all but the insides of its long
// texts.

#include "ymb3/msgrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "msgrecord_fixture.h"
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

TEST(MsgRecord, EmptyLeavesOnlyTheInsidesOfLongTexts) {
  int live = tracked_live_count();
  MsgRecord* m = NewMsgRecord();
  // Every byte set, as no record ever is: a field that emptying forgets
  // (one added to the record, say) keeps its bytes.
  std::memset(static_cast<void*>(m), 0x5A, sizeof *m);
  m->txt = YSTRDUP("text\r");
  m->message_id = YSTRDUP("<id@host>");
  m->in_reply_to = m->references = nullptr;
  m->lines = AppendTextLine(nullptr, "first");
  m->visible = static_cast<MsgLine**>(checked_calloc(2, sizeof(MsgLine*), __FILE__, __LINE__));
  EmptyMessage(*m);
  EXPECT_EQ(tracked_live_count(), live + 1);

  const auto* bytes = reinterpret_cast<const unsigned char*>(m);
  for (size_t at = 0; at < sizeof *m; ++at) {
    if (bytes[at] != 0) {
      EXPECT_TRUE(LongTextInside(at)) << "byte " << at << " is not emptied";
    }
  }
  for (const RecordText& t : kLongRecordTexts) {
    EXPECT_EQ(bytes[t.at], 0) << "the text at " << t.at;
    EXPECT_EQ(bytes[t.at + t.size - 1], 0) << "the end of the text at " << t.at;
  }
  EXPECT_EQ(m->subject[1], 0x5A) << "the inside of a long text is left alone";
  FreeMsgRecord(m);
  EXPECT_EQ(tracked_live_count(), live);
}

}  // namespace
