// The area selection screen's commands beyond moving and picking: area
// marks and the mark-set picker, the board numbers with typed numbers, the
// sort of a typed search, catch-up, dropping message marks, heat and zap on
// *.MSG bases, the scans with their notices and packet answers, and the
// commands that only call other parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/screens/arealist.h"
#include "app/text/message_io.h"
#include "ymb3/msgrecord.h"
#include "app/screens/arealist_links.h"
#include "app/screens/arealist_marks.h"
#include "arealist_fixture.h"

namespace {

using arealist_test::ArealistTest;
using arealist_test::snapshot_action;

// What the fake links were asked and answer.
struct LinkLog {
  int range_answer = kRangeNone;
  int scan_answer = kRangeNone;
  std::vector<int> menus;
  std::vector<std::string> calls;
  std::string wait_text;  // the wait window's text while a menu was asked
  uint32_t found_messages = 0, found_areas = 0;
  bool scan_result = false;
};
LinkLog g_links;

void install_links() {
  g_links = LinkLog{};
  area_list_links.range_menu = [](area_range_menu m) {
    g_links.menus.push_back(m);
    g_links.wait_text = WaitWindowText() ? WaitWindowText() : "";
    return g_links.range_answer;
  };
  area_list_links.scan_menu = [](bool personal) {
    g_links.calls.push_back(personal ? "scan menu pm" : "scan menu");
    return g_links.scan_answer;
  };
  area_list_links.scan_areas = [](int criterion, uint32_t index, bool personal, uint32_t* messages,
                                  uint32_t* areas) {
    g_links.calls.push_back("scan " + std::to_string(criterion) + " at " + std::to_string(index) +
                            (personal ? " pm" : ""));
    g_links.wait_text = WaitWindowText() ? WaitWindowText() : "";
    *messages += g_links.found_messages;
    *areas += g_links.found_areas;
    return g_links.scan_result;
  };
  area_list_links.import_qwk = [] { g_links.calls.push_back("qwk import"); };
  area_list_links.export_qwk = [] { g_links.calls.push_back("qwk export"); };
  area_list_links.import_soup = [] { g_links.calls.push_back("soup import"); };
  area_list_links.export_soup = [] { g_links.calls.push_back("soup export"); };
  area_list_links.shell = [] { g_links.calls.push_back("shell"); };
  area_list_links.touch_semaphore = [] { g_links.calls.push_back("semaphore"); };
  area_list_links.set_start_area = [](const char* echoid) { g_links.calls.push_back(std::string("start ") + echoid); };
}

class AreaListCommands : public ArealistTest {
 protected:
  void SetUp() override {
    ArealistTest::SetUp();
    install_links();
    jam_base("netmail", {"All", kUser, "All"}, 1);
    jam_base("fidotest", {"All", "All", "All", "All"}, 1);
    msg_dir("msg/echo", 3);
    configure("AREADEF NETMAIL \"Netmail\" 0 NET JAM " + home() + "jam/netmail\n"
              "AREASEP SEP1 \"--- Echo areas ---\" 0 ECHO\n"
              "AREADEF FIDO.TEST \"Fido test\" F ECHO JAM " + home() + "jam/fidotest\n"
              "AREADEF OPUS.ECHO \"Opus echo\" 0 ECHO OPUS " + home() + "msg/echo\n");
    scan("NETMAIL");
    scan("FIDO.TEST");
    scan("OPUS.ECHO");
  }
  // The reply-to field of 1.MSG, where the high-water mark is kept.
  uint16_t highwater() const { return fidofixture::Parse(jamfixture::read_file(home() + "msg/echo/1.msg")).reply_to; }
};

// ---- marks ----------------------------------------------------------------------------

TEST_F(AreaListCommands, MarkingAreas) {
  // Ins flips the bar area's bit of the current mark set and moves on.
  EXPECT_EQ(echo_of(pick("NETMAIL", "{Ins}{Enter}")), "FIDO.TEST");
  EXPECT_FALSE(AreaCatalog::InMarkSet(area("NETMAIL"), 0));
  g_area_catalog->curmarkset = 3;
  EXPECT_EQ(echo_of(pick("NETMAIL", "{AltT}{AltT}{Enter}")), "OPUS.ECHO");
  EXPECT_TRUE(AreaCatalog::InMarkSet(area("NETMAIL"), 3));
  EXPECT_TRUE(AreaCatalog::InMarkSet(area("FIDO.TEST"), 3));
  EXPECT_FALSE(AreaCatalog::InMarkSet(area("OPUS.ECHO"), 3));
  // With set 3 current, Alt-J goes to its areas.
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{AltJ}{Enter}", 6)), "NETMAIL");
}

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
  EXPECT_EQ(first.substr(15, 47), " Mark Areas with New Mail" + std::string(22, ' '));
  EXPECT_EQ(second.substr(15, 10), " (unused) ");
  EXPECT_EQ(bar, 0x71) << "the lists' selection bar";
  // Back in the list with set 1 current: no area is marked.
  EXPECT_EQ(mark_column, " ");
}

// ---- board numbers and typed numbers ---------------------------------------------------------

class AreaListNumbers : public ArealistTest {
 protected:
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
    area("AREA3").driver->board = 12;
  }
};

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
    g_config->switch_bytes[kSwitchAreaList] = r.boards ? 1 : 0;
    EXPECT_EQ(echo_of(pick("AREA1", r.keys)), r.result) << r.label;
  }
}

TEST_F(AreaListNumbers, TheNumberColumnShowsRowsOrBoards) {
  std::string rows_shown, boards_shown;
  snapshot_action() = [&] { (rows_shown.empty() ? rows_shown : boards_shown) = text_at(3, 1, 4); };
  g_config->switch_bytes[kSwitchAreaList] = 0;
  pick("AREA1", "{F2}{AltB}{F2}{Enter}");
  EXPECT_EQ(rows_shown, "   1");
  EXPECT_EQ(boards_shown, "  29");
  EXPECT_EQ(g_config->switch_bytes[kSwitchAreaList], 1) << "the switch stays flipped";
}

TEST_F(AreaListNumbers, TypedTargetsStepOverSeparators) {
  // SEP5 stands between AREA5 and AREA6, ZSEP at the end of the list.
  EXPECT_EQ(echo_of(pick("AREA9", "sep5{Enter}")), "AREA6");
  EXPECT_EQ(echo_of(pick("AREA9", "zsep{Enter}")), "AREA1") << "past the last row to the first";
}

// ---- the typed search sorts ----------------------------------------------------------------------

TEST_F(AreaListCommands, ATypedSearchSortsTheListAgain) {
  g_area_catalog->SortAreas("FE");
  ASSERT_EQ(order(), "FIDO.TEST NETMAIL OPUS.ECHO SEP1");
  std::string during, row0;
  snapshot_action() = [&] {
    during = order();
    row0 = row(2);
  };
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "ech{F2}{Enter}")), "OPUS.ECHO");
  EXPECT_EQ(during, "OPUS.ECHO FIDO.TEST NETMAIL SEP1") << "the areas holding the text first";
  EXPECT_EQ(row0.substr(1, 15), "   1\x10 Opus echo") << "numbered again";
  // Taking the text back sorts again without it.
  EXPECT_EQ(echo_of(pick("OPUS.ECHO", "e{BS}{Enter}")), "OPUS.ECHO");
  EXPECT_EQ(order(), "FIDO.TEST NETMAIL OPUS.ECHO SEP1");
}

// ---- catch-up and dropping marks ----------------------------------------------------------------

TEST_F(AreaListCommands, CatchUp) {
  struct Row {
    const char* label;
    int answer;
    const char* start;
    int net_unread, fido_unread;
  } rows[] = {
      {"aborted", kRangeNone, "NETMAIL", 2, 3},
      {"the area under the bar", kRangeCurrent, "NETMAIL", 0, 3},
      {"the current mark set (unread mail)", kRangeMarked, "NETMAIL", 0, 0},
  };
  for (const Row& r : rows) {
    g_links.range_answer = r.answer;
    pick(r.start, "{AltC}{Enter}", 6);
    EXPECT_EQ(g_links.menus.back(), kCatchUpMenu) << r.label;
    EXPECT_EQ(area("NETMAIL").last_unread, r.net_unread) << r.label;
    EXPECT_EQ(area("FIDO.TEST").last_unread, r.fido_unread) << r.label;
    EXPECT_FALSE(area("NETMAIL").state & kAreaUnreadChanged) << r.label << ": a catch-up is no change";
  }
  // The last-read positions reached the bases.
  scan("NETMAIL");
  scan("FIDO.TEST");
  EXPECT_EQ(area("NETMAIL").unread(), 0);
  EXPECT_EQ(area("FIDO.TEST").unread(), 0);
  EXPECT_EQ(area("NETMAIL").driver->open_count, 0);
}

TEST_F(AreaListCommands, CatchUpOfAllAreasSkipsSeparators) {
  g_links.range_answer = kRangeAll;
  pick("NETMAIL", "{AltC}{Enter}", 6);
  EXPECT_EQ(area("NETMAIL").last_unread, 0);
  EXPECT_EQ(area("FIDO.TEST").last_unread, 0);
  EXPECT_EQ(area("OPUS.ECHO").last_unread, 0);
  EXPECT_FALSE(area("SEP1").state & kAreaScanned);
}

TEST_F(AreaListCommands, DroppingMessageMarks) {
  struct Row {
    const char* label;
    int answer;
    const char* notice;
    int net, fido;
  } rows[] = {
      {"aborted", kRangeNone, " 1.236 Messages Are Marked ", 2, 1234},
      {"the area under the bar", kRangeCurrent, " 1.236 Messages Are Marked ", 0, 1234},
      {"all areas", kRangeAll, " 1.234 Messages Are Marked ", 0, 0},
  };
  area("NETMAIL").marked.InsertSorted(1);
  area("NETMAIL").marked.InsertSorted(2);
  for (uint32_t n = 1; n <= 1234; ++n) area("FIDO.TEST").marked.AppendNumber(n);
  for (const Row& r : rows) {
    g_links.range_answer = r.answer;
    pick("NETMAIL", "{CtrlM}{Enter}", 6);
    EXPECT_EQ(g_links.menus.back(), kDropMarksMenu) << r.label;
    EXPECT_EQ(g_links.wait_text, r.notice) << r.label;
    EXPECT_EQ(WaitWindowHandle(), 0) << r.label << ": the notice is closed";
    EXPECT_EQ(area("NETMAIL").marked.count, r.net) << r.label;
    EXPECT_EQ(area("FIDO.TEST").marked.count, r.fido) << r.label;
  }
}

// ---- heat and zap --------------------------------------------------------------------------------

TEST_F(AreaListCommands, HeatAndZapTheHighWaterMark) {
  g_links.range_answer = kRangeCurrent;
  pick("OPUS.ECHO", "{AltH}{Enter}", 6);
  EXPECT_EQ(g_links.menus.back(), kHeatMenu);
  EXPECT_EQ(highwater(), 3) << "set to the highest message";
  EXPECT_NE(std::find(services_.statuses.begin(), services_.statuses.end(), "Scanning Area: OPUS.ECHO"),
            services_.statuses.end());
  pick("OPUS.ECHO", "{AltZ}{Enter}", 6);
  EXPECT_EQ(g_links.menus.back(), kZapMenu);
  EXPECT_EQ(highwater(), 1) << "reset to the first";
  g_links.range_answer = kRangeNone;
  pick("OPUS.ECHO", "{AltH}{Enter}", 6);
  EXPECT_EQ(highwater(), 1) << "an aborted menu does nothing";
}

// ---- scans -----------------------------------------------------------------------------------------

TEST_F(AreaListCommands, ScanAnswers) {
  struct Row {
    const char* label;
    const char* keys;
    int answer;
    std::vector<std::string> calls;
  } rows[] = {
      {"aborted", "{AltS}{Enter}", kRangeNone, {"scan menu"}},
      {"the current area", "{AltS}{Enter}", kRangeCurrent, {"scan menu", "start FIDO.TEST", "scan 3 at 2"}},
      {"matching", "{AltS}{Enter}", kRangeMatching, {"scan menu", "start FIDO.TEST", "scan 4 at 2"}},
      {"QWK import", "{AltS}{Enter}", kRangeQwkImport, {"scan menu", "start FIDO.TEST", "qwk import"}},
      {"QWK export", "{AltS}{Enter}", kRangeQwkExport, {"scan menu", "start FIDO.TEST", "qwk export"}},
      {"SOUP import", "{AltS}{Enter}", kRangeSoupImport, {"scan menu", "start FIDO.TEST", "soup import"}},
      {"SOUP export", "{AltS}{Enter}", kRangeSoupExport, {"scan menu", "start FIDO.TEST", "soup export"}},
  };
  for (const Row& r : rows) {
    g_links.calls.clear();
    g_links.scan_answer = r.answer;
    EXPECT_EQ(echo_of(pick("FIDO.TEST", r.keys, 6)), "FIDO.TEST") << r.label;
    EXPECT_EQ(g_links.calls, r.calls) << r.label;
  }
  EXPECT_EQ(g_links.wait_text, " Wait ") << "the wait window stands while the scan runs";
}

TEST_F(AreaListCommands, AScanThatSortedFindsTheAreaAgain) {
  g_links.scan_answer = kRangeAll;
  g_links.scan_result = true;
  area_list_links.scan_areas = [](int, uint32_t, bool, uint32_t*, uint32_t*) {
    g_area_catalog->SortAreas("-E");
    return true;
  };
  EXPECT_EQ(echo_of(pick("FIDO.TEST", "{AltS}{Enter}", 6)), "FIDO.TEST");
}

TEST_F(AreaListCommands, PersonalMailNotices) {
  std::string notice;
  snapshot_action() = [&] { notice = WaitWindowText() ? WaitWindowText() : ""; };
  struct Row {
    const char* label;
    uint32_t messages, areas;
    const char* notice;
  } rows[] = {
      {"one in one", 1, 1, " Found 1 personal mail in 1 area "},
      {"more", 3, 2, " Found 3 personal mails in 2 areas "},
  };
  g_links.scan_answer = kRangeAll;
  for (const Row& r : rows) {
    g_links.calls.clear();
    g_links.found_messages = r.messages;
    g_links.found_areas = r.areas;
    // F2 looks at the notice, x takes it away.
    pick("NETMAIL", "{AltP}{F2}x{Enter}", 6);
    EXPECT_EQ(notice, r.notice) << r.label;
    EXPECT_EQ(g_links.calls, (std::vector<std::string>{"scan menu pm", "start NETMAIL", "scan 1 at 0 pm"})) << r.label;
  }
  // A plain scan after them shows no notice and asks the plain menu.
  g_links.calls.clear();
  notice.clear();
  pick("NETMAIL", "{AltS}{Enter}", 6);
  EXPECT_EQ(g_links.calls.front(), "scan menu");
}

TEST_F(AreaListCommands, NoPersonalMailStaysTenSecondsAtMost) {
  g_links.scan_answer = kRangeAll;
  int handle_then = -1;
  snapshot_action() = [&] { handle_then = WaitWindowHandle(); };
  // After Alt-P nothing is typed: F2 and Enter come from the console 10.5
  // seconds later.
  const uint64_t start = clock_.monotonic_ms();
  keys_.push_at(start + 10500, 0x71, 0);
  keys_.push_at(start + 10500, 0x0D, 0x0D);
  script("{AltP}");
  start_number_ = number_of("NETMAIL");
  EXPECT_EQ(echo_of(PickArea(">>Answer In Area: ", 6, &start_number_)), "NETMAIL");
  EXPECT_EQ(services_.waits.back(), " No personal mail found ");
  EXPECT_EQ(handle_then, 0) << "the notice was gone before the key came";
  EXPECT_GE(clock_.monotonic_ms() - start, 10500u);
}

// ---- commands that call other parts -------------------------------------------------------------------

TEST_F(AreaListCommands, OtherParts) {
  struct Row {
    const char* label;
    const char* keys;
    std::vector<std::string> calls;
  } rows[] = {
      {"Alt-O runs the shell", "{AltO}{Enter}", {"shell"}},
      {"Ctrl-Z touches the semaphore", "{CtrlZ}{Enter}", {"semaphore"}},
      {"Alt-W calls nothing else", "{AltW}{Enter}", {}},
  };
  for (const Row& r : rows) {
    g_links.calls.clear();
    pick("NETMAIL", r.keys, 6);
    EXPECT_EQ(g_links.calls, r.calls) << r.label;
  }
}

TEST_F(AreaListCommands, AltWWritesTheLastReadFile) {
  const std::string file = home() + kLastreadFileName;
  EXPECT_FALSE(file_exists(file.c_str()));
  pick("NETMAIL", "{AltW}{Enter}", 6);
  EXPECT_TRUE(file_exists(file.c_str()));
  EXPECT_EQ(services_.waits.back(), " Wait ");
  EXPECT_EQ(WaitWindowHandle(), 0);
}

TEST_F(AreaListCommands, CatchUpCountsReadingsWhenTimesReadIsUsed) {
  g_config->switch_bytes[kSwitchUseTimesRead] = 1;
  g_links.range_answer = kRangeCurrent;
  pick("FIDO.TEST", "{AltC}{Enter}", 6);
  Area& a = area("FIDO.TEST");
  OpenArea(a);
  MsgRecord* msg = NewMsgRecord();
  std::vector<uint32_t> counts;
  for (int32_t p = 1; p <= a.msgnos.count; ++p) {
    ReadMessageHeader(a, *msg, a.msgnos.NumberAt(p));
    counts.push_back(msg->timesread);
  }
  FreeMsgRecord(msg);
  CloseArea(a);
  EXPECT_EQ(counts, (std::vector<uint32_t>{0, 1, 1, 1})) << "the messages after the last-read one";
}

}  // namespace
