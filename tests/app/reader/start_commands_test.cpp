// The reader commands that start a message, on real bases: whose message
// may be changed without a question, the refusals, the area an answer goes
// to (the AREA-line redirection, the picker) and the confirmation receipt.

#include "app/reader/start_commands.h"

#include "app/compose/maker_fixture.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"

namespace {

// Each test fills a base, lets Read place the reader on a message, runs one command and judges it
// by its traces: the repaint flag, the number of messages in the area, the current area and the
// keys used. A key read with nothing scripted counts in DryReads and acts as Esc, so a test
// without keys both refuses every question and reveals that one was asked. The reader's state is
// global and is therefore cleared before and after each test.
class StartCommandsTest : public MakerTest {
 protected:
  void SetUp() override {
    MakerTest::SetUp();
    reader_state() = ReaderState{};
  }
  void TearDown() override {
    // Cleared before the base class tears down, so the global keeps no pointer to this test's
    // message.
    reader_state() = ReaderState{};
    MakerTest::TearDown();
  }
  // The reader stands in the area on message msgno.
  Area& Read(uint32_t number, uint32_t msgno) {
    Area& a = Enter(number, msgno);
    reader_state().reading_area = number;
    reader_state().msg = &Source(msgno);
    // Cleared last, so that a true value seen later was set by the command under test.
    reading_state().repaint = false;
    return a;
  }
  // Counts by taking the keys, so the script is empty afterwards and a second call returns 0.
  int script_left() {
    platform::KeyEvent e;
    int n = 0;
    while (script_.take(e)) ++n;
    return n;
  }
};

TEST_F(StartCommandsTest, OwnMessageByUserNameAndAddress) {
  struct Case {
    const char* label;
    const char* from;
    const char* orig;
    const char* user_address;
    uint32_t area_type;
    bool own;
  };
  // The name is compared without regard to case and the origin must match the user's address.
  // "2:*" covers 2:5030/7 in an echo area, but in netmail the origin must also be one of the AKAs.
  const Case cases[] = {
      {"name and address", "Test User", "2:5020/100", "2:5020/100", kAreaEcho, true},
      {"name in another case", "TEST USER", "2:5020/100", "2:5020/100", kAreaEcho, true},
      {"another name", "Anna Berg", "2:5020/100", "2:5020/100", kAreaEcho, false},
      {"another address", "Test User", "2:5030/7", "2:5020/100", kAreaEcho, false},
      {"wildcard net, echo area", "Test User", "2:5030/7", "2:*", kAreaEcho, true},
      {"wildcard net, netmail from an AKA", "Test User", "2:5020/100", "2:*", kAreaNet, true},
      {"wildcard net, netmail from elsewhere", "Test User", "2:5030/7", "2:*", kAreaNet, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->user_names[0].address.set(c.user_address);
    std::unique_ptr<Area> a(MakeListArea("X", kFormatJam, c.area_type));
    MsgRecordPtr m = NewRecord();
    copy_bounded(m->by, c.from, sizeof m->by);
    m->orig.set(c.orig);
    EXPECT_EQ(IsOwnMessage(*a, *m), c.own);
  }
}

TEST_F(StartCommandsTest, ChangeOwnMessageWithoutAQuestion) {
  // Answers the step before the editor, so the message is saved unedited and no key is needed for
  // it.
  pre_edit_answer = kComposeSaveUnedited;
  TestMsg own;
  own.from = "Test User";
  own.orig = "2:5020/100";
  own.subject = "Minutes";
  Fill(kJamLocal, {own});
  Area& a = Read(kJamLocal, 1);
  ChangeMsg();
  EXPECT_EQ(DryReads(), 0);
  EXPECT_FALSE(reading_state().repaint);
  // The count stays at 1 because the change replaces the message instead of adding another.
  EXPECT_EQ(a.msgnos.count, 1);
  EXPECT_EQ(CurrentArea(), &a);
}

TEST_F(StartCommandsTest, ChangeOfAForeignMessageAsksFirst) {
  pre_edit_answer = kComposeSaveUnedited;
  Fill(kJamLocal, {TestMsg{}});
  Read(kJamLocal, 1);
  ChangeMsg();  // Esc
  EXPECT_EQ(DryReads(), 1);
  EXPECT_TRUE(reading_state().repaint);

  Keys("Y");
  // Entering again clears the repaint flag that the refusal above has set.
  Read(kJamLocal, 1);
  ChangeMsg();
  EXPECT_EQ(DryReads(), 0);
  EXPECT_EQ(script_left(), 0);
  EXPECT_FALSE(reading_state().repaint);
}

TEST_F(StartCommandsTest, ForeignSentLocalMessageInAnEchoAreaAsksTwice) {
  pre_edit_answer = kComposeSaveUnedited;
  Fill(kJamEcho, {TestMsg{}});
  Read(kJamEcho, 1);
  // The attributes are set on the record in memory after the area is entered; together with the
  // foreign writer they bring the second question.
  reader_state().msg->attr.set(kAttrLoc);
  reader_state().msg->attr.set(kAttrSnt);
  Keys("YY");
  ChangeMsg();
  // No key left means that both were asked for, and no dry read below means that there was no
  // third question.
  EXPECT_EQ(script_left(), 0) << "both questions answered";
  EXPECT_EQ(DryReads(), 0);
  EXPECT_FALSE(reading_state().repaint);
}

TEST_F(StartCommandsTest, NewMessageInAReadOnlyAreaOnlyAfterYes) {
  Fill(kJamEcho, {TestMsg{}});
  Area& a = Read(kJamEcho, 1);
  a.driver->attributes.set(kAttrRo);
  NewMsg();  // Esc
  EXPECT_TRUE(reading_state().repaint);
  EXPECT_EQ(a.msgnos.count, 1);

  Keys("Y");
  // Read is not repeated here, so the flag left by the refusal has to be cleared by hand.
  reading_state().repaint = false;
  NewMsg();
  EXPECT_FALSE(reading_state().repaint);
  EXPECT_EQ(a.msgnos.count, 2);
}

TEST_F(StartCommandsTest, ReplyFollowsTheAreaLineWhenTheSwitchIsOn) {
  for (int32_t follow : {1, 0}) {
    SCOPED_TRACE(follow ? "switch on" : "switch off");
    g_config->reply_direct = follow;
    TestMsg src;
    src.text = "AREA:FIDO.TECH\rHi there.\r";
    Fill(kJamEcho, {src});
    Fill(kJamOtherEcho, {});
    Area& home = Read(kJamEcho, 1);
    // Without a parsed area name there would be nothing to follow, and the round with the switch
    // off would prove nothing.
    ASSERT_NE(reader_state().msg->area_echoid, nullptr);
    ReplyMsg();
    EXPECT_EQ(CurrentArea(), &home);
    EXPECT_EQ(DryReads(), 0) << "no picker";
    // The other area must be closed again once the reply is written; in the round with the switch
    // off it is not to be left open either.
    EXPECT_EQ(area(kJamOtherEcho).driver->open_count, 0);
    if (follow) {
      EXPECT_EQ(home.msgnos.count, 1);
      EXPECT_STREQ(Header(kJamOtherEcho, 1)->to, "Anna Berg");
    } else {
      EXPECT_EQ(home.msgnos.count, 2) << "a plain reply in the current area";
    }
    // Closed before the next round fills the same base again.
    CloseArea(home);
  }
}

TEST_F(StartCommandsTest, RedirectionToTheReadingAreaItselfComposesThere) {
  g_config->reply_direct = 1;
  TestMsg src;
  // The AREA line names the area being read, so the redirection leads back home and the quote
  // becomes its second message.
  src.text = "AREA:FIDO.CHAT\rHi there.\r";
  Fill(kJamEcho, {src});
  Area& home = Read(kJamEcho, 1);
  QuoteMsg();
  EXPECT_EQ(DryReads(), 0) << "no picker, no second redirection";
  EXPECT_EQ(home.msgnos.count, 2);
  EXPECT_EQ(CurrentArea(), &home);
}

TEST_F(StartCommandsTest, AnswerInAreaShowsThePickerAndEscStops) {
  g_config->reply_direct = 0;
  Fill(kJamEcho, {TestMsg{}});
  Area& home = Read(kJamEcho, 1);
  // With no key scripted, the picker's first read is dry and acts as Esc, so nothing is written.
  QuoteMsgInArea();
  EXPECT_GT(DryReads(), 0) << "the picker read the key";
  EXPECT_EQ(home.msgnos.count, 1);
  EXPECT_EQ(CurrentArea(), &home);
}

TEST_F(StartCommandsTest, ConfirmReceiptByModeAndAreaKind) {
  struct Case {
    const char* label;
    uint32_t area;
    int32_t mode;
    bool written;
  };
  // The echo row uses mode 1, the mode that writes in netmail, so the area's kind alone accounts
  // for the missing receipt.
  const Case cases[] = {
      {"mode 0 never", kJamNet, 0, false},
      {"mode 1 without asking", kJamNet, 1, true},
      {"echo area never", kJamEcho, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->confirm_receipt_mode = c.mode;
    Fill(c.area, {TestMsg{}});
    Area& a = Read(c.area, 1);
    reader_state().msg->attr.set(kAttrCfm);
    reading_state().receipt_due = true;
    ConfirmReceipt();
    // The flag is cleared even when no receipt is written, so the request does not stay pending.
    EXPECT_FALSE(reading_state().receipt_due);
    // The receipt goes into the area being read, which then holds 2 messages instead of 1.
    EXPECT_EQ(a.msgnos.count, c.written ? 2 : 1);
    EXPECT_EQ(DryReads(), 0);
    CloseArea(a);
  }
}

}  // namespace
