// Deleting one message: the reading position, the links of its parent and
// first reply on disk, the area's lists and the netmail semaphore.

#include "app/reader/delete_msg.h"

#include "app/compose/maker_fixture.h"
#include "app/reader/batch_keys.h"
#include "app/reader/position.h"
#include "app/ui/menu_hooks.h"
#include "support/logcapture.h"
#include "yall/paths.h"
#include "yall/platform/clock.h"
#include "yall/platform/files.h"

namespace {

using DeleteMsgTest = MakerTest;

// One row of the table: an area filled with messages numbered from 1, the position read, the
// number deleted and the expected outcome. Numbers name messages and stay fixed; positions count
// from 1 along the list and shift when an earlier message goes.
struct PositionCase {
  const char* label;
  int messages;
  uint32_t position;   // the reading position before
  uint32_t deleted;    // the number deleted
  int direction;
  uint32_t after;      // the number at the reading position after (msgno)
  // Zero here and in the number above stands for an emptied area.
  uint32_t position_after;
};
// Deleting number 2 of 1, 2, 3 leaves 1, 3. Going forward the position stays 2, which now holds
// number 3; going backward it drops to 1, which holds number 1. In the last row number 3 stays
// current, but slides from position 3 to 2 because number 1 before it is gone.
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
    // Only the number is filled in, so the expected result cannot depend on other header fields.
    m->msgno = c.deleted;
    DeleteMsg(area, *m, c.direction);
    // The caller's record is renumbered to the message now current, although its attributes still
    // carry the deletion mark checked below.
    EXPECT_EQ(m->msgno, c.after);
    EXPECT_EQ(area.driver->lastread_index, c.position_after);
    EXPECT_EQ(area.msgnos.PositionOf(c.deleted), 0);
    EXPECT_EQ(area.msgnos.count, c.messages - 1);
    EXPECT_TRUE(m->attr.has(kAttrDel));
    // The next case fills the same area again, so this one has to be closed first.
    CloseArea(area);
  }
}

// The links form the chain 1, 2, 3. With 2 gone, 1 must name 3 as its first reply and 3 must
// answer 1, so the thread stays joined. Run on both a JAM and a Fido netmail area because the
// links are stored differently.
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
    // Either result counts as deleted: the header cannot be read any more, or it is read with the
    // deletion mark set.
    const bool found = ReadMessageHeader(a, *gone, 2);
    EXPECT_TRUE(!found || gone->attr.has(kAttrDel)) << "deleted in the base";
    CloseArea(a);
  }
}

// Message 3 is the second answer to 1, so the first-reply link of 1 names 2 and must not be
// rewritten. Message 4 answered 3 and gets 0 instead of a new parent.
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

TEST_F(DeleteMsgTest, LinksToMessagesNotInTheAreaAreLeftAlone) {
  TestMsg deleted, other;
  // Number 9 does not exist, and message 2 does not point back at message 1, so neither end of the
  // chain may be relinked.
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
  // A fresh record with no number set, standing for a reader that has no current message.
  MsgRecordPtr m = NewRecord();
  DeleteMsg(a, *m, 1);
  EXPECT_EQ(a.msgnos.count, 1);
  EXPECT_FALSE(m->attr.has(kAttrDel));
}

// The JAM area goes first on purpose: once the Fido delete has created the semaphore file, its
// absence could no longer be checked.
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
  // In this format each message is a file of its own, so deleting number 2 removes its file.
  EXPECT_FALSE(file_exists((path("FIDONET") + "/2.msg").c_str()));
}

// A delete the base does not take leaves the message where it was, in the
// base and in the lists, and says so; no semaphore is touched for it.
TEST_F(DeleteMsgTest, ADeleteTheBaseRefusesKeepsTheMessage) {
  Fill(kJamEcho, {TestMsg{}, TestMsg{}, TestMsg{}});
  Area& area = Enter(kJamEcho);
  SetReadingPosition(area, 2);
  MsgRecordPtr m = Header(kJamEcho, 2);
  LogCapture log;
  // The notice waits its ten seconds on this clock, no key coming.
  platform::FakeClock clock;
  platform::set_clock(&clock);
  platform::ScriptedKeySource no_keys;
  platform::set_key_source(&no_keys);
  platform::FileFaults full;
  // No byte may be written below the base's own path, while writes elsewhere, such as the log's,
  // are not affected. The fault is set after the header is read and lifted straight after the
  // delete.
  full.write_budget = 0;
  full.only_under = area.driver->path();
  platform::set_file_faults(full);
  DeleteMsg(area, *m, 1);
  platform::set_file_faults({});
  // The clock and key source are locals of this test, so the global pointers to them must be
  // replaced before it returns.
  platform::set_clock(nullptr);
  platform::set_key_source(&guard_);
  EXPECT_GE(clock.slept_ms(), 10000u);
  EXPECT_EQ(area.msgnos.count, 3);
  EXPECT_EQ(area.msgnos.PositionOf(2), 2);
  EXPECT_EQ(area.driver->lastread_index, 2u);
  const std::vector<std::string> lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("! A message could not be deleted in ") + area.echoid() + ".");
  // Searching backward from offset 0 makes this a test for a prefix: the second line starts with
  // the base's path, and whatever follows is left open.
  EXPECT_EQ(lines[1].rfind(std::string(": ") + area.driver->path(), 0), 0u) << lines[1];
  CloseArea(area);
  // Entering the area anew checks what the base holds, not only the lists kept in memory.
  Area& again = Enter(kJamEcho);
  MsgRecordPtr kept = Header(kJamEcho, 2);
  EXPECT_FALSE(kept->attr.has(kAttrDel));
  CloseArea(again);
}

}  // namespace

namespace {

constexpr uint32_t kJamLocalBit = 0x00000001u;  // written here: unsent until sent

// Drives the batch delete with scripted keys. Menu choices are queued through Keys, the answers to
// each shown message through Answers, and the quiet source counts reads made after the script has
// run dry. A count of zero therefore proves that no unexpected question was asked.
class DelMsgsTest : public MakerTest {
 protected:
  void SetUp() override {
    MakerTest::SetUp();
    // Set after the base class has done its own setup, so that this source is the one in force.
    platform::set_key_source(&quiet_);
  }
  // The answers typed one by one as the messages are shown.
  void Answers(const char* text) { shown_.set(text); }

  Area& Unsent(int count) {
    TestMsg m;
    m.jam_attribute = kJamLocalBit;
    Fill(kJamEcho, std::vector<TestMsg>(static_cast<size_t>(count), m));
    Area& a = Enter(kJamEcho, 1);
    // Marks hold message numbers, which in a freshly filled area run from 1 to count.
    for (int i = 1; i <= count; ++i) a.marked.InsertSorted(static_cast<uint32_t>(i));
    current_ = Header(kJamEcho, 1);
    return a;
  }
  int DryReads() const { return quiet_.dry_reads; }
  MsgRecordPtr current_;
  QuietKeys quiet_{script_};
  ShownAnswers shown_{script_};
};

TEST_F(DelMsgsTest, MarkedUnsentAskedOnceWithDontAsk) {
  Area& a = Unsent(3);
  Keys("M");
  Answers("D");  // "don't ask" at the first message
  DelMsgs(a, *current_);
  EXPECT_EQ(DryReads(), 0) << "only the first message was asked about";
  EXPECT_EQ(a.msgnos.count, 0);
  EXPECT_EQ(a.marked.count, 0);
}

TEST_F(DelMsgsTest, MarkedUnsentAskedForEachWithYes) {
  Area& a = Unsent(3);
  Keys("M");
  // Messages 1 and 3 go and 2 stays, yet its mark is dropped too: a batch that runs to its end
  // clears all three marks.
  Answers("YNY");
  DelMsgs(a, *current_);
  EXPECT_EQ(DryReads(), 0);
  ASSERT_EQ(a.msgnos.count, 1);
  EXPECT_EQ(a.msgnos.NumberAt(1), 2u) << "the one answered no stays";
  EXPECT_EQ(a.marked.count, 0);
}

TEST_F(DelMsgsTest, EscStopsTheBatchAndKeepsTheMarks) {
  Area& a = Unsent(3);
  Keys("M");
  script_.push(0x1B, 0x1B, 0);  // Esc waiting when the batch starts
  DelMsgs(a, *current_);
  // Unlike an answer of no, a stopped batch leaves the marks, so the same selection can be run
  // again.
  EXPECT_EQ(a.msgnos.count, 3);
  EXPECT_EQ(a.marked.count, 3);
}

TEST_F(DelMsgsTest, CurrentWhileMarksRemainIsDeletedWithoutASecondQuestion) {
  Area& a = Unsent(3);
  a.marked.RemoveNumber(1);
  a.marked.InsertSorted(1);
  current_ = Header(kJamEcho, 2);
  // With marks present the menu comes first, and choosing the current message there already serves
  // as the confirmation.
  Keys("C");
  DelMsgs(a, *current_);
  EXPECT_EQ(DryReads(), 0);
  EXPECT_EQ(a.msgnos.PositionOf(2), 0);
  EXPECT_EQ(a.marked.count, 2) << "its mark dropped, the others kept";
}

TEST_F(DelMsgsTest, CurrentWithoutMarksAsksAndNoKeepsIt) {
  Fill(kJamEcho, {TestMsg{}, TestMsg{}});
  Area& a = Enter(kJamEcho, 2);
  MsgRecordPtr m = Header(kJamEcho, 2);
  // Without marks there is no menu, so the first key already answers the question about deleting.
  Keys("N");
  DelMsgs(a, *m);
  EXPECT_EQ(a.msgnos.count, 2);
  Keys("Y");
  DelMsgs(a, *m);
  EXPECT_EQ(a.msgnos.count, 1);
  // Message 2 was the last one, so the position falls back to message 1.
  EXPECT_EQ(m->msgno, 1u) << "the record names the message now at the position";
  EXPECT_EQ(DryReads(), 0);
}

TEST_F(DelMsgsTest, TwitKillDeletesWithoutAQuestion) {
  Fill(kJamEcho, {TestMsg{}, TestMsg{}});
  Area& a = Enter(kJamEcho, 1);
  a.marked.InsertSorted(1);
  a.pmlist.InsertSorted(1);
  MsgRecordPtr m = Header(kJamEcho, 1);
  // Only the record is passed in, yet the message must also leave the marked and personal mail
  // lists of the entered area.
  TwitDeleteMsg(*m);
  EXPECT_EQ(a.msgnos.count, 1);
  EXPECT_EQ(a.marked.count, 0);
  EXPECT_EQ(a.pmlist.count, 0);
  EXPECT_EQ(DryReads(), 0);
}

}  // namespace
