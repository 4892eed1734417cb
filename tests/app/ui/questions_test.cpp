// The questions on the cell grid with scripted keys: every yes/no question's
// place, title, items and notice and its answers by quick key, by the bar
// and by Esc; the drop-default switch; the read-only notice without a
// question; the file-exists, delete and next-area questions with their
// further answers, warnings and hot keys; the sounds they play.

#include "app/ui/questions.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "app/config/keyword_handlers.h"
#include "menus_fixture.h"
#include "yall/relayout.h"
#include "yall/video.h"
#include "ymb3/msgrecord.h"

namespace {

using menus_test::MenusTest;

class QuestionsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Each event rings the bell once, so the bells count the sounds.
    char question[] = "Question PLAY GotIt";
    AddEventSound(question);
  }
};

// ---- yes or no --------------------------------------------------------------------------------

int ask_change_default_notice(MenuBuilder& menu) { return AskChangeMsg(menu, nullptr); }

// One row per question. The row and column are the menu's upper left corner, so the yes item
// stands one row down and one column in, inside the border.
struct YesNoQuestion {
  const char* label;
  // The table needs functions that take the menu alone. AskChangeMsg also takes a notice, so the
  // wrapper above passes null, which makes it show its own notice, " This msg is NOT from you! ".
  int (*ask)(MenuBuilder&);
  int row, column;
  const char* title;
  const char* yes_item;  // as shown, without its quick key
  const char* notice;    // in the wait window; null for none
  // Tells which item the bar starts on, and so what a bare Enter answers.
  bool default_yes;
  // Quitting answers 2048 where the other questions answer 1. The answer for no is 0 for each of
  // them.
  int yes;  // the answer for yes
};

const YesNoQuestion kYesNo[] = {
    {"quit", AskQuit, 1, 2, " Quit Yelvar? ", "       Yes Please.      ", nullptr, true, 2048},
    {"really exit", AskReallyExit, 6, 0, " Really exit? ", "       Yes Please.      ",
     " At this point you must either wait or exit Yelvar entirely - Sorry! ", true, 1},
    {"drop", AskDropMsg, 6, 0, " Drop This Msg? ", "       Yes Please.      ", nullptr, false, 1},
    {"change", ask_change_default_notice, 6, 0, " Change this msg? ", "       Yes Please.      ",
     " This msg is NOT from you! ", true, 1},
    {"receipt", AskHonorReceipt, 6, 0, " Honor receipt request? ", " Yes, send a receipt msg ",
     " The sender of this message requests confirmation of receipt (CFM) ", true, 1},
    {"delete original", AskDeleteOriginal, 6, 0, " Delete Original? ", "       Yes Please.      ", nullptr, true, 1},
    {"read only", AskWriteReadOnly, 6, 0, " Write msg anyway? ", "       Yes Please.      ",
     " This area is READ ONLY! ", true, 1},
    {"zone gate", AskZoneGate, 6, 0, " Send via ZoneGate? ", "       Yes Please.      ", nullptr, true, 1},
    {"fwd kludges", AskUseFwdKludges, 6, 0, " Use FWD kludges? ", "       Yes Please.      ", nullptr, true, 1},
};

// kDefault stands for the item the bar starts on and kOther for the opposite one, so one list of
// keys serves questions that start on yes and those that start on no.
enum expected : int { kYes, kNo, kDefault, kOther };
struct KeyCase {
  const char* keys;
  expected answer;
};
// With two items the bar wraps, so one step up or down reaches the other item and two steps down
// return to the start. The x belongs to no item and must leave the bar where it is.
const KeyCase kYesNoKeys[] = {
    {"{Esc}", kNo},       {"{Enter}", kDefault},        {"x{Enter}", kDefault}, {"y", kYes},
    {"Y", kYes},          {"n", kNo},                   {"N", kNo},             {"{Down}{Enter}", kOther},
    {"{Up}{Enter}", kOther}, {"{Down}{Down}{Enter}", kDefault},
};

// Each of the nine questions is asked with each of the ten key scripts, and the trace names the
// pair that failed.
TEST_F(QuestionsTest, EachYesNoQuestionShowsItselfAndAnswersByKey) {
  for (const YesNoQuestion& q : kYesNo) {
    for (const KeyCase& k : kYesNoKeys) {
      SCOPED_TRACE(std::string(q.label) + " " + k.keys);
      // The bell counter runs on through the whole test, so each pass compares against its own
      // starting value.
      const int bells = presenter_.bells;
      const int got = answer([&] { return q.ask(menu_); }, k.keys);

      // Turns the expected answer into yes or no for this question. The drop question starts on
      // no, so {Enter} gives 0 there and {Down}{Enter} gives 1; for the questions starting on yes
      // it is the other way round.
      const bool yes = k.answer == kYes || (k.answer == kDefault && q.default_yes) ||
                       (k.answer == kOther && !q.default_yes);
      EXPECT_EQ(got, yes ? q.yes : 0);
      EXPECT_EQ(presenter_.bells, bells + 1) << "the question's sound";

      // The shown_ checks look at the screen as it was while the question was open. The row()
      // checks further down read the screen after it has closed.
      EXPECT_TRUE(corner_at(shown_, q.row, q.column));
      EXPECT_TRUE(shown_.has(q.row, q.title));
      // The length comes from the expected text because the items differ in width from question to
      // question.
      EXPECT_EQ(shown_.row(q.row + 1).substr(static_cast<size_t>(q.column) + 1, std::strlen(q.yes_item)),
                q.yes_item);
      EXPECT_TRUE(shown_.has(q.row + 2, "No")) << shown_.row(q.row + 2);
      // A question without a notice must leave the wait text empty, so a window opened by mistake
      // fails here.
      EXPECT_EQ(shown_.wait, q.notice ? q.notice : "");
      if (q.notice) {
        EXPECT_TRUE(shown_.has(13, q.notice));
      }

      EXPECT_EQ(WaitWindowHandle(), 0) << "the notice is closed";
      EXPECT_EQ(row(q.row), std::string(80, ' ')) << "the screen is as it was";
      EXPECT_EQ(row(13), std::string(80, ' '));
    }
  }
}

TEST_F(QuestionsTest, TheDropDefaultSwitchMakesTheDropQuestionStartOnYes) {
  g_config->switch_bytes[kSwitchDropMsgDefault] = 1;
  EXPECT_EQ(answer([&] { return AskDropMsg(menu_); }, "{Enter}"), 1);
}

TEST_F(QuestionsTest, TheChangeQuestionShowsTheCallersNotice) {
  // The answer does not matter here; the n only ends the question so that its picture can be
  // checked.
  answer([&] { return AskChangeMsg(menu_, " Somebody else wrote this "); }, "n");
  EXPECT_EQ(shown_.wait, " Somebody else wrote this ");
}

TEST_F(QuestionsTest, WithAnotherReadOnlySettingTheNoticeStaysTenSecondsOrAKeyAndTheAnswerIsNo) {
  // The value 0 replaces the setting under which the table test above was asked " Write msg
  // anyway? ".
  g_config->readonly_mode = 0;
  // No key: the notice stays ten seconds.
  platform::set_key_source(&keys_);
  // Time is measured as what the fixture's clock has slept. The upper bound leaves less than one
  // second beyond the ten for the waiting loop.
  const uint64_t slept = clock_.slept_ms();
  EXPECT_EQ(AskWriteReadOnly(menu_), 0);
  EXPECT_GE(clock_.slept_ms() - slept, 10000u);
  EXPECT_LT(clock_.slept_ms() - slept, 11000u);
  EXPECT_EQ(WaitWindowHandle(), 0);
  platform::set_key_source(&dry_keys_);

  // A key ends it at once and is taken; nothing is asked, nothing sounds.
  const int bells = presenter_.bells;
  // In the menu a y would answer yes. Here it only dismisses the notice, so the answer must still
  // be 0.
  EXPECT_EQ(answer([&] { return AskWriteReadOnly(menu_); }, "y"), 0);
  EXPECT_EQ(shown_.wait, " This area is READ ONLY! ");
  EXPECT_FALSE(shown_.has(6, "Write msg anyway?"));
  EXPECT_EQ(presenter_.bells, bells);
  EXPECT_EQ(WaitWindowHandle(), 0);
}

// ---- more answers ------------------------------------------------------------------------------

TEST_F(QuestionsTest, FileExistsAnswersAppendOverwriteOrAnotherName) {
  // Append is 0 and overwrite is 1, while asking for another name shares -1 with Esc. A caller
  // therefore must not treat 0 as a refusal, as it can with the yes/no questions.
  const struct {
    const char* keys;
    int answer;
  } cases[] = {
      {"{Esc}", -1}, {"{Enter}", 0}, {"a", 0}, {"o", 1}, {"O", 1}, {"r", -1}, {"{Down}{Enter}", 1}, {"{End}{Enter}", -1},
  };
  for (const auto& c : cases) {
    const int bells = presenter_.bells;
    EXPECT_EQ(answer([&] { return AskFileExists(menu_); }, c.keys), c.answer) << c.keys;
    EXPECT_EQ(presenter_.bells, bells + 1) << c.keys;
  }
  // The layout is the same for each answer, so it is checked once, on the picture left by the last
  // case.
  EXPECT_TRUE(corner_at(shown_, 6, 0));
  EXPECT_TRUE(shown_.has(6, " File Exists! "));
  EXPECT_EQ(shown_.row(7).substr(1, 25), " Append to end of file   ");
  EXPECT_EQ(shown_.row(8).substr(1, 25), " Overwrite the file      ");
  EXPECT_EQ(shown_.row(9).substr(1, 25), " Re-enter filename / ESC ");
}

TEST_F(QuestionsTest, DeleteWarnsOfLockedAndUnsentMessages) {
  // At most one warning is shown. The lock outranks the unsent state, and a message that is also
  // marked received no longer counts as unsent.
  const struct {
    const char* label;
    std::initializer_list<msg_attr> attributes;
    const char* warning;
  } cases[] = {
      {"plain", {}, ""},
      {"unsent", {kAttrUns}, " WARNING! This message is NOT sent! "},
      {"unsent but received", {kAttrUns, kAttrRcv}, ""},
      {"locked", {kAttrLok}, " WARNING! This message is LOcKed! "},
      {"unsent and locked", {kAttrUns, kAttrLok}, " WARNING! This message is LOcKed! "},
  };
  for (const auto& c : cases) {
    // A fresh zeroed record for each case keeps the attributes of one row out of the next.
    MsgRecord msg{};
    for (msg_attr a : c.attributes) msg.attr.set(a);
    EXPECT_EQ(answer([&] { return AskDeleteMsg(menu_, false, msg); }, "y"), 1) << c.label;
    EXPECT_EQ(shown_.wait, c.warning) << c.label;
    EXPECT_TRUE(shown_.has(6, " Delete this msg? ")) << c.label;
    EXPECT_EQ(WaitWindowHandle(), 0) << c.label;
  }
}

// The screen under a question, laid out again as the base windows are:
// every window closed.
std::vector<int> g_rows_laid_out;
// Closing every window also removes the question and its warning, so whatever the test sees
// afterwards must have been opened again. The row count is recorded to show how often the layout
// ran and at what size.
void lay_out_below(void*) {
  while (window_manager.open_count > 0) CloseWindow();
  g_rows_laid_out.push_back(Video().rows);
}

// The first F2 resizes the terminal to 20 x 60, the second looks: the warning
// beside the delete question is shown again over the screen laid out anew.
TEST_F(QuestionsTest, TheDeleteWarningComesBackAfterAResize) {
  g_rows_laid_out.clear();
  // Registers the callback as the layout beneath the question, which makes it part of what a
  // resize redraws.
  const ScreenLayout below(lay_out_below, nullptr);
  MsgRecord msg{};
  msg.attr.set(kAttrLok);
  int presses = 0;
  bool warning_open = false;
  std::string title;
  ui_test::snapshot_action() = [&] {
    // The first call only changes the terminal size and returns, because the question has not
    // reacted to it yet. The second F2 is read after the new layout, so that is when the warning
    // and title are looked at.
    if (presses++ == 0) {
      platform::screen().resize(20, 60);
      return;
    }
    warning_open = WaitWindowHandle() != 0;
    title = platform::screen().row_text(6);
  };
  script("{F2}{F2}y");
  EXPECT_EQ(AskDeleteMsg(menu_, false, msg), 1);
  // One entry with the value 20 means the screen was laid out exactly once, and at the new height.
  EXPECT_EQ(g_rows_laid_out, (std::vector<int>{20}));
  EXPECT_TRUE(warning_open);
  EXPECT_NE(title.find(" Delete this msg? "), std::string::npos) << title;
  EXPECT_EQ(WaitWindowHandle(), 0);
  // The screen is shared with other tests, so its usual 25 x 80 is put back and the video code
  // told of it. The pending flag is cleared last so that no resize is left waiting.
  platform::screen().resize(25, 80);
  NoticeScreenResize();
  keyboard_state.resize_pending = 0;
}

TEST_F(QuestionsTest, DeleteAnswersAndItsThirdAnswerWhenOffered) {
  const MsgRecord msg{};
  // The first column tells whether the third item is offered. With it, d and {End} reach answer 2;
  // without it, {End} is not tried and d has no item to choose.
  const struct {
    bool offer;
    const char* keys;
    int answer;
  } cases[] = {
      {false, "{Esc}", 0}, {false, "{Enter}", 1}, {false, "y", 1},          {false, "n", 0},
      {false, "d", 0},  // no such item: the key does nothing, the script's end answers Esc
      {true, "d", 2},      {true, "D", 2},        {true, "{End}{Enter}", 2}, {true, "n", 0},
  };
  for (const auto& c : cases) {
    const int bells = presenter_.bells;
    EXPECT_EQ(answer([&] { return AskDeleteMsg(menu_, c.offer, msg); }, c.keys), c.answer) << c.keys;
    EXPECT_EQ(presenter_.bells, bells + 1);
    // The third item stands on row 9, three rows below the menu's top border on row 6.
    EXPECT_EQ(shown_.has(9, "Don't ask.."), c.offer) << c.keys;
  }
}

TEST_F(QuestionsTest, NextAreaAnswersByKeyAndItsHotKeysAndPlaysTheEndOfMessages) {
  // SetUp has already bound the Question event to the bell as well. The count must still rise by
  // only one per question, so the two sounds are not both played.
  char end_of_msgs[] = "EndOfMsgs PLAY GotIt";
  AddEventSound(end_of_msgs);
  // The right and left arrows answer on their own, without Enter: right gives the same 1 as yes,
  // left the same 0 as no.
  const struct {
    const char* keys;
    int answer;
  } cases[] = {
      {"{Esc}", 0},         {"{Enter}", 1},        {"y", 1},     {"n", 0},     {"u", 2},
      {"{Down}{Enter}", 0}, {"{End}{Enter}", 2},   {"{Right}", 1}, {"{Left}", 0},
  };
  for (const auto& c : cases) {
    const int bells = presenter_.bells;
    // answer() also checks that the key the item pushed was taken again.
    EXPECT_EQ(answer([&] { return AskNextArea(menu_); }, c.keys), c.answer) << c.keys;
    EXPECT_EQ(presenter_.bells, bells + 1) << c.keys;
  }
  EXPECT_TRUE(shown_.has(6, " Goto Next Area? "));
  EXPECT_EQ(shown_.row(7).substr(1, 24), "       Yes Please.      ");
  EXPECT_EQ(shown_.row(8).substr(1, 24), "           No!          ");
  EXPECT_EQ(shown_.row(9).substr(1, 24), " Yes, Next Unread Area. ");
}

TEST_F(QuestionsTest, NextAreaKeepsAKeyTypedAhead) {
  // The script is run directly because the z is meant to stay in the queue when the question
  // returns.
  script("{Enter}z");
  EXPECT_EQ(AskNextArea(menu_), 1);
  ASSERT_NE(keyboard_state.queue, nullptr);
  // The low byte holds the character. The queue must be empty after this one read, which shows
  // that no key pushed by the question was left beside the z.
  EXPECT_EQ(ReadKey(0) & 0xFF, 'z');
  EXPECT_EQ(keyboard_state.queue, nullptr);
}

}  // namespace
