// The area selection screen's commands beyond moving and picking: area
// marks and the mark-set picker, the board numbers with typed numbers, the
// sort of a typed search, catch-up, dropping message marks, heat and zap on
// *.MSG bases, the scans with their notices and packet answers, and the
// commands that only call other parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/area/area_context.h"
#include "app/qwk/qwk_setup.h"
#include "app/scan/semaphores.h"
#include "app/screens/arealist.h"
#include "app/text/message_io.h"
#include "app/ui/wait_window.h"
#include "yall/platform/process.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"
#include "app/core/run_options.h"
#include "arealist_fixture.h"

namespace {

using arealist_test::ArealistTest;
using arealist_test::snapshot_action;

// What the packet jobs were asked.
std::vector<std::string> g_calls;

// Each fake notes its own name in g_calls and returns 0, so a test can tell which packet job a key
// sequence reached without a packet being read or written. The log is shared by the whole file, so
// it is emptied here before each test's run.
void install_fakes() {
  g_calls.clear();
  semaphore_jobs.import_qwk = [] { g_calls.push_back("qwk import"); return 0u; };
  semaphore_jobs.export_qwk = [] { g_calls.push_back("qwk export"); return 0u; };
  semaphore_jobs.import_soup = [] { g_calls.push_back("soup import"); return 0u; };
  semaphore_jobs.export_soup = [] { g_calls.push_back("soup export"); return 0u; };
}

// Five rows in list order: NETMAIL, SEP1, FIDO.TEST, OPUS.ECHO, FIDO.NEW. The unread counts follow
// from the last-read positions: NETMAIL has 3 messages with 1 read, so 2 unread; FIDO.TEST has 4
// with 1 read, so 3 unread. One message in NETMAIL and one in FIDO.NEW are addressed to the user,
// which the personal mail test counts on.
class AreaListCommands : public ArealistTest {
 protected:
  // The bases are written first, because configure() starts the drivers for the areas it reads,
  // and the scans at the end go through those drivers.
  void SetUp() override {
    ArealistTest::SetUp();
    install_fakes();
    jam_base("netmail", {"All", kUser, "All"}, 1);
    jam_base("fidotest", {"All", "All", "All", "All"}, 1);
    jam_base("fidonew", {kUser, "All"}, 0);
    msg_dir("msg/echo", 3);
    configure("AREADEF NETMAIL \"Netmail\" 0 NET JAM " + home() + "jam/netmail\n"
              "AREASEP SEP1 \"--- Echo areas ---\" 0 ECHO\n"
              "AREADEF FIDO.TEST \"Fido test\" F ECHO JAM " + home() + "jam/fidotest\n"
              "AREADEF OPUS.ECHO \"Opus echo\" 0 ECHO OPUS " + home() + "msg/echo\n"
              "AREADEF FIDO.NEW \"Not scanned yet\" F ECHO JAM " + home() + "jam/fidonew\n");
    // The scans keep the order of the list unless a test asks for a sort.
    g_config->scan_sort[0] = '\0';
    // FIDO.NEW is left out on purpose: the scan, catch-up and personal mail tests need an area
    // without the scanned flag.
    scan("NETMAIL");
    scan("FIDO.TEST");
    scan("OPUS.ECHO");
  }
  void TearDown() override {
    // The jobs are global, so the recording fakes are replaced before the next test can meet them.
    semaphore_jobs = SemaphoreJobs{};
    ArealistTest::TearDown();
  }
  // The reply-to field of 1.MSG, where the high-water mark is kept.
  uint16_t highwater() const { return fidofixture::Parse(jamfixture::read_file(home() + "msg/echo/1.msg")).reply_to; }
};

// ---- marks ----------------------------------------------------------------------------

TEST_F(AreaListCommands, MarkingAreas) {
  // Ins flips the bar area's bit of the current mark set and moves on.
  EXPECT_EQ(echo_of(pick("NETMAIL", "{Ins}{Enter}")), "FIDO.TEST");
  // NETMAIL has unread mail and was in set 0 before the key, so this flip takes it out instead of
  // putting it in.
  EXPECT_FALSE(AreaCatalog::InMarkSet(area("NETMAIL"), 0));
  g_area_catalog->curmarkset = 3;
  // Each Alt-T marks the area under the bar and moves on: NETMAIL, then over SEP1 to FIDO.TEST,
  // then to OPUS.ECHO, which Enter picks unmarked.
  EXPECT_EQ(echo_of(pick("NETMAIL", "{AltT}{AltT}{Enter}")), "OPUS.ECHO");
  EXPECT_TRUE(AreaCatalog::InMarkSet(area("NETMAIL"), 3));
  EXPECT_TRUE(AreaCatalog::InMarkSet(area("FIDO.TEST"), 3));
  EXPECT_FALSE(AreaCatalog::InMarkSet(area("OPUS.ECHO"), 3));
  // With set 3 current, Alt-J goes to its areas.
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{AltJ}{Enter}", 6)), "NETMAIL");
}

// The last {Enter} of every script leaves the area list; the keys before it belong to the picker.
// In the "Work" row the first Enter ends the edit and the second takes set 1. In the "Play" row
// the first Esc drops the edit and the second closes the picker, so set 0 stays current. Up from
// set 0 lands on 15, the last set.
TEST_F(AreaListCommands, TheMarkSetPicker) {
  struct Row {
    const char* label;
    const char* keys;
    int current;
    const char* name1;
  } rows[] = {
      {"Enter takes the set under the bar", "{AltR}{Down}{Down}{Enter}{Enter}", 2, "(unused)"},
      {"Esc keeps the current set", "{AltR}{Down}{Esc}{Enter}", 0, "(unused)"},
      {"movement wraps", "{AltR}{Up}{Enter}{Enter}", 15, "(unused)"},
      {"a typed key starts the name", "{AltR}{Down}Work{Enter}{Enter}{Enter}", 1, "Work"},
      {"an edit given up keeps the name", "{AltR}{Down}Play{Esc}{Esc}{Enter}", 0, "(unused)"},
  };
  for (const Row& r : rows) {
    // Rows change both the current set and the name of set 1, so each one starts from the same
    // values.
    g_area_catalog->curmarkset = 0;
    g_area_catalog->SetMarkSetName(1, "(unused)");
    pick("NETMAIL", r.keys, 6);
    EXPECT_EQ(g_area_catalog->curmarkset, r.current) << r.label;
    EXPECT_STREQ(g_area_catalog->marksets[1], r.name1) << r.label;
  }
}

TEST_F(AreaListCommands, ThePickerOnTheGridAndTheListAfterIt) {
  std::string frame, first, second, mark_column;
  int bar = 0;
  // F2 is pressed twice in this script, once with the picker open and once back in the list. An
  // empty frame string tells the first call from the second, so row 3 must not read as empty while
  // the picker stands.
  snapshot_action() = [&] {
    if (frame.empty()) {
      frame = row(3);
      first = row(4);
      second = row(5);
      bar = attr_at(4, 20);
    } else {
      mark_column = text_at(2, 5, 1);
    }
  };
  pick("NETMAIL", "{AltR}{F2}{Down}{Enter}{F2}{Enter}");
  // Rows 3-20, columns 14-62 on 25 x 80.
  EXPECT_EQ(frame.substr(14, 1), std::string(1, static_cast<char>(BoxCharSets[0][kBoxTopLeft])));
  EXPECT_NE(frame.find(" Select Mark "), std::string::npos);
  // The frame takes columns 14 and 62, which leaves 47 columns inside: 25 characters of text and
  // 22 blanks.
  EXPECT_EQ(first.substr(15, 47), " Mark Areas with New Mail" + std::string(22, ' '));
  EXPECT_EQ(second.substr(15, 10), " (unused) ");
  EXPECT_EQ(bar, 0x71) << "the lists' selection bar";
  // Back in the list with set 1 current: no area is marked.
  EXPECT_EQ(mark_column, " ");
}

// ---- board numbers and typed numbers ---------------------------------------------------------

class AreaListNumbers : public ArealistTest {
 protected:
  // Fourteen areas and three separators make 17 rows. The thirteenth area is named 1ST.ECHO so
  // that a typed "1s" has a target that starts with a digit. No message base is written, since
  // these tests look only at numbers and echo ids.
  void SetUp() override {
    ArealistTest::SetUp();
    std::string lines = "AREASEP SEPTOP \"Top\" 0 ECHO\n";
    for (int i = 1; i <= 14; ++i) {
      const std::string n = std::to_string(i);
      lines += "AREADEF " + std::string(i == 13 ? "1ST.ECHO" : "AREA" + n) + " \"Area " + n + "\" 0 ECHO JAM " +
               home() + "jam/a" + n + "\n";
      if (i == 5) lines += "AREASEP SEP5 \"Middle\" 0 ECHO\n";
    }
    configure(lines + "AREASEP ZSEP \"End\" 0 ECHO\n");
    // Boards counted down from 30; area 3 has board 12.
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) g_area_catalog->areas[i]->driver->board = 30 - i;
    // The countdown gives 30 to the first row and 14 to the seventeenth. So 12 belongs to AREA3
    // alone, and 9 to no row, which the typed number tests depend on.
    area("AREA3").driver->board = 12;
  }
};

// The first row shows that separators are left out of the numbering: counted with SEPTOP and SEP5,
// row 12 would be AREA10, not AREA12. A number that finds no row or board falls back to the echo
// ids, so "0" finds AREA10, the one id with a 0 in it.
TEST_F(AreaListNumbers, TypedNumbers) {
  struct Row {
    const char* label;
    bool boards;
    const char* keys;
    const char* result;
  } rows[] = {
      {"12: the twelfth area, separators not counted", false, "12{Enter}", "AREA12"},
      {"12 with board numbers: the area of board 12", true, "12{Enter}", "AREA3"},
      {"a board no area has: the echo ids are searched", true, "9{Enter}", "AREA9"},
      {"digits and a letter search the echo ids", false, "1s{Enter}", "1ST.ECHO"},
      {"with board numbers too", true, "1s{Enter}", "1ST.ECHO"},
      {"0 is no row number: the echo ids are searched", false, "0{Enter}", "AREA10"},
      {"Alt-B switches to board numbers", false, "{AltB}12{Enter}", "AREA3"},
  };
  for (const Row& r : rows) {
    // Set anew for each row, because the switch is part of the configuration and Alt-B leaves it
    // flipped after the list closes.
    g_config->switch_bytes[kSwitchAreaList] = r.boards ? 1 : 0;
    EXPECT_EQ(echo_of(pick("AREA1", r.keys)), r.result) << r.label;
  }
}

TEST_F(AreaListNumbers, TheNumberColumnShowsRowsOrBoards) {
  std::string rows_shown, boards_shown;
  // The first F2 fills rows_shown; once that holds text, the next F2 goes to boards_shown.
  snapshot_action() = [&] { (rows_shown.empty() ? rows_shown : boards_shown) = text_at(3, 1, 4); };
  g_config->switch_bytes[kSwitchAreaList] = 0;
  pick("AREA1", "{F2}{AltB}{F2}{Enter}");
  EXPECT_EQ(rows_shown, "   1");
  // AREA1 is the second row, after SEPTOP, so its board is 30 - 1 = 29.
  EXPECT_EQ(boards_shown, "  29");
  EXPECT_EQ(g_config->switch_bytes[kSwitchAreaList], 1) << "the switch stays flipped";
}

TEST_F(AreaListNumbers, TypedTargetsStepOverSeparators) {
  // SEP5 stands between AREA5 and AREA6, ZSEP at the end of the list.
  EXPECT_EQ(echo_of(pick("AREA9", "sep5{Enter}")), "AREA6");
  // Going on from ZSEP wraps to SEPTOP, which is a separator too, so the bar ends one row further
  // on AREA1.
  EXPECT_EQ(echo_of(pick("AREA9", "zsep{Enter}")), "AREA1") << "past the last row to the first";
}

// ---- the typed search sorts ----------------------------------------------------------------------

TEST_F(AreaListCommands, ATypedSearchSortsTheListAgain) {
  // A known order to begin with, in which OPUS.ECHO is fourth; its move to the front can then only
  // come from the typed text.
  g_area_catalog->SortAreas("FE");
  ASSERT_EQ(order(), "FIDO.NEW FIDO.TEST NETMAIL OPUS.ECHO SEP1");
  std::string during, row0;
  snapshot_action() = [&] {
    during = order();
    row0 = row(2);
  };
  // Of the five echo ids only OPUS.ECHO contains "ech". SEP1 has "Echo" in its description, yet it
  // stays last, so the description does not count as a match.
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "ech{F2}{Enter}")), "OPUS.ECHO");
  EXPECT_EQ(during, "OPUS.ECHO FIDO.NEW FIDO.TEST NETMAIL SEP1") << "the areas holding the text first";
  EXPECT_EQ(row0.substr(1, 15), "   1\x10 Opus echo") << "numbered again";
  // Taking the text back sorts again without it.
  EXPECT_EQ(echo_of(pick("OPUS.ECHO", "e{BS}{Enter}")), "OPUS.ECHO");
  EXPECT_EQ(order(), "FIDO.NEW FIDO.TEST NETMAIL OPUS.ECHO SEP1");
}

// ---- catch-up and dropping marks ----------------------------------------------------------------

TEST_F(AreaListCommands, CatchUp) {
  // The rows build on each other and must keep their order: the aborted one leaves 2 and 3 unread,
  // the next clears NETMAIL only, and the last clears FIDO.TEST, which is still in the current set
  // because it has unread mail.
  struct Row {
    const char* label;
    const char* keys;
    int net_unread, fido_unread;
  } rows[] = {
      {"aborted", "{AltC}{Esc}{Enter}", 2, 3},
      {"the area under the bar", "{AltC}C{Enter}", 0, 3},
      {"the current mark set (unread mail)", "{AltC}M{Enter}", 0, 0},
  };
  for (const Row& r : rows) {
    pick("NETMAIL", r.keys, 6);
    EXPECT_EQ(area("NETMAIL").last_unread, r.net_unread) << r.label;
    EXPECT_EQ(area("FIDO.TEST").last_unread, r.fido_unread) << r.label;
    EXPECT_FALSE(area("NETMAIL").state & kAreaUnreadChanged) << r.label << ": a catch-up is no change";
  }
  // The last-read positions reached the bases.
  scan("NETMAIL");
  scan("FIDO.TEST");
  EXPECT_EQ(area("NETMAIL").unread(), 0);
  EXPECT_EQ(area("FIDO.TEST").unread(), 0);
  // Every open made by the catch-ups and the scans has been matched by a close.
  EXPECT_EQ(area("NETMAIL").driver->open_count, 0);
}

// FIDO.NEW was not scanned before, yet it must end without unread mail as well. The separator has
// no messages, and a scanned flag on it would show that the catch-up had treated it as an area.
TEST_F(AreaListCommands, CatchUpOfAllAreasSkipsSeparators) {
  pick("NETMAIL", "{AltC}A{Enter}", 6);
  EXPECT_EQ(area("NETMAIL").last_unread, 0);
  EXPECT_EQ(area("FIDO.TEST").last_unread, 0);
  EXPECT_EQ(area("OPUS.ECHO").last_unread, 0);
  EXPECT_EQ(area("FIDO.NEW").unread(), 0);
  EXPECT_FALSE(area("SEP1").state & kAreaScanned);
}

// The reader keeps a pointer to the area's context while the list is open. The catch-up must work
// within that open area: the same context pointer and an open count of 1 show that it neither
// reopened nor closed the area under the reader.
TEST_F(AreaListCommands, CatchUpOfTheAreaTheReaderHoldsOpenKeepsItsContext) {
  Area& net = area("NETMAIL");
  OpenArea(net);
  AreaContext* context = net.context;
  ASSERT_NE(context, nullptr);
  pick("NETMAIL", "{AltC}C{Enter}", 6);
  EXPECT_EQ(net.context, context);
  EXPECT_EQ(net.driver->open_count, 1);
  EXPECT_EQ(net.last_unread, 0);
  // Matches the test's own OpenArea above; the list leaves that open in place.
  CloseArea(net);
}

// The notice gives the total at the moment the menu opens, before anything is dropped. So the
// second row still shows 2 + 1234 = 1.236 although it clears NETMAIL, and the third shows the
// remaining 1.234. The rows depend on this order.
TEST_F(AreaListCommands, DroppingMessageMarks) {
  struct Row {
    const char* label;
    const char* keys;
    const char* notice;
    int net, fido;
  } rows[] = {
      {"aborted", "{CtrlM}N{Enter}", " 1.236 Messages Are Marked ", 2, 1234},
      {"the area under the bar", "{CtrlM}C{Enter}", " 1.236 Messages Are Marked ", 0, 1234},
      {"all areas", "{CtrlM}A{Enter}", " 1.234 Messages Are Marked ", 0, 0},
  };
  area("NETMAIL").marked.InsertSorted(1);
  area("NETMAIL").marked.InsertSorted(2);
  // The marks are bare numbers, so there may be more of them than the area's four messages; 1234
  // is large enough to show the thousands point in the notice. They are appended in rising order.
  for (uint32_t n = 1; n <= 1234; ++n) area("FIDO.TEST").marked.AppendNumber(n);
  for (const Row& r : rows) {
    // Emptied so that the comparison below proves exactly one notice for this run.
    services_.waits.clear();
    pick("NETMAIL", r.keys, 6);
    EXPECT_EQ(services_.waits, std::vector<std::string>{r.notice}) << r.label;
    EXPECT_EQ(WaitWindowHandle(), 0) << r.label << ": the notice is closed";
    EXPECT_EQ(area("NETMAIL").marked.count, r.net) << r.label;
    EXPECT_EQ(area("FIDO.TEST").marked.count, r.fido) << r.label;
  }
}

TEST_F(AreaListCommands, TheDropMenuStandsUnderItsNotice) {
  std::string menu_title, notice;
  snapshot_action() = [&] {
    menu_title = row(1);
    // The two rows are joined so that the text is found on whichever of them it stands.
    notice = row(WaitRow()) + row(WaitRow() + 1);
  };
  pick("NETMAIL", "{CtrlM}{F2}N{Enter}", 6);
  EXPECT_NE(menu_title.find(" Drop Msg Marks "), std::string::npos) << menu_title;
  EXPECT_NE(notice.find(" 0 Messages Are Marked "), std::string::npos) << notice;
}

// ---- heat and zap --------------------------------------------------------------------------------

TEST_F(AreaListCommands, HeatAndZapTheHighWaterMark) {
  // The area has messages 1 to 3, so the heated mark is 3 and the zapped one 1. The steps
  // alternate so that each result differs from the value before it; the aborted heat is tried at
  // 1, where a heat that ran after all would show as 3.
  pick("OPUS.ECHO", "{AltH}C{Enter}", 6);
  EXPECT_EQ(highwater(), 3) << "set to the highest message";
  EXPECT_NE(std::find(services_.statuses.begin(), services_.statuses.end(), "Scanning Area: OPUS.ECHO"),
            services_.statuses.end());
  pick("OPUS.ECHO", "{AltZ}C{Enter}", 6);
  EXPECT_EQ(highwater(), 1) << "reset to the first";
  pick("OPUS.ECHO", "{AltH}{Esc}{Enter}", 6);
  EXPECT_EQ(highwater(), 1) << "an aborted menu does nothing";
  pick("NETMAIL", "{AltH}A{Enter}", 6);
  EXPECT_EQ(highwater(), 3) << "all areas: the JAM ones have no mark and stay as they are";
}

// ---- scans -----------------------------------------------------------------------------------------

TEST_F(AreaListCommands, Scans) {
  // FIDO.NEW is the probe: it is put back to unscanned before each row, and the flag afterwards
  // tells whether the chosen scope took it in. In the "new{AltS}" row the first Enter takes the
  // menu entry already under the bar and the second leaves the list.
  struct Row {
    const char* label;
    const char* start;
    const char* keys;
    bool new_scanned;  // FIDO.NEW afterwards
  } rows[] = {
      {"aborted", "FIDO.NEW", "{AltS}{Esc}{Enter}", false},
      {"another area than the current one", "FIDO.TEST", "{AltS}C{Enter}", false},
      {"the current area", "FIDO.NEW", "{AltS}C{Enter}", true},
      {"matching the typed text (the menu starts there)", "NETMAIL", "new{AltS}{Enter}{Enter}", true},
      {"the unscanned areas", "NETMAIL", "{AltS}U{Enter}", true},
      {"all areas", "NETMAIL", "{AltS}A{Enter}", true},
  };
  for (const Row& r : rows) {
    g_calls.clear();
    // Without this the start area left by an earlier row would hide whether the present one set
    // it.
    ResetRunOptions();
    Area& fresh = area("FIDO.NEW");
    fresh.state = 0;
    fresh.msgnos.Clear();
    // The flag, the numbers and the mirrored count are all cleared, so the 2 expected below must
    // come from this row's scan.
    fresh.msgnos.count_mirror = 0;
    pick(r.start, r.keys, 6);
    EXPECT_EQ((fresh.state & kAreaScanned) != 0, r.new_scanned) << r.label;
    if (r.new_scanned) {
      EXPECT_EQ(fresh.msgnos.count_mirror, 2) << r.label;
    }
    // A scan makes the bar's area the reader's start area.
    EXPECT_EQ(run_options().startup_area[0] == '\0', std::string(r.keys).find("{Esc}") != std::string::npos)
        << r.label;
    // A plain scan must not start any of the packet jobs.
    EXPECT_TRUE(g_calls.empty()) << r.label;
  }
  EXPECT_STREQ(run_options().startup_area, "NETMAIL") << "the reader's start area";
  ResetRunOptions();
  EXPECT_EQ(services_.waits.back(), " Wait ") << "the wait window stands while the scan runs";
  EXPECT_EQ(WaitWindowHandle(), 0);
}

TEST_F(AreaListCommands, PacketAnswers) {
  g_qwk_setup->import_dir((home() + "qwk").c_str());
  copy_bounded(g_config->soup_import_dir, (home() + "soup/").c_str(), sizeof g_config->soup_import_dir);
  struct Row {
    const char* label;
    const char* keys;
    const char* call;
  } rows[] = {
      {"QWK import", "{AltS}QI{Enter}", "qwk import"},
      {"QWK export", "{AltS}QE{Enter}", "qwk export"},
      {"SOUP import", "{AltS}SI{Enter}", "soup import"},
      {"SOUP export", "{AltS}SE{Enter}", "soup export"},
  };
  for (const Row& r : rows) {
    g_calls.clear();
    ResetRunOptions();
    EXPECT_EQ(echo_of(pick("FIDO.TEST", r.keys, 6)), "FIDO.TEST") << r.label;
    EXPECT_EQ(g_calls, std::vector<std::string>{r.call}) << r.label;
    EXPECT_STREQ(run_options().startup_area, "FIDO.TEST") << r.label;
  }
  ResetRunOptions();
}

// The sort moves FIDO.TEST from the third row to the fourth, and NETMAIL takes the third. A bar
// kept by row instead of by area would therefore pick NETMAIL.
TEST_F(AreaListCommands, AScanThatSortsFindsTheAreaAgain) {
  copy_bounded(g_config->scan_sort, "-E", sizeof g_config->scan_sort);
  std::string during;
  snapshot_action() = [&] { during = order(); };
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{AltS}C{F2}{Enter}", 6)), "FIDO.TEST");
  EXPECT_EQ(during, "SEP1 OPUS.ECHO NETMAIL FIDO.TEST FIDO.NEW");
}

TEST_F(AreaListCommands, PersonalMailNotices) {
  std::string notice;
  // The text is null when no wait window is open, and a std::string must not be made from null.
  snapshot_action() = [&] { notice = WaitWindowText() ? WaitWindowText() : ""; };
  struct Row {
    const char* label;
    const char* start;
    const char* keys;
    const char* notice;
  } rows[] = {
      {"one in one area", "FIDO.NEW", "{AltP}C{F2}x{Enter}", " Found 1 personal mail in 1 area "},
      {"more", "NETMAIL", "{AltP}A{F2}x{Enter}", " Found 2 personal mails in 2 areas "},
      {"none", "FIDO.TEST", "{AltP}C{F2}x{Enter}", " No personal mail found "},
  };
  // The three rows cover the singular, the plural and the empty wording. The two personal mails of
  // the second row are the one in NETMAIL and the one in FIDO.NEW.
  for (const Row& r : rows) {
    notice.clear();
    // F2 looks at the notice, x takes it away.
    EXPECT_EQ(echo_of(pick(r.start, r.keys, 6)), r.start) << r.label;
    EXPECT_EQ(notice, r.notice) << r.label;
    EXPECT_EQ(WaitWindowHandle(), 0) << r.label;
  }
}

TEST_F(AreaListCommands, NoPersonalMailStaysTenSecondsAtMost) {
  // Starts at -1 so that a snapshot that never ran cannot pass for a closed window, whose handle
  // is 0.
  int handle_then = -1;
  snapshot_action() = [&] { handle_then = WaitWindowHandle(); };
  // After Alt-P and C nothing is typed: F2 and Enter come from the console
  // 10.5 seconds later.
  const uint64_t start = clock_.monotonic_ms();
  // The key source looks only at the front of its queue, so scheduled keys must be pushed in the
  // order of their times. Its wait moves the fake clock forward, so the test takes no real time.
  keys_.push_at(start + 10500, 0x71, 0);
  keys_.push_at(start + 10500, 0x0D, 0x0D);
  script("{AltP}C");
  start_number_ = number_of("FIDO.TEST");
  EXPECT_EQ(echo_of(PickArea(">>Answer In Area: ", 6, &start_number_)), "FIDO.TEST");
  EXPECT_EQ(services_.waits.back(), " No personal mail found ");
  EXPECT_EQ(handle_then, 0) << "the notice was gone before the key came";
  // Shows that the list really waited for the scheduled keys and did not end earlier on others.
  EXPECT_GE(clock_.monotonic_ms() - start, 10500u);
}

// ---- commands that call other parts -------------------------------------------------------------------

TEST_F(AreaListCommands, OtherParts) {
  // The shell runs through the process service (a fake here: nothing
  // starts); the netmail semaphore is made in AREAPATH, with its notice.
  platform::FakeProcesses processes;
  // The service keeps a pointer to this local object, so it has to be taken out again before the
  // test returns.
  platform::set_processes(&processes);
  copy_bounded(g_config->area_dir, home().c_str(), sizeof g_config->area_dir);
  copy_bounded(g_config->sem_netmail, "netmail.now", sizeof g_config->sem_netmail);
  const std::string semaphore = home() + "netmail.now";
  ::testing::internal::CaptureStdout();
  pick("NETMAIL", "{AltO}{Enter}", 6);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(processes.runs.size(), 1u) << "Alt-O runs the shell";
  // Checked before Ctrl-Z is pressed, so that the file found later can only be its work.
  EXPECT_FALSE(file_exists(semaphore.c_str()));

  // Emptied so that the check after Alt-W does not see the shell run from Alt-O.
  processes.runs.clear();
  pick("NETMAIL", "{CtrlZ}x{Enter}", 6);  // x takes the notice away
  EXPECT_TRUE(file_exists(semaphore.c_str())) << "Ctrl-Z touches the semaphore";
  EXPECT_EQ(services_.waits.back(), " netmail.now ");
  EXPECT_EQ(WaitWindowHandle(), 0);

  g_calls.clear();
  pick("NETMAIL", "{AltW}{Enter}", 6);
  EXPECT_TRUE(g_calls.empty()) << "Alt-W calls nothing else";
  EXPECT_TRUE(processes.runs.empty());
  platform::set_processes(nullptr);
}

TEST_F(AreaListCommands, AltWWritesTheLastReadFile) {
  const std::string file = home() + kLastreadFileName;
  // The file must be absent at first, or finding it afterwards would prove nothing.
  EXPECT_FALSE(file_exists(file.c_str()));
  pick("NETMAIL", "{AltW}{Enter}", 6);
  EXPECT_TRUE(file_exists(file.c_str()));
  EXPECT_EQ(services_.waits.back(), " Wait ");
  EXPECT_EQ(WaitWindowHandle(), 0);
}

// The user has read the first of the four messages, so a catch-up passes over messages 2 to 4 and
// adds one reading to each. The counts are read back from the base through the area's driver,
// which needs the area open.
TEST_F(AreaListCommands, CatchUpCountsReadingsWhenTimesReadIsUsed) {
  g_config->switch_bytes[kSwitchUseTimesRead] = 1;
  pick("FIDO.TEST", "{AltC}C{Enter}", 6);
  Area& a = area("FIDO.TEST");
  OpenArea(a);
  MsgRecord* msg = NewMsgRecord();
  std::vector<uint32_t> counts;
  // Positions in the message list count from 1, so the last one equals the count.
  for (int32_t p = 1; p <= a.msgnos.count; ++p) {
    ReadMessageHeader(a, *msg, a.msgnos.NumberAt(p));
    counts.push_back(msg->timesread);
  }
  FreeMsgRecord(msg);
  CloseArea(a);
  EXPECT_EQ(counts, (std::vector<uint32_t>{0, 1, 1, 1})) << "the messages after the last-read one";
}

}  // namespace
