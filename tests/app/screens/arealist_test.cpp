// The area selection screen on the cell grid, over a list of JAM and *.MSG
// areas with a separator: the title row, the headings, the rows with their
// counts and marks, the separator line, the status line and the scroll bar;
// then a table of key scripts and the area each ends on (moving, the
// type-ahead by row number and by echo id, the jumps, leaving); the screen
// below the header; its windows kept between runs and given up at exit; and
// the idle work's view of it.

#include "app/core/run_values.h"
#include "app/screens/arealist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scan/semaphores.h"
#include "arealist_fixture.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/winmgr.h"

namespace {

using arealist_test::ArealistTest;
using arealist_test::snapshot_action;

class AreaListScreen : public ArealistTest {
 protected:
  void SetUp() override {
    ArealistTest::SetUp();
    jam_base("netmail", {"All", kUser, "All"}, 1);
    jam_base("fidotest", {"All", "All", "All", "All", "All"}, 5);
    jam_base("fidoother", {"All"}, 0);
    msg_dir("msg/echo", 2);
    configure("AREADEF NETMAIL \"Netmail\" 0 NET JAM " + home() + "jam/netmail\n"
              "AREASEP SEP1 \"--- Echo areas ---\" 0 ECHO\n"
              "AREADEF FIDO.TEST \"Fido test\" F ECHO JAM " + home() + "jam/fidotest\n"
              "AREADEF FIDO.OTHER \"Other echo\" F ECHO JAM " + home() + "jam/fidoother\n"
              "AREADEF OPUS.ECHO \"Opus echo\" #3 ECHO OPUS " + home() + "msg/echo\n");
    ASSERT_EQ(order(), "NETMAIL SEP1 FIDO.TEST FIDO.OTHER OPUS.ECHO");
    scan("NETMAIL");
    scan("FIDO.TEST");
    scan("OPUS.ECHO");
  }
};

// Screen rows: 0 the title, 1 the list's top frame with the headings, 2 the
// first area; interior column c is screen column c + 1.
constexpr int kFirstRow = 2;

TEST_F(AreaListScreen, ColumnsCountsAndMarks) {
  std::string title, headings, net, sep, fido, other, opus, status;
  int mark_attr = 0, bar_attr = 0, sep_line = 0, sep_text_attr = 0;
  bool open_while_running = false;
  snapshot_action() = [&] {
    title = row(0);
    headings = row(1);
    net = row(kFirstRow);
    sep = row(kFirstRow + 1);
    fido = row(kFirstRow + 2);
    other = row(kFirstRow + 3);
    opus = row(kFirstRow + 4);
    status = StatusText();
    bar_attr = attr_at(kFirstRow, 10);
    mark_attr = attr_at(kFirstRow + 4, 5);
    sep_line = char_at(kFirstRow + 1, 1);
    sep_text_attr = attr_at(kFirstRow + 1, 7);
    open_while_running = idle_hooks.area_list_open && idle_hooks.area_list_open();
  };
  EXPECT_EQ(echo_of(pick("NETMAIL", "{F2}{Enter}")), "NETMAIL");

  // Echo ids of up to 10 characters and a numbered group on 80 columns:
  // A 0-3, M 4, D 6-46, C 48-53, P 54, U 55-60, N 61, E 63-72, G 74-76.
  EXPECT_EQ(title, ">>Pick New Area: " + std::string(63, ' '));
  EXPECT_EQ(headings.substr(2, 4), "Area");
  EXPECT_EQ(headings.substr(7, 11), "Description");
  EXPECT_EQ(headings.substr(51, 4), "Msgs");
  EXPECT_EQ(headings.substr(59, 3), "New");
  EXPECT_EQ(headings.substr(64, 6), "EchoID");
  EXPECT_EQ(headings.substr(75, 3), "Grp");
  EXPECT_EQ(net.substr(1, 78),
            "   1\x10 Netmail" + std::string(34, ' ') + "      3+     2  NETMAIL        ");
  EXPECT_EQ(fido.substr(1, 78), "   2  Fido test" + std::string(32, ' ') + "      5      0  FIDO.TEST    F ");
  EXPECT_EQ(other.substr(1, 78), "   3  Other echo" + std::string(31, ' ') + "      -      -  FIDO.OTHER   F ");
  EXPECT_EQ(opus.substr(1, 78), "   4\x10 Opus echo" + std::string(32, ' ') + "      2      2  OPUS.ECHO    3 ");
  EXPECT_EQ(bar_attr, 0x70) << "the bar";
  EXPECT_EQ(mark_attr, 0x0F) << "the mark outside the bar";
  // The separator: the frame's line up to the description column, then its
  // description in the heading colour, then the line again.
  EXPECT_EQ(sep_line, BoxCharSets[0][kBoxTop]);
  EXPECT_EQ(sep.substr(7, 18), "--- Echo areas ---");
  EXPECT_EQ(static_cast<uint8_t>(sep[30]), BoxCharSets[0][kBoxTop]);
  EXPECT_EQ(sep_text_attr, 0x70);
  EXPECT_EQ(status, "NETMAIL: 3 msgs, 2 unread, 1 personal");
  EXPECT_TRUE(open_while_running);
  EXPECT_FALSE(idle_hooks.area_list_open());
  // The list's windows are hidden again: the screen is as it was.
  EXPECT_EQ(row(kFirstRow), std::string(80, ' '));
}

TEST_F(AreaListScreen, KeyScripts) {
  struct Row {
    const char* label;
    const char* keys;
    const char* result;  // the echo id picked, or "-1"
    const char* typed;   // the typed text the title shows at the end (before leaving)
  } rows[] = {
      {"Enter picks the start area", "{Enter}", "NETMAIL", ""},
      {"Right picks it too", "{Right}", "NETMAIL", ""},
      {"Down steps over the separator", "{Down}{Enter}", "FIDO.TEST", ""},
      {"Up at the first area stays (no wrap)", "{Up}{Enter}", "NETMAIL", ""},
      {"End and Home", "{End}{Enter}", "OPUS.ECHO", ""},
      {"Home from the end", "{End}{Home}{Enter}", "NETMAIL", ""},
      {"a row number", "3{F2}{Enter}", "FIDO.OTHER", "3"},
      {"a row number beyond the list searches the echo ids, which fails", "9{F2}{Enter}", "NETMAIL", "9"},
      {"a row number no area has keeps the bar", "5{Enter}", "NETMAIL", ""},
      {"an echo id's beginning", "fido.o{Enter}", "FIDO.OTHER", ""},
      {"the beginning wins over a part", "o{Enter}", "OPUS.ECHO", ""},
      {"a part of an echo id", ".ECH{Enter}", "OPUS.ECHO", ""},
      {"no match keeps bar and text", "oth{F2}x{F2}{Enter}", "FIDO.OTHER", "OTHX"},
      {"Backspace takes the last character back", "othx{BS}{F2}{Enter}", "FIDO.OTHER", "OTH"},
      {"a blank is typed as _", "a {F2}{Enter}", "NETMAIL", "A_"},
      {"a movement key empties the typed text", "fido{Down}{F2}{Enter}", "FIDO.OTHER", ""},
      {"the separator's echo id leads to the area after it", "sep{Enter}", "FIDO.TEST", ""},
      {"Tab goes to the next area holding the text", "fido{Tab}{F2}{Enter}", "FIDO.OTHER", "FIDO"},
      {"Tab wraps", "fido{Tab}{Tab}{Enter}", "FIDO.TEST", ""},
      {"Tab without text goes to the next area", "{Tab}{Tab}{Enter}", "FIDO.OTHER", ""},
      {"Alt-J goes to the next area with new mail", "{AltJ}{Enter}", "OPUS.ECHO", ""},
      {"Alt-J wraps", "{AltJ}{AltJ}{Enter}", "NETMAIL", ""},
      {"Ctrl-Left is Alt-J too", "{CtrlLeft}{Enter}", "OPUS.ECHO", ""},
      {"Alt-A aborts", "{Down}{AltA}", "-1", ""},
      {"Esc asks whether to quit; Esc answers no", "{Esc}{Esc}{Enter}", "NETMAIL", ""},
      {"an unbound key changes nothing", "{F5}{Enter}", "NETMAIL", ""},
  };
  for (const Row& r : rows) {
    std::string typed = "(never shown)";
    snapshot_action() = [&] { typed = std::string(arealist_search_text); };
    const int32_t result = pick("NETMAIL", r.keys);
    EXPECT_EQ(echo_of(result), r.result) << r.label;
    if (std::string(r.keys).find("{F2}") != std::string::npos) {
      EXPECT_EQ(typed, r.typed) << r.label;
    }
    EXPECT_STREQ(arealist_search_text, "") << r.label << ": leaving empties the typed text";
    EXPECT_EQ(keyboard_state.quit, 0) << r.label;
    ClearStuffedKeys();
  }
}

TEST_F(AreaListScreen, TheTitleShowsTheTypedText) {
  std::string title;
  snapshot_action() = [&] { title = row(0); };
  pick("NETMAIL", "oth{F2}{Enter}");
  EXPECT_EQ(title.substr(0, 20), ">>Pick New Area: OTH");
  EXPECT_EQ(title.size(), 80u);
}

TEST_F(AreaListScreen, TheTypedTextEndsWhereTheTitleRowDoes) {
  // A title of 77 characters leaves room for 80 - 77 - 1 = 2.
  const std::string title(77, '>');
  std::vector<std::string> typed;
  snapshot_action() = [&] { typed.emplace_back(arealist_search_text); };
  script("fidx{F2}{BS}{F2}{Enter}");
  start_number_ = number_of("NETMAIL");
  EXPECT_EQ(echo_of(PickArea(title.c_str(), 0, &start_number_)), "FIDO.TEST");
  EXPECT_EQ(typed, (std::vector<std::string>{"FI", "F"})) << "the rest was refused; Backspace works at the limit";
}

TEST_F(AreaListScreen, TheInactivityTimeOutLeavesTheProgram) {
  g_config->timeout = 3;
  keyboard_state.idle_enabled = 1;
  keyboard_state.idle_interval = 500;
  KbdStampKeyTime();
  KbdStampIdleTime();
  const uint64_t start = clock_.monotonic_ms();
  start_number_ = number_of("NETMAIL");
  EXPECT_EQ(PickArea(">>Pick New Area: ", 0, &start_number_), -1);
  EXPECT_EQ(keyboard_state.quit, 1);
  EXPECT_GE(clock_.monotonic_ms() - start, 3000u);
}

TEST_F(AreaListScreen, TheExitSemaphoreLeavesTheList) {
  // The semaphore poll of the idle work sees the screen open.
  const std::string semaphore = home() + "exit.now";
  copy_bounded(g_config->sem_exit, semaphore.c_str(), sizeof g_config->sem_exit);
  g_config->sem_poll_seconds = 2;
  InstallAreaScans();
  write("exit.now", "");
  keyboard_state.idle_enabled = 1;
  keyboard_state.idle_interval = 500;
  KbdStampKeyTime();
  KbdStampIdleTime();
  start_number_ = number_of("FIDO.TEST");
  EXPECT_EQ(PickArea(">>Pick New Area: ", 0, &start_number_), -1);
  EXPECT_EQ(keyboard_state.quit, 1);
  EXPECT_FALSE(file_exists(semaphore.c_str()));
}

TEST_F(AreaListScreen, AbortingAndQuitting) {
  struct Row {
    const char* label;
    int top_row;
    const char* keys;
    const char* under_bar;  // the area number handed back
    bool quit;
  } rows[] = {
      {"Alt-A gives back the area under the bar", 0, "{Down}{AltA}", "FIDO.TEST", false},
      {"yes to the quit question", 0, "{End}{Esc}{Enter}", "OPUS.ECHO", true},
      {"Ctrl-Q quits without asking", 0, "{CtrlQ}", "NETMAIL", true},
      {"below the header Esc aborts without a question", 6, "{Down}{Esc}", "FIDO.TEST", false},
  };
  for (const Row& r : rows) {
    keyboard_state.quit = 0;
    EXPECT_EQ(pick("NETMAIL", r.keys, r.top_row, ">>Answer In Area: "), -1) << r.label;
    EXPECT_EQ(echo_of(static_cast<int32_t>(start_number_)), r.under_bar) << r.label;
    EXPECT_EQ(keyboard_state.quit != 0, r.quit) << r.label;
  }
  // With the quit flag set the screen does not open.
  keyboard_state.quit = 1;
  script("{Enter}");
  EXPECT_EQ(PickArea(">>Pick New Area: ", 0, &start_number_), -1);
  EXPECT_NE(keyboard_state.queue, nullptr) << "no key was read";
}

TEST_F(AreaListScreen, TheQuitQuestion) {
  std::string question;
  snapshot_action() = [&] { question = row(1); };
  pick("NETMAIL", "{Esc}{F2}{Esc}{Enter}");
  EXPECT_NE(question.find(" Quit Yelvar? "), std::string::npos) << question;
}

TEST_F(AreaListScreen, BelowTheHeader) {
  std::string title, headings, first;
  snapshot_action() = [&] {
    title = row(6);
    headings = row(7);
    first = row(8);
  };
  uint32_t number = number_of("FIDO.TEST");
  script("{F2}{Enter}");
  EXPECT_EQ(echo_of(PickArea(">>Answer In Area: ", 6, &number)), "FIDO.TEST");
  EXPECT_EQ(title.substr(0, 18), ">>Answer In Area: ");
  EXPECT_EQ(headings.substr(2, 4), "Area");
  EXPECT_EQ(first.substr(1, 13), "   1\x10 Netmail");
  EXPECT_EQ(row(0), std::string(80, ' ')) << "the rows above stay as they were";
}

TEST_F(AreaListScreen, TheBarStartsOnNewMailInTheFullScreenOnly) {
  // FIDO.TEST has no unread mail: the full screen jumps to the next area
  // with some, the picker below the header stays.
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{Enter}")), "OPUS.ECHO");
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{Enter}", 6)), "FIDO.TEST");
  g_config->switch_bytes[kSwitchAreaListStart] = 0;
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{Enter}")), "FIDO.TEST");
}

TEST_F(AreaListScreen, WindowsAreKeptBetweenRunsAndGivenUpAtExit) {
  pick("NETMAIL", "{Enter}");
  const int title = YPickArealist::full_title_window;
  const int list = YPickArealist::full_list_window;
  ASSERT_NE(title, 0);
  ASSERT_NE(list, 0);
  EXPECT_EQ(window_manager.active, nullptr) << "nothing stays open";
  pick("NETMAIL", "{Enter}");
  EXPECT_EQ(YPickArealist::full_title_window, title);
  EXPECT_EQ(YPickArealist::full_list_window, list);
  pick("NETMAIL", "{Enter}", 6);
  EXPECT_NE(YPickArealist::header_list_window, 0);
  EXPECT_NE(YPickArealist::header_list_window, list);

  YPickArealist::discard_windows();
  EXPECT_EQ(window_manager.hidden, nullptr);
  EXPECT_EQ(YPickArealist::full_list_window, 0);
  EXPECT_EQ(YPickArealist::header_title_window, 0);
}

TEST_F(AreaListScreen, TheScrollBar) {
  int top = 0, thumb = 0;
  snapshot_action() = [&] {
    top = char_at(2, 79);
    thumb = attr_at(3, 79);
  };
  pick("NETMAIL", "{F2}{Enter}");
  EXPECT_EQ(top, 24) << "the bar's arrow in the right frame";
  EXPECT_NE(thumb, 0);
  // Fresh windows: a kept window shows the frame as it was left.
  YPickArealist::discard_windows();
  g_config->switch_bytes[kSwitchScrollBarAreas] = 0;
  pick("NETMAIL", "{F2}{Enter}");
  EXPECT_EQ(top, BoxCharSets[0][kBoxRight]) << "the plain frame";
}

TEST_F(AreaListScreen, IdleRedrawOnlyWhileTheListIsOnTop) {
  ASSERT_NE(&area("NETMAIL"), nullptr);
  std::string before, after;
  snapshot_action() = [&] {
    before = row(kFirstRow);
    area("NETMAIL").msgnos.count_mirror = 9;
    idle_hooks.redraw_area_list();
    after = row(kFirstRow);
  };
  pick("NETMAIL", "{F2}{Enter}");
  EXPECT_EQ(before.substr(49, 6), "     3");
  EXPECT_EQ(after.substr(49, 6), "     9");
}

}  // namespace
