// Moving the reading position over a small JAM area: single steps, next
// and previous with the end-of-area question, first and last, the unread
// search, the bookmark, the reading modes and their lists, and the reply
// links with the " Replies " list.

#include <cstring>

#include "position_fixture.h"
#include "yall/services.h"

namespace {

// The messages are value-initialised, which is enough where only numbers and positions matter.
// Tests that need read counts or reply links fill them in on the vector before they open the area.
std::vector<BaseMessage> Plain(int count) { return std::vector<BaseMessage>(static_cast<size_t>(count)); }

// The result is the new position, or 0 when there is no message to step to. A failed step leaves
// the position alone: forward from 3 of 3 returns 0 and stays at 3, so a caller must not take the
// 0 for the new position.
TEST_F(PositionTest, StepPosition) {
  Area& area = open(Plain(3));
  struct Case {
    const char* label;
    uint32_t from;
    int direction;
    uint32_t result;
    uint32_t after;
  };
  const Case cases[] = {
      {"from nothing read", 0, 1, 1, 1}, {"forward", 1, 1, 2, 2},   {"at the end", 3, 1, 0, 3},
      {"backward", 3, -1, 2, 2},         {"at the start", 1, -1, 0, 1}, {"backward from nothing", 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetReadingPosition(area, c.from);
    EXPECT_EQ(StepPosition(area, c.direction), c.result);
    EXPECT_EQ(position(), c.after);
    // The driver keeps the last-read message both as a position and as a message number. The two
    // must agree after each step, the failed ones and position 0 included.
    EXPECT_EQ(area.driver->lastread_msgno, area.msgnos.NumberAt(static_cast<int32_t>(c.after)));
  }
  std::unique_ptr<Area> empty = MakeJamArea("EMPTY", kAreaEcho, "none");
  OpenArea(*empty);
  EXPECT_EQ(StepPosition(*empty, 1), 0u);
  CloseArea(*empty);
}

// The end of the area asks " Goto Next Area? "; each answer is typed, and
// the keys of a step are all taken by its one question.
TEST_F(PositionTest, NextAndPreviousAskForTheNextAreaAtTheEnd) {
  using namespace picker_test;
  Area& area = open(Plain(3));
  set_position(2);
  EXPECT_EQ(NextMessage(area, *current_), kStepMoved);
  EXPECT_EQ(position(), 3u);
  EXPECT_EQ(script_.pending(), 0u) << "a step inside the area asks nothing";
  follow();
  struct Case {
    const char* label;
    Key answer;
    StepOutcome outcome;
  };
  const Case cases[] = {
      {"no: the message stays", chr('n'), kStepStays},
      {"yes: the area selection", chr('y'), kStepAreaSelection},
      {"the next area with unread mail", chr('u'), kStepNextUnreadArea},
      {"Esc counts as no", kEsc, kStepStays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    keys({c.answer});
    // Cleared for each case, or the repaint of an earlier refusal would still be set and hide a
    // call that asks for none.
    reading_state().repaint = false;
    EXPECT_EQ(NextMessage(area, *current_), c.outcome);
    EXPECT_EQ(script_.pending(), 0u);
    EXPECT_EQ(guard_.dry_reads, 0);
    EXPECT_EQ(reading_state().repaint, c.outcome == kStepStays);
    EXPECT_EQ(position(), 3u);
    EXPECT_EQ(reading_state().direction, 1);
  }
  // Backwards from the first message the area is left unread.
  set_position(1);
  keys({chr('u')});
  EXPECT_EQ(PrevMessage(area, *current_), kStepNextUnreadArea);
  EXPECT_EQ(reading_state().direction, -1);
  // Leaving backwards from message 1 drops the position to 0, nothing read, whereas leaving
  // forwards above kept it at 3.
  EXPECT_EQ(position(), 0u);
  // Answered no, it stays where it was.
  set_position(1);
  keys({chr('n')});
  EXPECT_EQ(PrevMessage(area, *current_), kStepStays);
  EXPECT_EQ(position(), 1u);
  EXPECT_EQ(guard_.dry_reads, 0);
}

TEST_F(PositionTest, FirstAndLastInEveryMode) {
  Area& area = open(Plain(5));
  set_position(3);
  FirstMessage(area);
  EXPECT_EQ(position(), 1u);
  // The direction points from the end just reached back into the area: forward after the first
  // message, backward after the last.
  EXPECT_EQ(reading_state().direction, 1);
  LastMessage(area);
  EXPECT_EQ(position(), 5u);
  EXPECT_EQ(reading_state().direction, -1);

  // The lists hold message numbers, not positions, so each position goes through NumberAt first.
  area.marked.InsertSorted(area.msgnos.NumberAt(2));
  area.marked.InsertSorted(area.msgnos.NumberAt(4));
  area.state |= kAreaMarkedStepping;
  FirstMessage(area);
  EXPECT_EQ(position(), 2u);
  LastMessage(area);
  EXPECT_EQ(position(), 4u);

  // One mode bit is swapped for the other, so the personal mail list now decides and the marks at
  // 2 and 4 no longer count. Its single entry, 3, is both first and last. The cast is there
  // because the bit operators widen the byte to int.
  area.state = static_cast<uint8_t>((area.state & ~kAreaMarkedStepping) | kAreaSelection);
  area.pmlist.InsertSorted(area.msgnos.NumberAt(3));
  FirstMessage(area);
  EXPECT_EQ(position(), 3u);
  LastMessage(area);
  EXPECT_EQ(position(), 3u);
  area.state &= static_cast<uint8_t>(~kAreaSelection);

  std::unique_ptr<Area> empty = MakeJamArea("EMPTY", kAreaEcho, "none");
  OpenArea(*empty);
  FirstMessage(*empty);
  EXPECT_EQ(empty->driver->lastread_index, 0u);
  CloseArea(*empty);
}

TEST_F(PositionTest, TheUnreadSearch) {
  std::vector<BaseMessage> messages = Plain(5);
  // A count of 0 means unread. Entry i belongs to position i + 1, so the unread messages are at 3
  // and 5.
  const uint32_t read[] = {1, 1, 0, 1, 0};
  for (size_t i = 0; i < messages.size(); ++i) messages[i].times_read = read[i];
  Area& area = open(messages);
  set_position(1);
  NextUnread(area);
  EXPECT_EQ(position(), 3u);
  NextUnread(area);
  EXPECT_EQ(position(), 5u);
  EXPECT_EQ(bells(), 0);
  // The search starts behind the current message and does not wrap: from 5 it finds nothing,
  // although 3 is still unread.
  NextUnread(area);
  EXPECT_EQ(position(), 5u);
  EXPECT_EQ(bells(), 1);
  EXPECT_TRUE(reading_state().repaint);
  PrevUnread(area);
  EXPECT_EQ(position(), 3u);
  EXPECT_EQ(reading_state().direction, -1);
  PrevUnread(area);
  EXPECT_EQ(position(), 3u);
  // Reading bells() also resets it, so this 1 is the bell of the last search alone and not the one
  // checked further up.
  EXPECT_EQ(bells(), 1);
  EXPECT_STREQ(WaitWindowText(), "");
}

TEST_F(PositionTest, TheBookmarkTwiceComesBack) {
  Area& area = open(Plain(4));
  set_position(1);
  // No bookmark has been set yet, so the jump only rings the bell.
  GotoBookmark(area);
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(position(), 1u);

  area.bookmark = area.msgnos.NumberAt(3);
  GotoBookmark(area);
  EXPECT_EQ(position(), 3u);
  // The jump swaps the two places: the message just left becomes the bookmark, which is why a
  // second jump returns to it.
  EXPECT_EQ(area.bookmark, area.msgnos.NumberAt(1));
  GotoBookmark(area);
  EXPECT_EQ(position(), 1u);
  EXPECT_EQ(area.bookmark, area.msgnos.NumberAt(3));
  EXPECT_EQ(bells(), 0);

  // A bookmark whose message is gone keeps the reader where it is.
  area.bookmark = 999;
  // The lookup has to succeed before the swap. If the current message were stored first, a failed
  // jump would lose the bookmark.
  GotoBookmark(area);
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(position(), 1u);
  EXPECT_EQ(area.bookmark, 999u);
}

TEST_F(PositionTest, GotoMarkedAtTheEndsOfTheList) {
  Area& area = open(Plain(6));
  const auto number = [&](int p) { return area.msgnos.NumberAt(p); };
  struct Case {
    const char* label;
    uint32_t from;  // position of the current message
    int direction;
    bool moved;
    uint32_t to;
  };
  // The marks are at 2 and 5. A message outside the marked range goes to the nearest end of the
  // list even against the direction: forward from 6 lands on 5 and still counts as moved. The
  // result is false only when the position does not change.
  const Case cases[] = {
      {"forward to the next marked", 1, 1, true, 2},
      {"forward between marks", 3, 1, true, 5},
      {"forward after all marks goes to the last", 6, 1, true, 5},
      {"forward from the last stays", 5, 1, false, 5},
      {"backward to the previous marked", 4, -1, true, 2},
      {"backward before all marks goes to the first", 1, -1, true, 2},
      {"backward from the first stays", 2, -1, false, 2},
  };
  area.marked.InsertSorted(number(2));
  area.marked.InsertSorted(number(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    set_position(c.from);
    EXPECT_EQ(GotoMarked(area, c.direction, *current_), c.moved);
    EXPECT_EQ(position(), c.to);
  }
  area.marked.Clear();
  set_position(3);
  EXPECT_FALSE(GotoMarked(area, 1, *current_));
  EXPECT_EQ(position(), 3u);
}

TEST_F(PositionTest, StepsInAReadingMode) {
  Area& area = open(Plain(6));
  area.marked.InsertSorted(area.msgnos.NumberAt(2));
  area.marked.InsertSorted(area.msgnos.NumberAt(4));
  area.state |= kAreaMarkedStepping;
  set_position(2);
  EXPECT_EQ(NextMessage(area, *current_), kStepMoved);
  EXPECT_EQ(position(), 4u);
  follow();
  // The end of the list is the end, though the area goes on.
  keys({picker_test::chr('u')});
  // The mark at 4 is the last one, so the question comes here although messages 5 and 6 follow.
  EXPECT_EQ(NextMessage(area, *current_), kStepNextUnreadArea);
  set_position(2);
  keys({picker_test::chr('u')});
  EXPECT_EQ(PrevMessage(area, *current_), kStepNextUnreadArea);
  // The position stays on the first mark and does not drop to 0, as it does when leaving backwards
  // from message 1 of the whole area.
  EXPECT_EQ(position(), 2u);
  EXPECT_EQ(guard_.dry_reads, 0);
}

TEST_F(PositionTest, ToggleReadingMode) {
  Area& area = open(Plain(6));
  // Neither list: only a repaint.
  set_position(3);
  ToggleReadingMode(area, *current_);
  EXPECT_TRUE(reading_state().repaint);
  EXPECT_EQ(area.state & (kAreaMarkedStepping | kAreaSelection), 0);

  // Marked messages: switched on, the position moves into the list.
  area.marked.InsertSorted(area.msgnos.NumberAt(5));
  ToggleReadingMode(area, *current_);
  EXPECT_TRUE(area.state & kAreaMarkedStepping);
  EXPECT_EQ(position(), 5u);
  follow();
  ToggleReadingMode(area, *current_);
  EXPECT_FALSE(area.state & kAreaMarkedStepping);
  // Switching marked stepping off does not go back to 3, where it was switched on.
  EXPECT_EQ(position(), 5u);

  // A marked mode left without marks is switched off.
  area.state |= kAreaMarkedStepping;
  area.marked.Clear();
  ToggleReadingMode(area, *current_);
  EXPECT_FALSE(area.state & kAreaMarkedStepping);

  // Personal mail wins over marks; the true last-read message is kept
  // for the close, which puts it back.
  area.marked.InsertSorted(area.msgnos.NumberAt(6));
  area.pmlist.InsertSorted(area.msgnos.NumberAt(1));
  set_position(4);
  ToggleReadingMode(area, *current_);
  EXPECT_TRUE(area.state & kAreaSelection);
  EXPECT_FALSE(area.state & kAreaMarkedStepping);
  EXPECT_EQ(position(), 1u);
  // Here the position and the number differ on purpose: the position is 1, in the list, while the
  // number still names message 4. The close finds position 4 again from that number.
  EXPECT_EQ(area.driver->lastread_msgno, area.msgnos.NumberAt(4));
  CloseArea(area);
  EXPECT_EQ(area.driver->lastread_index, 4u);
  // The area is opened again so that this test, like the others, ends with it open.
  OpenArea(area);
}

TEST_F(PositionTest, ReplyLinks) {
  std::vector<BaseMessage> messages = Plain(6);
  // The links are message numbers, one above the vector index. Message 1 is answered by 2, 3 and
  // 4, message 4 by 5, and message 6 has no links.
  messages[0].reply_1st = 2;  // three replies: 2, then 3 and 4 along the chain
  messages[1].reply_to = 1;
  messages[1].reply_next = 3;
  messages[2].reply_to = 1;
  messages[2].reply_next = 4;
  messages[3].reply_to = 1;
  messages[3].reply_1st = 5;  // one reply
  messages[4].reply_to = 4;
  Area& area = open(messages);

  set_position(1);
  MsgRecordPtr m = NewRecord();
  ASSERT_EQ(ReadMessage(area, *m, 1, 79, 0), 1);
  // This is not the number of replies, which is three. Message 6 below gives 0 for no links.
  EXPECT_EQ(HasReplyLinks(*m), 2u);
  // The list opens on the first reply, 2, so one Down and Enter choose 3.
  keys({picker_test::kDown, picker_test::kEnter});
  GotoReply(area, *m, 79);
  EXPECT_EQ(position(), 3u);

  ASSERT_EQ(ReadMessage(area, *m, 4, 79, 0), 1);
  // No key is queued: a single reply is followed at once, without the list.
  GotoReply(area, *m, 79);
  EXPECT_EQ(position(), 5u);

  // Esc in the list stays.
  ASSERT_EQ(ReadMessage(area, *m, 1, 79, 0), 1);
  set_position(1);
  keys({picker_test::kEsc});
  reading_state().repaint = false;
  GotoReply(area, *m, 79);
  EXPECT_EQ(position(), 1u);
  EXPECT_TRUE(reading_state().repaint);
  EXPECT_EQ(bells(), 0);

  ASSERT_EQ(ReadMessage(area, *m, 6, 79, 0), 1);
  EXPECT_EQ(HasReplyLinks(*m), 0u);
  GotoReply(area, *m, 79);
  EXPECT_EQ(bells(), 1);

  // The single steps along the links.
  ASSERT_EQ(ReadMessage(area, *m, 2, 79, 0), 1);
  GotoNextReply(area, *m);
  EXPECT_EQ(position(), 3u);
  // The links come from the record, not from the reading position. The record still holds message
  // 2, whose reply_to is 1.
  GotoRepliedTo(area, *m);
  EXPECT_EQ(position(), 1u);
  EXPECT_EQ(reading_state().direction, -1);
  // Message 2 has no first reply, so the bell rings. Had the position counted, message 1 would
  // have led to 2.
  GotoFirstReply(area, *m);
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(position(), 1u);
  ASSERT_EQ(ReadMessage(area, *m, 4, 79, 0), 1);
  GotoFirstReply(area, *m);
  EXPECT_EQ(position(), 5u);
  EXPECT_EQ(reading_state().direction, 1);
}

TEST_F(PositionTest, TheRowsOfTheRepliesList) {
  ReplyRow row{};
  row.mark = 0x10;
  row.link = '+';
  std::strcpy(row.number, "12");
  std::strcpy(row.name, "A Very Long Name Indeed");
  std::strcpy(row.address, " (2:5020/1) ");
  std::strcpy(row.date, "05 Jan 99  12:34:56");
  char out[256];
  // The widths are those of number, name, address and date. The number is right-aligned in 4 and
  // the name is cut to 10, "A Very Lon". The address fills its 12 with its own outer blanks, so
  // two more blanks on each side show as three.
  FormatReplyRow(out, sizeof out, row, 4, 10, 12, 19);
  EXPECT_STREQ(out, "\x10 +   12 : A Very Lon   (2:5020/1)   05 Jan 99  12:34:56 ");
}

}  // namespace
