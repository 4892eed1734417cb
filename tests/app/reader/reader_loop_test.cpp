// The reader's main loop on the cell grid, driven by key scripts over two
// small JAM echo areas: entering an area from the picker, next and
// previous, the page key at the end of a message, the display switches,
// go-to by number, leaving for the area list and coming back, stepping
// areas, the twit skip, quitting; and the command table's coverage of the
// reader's command numbers.

#include "app/reader/reader_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/keys/command_ids.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_dispatch.h"
#include "app/reader/viewer.h"
#include "app/config/area_definitions.h"
#include "app/core/run_options.h"
#include "app/scan/current_area.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "app/text/msgload.h"
#include "app/screens/arealist_fixture.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/sounds.h"
#include "support/config_fixture.h"
#include "support/keyboard_fixture.h"
#include "yall/strutil.h"
#include "ymb3/jam_layout.h"
#include "ymb3/msgrecord.h"

namespace {

using arealist_test::ArealistTest;
using arealist_test::snapshot_action;

constexpr KeyCode kF2 = 0x3C00;
constexpr KeyCode kCtrlQ = 0x1011;

// Counts the bells of the sounds (a terminal rings them).
class RingCounter : public platform::Presenter {
 public:
  bool is_terminal() const override { return true; }
  void bell() override { ++bells; }
  int bells = 0;
};

struct Letter {
  const char* from;
  const char* subject;
  const char* text;
  uint32_t reply_to = 0, reply_first = 0;
};

// What one F2 saw.
struct Seen {
  std::string echoid;
  std::string subject;  // header row 4
  std::string body;     // the body rows, joined by "|"
  uint32_t position = 0;
  int32_t one_unread = 0;  // ECHO.ONE's unread count as of its last refresh
};

class ReaderLoopTest : public ArealistTest {
 protected:
  void SetUp() override {
    ArealistTest::SetUp();
    InstallTextEngine();
    InstallAreaSelector();
    ResetRunOptions();
    reading_state() = ReadingState{};
    navigation_hooks() = NavigationHooks{};
    reader_hooks = ReaderHooks{};
    InstallReaderHooks();
    base("one", {{"Anna", "First", "Hello\rAB> one\rAB> two\rAB> three\rBye\r"},
                 {"Bert", "Second", "Two\r"},
                 {"Carl", "Third", "Three\r"}});
    base("two", {{"Dora", "Other first", "Other\r"}, {"Emil", "Other second", "Other two\r"}});
    snapshot_action() = [this] { seen_.push_back(look()); };
  }
  void TearDown() override {
    ReaderHeaderView().close_view();
    ReaderBodyView().close_view();
    reader_hooks = ReaderHooks{};
    navigation_hooks() = NavigationHooks{};
    menu_hooks.redraw_header = nullptr;
    menu_hooks.redraw_body = nullptr;
    reading_state() = ReadingState{};
    ResetRunOptions();
    platform::set_presenter(nullptr);
    message_text_hooks() = MessageTextHooks{};
    kludge_hooks() = KludgeHooks{};
    ArealistTest::TearDown();
  }

  void base(const std::string& name, const std::vector<Letter>& letters) {
    jamfixture::Base b;
    uint32_t serial = 1;
    for (const Letter& l : letters) {
      jamfixture::Message m;
      m.attribute = kJamTypeEcho;
      m.subfields = {{kJamOAddress, "2:5020/1"}, {kJamSenderName, l.from}, {kJamReceiverName, "All"},
                     {kJamSubject, l.subject}, {kJamMsgId, "2:5020/1 " + std::to_string(serial++)}};
      m.text = l.text;
      m.reply_to = l.reply_to;
      m.reply_1st = l.reply_first;
      b.add(m);
    }
    b.write(home() + "jam/" + name);
  }

  // Console keys that come after the start-up scan (which queues the keys
  // typed while it runs): F2 as 0, Ctrl-Q as 'Q', others as given.
  void console(std::initializer_list<int> keys) {
    const uint64_t later = clock_.monotonic_ms() + 1000;
    for (int k : keys) {
      if (k == 0) keys_.push_at(later, 0x71, 0);
      else if (k == 'Q') keys_.push_at(later, 'Q', 0x11, platform::kLeftCtrl);
      else keys_.push_at(later, static_cast<uint16_t>(k), 0);
    }
  }

  void setup(const std::string& extra = "") {
    // In the order of the definitions, before and after scans.
    configure("AREASCAN *\nAREAORDERSPEC O\nORDERAFTERSCAN O\n"
              "AREADEF ECHO.ONE \"Echo one\" 0 ECHO JAM " + home() + "jam/one\n"
              "AREASEP SEP1 \"--- more ---\" 0 ECHO\n"
              "AREADEF ECHO.TWO \"Echo two\" 0 ECHO JAM " + home() + "jam/two\n" + extra);
    for (const auto& [event, tune] : {std::pair{kEventSayBiBi, "SayBiBi"}, std::pair{kEventEndOfMsgs, "TheEnd"}}) {
      EventSoundEntry& e = g_config->event_sounds.append();
      e.event = event;
      e.enabled = 1;
      ParseSoundSpec(e.sound, tune);
    }
    platform::set_presenter(&bells_);
    // What start-up's cache writing does for the AREASCAN patterns.
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) g_area_catalog->areas[i]->driver->scan_flags |= kScanFlagAreaScan;
  }

  static Seen look() {
    Seen s;
    if (Area* a = CurrentArea()) {
      s.echoid = a->echoid();
      s.position = a->driver->lastread_index;
    }
    if (Area* one = AreaByEcho("ECHO.ONE")) s.one_unread = one->last_unread;
    s.subject = row(4);
    for (int r = 6; r < 24; ++r) {
      std::string text = row(r);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!text.empty()) s.body += (s.body.empty() ? "" : "|") + text;
    }
    return s;
  }

  // Keys: printable characters typed, and codes as they are.
  static void keys(std::initializer_list<KeyCode> codes) {
    for (KeyCode k : codes) StuffKey(k);
  }
  static void type(const char* text) {
    for (const char* p = text; *p; ++p) StuffKey(key(*p));
  }
  static KeyCode key(char c) { return keyboard_test::typed_key(c); }

  // Runs the reader over the queued keys; the status texts it set are kept.
  void run() {
    ReaderLoop();
    statuses_ = services_.statuses;
  }
  bool status_seen(const std::string& text) const {
    for (const std::string& s : statuses_)
      if (s == text) return true;
    return false;
  }
  static bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

  RingCounter bells_;
  std::vector<Seen> seen_;
  std::vector<std::string> statuses_;
};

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

// Killing without a way to delete: the notice stays and a key is read.
TEST_F(ReaderLoopTest, TwitKillWithoutDeletionWaitsForAKey) {
  setup("TWITSENDER Bert\nTWITHANDLING Kill\n");
  keys({kKeyEnter, kKeyRight, kF2, kKeyRight, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_TRUE(has(seen_[0].body, "Killing Twit Message...")) << seen_[0].body;
  EXPECT_TRUE(has(seen_[1].subject, "Third")) << seen_[1].subject;
}

// A deletion that reports success but leaves the message (a locked base)
// does not make the loop kill it again and again.
TEST_F(ReaderLoopTest, TwitKillThatLeavesTheMessageWaitsForAKey) {
  setup("TWITSENDER Bert\nTWITHANDLING Kill\n");
  static int calls;
  calls = 0;
  reader_hooks.twit_delete = [](Area&, MsgRecord&) { return ++calls > 0; };
  keys({kKeyEnter, kKeyRight, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(has(seen_[0].body, "Killing Twit Message...")) << seen_[0].body;
}

TEST_F(ReaderLoopTest, TwitKillDeletesThroughTheHook) {
  setup("TWITSENDER Bert\nTWITHANDLING Kill\n");
  static std::vector<uint32_t> killed;
  killed.clear();
  // The stand-in deletion moves the position on, as a deleted message would.
  reader_hooks.twit_delete = [](Area& a, MsgRecord& m) {
    killed.push_back(m.msgno);
    SetReadingPosition(a, a.driver->lastread_index + 1);
    return true;
  };
  keys({kKeyEnter, kKeyRight, kF2, kCtrlQ});
  run();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(killed.size(), 1u);
  EXPECT_TRUE(has(seen_[0].subject, "Third")) << seen_[0].subject;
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
