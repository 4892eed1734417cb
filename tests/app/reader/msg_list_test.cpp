// The message list: its columns, date texts and bar placing as tables, and
// the list itself driven by key scripts inside the reader over a JAM echo
// area of 30 messages: opening, moving and scrolling, choosing, Esc, the
// bookmark and mark keys, the date and to columns, go-to by number, the
// marking menu, and reader keys that end the list.

#include "app/reader/msg_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/area_definitions.h"
#include "app/keys/command_ids.h"
#include "app/reader/reader_fixture.h"
#include "support/keyboard_fixture.h"
#include "ymb3/jam_layout.h"
#include "ymb3/msgbase.h"

namespace {

// ---- the columns and texts ----------------------------------------------------------

TEST(MsgListColumnsTest, WidthsShareTheScreen) {
  struct Case {
    int width;
    bool date, hide_to;
    int from, to, subject;
  } cases[] = {
      {80, false, false, 22, 22, 24}, {80, true, false, 19, 19, 20},  {100, false, false, 28, 28, 32},
      {81, true, false, 19, 19, 21},  {70, false, false, 19, 19, 20}, {80, false, true, 22, 0, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const MsgListColumns w = MsgListWidths(c.width, c.date, c.hide_to);
    EXPECT_EQ(w.from, c.from);
    EXPECT_EQ(w.to, c.to);
    EXPECT_EQ(w.subject, c.subject);
    // The row fills the window's interior exactly.
    const int date = c.date ? 10 : 0;
    EXPECT_EQ(5 + 2 + w.from + 1 + w.to + (w.to ? 1 : 0) + w.subject + 1 + date, c.width - 2);
  }
}

TEST(MsgListColumnsTest, DateColumnByFormat) {
  struct Case {
    int setting;
    uint32_t format;
    int shown;
  } cases[] = {
      {kListArrived, kFormatHudson, kListWritten},  {kListReceived, kFormatYelvbase, kListWritten},
      {kListArrived, kFormatPcb, kListWritten},     {kListReceived, kFormatEzycom, kListWritten},
      {kListArrived, kFormatEzycom, kListArrived},  {kListReceived, kFormatFts, kListWritten},
      {kListReceived, kFormatJam, kListReceived},   {kListNoDate, kFormatHudson, kListNoDate},
      {kListArrived, kFormatSquish, kListArrived},
  };
  for (const Case& c : cases) EXPECT_EQ(MsgListDateColumn(c.setting, c.format), c.shown) << c.setting << " " << c.format;
}

TEST(MsgListColumnsTest, BarRowByCursorSetting) {
  struct Case {
    const char* label;
    int mode;
    uint32_t current, after, row_now, row;
  } cases[] = {
      // A view of rows 0-20 (last row 20) over a long list.
      {"middle", 0, 50, 50, 0, 10},
      {"middle near the start", 0, 4, 96, 0, 4},
      {"middle near the end", 0, 95, 3, 0, 17},
      {"near the top", 1, 50, 50, 0, 5},
      {"near the bottom", -1, 50, 50, 0, 15},
      {"top", 2, 50, 50, 9, 0},
      {"top near the end", 2, 95, 4, 9, 16},
      {"bottom", -2, 50, 50, 0, 20},
      {"bottom with the third message current", -2, 2, 97, 0, 2},
      {"any other keeps the row", 7, 50, 50, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MsgListBarRow(c.mode, 20, c.current, c.after, c.row_now), c.row);
  }
}

TEST(MsgListColumnsTest, RowAndDateTexts) {
  MsgListEntry e;
  e.markers[0] = 17;
  std::snprintf(e.from, sizeof e.from, "%s", "A sender whose name is much longer than the column");
  std::snprintf(e.to, sizeof e.to, "%s", "All");
  std::snprintf(e.subject, sizeof e.subject, "%s", "Hello");
  e.written = 1766923200;  // 28 Dec 2025 12:00 UTC
  char date[16];
  FormatMsgListDate(date, sizeof date, kListWritten, e);
  EXPECT_STREQ(date, "28 Dec 25 ");
  FormatMsgListDate(date, sizeof date, kListArrived, e);
  EXPECT_STREQ(date, "n/a       ") << "a time of 0";
  FormatMsgListDate(date, sizeof date, kListNoDate, e);
  EXPECT_STREQ(date, "");

  char row[300];
  FormatMsgListRow(row, sizeof row, e, 12345, MsgListWidths(80, false, false), kListNoDate);
  EXPECT_EQ(std::string(row), "12345\x11 A sender whose name is All                    Hello                    ");
  FormatMsgListRow(row, sizeof row, e, 7, MsgListWidths(80, true, true), kListWritten);
  EXPECT_EQ(std::string(row).size(), 78u);
  EXPECT_EQ(std::string(row).substr(0, 8), "    7\x11 A");
  EXPECT_EQ(std::string(row).substr(68), "28 Dec 25 ");
}

TEST(MsgListColumnsTest, StatusText) {
  char text[80];
  FormatMsgListStatus(text, sizeof text, 0, 29, 0);
  EXPECT_STREQ(text, "Lister - Msg 1 of 30 (29 left)");
  FormatMsgListStatus(text, sizeof text, 29, 29, 2);
  EXPECT_STREQ(text, "Lister - Msg 30 of 30 (0 left) 2 marked");
}

// ---- the list in the reader ----------------------------------------------------------

using arealist_test::snapshot_action;

constexpr KeyCode kF2 = 0x3C00;
constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kCtrlD = 0x2004;
constexpr KeyCode kCtrlB = 0x3002;

constexpr int kMessages = 30;

struct Seen {
  std::vector<std::string> rows;  // the screen
  uint32_t position = 0;
  uint32_t bookmark = 0;
  std::string status;
};

class MsgListTest : public ReaderGroundTest {
 protected:
  void SetUp() override {
    ReaderGroundTest::SetUp();
    jamfixture::Base b;
    for (int i = 1; i <= kMessages; ++i) {
      jamfixture::Message m;
      m.attribute = kJamTypeEcho;
      char subject[32];
      std::snprintf(subject, sizeof subject, "Subject %02d", i);
      m.subfields = {{kJamOAddress, "2:5020/1"}, {kJamSenderName, i % 2 ? "Anna Berg" : "Olof Strand"},
                     {kJamReceiverName, "All"}, {kJamSubject, subject}};
      m.date_written = 1766923200u + static_cast<uint32_t>(i) * 86400u;
      m.text = "Text\r";
      b.add(m);
    }
    b.write(home() + "jam/one");
    configure("AREASCAN *\nAREADEF ECHO.ONE \"Echo one\" 0 ECHO JAM " + home() + "jam/one\n");
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) g_area_catalog->areas[i]->driver->scan_flags |= kScanFlagAreaScan;
    snapshot_action() = [this] { seen_.push_back(look()); };
  }

  Seen look() {
    Seen s;
    for (int r = 0; r < 25; ++r) s.rows.push_back(row(r));
    Area& a = area("ECHO.ONE");
    s.position = a.driver->lastread_index;
    s.bookmark = a.bookmark;
    s.status = services_.statuses.empty() ? "" : services_.statuses.back();
    return s;
  }
  static void keys(std::initializer_list<KeyCode> codes) {
    for (KeyCode k : codes) StuffKey(k);
  }
  static KeyCode key(char c) { return keyboard_test::typed_key(c); }
  // Into the area from the picker, the list opened, the script, Ctrl-Q.
  void run(std::initializer_list<KeyCode> script) {
    keys({kKeyEnter, key('l')});
    keys(script);
    keys({kCtrlQ});
    ReaderLoop();
  }
  // The message number shown at the start of a list row (screen row).
  static int number_at(const Seen& s, int screen_row) {
    return std::atoi(s.rows[static_cast<size_t>(screen_row)].substr(1, 5).c_str());
  }
  static bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
  std::vector<uint32_t> marked() {
    Area& a = area("ECHO.ONE");
    std::vector<uint32_t> out;
    for (int32_t i = 1; i <= a.marked.count; ++i) out.push_back(a.marked.NumberAt(i));
    return out;
  }

  std::vector<Seen> seen_;
};

TEST_F(MsgListTest, OpensOnTheCurrentMessageAndChoosesOne) {
  run({kF2, kKeyDown, kKeyDown, kF2, kKeyEnter, kF2});
  ASSERT_EQ(seen_.size(), 3u);
  const Seen& list = seen_[0];
  EXPECT_TRUE(has(list.rows[1], "Msg#") && has(list.rows[1], "From") && has(list.rows[1], "To") &&
              has(list.rows[1], "Subj") && has(list.rows[1], "Written"))
      << list.rows[1];
  EXPECT_EQ(number_at(list, 2), 1);
  EXPECT_TRUE(has(list.rows[2], "Anna Berg") && has(list.rows[2], "Subject 01") && has(list.rows[2], "29 Dec 25"))
      << list.rows[2];
  EXPECT_EQ(number_at(list, 22), 21) << "21 rows of the 30";
  EXPECT_TRUE(has(list.rows[23], "Subject 01")) << "the subject under the bar in the bottom border";
  EXPECT_EQ(list.status, "Lister - Msg 1 of 30 (29 left)");
  EXPECT_EQ(seen_[1].status, "Lister - Msg 3 of 30 (27 left)");
  EXPECT_TRUE(has(seen_[1].rows[23], "Subject 03"));
  // Enter: the reader shows the message under the bar.
  EXPECT_EQ(seen_[2].position, 3u);
  EXPECT_TRUE(has(seen_[2].rows[4], "Subject 03")) << seen_[2].rows[4];
}

TEST_F(MsgListTest, ScrollingAndTheEndReadTheRowsThatComeIntoView) {
  // Down past the last row scrolls by one; End goes to the last message
  // with the former one on top; PgUp twice and Up scroll back.
  std::vector<KeyCode> down(22, kKeyDown);
  keys({kKeyEnter, key('l')});
  for (KeyCode k : down) keys({k});
  keys({kF2, kKeyEnd, kF2, kKeyPgUp, kKeyPgUp, kKeyUp, kF2, kKeyEsc, kCtrlQ});
  ReaderLoop();
  ASSERT_EQ(seen_.size(), 3u);
  struct Expected {
    int first, last_row;  // the number on the first list row, the last screen row with a message
    const char* status;
  } expected[] = {
      {3, 22, "Lister - Msg 23 of 30 (7 left)"},
      {23, 9, "Lister - Msg 30 of 30 (0 left)"},
      {2, 22, "Lister - Msg 2 of 30 (28 left)"},
  };
  for (size_t s = 0; s < seen_.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(number_at(seen_[s], 2), expected[s].first);
    for (int r = 3; r <= expected[s].last_row; ++r) EXPECT_EQ(number_at(seen_[s], r), number_at(seen_[s], r - 1) + 1) << r;
    EXPECT_EQ(seen_[s].status, expected[s].status);
  }
  // Below the last message: a line of the frame character, then blanks.
  EXPECT_EQ(seen_[1].rows[10].substr(1, 3), std::string(3, static_cast<char>(0xC4)));
  EXPECT_EQ(seen_[1].rows[11].substr(1, 10), std::string(10, ' '));
}

TEST_F(MsgListTest, EscKeepsTheReadingPositionAndRestoresTheBookmark) {
  // Entering the area put the bookmark on message 1; Tab moves it to 3.
  run({kKeyDown, kKeyDown, kKeyTab, kF2, kKeyEsc, kF2});
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].bookmark, 3u);
  EXPECT_EQ(seen_[0].rows[4].substr(6, 1), "\x11") << "the bookmark marker on row 3";
  EXPECT_EQ(seen_[0].rows[2].substr(6, 1), " ") << "and off the former row";
  EXPECT_EQ(seen_[1].position, 1u);
  EXPECT_EQ(seen_[1].bookmark, 1u);
}

TEST_F(MsgListTest, EnterKeepsTheBookmarkMovedInTheList) {
  run({kKeyDown, kKeyDown, kKeyTab, kKeyEnter, kF2});
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].bookmark, 3u);
  EXPECT_EQ(seen_[0].position, 3u);
}

TEST_F(MsgListTest, BarAndBookmarkChangePlaces) {
  // The bookmark on 1; from 5 Shift-Tab puts the bar on 1 and the bookmark
  // on 5; a second Shift-Tab goes back to 5.
  run({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyShiftTab, kF2, kKeyShiftTab, kF2, kKeyEnter, kF2});
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].status, "Lister - Msg 1 of 30 (29 left)");
  EXPECT_EQ(seen_[0].bookmark, 5u);
  EXPECT_EQ(seen_[1].status, "Lister - Msg 5 of 30 (25 left)");
  EXPECT_EQ(seen_[1].bookmark, 1u);
  EXPECT_EQ(seen_[2].position, 5u);
}

TEST_F(MsgListTest, SpaceMarksAndMovesDownExceptOnTheLast) {
  run({kKeySpace, kF2, kKeyEnd, kKeySpace, kF2, kKeyEnter, kF2});
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].status, "Lister - Msg 2 of 30 (28 left) 1 marked");
  EXPECT_EQ(seen_[0].rows[2].substr(7, 1), "\x10") << "the mark marker on row 1";
  EXPECT_EQ(seen_[1].status, "Lister - Msg 30 of 30 (0 left) 2 marked") << "the bar stays on the last";
  EXPECT_EQ(marked(), (std::vector<uint32_t>{1, 30}));
  EXPECT_EQ(seen_[2].position, 30u);
  EXPECT_TRUE(has(seen_[2].status, "2 marked")) << "the reader's status counts the marks: " << seen_[2].status;
}

TEST_F(MsgListTest, DateAndToColumnsChangeInTheList) {
  run({kCtrlD, kF2, kCtrlD, kCtrlD, kF2, kCtrlB, kF2, kKeyEsc});
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_TRUE(has(seen_[0].rows[1], "Arrived")) << seen_[0].rows[1];
  EXPECT_FALSE(has(seen_[1].rows[1], "Written") || has(seen_[1].rows[1], "Received")) << "no date column";
  EXPECT_FALSE(has(seen_[2].rows[1], "To")) << seen_[2].rows[1] << "|" << seen_[1].rows[1];
  EXPECT_TRUE(has(seen_[2].rows[2], "Subject 01")) << seen_[2].rows[2];
}

TEST_F(MsgListTest, TypedNumberMovesTheBar) {
  run({key('1'), key('7'), kKeyEnter, kF2, kKeyEnter, kF2});
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].status, "Lister - Msg 17 of 30 (13 left)");
  EXPECT_EQ(seen_[1].position, 17u);
}

TEST_F(MsgListTest, MarkingMenuStartsAtTheMessageUnderTheBar) {
  // "N New msgs >current" from message 28 marks 29 and 30; the reading
  // position is the reader's again after Esc.
  std::vector<KeyCode> down(27, kKeyDown);
  keys({kKeyEnter, key('l')});
  for (KeyCode k : down) keys({k});
  keys({key('s'), key('n'), kF2, kKeyEsc, kF2, kCtrlQ});
  ReaderLoop();
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(marked(), (std::vector<uint32_t>{29, 30}));
  EXPECT_EQ(seen_[0].status, "Lister - Msg 28 of 30 (2 left) 2 marked");
  EXPECT_EQ(seen_[1].position, 1u);
}

TEST_F(MsgListTest, AReaderKeyEndsTheListAndRunsOnTheMessageUnderTheBar) {
  // k (control lines) is the reader's: the reader shows message 3 and
  // switches its control lines on.
  run({kKeyDown, kKeyDown, key('k'), kF2});
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].position, 3u);
  EXPECT_EQ(seen_[0].status, "Read All - Msg 3 of 30 (27 left) [KTb]");
}

TEST_F(MsgListTest, TheAreaChangeKeyEndsTheListAborted) {
  // a is the reader's area change: the reading position stays and the
  // area selection opens.
  run({kKeyDown, kKeyDown, key('a'), kF2, kKeyEnter});
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(has(seen_[0].rows[0], ">>Pick New Area")) << seen_[0].rows[0];
  EXPECT_EQ(seen_[0].position, 1u);
}

TEST_F(MsgListTest, QuitFromTheListEndsTheReader) {
  keys({kKeyEnter, key('l'), kKeyDown, kCtrlQ});
  ReaderLoop();
  EXPECT_TRUE(keyboard_state.quit || reader_state().quit);
  EXPECT_EQ(area("ECHO.ONE").driver->lastread_index, 1u) << "a quit keeps the reading position";
}

}  // namespace

namespace {

TEST_F(MsgListTest, ThePreviewShowsTheMessageUnderTheBarAboveTheList) {
  g_config->msglist_preview = 1;
  run({kKeyDown, kKeyDown, kF2, kKeyEsc});
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(has(seen_[0].rows[4], "Subject 03")) << "the header view: " << seen_[0].rows[4];
  EXPECT_TRUE(has(seen_[0].rows[6], "Msg#")) << "the list below it: " << seen_[0].rows[6];
  EXPECT_EQ(number_at(seen_[0], 7), 1);
}

}  // namespace

namespace {

// The reader's own marking keys, beside the list's.
TEST_F(MsgListTest, TheReadersMarkAndMenuKeys) {
  keys({kKeyEnter, kKeyRight, kKeySpace, kF2, kKeySpace, kF2, key('s'), key('a'), kF2, kCtrlQ});
  ReaderLoop();
  ASSERT_EQ(seen_.size(), 3u);
  // Space marks message 2 and stays on it: the header shows the mark.
  EXPECT_EQ(seen_[0].position, 2u);
  EXPECT_EQ(seen_[0].status, "Read All - Msg 2 of 30 (28 left) [Tb] 1 marked");
  EXPECT_EQ(seen_[0].rows[1].substr(7, 1), "\x10") << seen_[0].rows[1];
  // Again: unmarked.
  EXPECT_EQ(seen_[1].status, "Read All - Msg 2 of 30 (28 left) [Tb]");
  EXPECT_EQ(seen_[1].rows[1].substr(7, 1), " ");
  // The menu from the reader: all marked.
  EXPECT_EQ(marked().size(), 30u);
  EXPECT_EQ(seen_[2].status, "Read All - Msg 2 of 30 (28 left) [Tb] 30 marked");
}

}  // namespace

namespace {

TEST_F(MsgListTest, AMessageThatCannotBeReadShowsAsAnEmptyRow) {
  // The index entry of message 2 points far past the end of the header file.
  std::string index = jamfixture::read_file(home() + "jam/one.jdx");
  ASSERT_GE(index.size(), 16u);
  for (int i = 12; i < 16; ++i) index[static_cast<size_t>(i)] = '\x7f';
  jamfixture::write_file(home() + "jam/one.jdx", index);
  run({kF2, kKeyDown, kKeyDown, kF2, kKeyEnter, kF2});
  ASSERT_EQ(seen_.size(), 3u);
  const Seen& list = seen_[0];
  EXPECT_TRUE(has(list.rows[2], "Subject 01")) << list.rows[2];
  EXPECT_FALSE(has(list.rows[3], "Subject")) << "nothing of another message: " << list.rows[3];
  EXPECT_TRUE(has(list.rows[4], "Subject 03")) << list.rows[4];
  EXPECT_EQ(seen_[1].status, "Lister - Msg 3 of 30 (27 left)") << "the bar moves over it";
  EXPECT_EQ(seen_[2].position, 3u);
}

}  // namespace
