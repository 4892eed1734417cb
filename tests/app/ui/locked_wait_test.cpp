// The wait on a locked file on the cell grid: the notice and the rising
// count, a second's sleep per attempt, attempt 0 closing the notice, a long
// path, other keys dropped, and Esc with the question answered either way.

#include "app/ui/locked_wait.h"

#include <string>

#include "app/config/keyword_handlers.h"
#include "ui_fixture.h"
#include "yall/services.h"

namespace {

using ui_test::UiTest;

// Every case reads its results back from the cell grid: the notice in row 13 and the retry count
// in the status line, row 24.
class LockedWaitTest : public UiTest {
 protected:
  // The status line is opened after the base fixture is set up, since the tests look for the retry
  // count there.
  void SetUp() override {
    UiTest::SetUp();
    open_status_line();
  }
  // Holds only for that one path: the notice is centred, (80 - 35) / 2 = 22 rounded down, so a
  // path of another length starts in another column.
  static std::string wait_text() {
    // " Wait: /fido/msgbase.jhr is locked " is 35 characters: columns 22-56.
    return text_at(13, 22, 35);
  }
};

TEST_F(LockedWaitTest, EachAttemptShowsTheFileAndTheCountAndSleepsASecond) {
  for (unsigned long attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_EQ(LockedFileWait(attempt, 1, "/fido/msgbase.jhr"), 1);
    EXPECT_EQ(wait_text(), " Wait: /fido/msgbase.jhr is locked ");
    EXPECT_EQ(text_at(24, 20, 41), "Lock retry (" + std::to_string(attempt) + "). Press ESC to exit Yelvar.");
  }
  EXPECT_EQ(clock_.slept_ms(), 3000u);
  // A second argument of 0 changes the wording from Lock to Open. This attempt sleeps as well,
  // which accounts for the 4000 ms checked at the end.
  EXPECT_EQ(LockedFileWait(4, 0, "/fido/msgbase.jhr"), 1);
  EXPECT_EQ(text_at(24, 20, 12), "Open retry (");

  EXPECT_EQ(LockedFileWait(0, 1, "/fido/msgbase.jhr"), 1);
  EXPECT_EQ(WaitWindowHandle(), 0);
  EXPECT_EQ(row(13), std::string(80, ' '));
  EXPECT_EQ(clock_.slept_ms(), 4000u) << "attempt 0 does not sleep";
}

TEST_F(LockedWaitTest, APathTooLongForTheScreenShowsItsBeginning) {
  const std::string path = "/" + std::string(59, 'p');  // 60 > 80 - 25
  LockedFileWait(1, 1, path.c_str());
  EXPECT_STREQ(WaitWindowText(), (" Wait: [..]" + path.substr(0, 50) + " is locked ").c_str());
  // Exactly at the limit of 80 - 25 = 55 characters, so it is shown whole. The 60-character path
  // before it kept only its first 50, behind the [..] mark.
  const std::string fits = "/" + std::string(54, 'q');  // 55
  LockedFileWait(2, 1, fits.c_str());
  EXPECT_STREQ(WaitWindowText(), (" Wait: " + fits + " is locked ").c_str());
}

TEST_F(LockedWaitTest, KeysOtherThanEscAreDropped) {
  script("xy");
  EXPECT_EQ(LockedFileWait(1, 1, "/fido/a"), 1);
  EXPECT_EQ(LockedFileWait(2, 1, "/fido/a"), 1);
  EXPECT_EQ(keyboard_state.queue, nullptr);
}

TEST_F(LockedWaitTest, EscAsksAndYesGivesUp) {
  char line[] = "Question PLAY GotIt";
  AddEventSound(line);
  std::string notice, title;
  // Runs when the script's F2 is read, while the question is still open. Both windows are gone
  // once the call returns, so their text has to be copied here.
  ui_test::snapshot_action() = [&] {
    notice = row(13);
    title = text_at(6, 0, 20);
  };
  // Esc brings up the question, F2 takes the snapshot, and Enter takes the item the question
  // starts on, which is the yes.
  script("{Esc}{F2}{Enter}");
  EXPECT_EQ(LockedFileWait(1, 1, "/fido/a"), 0);
  EXPECT_NE(notice.find(" At this point you must either wait or exit Yelvar entirely - Sorry! "), std::string::npos);
  EXPECT_NE(title.find(" Really exit? "), std::string::npos) << title;
  EXPECT_EQ(presenter_.bells, 1) << "the question's sound";
  EXPECT_EQ(WaitWindowHandle(), 0);
  // Giving up returns before the attempt's one-second sleep.
  EXPECT_EQ(clock_.slept_ms(), 0u);
  EXPECT_EQ(row(6), std::string(80, ' '));
}

TEST_F(LockedWaitTest, EscAnsweredNoGoesOnWaiting) {
  // The question counts its own Esc as a no, the same as the quick key n.
  const char* const answers[] = {"{Esc}n", "{Esc}{Esc}"};
  for (const char* keys : answers) {
    script(keys);
    EXPECT_EQ(LockedFileWait(1, 1, "/fido/a"), 1) << keys;
    EXPECT_EQ(keyboard_state.queue, nullptr) << keys;
  }
  // Both waits carried on after the no and slept their second: 2 x 1000 ms.
  EXPECT_EQ(clock_.slept_ms(), 2000u);
}

}  // namespace
