// Deleting one message: the reading position, the links of its parent and
// first reply on disk, the area's lists and the netmail semaphore.

#include "app/compose/delete_msg.h"

#include "app/compose/maker_fixture.h"
#include "app/reader/position.h"
#include "yall/paths.h"

namespace {

using DeleteMsgTest = MakerTest;

struct PositionCase {
  const char* label;
  int messages;
  uint32_t position;   // the reading position before
  uint32_t deleted;    // the number deleted
  int direction;
  uint32_t after;      // the number at the reading position after (msgno)
  uint32_t position_after;
};
// Positions count from 1 within the list, while numbers stay with their messages, so the two drift
// apart after a deletion. Deleting 2 of 1, 2, 3 while reading forward leaves the list 1, 3: number
// 3 now stands at position 2. A result of 0 for both means the area is empty.
const PositionCase kPositionCases[] = {
    {"last while reading forward goes back", 3, 3, 3, 1, 2, 2},
    {"middle forward goes on", 3, 2, 2, 1, 3, 2},
    {"middle backward goes back", 3, 2, 2, -1, 1, 1},
    {"first backward goes to the next", 3, 1, 1, -1, 2, 1},
    {"only message leaves nothing", 1, 1, 1, 1, 0, 0},
    {"another message keeps the position", 3, 3, 1, 1, 3, 2},
};

TEST_F(DeleteMsgTest, ReadingPositionMoves) {
  for (const PositionCase& c : kPositionCases) {
    SCOPED_TRACE(c.label);
    std::vector<TestMsg> list(static_cast<size_t>(c.messages));
    Fill(kJamEcho, list);
    Area& area = Enter(kJamEcho);
    SetReadingPosition(area, c.position);
    MsgRecordPtr m = NewRecord();
    // The record goes in with only its number set and comes back with the number now at the
    // reading position, so the deleted number has to be taken from the case afterwards.
    m->msgno = c.deleted;
    DeleteMsg(area, *m, c.direction);
    EXPECT_EQ(m->msgno, c.after);
    EXPECT_EQ(area.driver->lastread_index, c.position_after);
    EXPECT_EQ(area.msgnos.PositionOf(c.deleted), 0);
    EXPECT_EQ(area.msgnos.count, c.messages - 1);
    EXPECT_TRUE(m->attr.has(kAttrDel));
    CloseArea(area);
  }
}

// The chain 1 -> 2 -> 3 must close up as 1 -> 3 in both directions on disk, for a JAM base and for
// a *.MSG directory.
TEST_F(DeleteMsgTest, FirstReplyTakesThePlaceOfTheDeletedMessage) {
  for (uint32_t area_number : {kJamNet, kFidoNet}) {
    SCOPED_TRACE(area(area_number).echoid());
    TestMsg parent, deleted, child;
    parent.reply_first = 2;
    deleted.reply_to = 1, deleted.reply_first = 3;
    child.reply_to = 2;
    Fill(area_number, {parent, deleted, child});
    Area& a = Enter(area_number);
    MsgRecordPtr m = Header(area_number, 2);
    DeleteMsg(a, *m, 1);
    EXPECT_EQ(Header(area_number, 1)->reply_first, 3u);
    EXPECT_EQ(Header(area_number, 3)->reply_to, 1u);
    EXPECT_EQ(a.msgnos.count, 2);
    MsgRecordPtr gone = NewRecord();
    const bool found = ReadMessageHeader(a, *gone, 2);
    // Either outcome counts as deleted: the header can no longer be read, or it can be read and
    // carries the deleted attribute.
    EXPECT_TRUE(!found || gone->attr.has(kAttrDel)) << "deleted in the base";
    CloseArea(a);
  }
}

// Message 3 is a second reply to 1, whose first-reply link names 2. That link must survive, and 4,
// which answered 3, ends with no parent instead of moving up to 1.
TEST_F(DeleteMsgTest, LaterReplyOnlyCutsItsFirstReplyLoose) {
  TestMsg parent, first, deleted, child;
  parent.reply_first = 2;
  first.reply_to = 1;
  deleted.reply_to = 1, deleted.reply_first = 4;
  child.reply_to = 3;
  Fill(kJamNet, {parent, first, deleted, child});
  Area& a = Enter(kJamNet);
  MsgRecordPtr m = Header(kJamNet, 3);
  DeleteMsg(a, *m, 1);
  EXPECT_EQ(Header(kJamNet, 1)->reply_first, 2u) << "the parent's first reply is another";
  EXPECT_EQ(Header(kJamNet, 4)->reply_to, 0u);
}

// Number 9 does not exist, and message 2 names 5 as its parent. A link is rewritten only when it
// points back at the deleted message.
TEST_F(DeleteMsgTest, LinksToMessagesNotInTheAreaAreLeftAlone) {
  TestMsg deleted, other;
  deleted.reply_to = 9, deleted.reply_first = 2;
  other.reply_to = 5;  // not the deleted message
  Fill(kJamNet, {deleted, other});
  Area& a = Enter(kJamNet);
  MsgRecordPtr m = Header(kJamNet, 1);
  DeleteMsg(a, *m, 1);
  EXPECT_EQ(Header(kJamNet, 2)->reply_to, 5u);
}

TEST_F(DeleteMsgTest, NumberZeroDoesNothing) {
  Fill(kJamNet, {TestMsg{}});
  Area& a = Enter(kJamNet);
  MsgRecordPtr m = NewRecord();
  DeleteMsg(a, *m, 1);
  EXPECT_EQ(a.msgnos.count, 1);
  EXPECT_FALSE(m->attr.has(kAttrDel));
}

// The JAM deletion has to be checked first, because the semaphore file would stay on disk once the
// *.MSG deletion had created it.
TEST_F(DeleteMsgTest, NetmailInMsgDirectoryTouchesTheSemaphore) {
  copy_bounded(g_config->sem_netmail, "netmail.now", sizeof g_config->sem_netmail);
  Fill(kFidoNet, {TestMsg{}, TestMsg{}});
  Fill(kJamNet, {TestMsg{}});
  Area& jam = Enter(kJamNet);
  MsgRecordPtr m = Header(kJamNet, 1);
  DeleteMsg(jam, *m, 1);
  EXPECT_FALSE(file_exists(path("netmail.now").c_str())) << "a JAM netmail area is not rescanned";
  Area& fido = Enter(kFidoNet);
  m = Header(kFidoNet, 2);
  DeleteMsg(fido, *m, 1);
  EXPECT_TRUE(file_exists(path("netmail.now").c_str()));
  EXPECT_FALSE(file_exists((path("FIDONET") + "/2.msg").c_str()));
}

}  // namespace
