// The reader's main loop on the cell grid, driven by key scripts over two
// small JAM echo areas: entering an area from the picker, next and
// previous, the page key at the end of a message, the display switches,
// go-to by number, leaving for the area list and coming back, stepping
// areas, the twit skip, quitting; and the command table's coverage of the
// reader's command numbers.

#include "app/reader/reader_loop.h"

#include "reader_loop_fixture.h"

namespace {

using namespace reader_loop_test;

TEST_F(ReaderLoopTest, NextPreviousAndThePageKey) {
  setup();
  // Enter the first area from the picker; next, previous, then the page key
  // at the end of the short message moves on.
  keys({kKeyEnter, kF2, kKeyRight, kF2, kKeyLeft, kF2, kKeyRight, kKeyEnter, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 4u);
  EXPECT_EQ(seen_[0].echoid, "ECHO.ONE");
  EXPECT_TRUE(has(seen_[0].subject, "First")) << seen_[0].subject;
  EXPECT_TRUE(has(seen_[1].subject, "Second")) << seen_[1].subject;
  EXPECT_TRUE(has(seen_[2].subject, "First")) << seen_[2].subject;
  EXPECT_TRUE(has(seen_[3].subject, "Third")) << seen_[3].subject;
  EXPECT_TRUE(status_seen("Read All - Msg 1 of 3 (2 left) [Tb]"));
  EXPECT_TRUE(status_seen("Read All - Msg 3 of 3 (0 left) [Tb]"));
  EXPECT_EQ(bells_.bells, 0);
  // The reading position stays with the area after the reader closed it.
  EXPECT_EQ(area("ECHO.ONE").driver->lastread_index, 3u);
  EXPECT_EQ(area("ECHO.ONE").last_unread, 0);
}

TEST_F(ReaderLoopTest, TheDisplaySwitches) {
  setup();
  // k: control lines; h: hidden lines; ^V: all quotes; each again: back.
  keys({kKeyEnter, kF2, key('k'), kF2, key('k'), key('h'), kF2, key('h'), 0x2F16, kF2, 0x2F16, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 5u);
  const Seen &plain = seen_[0], &kludges = seen_[1], &hidden = seen_[2], &quotes = seen_[3], &back = seen_[4];
  EXPECT_FALSE(has(plain.body, "MSGID")) << plain.body;
  EXPECT_TRUE(has(kludges.body, "MSGID: 2:5020/1 1")) << kludges.body;
  EXPECT_FALSE(has(hidden.body, "MSGID")) << hidden.body;
  EXPECT_TRUE(status_seen("Read All - Msg 1 of 3 (2 left) [KTb]"));
  EXPECT_TRUE(status_seen("Read All - Msg 1 of 3 (2 left) [HTb]"));
  // The quotes: all three by default, or one line of the run.
  EXPECT_TRUE(has(plain.body, "AB> one|AB> two|AB> three")) << plain.body;
  EXPECT_EQ(quotes.body, "Hello|AB> one|Bye");
  EXPECT_EQ(back.body, plain.body);
}

TEST_F(ReaderLoopTest, TheBothSwitchFlipsEachOfTheTwo) {
  setup();
  // Hidden lines on, then both flipped: hidden off, control lines on.
  keys({kKeyEnter, key('h'), key('v'), kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(has(seen_[0].body, "MSGID")) << seen_[0].body;
  EXPECT_EQ(statuses_.back(), "Read All - Msg 1 of 3 (2 left) [KTb]");
}

// Go-to by number: the typed text and the position it gives.
TEST_F(ReaderLoopTest, GotoByNumber) {
  setup();
  struct Case {
    const char* label;
    const char* typed;  // after the command key
    bool by_digit;      // the first digit starts the command
    uint32_t position;  // from position 1
  } cases[] = {
      {"a digit starts the entry", "3", true, 3},
      {"the command key", "2", false, 2},
      {"counting back from the last", "-1", false, 2},
      {"minus the count changes nothing", "-3", false, 1},
      {"beyond the count changes nothing", "9", true, 1},
      {"not a number changes nothing", "x", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    seen_.clear();
    run_options().startup_area[0] = '\0';
    keys({kKeyEnter, key('<')});  // the picker, then the first message
    if (!c.by_digit) keys({0x2207});  // ^G
    type(c.typed);
    keys({kKeyEnter, kF2, kCtrlQ});
    run();
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].position, c.position);
  }
}

TEST_F(ReaderLoopTest, GotoPromptAndTarget) {
  setup();
  Area& a = area("ECHO.ONE");
  OpenArea(a);
  MsgRecord* msg = NewMsgRecord();
  msg->reply_to = a.msgnos.NumberAt(1);
  msg->reply_first = a.msgnos.NumberAt(2);
  msg->reply_more[0] = a.msgnos.NumberAt(3);
  msg->reply_more[1] = 999;  // not in the area: not shown as a position
  msg->reply_next = a.msgnos.NumberAt(3);
  char line[200];
  FormatGotoPrompt(line, sizeof line, a, *msg);
  // Real numbers are the default: the numbers as they are.
  EXPECT_STREQ(line, " Msg# :       of 3 -1 +2 3 999 *3");
  g_config->switch_bytes[kSwitchRelativeNumbers] = 1;
  FormatGotoPrompt(line, sizeof line, a, *msg);
  EXPECT_STREQ(line, " Msg  :       of 3 -1 +2 3 *3");
  EXPECT_EQ(GotoTarget(a, "-2"), 1u);
  EXPECT_EQ(GotoTarget(a, "0"), 0u);
  g_config->switch_bytes[kSwitchRelativeNumbers] = 0;
  EXPECT_EQ(GotoTarget(a, "2"), 2u);    // message number 2
  EXPECT_EQ(GotoTarget(a, "999"), 0u);  // no such message
  FreeMsgRecord(msg);
  CloseArea(a);
}

TEST_F(ReaderLoopTest, LeavingForTheAreaListAndBack) {
  setup();
  // In the picker first; read two messages of ECHO.ONE, Esc to the list,
  // choose ECHO.TWO, back again with Esc and the first area.
  keys({kF2, kKeyEnter, kKeyRight, kF2, kKeyEsc, kF2, kKeyDown, kKeyEnter, kF2, kKeyEsc, kKeyHome, kKeyEnter, kF2,
        kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 5u);
  EXPECT_EQ(seen_[0].one_unread, 3);
  EXPECT_EQ(seen_[1].echoid, "ECHO.ONE");
  EXPECT_EQ(seen_[1].position, 2u);
  // In the list: ECHO.ONE was closed with one message left unread.
  EXPECT_EQ(seen_[2].one_unread, 1);
  EXPECT_EQ(seen_[3].echoid, "ECHO.TWO");
  EXPECT_TRUE(has(seen_[3].subject, "Other first")) << seen_[3].subject;
  // Back in ECHO.ONE, behind the last message read.
  EXPECT_EQ(seen_[4].echoid, "ECHO.ONE");
  EXPECT_EQ(seen_[4].position, 3u);
  // The next run starts in the area last chosen.
  EXPECT_STREQ(run_options().startup_area, "ECHO.ONE");
}

TEST_F(ReaderLoopTest, SteppingAreasSkipsSeparatorsAndStopsAtTheEnds) {
  setup();
  // ^N twice (the second at the last area: the EndOfMsgs sound, the area
  // opened again), then ^P back.
  keys({kKeyEnter, 0x310E, kF2, 0x310E, kF2, 0x1910, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].echoid, "ECHO.TWO");
  EXPECT_EQ(seen_[1].echoid, "ECHO.TWO");
  EXPECT_EQ(seen_[2].echoid, "ECHO.ONE");
  EXPECT_EQ(bells_.bells, 1);
}

TEST_F(ReaderLoopTest, QuittingAsksFirst) {
  setup();
  // x asks; N keeps reading, Y ends.
  keys({kKeyEnter, key('x'), key('N'), kF2, key('x'), key('Y')});
  run();
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(reader_state().quit);
}

TEST_F(ReaderLoopTest, TheStartAreaSkipsThePicker) {
  setup();
  copy_bounded(run_options().startup_area, "ECHO.TWO", sizeof run_options().startup_area);
  keys({kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].echoid, "ECHO.TWO");
  EXPECT_EQ(seen_[0].position, 1u);
}

TEST_F(ReaderLoopTest, AnUnboundKeyPlaysTheErrorSound) {
  setup();
  keys({kKeyEnter, key('`'), kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].position, 1u);
  EXPECT_EQ(bells_.bells, 1);
}

TEST_F(ReaderLoopTest, TwitMessagesAreSkippedInTheDirectionOfTravel) {
  setup("TWITSENDER Bert\nTWITHANDLING Skip\n");
  // Skipping waits for an empty key queue: the rest comes from the console.
  keys({kKeyEnter, kKeyRight});
  console({0, 0x25 /* Left */, 0, 'Q'});
  run();
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_TRUE(has(seen_[0].subject, "Third")) << seen_[0].subject;
  EXPECT_TRUE(has(seen_[1].subject, "First")) << seen_[1].subject;
}

// Following replies among twit messages: the last one without replies goes
// back up with the error sound; when that comes back to a message skipped
// already, the skipping stops there instead of going round for ever.
TEST_F(ReaderLoopTest, TwitSkippingAlongRepliesStopsAtAMessageSeenBefore) {
  base("one", {{"Anna", "Root", "Text\r", 0, 2},
               {"Bert", "Twit A", "Text\r", 0, 3},
               {"Bert", "Twit B", "Text\r", 2, 0},
               {"Carl", "Last", "Text\r"}});
  setup("TWITSENDER Bert\nTWITHANDLING Skip\n");
  keys({kKeyEnter, key('+')});
  console({0, 'Q'});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(has(seen_[0].subject, "Twit A")) << seen_[0].subject;
  EXPECT_TRUE(has(seen_[0].body, "Skipping Twit Message...")) << seen_[0].body;
  EXPECT_EQ(bells_.bells, 1);
}

// Killing deletes the twit message from the base without a question: the
// next message is shown, and going back passes the gap.
TEST_F(ReaderLoopTest, TwitKillDeletesTheMessage) {
  setup("TWITSENDER Bert\nTWITHANDLING Kill\n");
  keys({kKeyEnter, kKeyRight, kF2, kKeyLeft, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_TRUE(has(seen_[0].subject, "Third")) << seen_[0].subject;
  EXPECT_TRUE(has(seen_[1].subject, "First")) << seen_[1].subject;
}

// A deletion that fails (a full disk) leaves the message at the reading
// position: the kill notice stays and a key is read instead of the loop
// killing it again and again.
TEST_F(ReaderLoopTest, TwitKillThatCannotDeleteWaitsForAKey) {
  setup("TWITSENDER Bert\nTWITHANDLING Kill\n");
  keys({kKeyEnter, kKeyRight});
  // The failure's notice takes a key of its own.
  console({0x20, 0, 'Q'});
  platform::set_file_faults({.write_budget = 0});
  run();
  platform::set_file_faults({});
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(has(seen_[0].subject, "Second")) << seen_[0].subject;
  EXPECT_TRUE(has(seen_[0].body, "Killing Twit Message...")) << seen_[0].body;
}

TEST_F(ReaderLoopTest, AnEmptyArea) {
  jamfixture::Base().write(home() + "jam/empty");
  setup("AREADEF ECHO.EMPTY \"Empty\" 0 ECHO JAM " + home() + "jam/empty\n");
  copy_bounded(run_options().startup_area, "ECHO.EMPTY", sizeof run_options().startup_area);
  // Moving and going to a number find nothing; the reader stays.
  keys({kKeyRight, key('N'), key('3'), kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].echoid, "ECHO.EMPTY");
  EXPECT_EQ(seen_[0].position, 0u);
  EXPECT_TRUE(status_seen("Read All - Msg 0 of 0 (0 left) [Tb]"));
}

// Every command number of the reader's table is covered by one row; the
// spare numbers, the macro pseudo-command and the body-scrolling commands
// (handled before the dispatch) by none.
TEST(ReaderCommandTable, CoversEveryCommandOnce) {
  size_t count = 0;
  const ReaderCommandRow* rows = ReaderCommandTable(count);
  auto covering = [&](KeyCode code) {
    int n = 0;
    for (size_t i = 0; i < count; ++i)
      if (code >= rows[i].first && code <= rows[i].last) ++n;
    return n;
  };
  const KeyCode uncovered[] = {cmd::READERKEYMACRO,    cmd::READSPARE44,      cmd::READSPARE45,
                               cmd::READSPARE6A,       cmd::READSPARE7E,      cmd::READERTEXTEND,
                               cmd::READERTEXTSTART,   cmd::READERSCROLLDOWN, cmd::READERSCROLLUP,
                               cmd::READERPAGEDOWN,    cmd::READERPAGEUP};
  std::vector<KeyCode> reader_commands;
#define YELVAR_COLLECT(name, value) reader_commands.push_back(value);
  YELVAR_READER_COMMANDS(YELVAR_COLLECT)
#undef YELVAR_COLLECT
  for (KeyCode c : reader_commands) {
    const bool spare = std::find(std::begin(uncovered), std::end(uncovered), c) != std::end(uncovered);
    EXPECT_EQ(covering(c), spare ? 0 : 1) << std::hex << c;
  }
  for (KeyCode digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(covering(digit), 1) << digit;
  // Nothing else: the rows hold only reader commands and the digits.
  size_t covered = 0;
  for (uint32_t code = 0; code <= 0xFFFF; ++code) covered += covering(static_cast<KeyCode>(code)) ? 1 : 0;
  EXPECT_EQ(covered, reader_commands.size() - std::size(uncovered) + 10);
  EXPECT_EQ(FindReaderCommand(cmd::READGONEXTMSG)->handler, FindReaderCommand(cmd::READERPAGEORNEXT)->handler);
  EXPECT_EQ(FindReaderCommand(cmd::READSPARE44), nullptr);
}

}  // namespace
