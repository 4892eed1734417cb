// The small menus and the pull-down menu on the cell grid with scripted
// keys: answers by quick key, by the bar and by Esc; the choices the menus
// remember from one call to the next (sequences of calls, one row each);
// the marked-or-current start by the setting and the marked count; the
// write menu's header item; the import menu's charset item; the pull-down
// tree's commands and their push into the key queue; the area list's range
// menus with the scan form's extra items.

#include "app/core/run_values.h"
#include "app/ui/menus.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/keys/command_ids.h"
#include "app/qwk/qwk_setup.h"
#include "menus_fixture.h"
#include "yall/services.h"
#include "yall/video.h"

namespace {

using menus_test::MenusTest;

// The rows of a table run in order against the same remembered state, so moving or removing one
// can change what the rows after it must answer.
struct Call {
  const char* keys;
  int answer;
};

// ---- copy, move or forward -----------------------------------------------------------------------

TEST_F(MenusTest, CopyMoveRemembersTheActionAndForgetsItWhenLeftWithout) {
  // Enter takes the item the bar starts on and so reveals what was remembered. After m it answers
  // Move and after C it answers Copy, but both Esc and q drop the memory, and the next Enter is
  // back on Forward. In the last row Down goes from Forward to Move.
  const Call calls[] = {
      {"{Enter}", kActionForward},  // the first start
      {"m", kActionMove},          {"{Enter}", kActionMove},  {"C", kActionCopy},    {"{Enter}", kActionCopy},
      {"{Esc}", -1},               {"{Enter}", kActionForward},                         {"c", kActionCopy},
      {"q", -1},                   {"{Enter}", kActionForward}, {"{Down}{Enter}", kActionMove},
  };
  for (const Call& c : calls) EXPECT_EQ(answer([&] { return CopyMoveMenu(menu_); }, c.keys), c.answer) << c.keys;
  // The screen checks after the loop see only the last run, because answer() clears shown_ at the
  // start of each call. Column 0 is the frame, so item text is compared from column 1.
  EXPECT_EQ(shown_.status, "Copy, Move or Forward this message");
  EXPECT_TRUE(corner_at(shown_, 6, 0));
  EXPECT_TRUE(shown_.has(6, " Action "));
  EXPECT_EQ(shown_.row(7).substr(1, 13), " Forward Msg ");
  EXPECT_EQ(shown_.row(10).substr(1, 13), " Quit  / ESC ");
}

// ---- marked or current --------------------------------------------------------------------------

class MarkedOrCurrentTest : public MenusTest {
 protected:
  // The base SetUp resets menu_hooks, so the hook can only be installed after it.
  void SetUp() override {
    MenusTest::SetUp();
    area_.reset(NewArea(kFormatJam));
    current_ = area_.get();
    menu_hooks.current_area = [] { return current_; };
  }
  // The pointer is cleared before the area is freed, so the hook, still installed until the base
  // TearDown, cannot hand out a dead area.
  void TearDown() override {
    current_ = nullptr;
    area_.reset();
    MenusTest::TearDown();
  }
  // Replaces the marks rather than adding to them: mark(3) leaves 10, 20 and 30. The menu's status
  // shows only how many there are.
  void mark(int count) {
    area_->marked.Clear();
    for (int n = 1; n <= count; ++n) area_->marked.InsertSorted(static_cast<uint32_t>(n * 10));
  }
  int ask(const char* keys) { return answer([&] { return AskMarkedOrCurrent(menu_, " Delete "); }, keys); }

  std::unique_ptr<Area> area_;
  // Static because the hook is a lambda without captures and has no fixture object to go through.
  static Area* current_;
};
Area* MarkedOrCurrentTest::current_ = nullptr;

// With -1 the marks decide: none starts on Current (0), one or more on Marked (1). Settings 1 and
// 0 fix the start whatever the count, so 1 starts on Marked with no marks and 0 on Current with
// two. The status changes between singular and plural at one.
TEST_F(MarkedOrCurrentTest, TheSettingChoosesTheStartAndTheStatusCountsTheMarks) {
  const struct {
    int setting;
    int marked;
    int enter;  // the answer of Enter, that is the item the bar starts on
    const char* status;
  } cases[] = {
      {-1, 0, 0, "0 messages are marked"}, {-1, 1, 1, "1 message is marked"}, {-1, 3, 1, "3 messages are marked"},
      {1, 0, 1, "0 messages are marked"},  {0, 2, 0, "2 messages are marked"},
  };
  for (const auto& c : cases) {
    g_config->marked_or_current = c.setting;
    mark(c.marked);
    EXPECT_EQ(ask("{Enter}"), c.enter) << c.status;
    EXPECT_EQ(shown_.status, c.status);
  }
  EXPECT_TRUE(shown_.has(6, " Delete "));
  EXPECT_EQ(shown_.row(7).substr(1, 13), " Marked Msgs ");
  EXPECT_EQ(shown_.row(8).substr(1, 13), " Current Msg ");
  EXPECT_EQ(shown_.row(9).substr(1, 13), " Quit  / ESC ");

  // The area still holds the two marks of the last row, so the count of 0 here comes from the
  // missing hook alone.
  menu_hooks.current_area = nullptr;
  g_config->marked_or_current = -1;
  EXPECT_EQ(ask("{Enter}"), 0) << "without a current area nothing is marked";
  EXPECT_EQ(shown_.status, "0 messages are marked");
}

// Quit and Esc both return -1 but differ in what they leave behind. After q the bar starts on
// Quit, so Enter answers -1 again; after Esc nothing is remembered and Enter answers 1, the first
// item.
TEST_F(MarkedOrCurrentTest, AnyOtherSettingStartsOnTheLastAnswer) {
  g_config->marked_or_current = 2;
  mark(1);
  const Call calls[] = {
      {"{Enter}", 1},  // nothing answered yet: the first item
      {"c", 0},     {"{Enter}", 0}, {"m", 1}, {"{Enter}", 1},
      {"q", -1},    {"{Enter}", -1},  // the last answer was Quit
      {"{Esc}", -1}, {"{Enter}", 1},   // after Esc there is none again
  };
  for (const Call& c : calls) EXPECT_EQ(ask(c.keys), c.answer) << c.keys;
}

// ---- write to ------------------------------------------------------------------------------

TEST_F(MenusTest, WriteToRemembersTheTargetAndItsHeaderItemFlipsInPlace) {
  // The answer is the target plus kWriteNoHeader while the header is off. The flag outlives each
  // call: hd turns it off, so the following Enter still carries it, and hhp flips it on and off
  // again. The h before Esc turns it on, and Esc forgets the target without undoing that flip.
  const Call calls[] = {
      {"{Enter}", kWriteToFile},
      {"p", kWriteToPrinter},
      {"{Enter}", kWriteToPrinter},
      {"c", kWriteToClipboard},
      {"hd", kWriteToFile + kWriteNoHeader},     // the item keeps the menu open
      {"{Enter}", kWriteToFile + kWriteNoHeader},  // the flag stays as left
      {"hhp", kWriteToPrinter + kWriteNoHeader},   // twice: as it was
      {"h{Esc}", -1},                              // flipped back on; the target forgotten
      {"{Enter}", kWriteToFile},
  };
  for (const Call& c : calls) EXPECT_EQ(answer([&] { return WriteToMenu(menu_); }, c.keys), c.answer) << c.keys;
  EXPECT_TRUE(WriteWithHeader());
  EXPECT_EQ(shown_.status, "Write Msg(s) to File or Printer");
  EXPECT_TRUE(shown_.has(6, " Write To: "));
  EXPECT_EQ(shown_.row(10).substr(1, 17), " Use Header: YES ");
}

// Works without answer(), which installs its own snapshot action and takes a single picture. Here
// the first F2 fills before and the second, after the flip, fills after; the emptiness of before
// tells them apart.
TEST_F(MenusTest, WriteToShowsTheFlippedHeaderAtOnce) {
  std::string before, after;
  ui_test::snapshot_action() = [&] { (before.empty() ? before : after) = row(10); };
  script("{F2}h{F2}{Esc}");
  EXPECT_EQ(WriteToMenu(menu_), -1);
  EXPECT_EQ(before.substr(1, 17), " Use Header: YES ");
  EXPECT_EQ(after.substr(1, 17), " Use Header: NO  ");
  EXPECT_FALSE(WriteWithHeader());
  // The Esc above dropped the target but kept the flipped flag, so the clipboard answer carries
  // kWriteNoHeader.
  EXPECT_EQ(answer([&] { return WriteToMenu(menu_); }, "c"), kWriteToClipboard + kWriteNoHeader);
  EXPECT_EQ(shown_.row(10).substr(1, 17), " Use Header: NO  ");
}

// ---- marking ------------------------------------------------------------------------------------

TEST_F(MenusTest, MarkRemembersTheChoiceButNotAnEsc) {
  // Unlike the copy and write menus, an Esc here leaves the memory alone: after t, Enter still
  // answers kMarkText on both sides of the Esc. Quit is an ordinary choice and is remembered, so
  // the Enter after q answers kMarkQuit until Home moves the bar to the first item.
  const Call calls[] = {
      {"{Enter}", kMarkPersonal}, {"t", kMarkText},      {"{Enter}", kMarkText},  {"{Esc}", -1},
      {"{Enter}", kMarkText},     {"G", kMarkToggle},    {"m", kMarkRange},       {"q", kMarkQuit},
      {"{Enter}", kMarkQuit},     {"{Home}{Enter}", kMarkPersonal},
  };
  for (const Call& c : calls) EXPECT_EQ(answer([&] { return MarkMenu(menu_); }, c.keys), c.answer) << c.keys;
  EXPECT_EQ(shown_.status, "Message Marking");
  EXPECT_TRUE(shown_.has(6, " Mark What? "));
  EXPECT_EQ(shown_.row(7).substr(1, 24), " Your personal mail     ");
  EXPECT_EQ(shown_.row(17).substr(1, 24), " Quit             / ESC ");
}

// ---- import -------------------------------------------------------------------------------------

int picker_calls = 0;

TEST_F(MenusTest, ImportAnswersTheKindAndHidesTheCursorMeanwhile) {
  // Esc has its own answer, -101, apart from the 6 of the Nothing / Quit item. In the last row s
  // matches no item, the menu stays open, and the Esc of the dry key source ends it with -101.
  const Call calls[] = {
      {"{Esc}", -101}, {"{Enter}", 0}, {"t", 0}, {"q", 1}, {"u", 2}, {"m", 3}, {"c", 4}, {"n", 6},
      {"s", -101},  // one character-set pair or none: no charset item
  };
  bool hidden = false;
  for (const Call& c : calls) {
    // The cursor has to be sampled while the menu is open, so this loop replaces the snapshot
    // action of answer() and calls capture() itself to keep shown_ filled.
    ui_test::snapshot_action() = [&] {
      capture();
      hidden = CursorIsHidden();
    };
    script(std::string("{F2}") + c.keys);
    EXPECT_EQ(ImportMenu(menu_), c.answer) << c.keys;
    EXPECT_TRUE(hidden) << c.keys;
    EXPECT_FALSE(CursorIsHidden()) << c.keys;
  }
  EXPECT_TRUE(shown_.has(6, " Import "));
  EXPECT_EQ(shown_.row(12).substr(1, 16), " Nothing / Quit ");

  // The menu has to put back the cursor state it found; simply showing the cursor at the end would
  // pass the loop above but fail here.
  HideCursor();
  EXPECT_EQ(answer([&] { return ImportMenu(menu_); }, "t"), 0);
  EXPECT_TRUE(CursorIsHidden()) << "a hidden cursor stays hidden";
}

// With two table entries the charset item appears in row 12, where Nothing / Quit stood before.
// Choosing it runs the picker without ending the menu.
TEST_F(MenusTest, ImportsCharsetItemRunsThePickerAndGoesBackToTheFirstItem) {
  g_config->charset_tables.append();
  g_config->charset_tables.append();
  picker_calls = 0;
  // Counts the call and then yields 1, through the comma operator.
  menu_hooks.pick_charset_pair = [] { return ++picker_calls, 1; };
  EXPECT_EQ(answer([&] { return ImportMenu(menu_); }, "s{Enter}"), 0);
  EXPECT_EQ(picker_calls, 1);
  EXPECT_EQ(shown_.row(12).substr(1, 16), " Use Charset..  ");
  // End goes to the quit item and Up to the charset item above it. Enter runs the picker and the
  // bar returns to the first item, so Down and Enter take the second one, which answers 1.
  EXPECT_EQ(answer([&] { return ImportMenu(menu_); }, "{End}{Up}{Enter}{Down}{Enter}"), 1);
  EXPECT_EQ(picker_calls, 2);
}

// ---- the pull-down menu -------------------------------------------------------------------------

TEST_F(MenusTest, PullDownAnswersTheCommandOfTheItemChosen) {
  // The first letter opens a drop-down and the next picks in it; eo opens a submenu with letters
  // of its own, so q means a different command in eq and eoq. In the row with Right and two Downs,
  // the first Down only opens Edit on its first item and the second moves to the quote reply. In
  // the last row End lands on the submenu item, the fourth, and Up reaches the comment above it.
  const Call calls[] = {
      {"{Esc}", -1},
      {"ms", cmd::READERSHELL},
      {"mq", cmd::READERQUIT},
      {"ee", cmd::READERWRITENEW},
      {"eq", cmd::READERQUOTEREPLY},
      {"ec", cmd::READERCOMMENT},
      {"eoq", cmd::READQUOTEINAREA},
      {"eoc", cmd::READCOMMENTINAREA},
      {"co", cmd::READERPICKORIGIN},
      {"cu", cmd::READERPICKUSERNAME},
      {"ca", cmd::READERPICKADDRESS},
      {"cm", cmd::READEREDITATTRIBUTES},
      {"ct", cmd::READERPICKTEMPLATE},
      {"uc", cmd::READERCOPYMOVESEND},
      {"ul", cmd::READERLISTMESSAGES},
      {"uw", cmd::READERWRITEOUT},
      {"uf", cmd::READERREQUESTFILES},
      {"hg", -1},
      {"ha", -1},
      {"h{Down}{Enter}", -1},  // the separator is passed over: About
      {"e{Esc}", -1},
      {"eo{Esc}", -1},
      {"{Enter}{Enter}", cmd::READERSHELL},
      {"{Right}{Down}{Down}{Enter}", cmd::READERQUOTEREPLY},
      {"{Enter}{Right}{Enter}", cmd::READERWRITENEW},  // Right in an open drop-down opens the next
      {"c{Left}{End}{Up}{Enter}", cmd::READERCOMMENT},  // Left opens the drop-down before
  };
  for (const Call& c : calls) EXPECT_EQ(answer([&] { return PullDownMenu(menu_); }, c.keys), c.answer) << c.keys;
}

TEST_F(MenusTest, PullDownIsABarAcrossTheScreenAtRowSixWithDropDownsBelow) {
  std::vector<std::string> rows;
  int bar_attr_at_end = -1, bar_attr_at_start = -1;
  // Column 6 is where Edit begins, since Main with its blanks fills columns 0 to 5. It is the
  // selected item once e is typed, and its drop-down's left frame stands in the same column.
  ui_test::snapshot_action() = [&] {
    rows.clear();
    for (int r = 0; r < 25; ++r) rows.push_back(row(r));
    bar_attr_at_start = attr_at(6, 6);
    bar_attr_at_end = attr_at(6, 79);
  };
  script("e{F2}{Esc}");
  EXPECT_EQ(PullDownMenu(menu_), -1);
  EXPECT_EQ(rows[6].substr(0, 32), " Main  Edit  Change  Util  Help ");
  EXPECT_EQ(bar_attr_at_end, 0x1B) << "the bar's colour runs to the right edge";
  EXPECT_NE(bar_attr_at_start, 0x1B) << "the selected bar item";
  EXPECT_EQ(static_cast<uint8_t>(rows[7][6]), 0xDA) << "Edit's drop-down hangs under it";
  // The frame's top is row 7, so items start in row 8 and the fourth, whose > marks a submenu, is
  // in row 11.
  EXPECT_EQ(rows[8].substr(7, 19), " Enter new msg     ");
  EXPECT_EQ(rows[11].substr(7, 19), " Other area reply >");
  EXPECT_EQ(row(6), std::string(80, ' '));
}

// The first run avoids answer(), which expects an empty queue as soon as the menu returns, while a
// chosen command is waiting there. ReadKey takes it out again. The two runs that answer -1 can use
// answer(), whose check then shows that nothing was pushed.
TEST_F(MenusTest, ThePullDownCommandGoesIntoTheKeyQueue) {
  script("eq");
  EXPECT_EQ(RunPullDownMenu(menu_), cmd::READERQUOTEREPLY);
  EXPECT_EQ(ReadKey(0), cmd::READERQUOTEREPLY);
  EXPECT_EQ(keyboard_state.queue, nullptr);
  EXPECT_EQ(answer([&] { return RunPullDownMenu(menu_); }, "{Esc}"), -1);
  EXPECT_EQ(answer([&] { return RunPullDownMenu(menu_); }, "hg"), -1);
}

// ---- the area list's range menus ----------------------------------------------------------------

struct RangeMenu {
  const char* label;
  int (*run)(MenuBuilder&);
  const char* title;
  const char* all;
  const char* quit;
};
// ScanMenu takes an extra flag, so these two give it the one-argument shape of RangeMenu::run.
// Their addresses also tell the test below which rows are scan forms.
int scan_areas(MenuBuilder& menu) { return ScanMenu(menu, false); }
int scan_pm(MenuBuilder& menu) { return ScanMenu(menu, true); }

TEST_F(MenusTest, EachRangeMenuAnswersAllMarkedCurrentOrNone) {
  const RangeMenu menus[] = {
      {"scan", scan_areas, " Scan Areas ", " Scan All       ", " No Scan  / ESC "},
      {"scan pm", scan_pm, " Scan PM ", " Scan All       ", " No Scan  / ESC "},
      {"heat", HeatMenu, " Heat Areas ", " Heat All      ", " No Heat / ESC "},
      {"zap", ZapMenu, " Zap Areas ", " Zap All      ", " No Zap / ESC "},
      {"drop marks", DropMarksMenu, " Drop Msg Marks ", " Drop All       ", " No Drop / ESC  "},
      {"catch up", CatchUpMenu, " Catch-Up Areas ", " Catch All      ", " No Catch / ESC "},
  };
  const Call calls[] = {
      {"a", kScopeAll}, {"m", kScopeMarked}, {"c", kScopeCurrent}, {"n", kScopeNone}, {"{Esc}", kScopeNone},
  };
  // The screen checks after the inner loop look at the picture of its last call, the Esc row.
  // Letters a menu does not know leave it open until the dry key source sends Esc, which is why u
  // answers kScopeNone outside the scan forms.
  for (const RangeMenu& m : menus) {
    for (const Call& c : calls) EXPECT_EQ(answer([&] { return m.run(menu_); }, c.keys), c.answer) << m.label << c.keys;
    EXPECT_TRUE(corner_at(shown_, 1, 2)) << m.label;
    EXPECT_TRUE(shown_.has(1, m.title)) << m.label;
    EXPECT_EQ(shown_.row(2).substr(3, std::strlen(m.all)), m.all) << m.label;
    const bool scan = m.run == scan_areas || m.run == scan_pm;
    // Items start in row 2, so all, marked and current put the quit item in row 5. The scan form
    // has matching, unscanned and group in between: 5 + 3 = 8.
    const int quit_row = scan ? 8 : 5;
    EXPECT_EQ(shown_.row(quit_row).substr(3, std::strlen(m.quit)), m.quit) << m.label;
    // The scan form starts on its first item, the others on current.
    EXPECT_EQ(answer([&] { return m.run(menu_); }, "{Enter}"), scan ? kScopeAll : kScopeCurrent) << m.label;
    // Only the scan form has the kinds of scan.
    EXPECT_EQ(answer([&] { return m.run(menu_); }, "u"), scan ? kScopeUnscanned : kScopeNone) << m.label;
  }
}

TEST_F(MenusTest, TheScanFormsFurtherItems) {
  const Call calls[] = {
      {"t", kScopeMatching}, {"u", kScopeUnscanned}, {"g", kScopeGroup},
      {"q", kScopeNone},  // no QWK import directory: no QWK item
      {"s", kScopeNone},  // no SOUP import directory: no SOUP item
  };
  for (const Call& c : calls) EXPECT_EQ(answer([&] { return ScanMenu(menu_, false); }, c.keys), c.answer) << c.keys;
  EXPECT_EQ(shown_.row(5).substr(3, 16), " Scan Matching  ");
  // 0xC0 is the frame's lower left corner. In row 9 it follows directly on the quit item in row 8,
  // so no packet item was added.
  EXPECT_EQ(static_cast<uint8_t>(shown_.row(9)[2]), 0xC0) << "nothing below the quit item";

  // Text in this buffer moves the scan form's start from all to matching; the heat menu ignores it
  // and still starts on current.
  std::snprintf(arealist_search_text, sizeof arealist_search_text, "%s", "fido");
  EXPECT_EQ(answer([&] { return ScanMenu(menu_, true); }, "{Enter}"), kScopeMatching) << "typed text starts on matching";
  EXPECT_EQ(answer([&] { return HeatMenu(menu_); }, "{Enter}"), kScopeCurrent);
  // The buffer is global and would otherwise change the start of scan menus opened later.
  arealist_search_text[0] = 0;
}

TEST_F(MenusTest, TheScanFormOffersPacketsWithTheirImportDirectories) {
  g_qwk_setup->import_dir("/tmp/qwk-in");
  // The packet item opens a submenu with i for import and e for export. Leaving from inside it
  // takes two Escs, one for the submenu and one for the menu; answer() would report the second as
  // left over if the first closed both. Without a SOUP directory s still matches nothing.
  const Call qwk_only[] = {{"qi", kScopeQwkImport}, {"qe", kScopeQwkExport}, {"q{Esc}{Esc}", kScopeNone}, {"s", kScopeNone}};
  for (const Call& c : qwk_only) EXPECT_EQ(answer([&] { return ScanMenu(menu_, false); }, c.keys), c.answer) << c.keys;
  EXPECT_EQ(shown_.row(8).substr(3, 11), " QWK Packet");

  std::snprintf(g_config->soup_import_dir, sizeof g_config->soup_import_dir, "%s", "/tmp/soup-in/");
  // With both directories set, SOUP comes below QWK, in row 9 under row 8, and End still reaches
  // the quit item.
  const Call both[] = {{"si", kScopeSoupImport}, {"se", kScopeSoupExport}, {"qi", kScopeQwkImport}, {"{End}{Enter}", kScopeNone}};
  for (const Call& c : both) EXPECT_EQ(answer([&] { return ScanMenu(menu_, false); }, c.keys), c.answer) << c.keys;
  EXPECT_EQ(shown_.row(9).substr(3, 12), " SOUP Packet");

  std::vector<std::string> rows;
  ui_test::snapshot_action() = [&] {
    rows.clear();
    for (int r = 0; r < 25; ++r) rows.push_back(row(r));
  };
  script("s{F2}{Esc}{Esc}");
  EXPECT_EQ(ScanMenu(menu_, false), kScopeNone);
  bool titled = false;
  // All rows are searched, so the test does not depend on where the submenu is placed.
  for (const std::string& r : rows) titled = titled || r.find(" SOUP Packet ") != std::string::npos;
  EXPECT_TRUE(titled) << "the submenu's title";
}

TEST_F(MenusTest, TheScanListsEntriesAnswerTheListAndBecomeItsCurrentEntry) {
  if (!g_area_catalog) CreateAreaCatalog();
  YAreaListScan& list = g_area_catalog->scanlist;
  // An entry's name is an item string: its first character is the quick key.
  for (const char* s : {"FFidonet", "fido.lst", "LLocal", "local.lst -delete"}) list.AddString(s);
  // All entries give the same answer, kScopeScanList, and scanlist_current tells which one was
  // meant. End and Up reach Local, the last entry above quit, so the index is 1. The n row leaves
  // the index as the row before set it.
  const struct {
    const char* keys;
    int answer;
    int current;
  } cases[] = {{"l", kScopeScanList, 1}, {"f", kScopeScanList, 0}, {"{End}{Up}{Enter}", kScopeScanList, 1}, {"n", kScopeNone, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(answer([&] { return ScanMenu(menu_, false); }, c.keys), c.answer) << c.keys;
    EXPECT_EQ(g_area_catalog->scanlist_current, c.current) << c.keys;
  }
  EXPECT_EQ(shown_.row(8).substr(3, 7), "Fidonet");
  EXPECT_EQ(shown_.row(9).substr(3, 5), "Local");
  // The catalog is global, so the entries added here go away with it; list refers into it and is
  // not used after this.
  DestroyAreaCatalog();
}

}  // namespace
