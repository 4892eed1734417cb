// Area scans on real JAM bases and *.MSG directories: the counts, unread
// and personal-mail figures the area list shows, the choice of areas by
// each criterion and by the scan lists, the start-up scan and -NOSCAN, the
// list file, Esc at the console, sorting before a scan and the current area.

#include <gtest/gtest.h>

#include "app/app_exit.h"
#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/core/run_options.h"
#include "app/core/run_values.h"
#include "app/scan/area_scan.h"
#include "app/scan/current_area.h"
#include "scan_fixture.h"
#include "yall/keyboard.h"
#include "yall/platform/console.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

using Names = std::vector<std::string>;

// Five messages, last read at 2: the unread 3 and 5 are to the user, 1 is
// to the user but read before, 4 is to the second name (personal only
// with ALLNAMES).
std::vector<TestMessage> MixedMail() {
  // The last name is in small letters and still counts as the user's, so names are compared
  // without regard to case. With the last read at 2 that makes three unread messages, two of them
  // to the user.
  return {{"Test User", false}, {"All", false}, {"Test User", false}, {"Second Name", false}, {"test user", false}};
}

TEST_F(ScanTest, CountsUnreadAndPersonalMailOfEachFormat) {
  struct Case {
    const char* label;
    bool jam;
    bool personal;
    int32_t options;
    int32_t pm_list;      // the personal-mail list left in the area
    int32_t pm_count;     // its count as the area list shows it
  };
  // The list and its count part ways under LISTONLY: the count stays at 2 for the area list, while
  // the list itself is left empty. A count scan leaves both at 0.
  const Case cases[] = {
      {"JAM, count scan", true, false, 0, 0, 0},
      {"JAM, personal-mail scan", true, true, 0, 2, 2},
      {"JAM, personal-mail scan, LISTONLY", true, true, kPmScanListOnly, 0, 2},
      {"*.MSG, count scan", false, false, 0, 0, 0},
      {"*.MSG, personal-mail scan", false, true, 0, 2, 2},
      {"*.MSG, personal-mail scan, LISTONLY", false, true, kPmScanListOnly, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case builds the same area afresh, so no state or mark of the case before can pass for a
    // result of this one.
    g_area_catalog->ResetAreas();
    g_config->personal_mail_flags = c.options;
    Area& area = c.jam ? AddJam("MIXED", MixedMail(), 2) : AddFido("MIXED", MixedMail(), 2);
    area.marked.AppendNumber(4);

    // Starts with figures that are not 0 to show that a scan adds to them: 10 messages become 12
    // and 1 area becomes 2, or both stay as they are in a count scan.
    PersonalMailFound found{10, 1};
    EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanAll, -1, c.personal, found));
    EXPECT_EQ(area.msgnos.count_mirror, 5);
    // Two of the five messages are read, so unread() is 5 - 2 = 3. The first unread message is
    // also number 3, which makes the next two figures alike.
    EXPECT_EQ(area.driver->lastread_index, 2u);
    EXPECT_EQ(area.unread(), 3);
    EXPECT_EQ(area.last_unread, 3);
    EXPECT_EQ(area.marks & 1, 1) << "the new-mail mark";
    EXPECT_EQ(area.marked.count, 1) << "a scan keeps the marks the last-read file brought";
    EXPECT_EQ(area.pmlist.count, c.pm_list);
    EXPECT_EQ(area.pmlist.count_mirror, c.pm_count);
    EXPECT_EQ(area.state & kAreaScanned, kAreaScanned);
    EXPECT_EQ((area.state & kAreaPmScanned) != 0, c.personal);
    // The scan closes what it opened; a count left above 0 would mean that the base is still held
    // open.
    EXPECT_EQ(area.driver->open_count, 0);
    EXPECT_EQ(found.messages, 10u + (c.personal ? 2u : 0u)) << "the totals are added to";
    EXPECT_EQ(found.areas, c.personal ? 2u : 1u);
  }
}

TEST_F(ScanTest, TheStatusLineNamesTheAreaBeingScanned) {
  AddJam("FIRST", Plain(1));
  AddJam("SECOND", Plain(1));
  PersonalMailFound found;
  ScanAreas(*g_area_catalog, kScanAll, -1, false, found);
  // The text is not cleared at the end, so it still names the last area of the walk.
  EXPECT_STREQ(StatusText(), "Scanning Area: SECOND");
}

// A terminal so slow that each showing of the screen takes 25 ms: the walk
// shows it at every area, each time with the area it has reached.
class SlowTerminal : public platform::Presenter {
 public:
  explicit SlowTerminal(platform::FakeClock& clock) : clock_(clock) {}
  void present(const platform::Screen&) override {
    shown.emplace_back(StatusText());
    // The clock moves after the text is noted. Those 25 ms are what makes the next showing due
    // when the walk comes to the next area.
    clock_.advance_ms(25);
  }
  std::vector<std::string> shown;

 private:
  platform::FakeClock& clock_;
};

TEST_F(ScanTest, ASlowWalkShowsTheAreaItHasReached) {
  AddJam("FIRST", Plain(1));
  AddJam("SECOND", Plain(1));
  AddJam("THIRD", Plain(1));
  SlowTerminal terminal(log_.clock());
  platform::set_presenter(&terminal);
  PersonalMailFound found;
  ScanAreas(*g_area_catalog, kScanAll, -1, false, found);
  // The terminal is a local object, so the platform must let go of it before the test ends.
  platform::set_presenter(nullptr);
  ASSERT_EQ(terminal.shown.size(), 3u) << "before each area";
  // The screen is shown before the walk writes the next name, so the second showing still carries
  // FIRST and the third SECOND. What the first one carries is left open.
  EXPECT_EQ(terminal.shown[1], "Scanning Area: FIRST");
  EXPECT_EQ(terminal.shown[2], "Scanning Area: SECOND");
}

TEST_F(ScanTest, AreasWithoutPersonalMailAddNothingToTheTotals) {
  AddJam("EMPTY");
  AddJam("PUBLIC", Plain(3));
  // Addressed to the user but already read, so it adds nothing to the totals.
  AddJam("READ", {{"Test User", true}});
  PersonalMailFound found;
  ScanAreas(*g_area_catalog, kScanAll, -1, true, found);
  EXPECT_EQ(found.messages, 0u);
  EXPECT_EQ(found.areas, 0u);
  // An area counts as scanned for personal mail even when it holds none, or has no messages.
  EXPECT_EQ(PmScanned(), (Names{"EMPTY", "PUBLIC", "READ"}));
}

TEST_F(ScanTest, AnOpenAreaKeepsItsListsAndNumbers) {
  Area& area = AddJam("OPEN", MixedMail(), 1);
  // Opened before the scan, so the scan meets lists that the reader is using and must not empty or
  // reload them.
  OpenArea(area);
  area.marked.AppendNumber(3);
  PersonalMailFound found;
  ScanAreas(*g_area_catalog, kScanAll, -1, false, found);
  EXPECT_EQ(area.marked.count, 1);
  EXPECT_EQ(area.msgnos.count, 5) << "the reader's numbers stay";
  // The last read message is 1 this time, so 5 - 1 = 4 are unread.
  EXPECT_EQ(area.unread(), 4);
  CloseArea(area);
}

// The scan flags decide the start-up scan; the include lists only lift the
// exclude lists.
TEST_F(ScanTest, TheStartupScanTakesTheScanListsOnly) {
  struct Row {
    const char* echo;
    uint8_t flags;
    bool scanned, pm_scanned;                 // without the personal-mail scan
    bool scanned_with_pm, pm_scanned_with_pm;  // with STARTUP
  };
  // With STARTUP a personal area gets a personal scan; if it is on the personal exclude list it
  // gets a count scan instead, as PM.SKIPPED shows. The scan exclude list alone takes such an area
  // out altogether, yet with both exclude flags a count scan comes back. The two PM.SCANSKIPPED
  // rows hold that pair of results, so a change to the order of these checks shows up here.
  const Row rows[] = {
      {"NONE", 0, false, false, false, false},
      {"LISTED", kScanFlagAreaScan, true, false, true, false},
      {"LISTED.SKIPPED", kScanFlagAreaScan | kScanFlagScanSkip, false, false, false, false},
      {"LISTED.SKIPPED.ADDED", kScanFlagAreaScan | kScanFlagScanSkip | kScanFlagScanAdd, true, false, true, false},
      {"ADDED.ONLY", kScanFlagScanAdd, false, false, false, false},
      {"PM", kScanFlagPersonal, false, false, true, true},
      {"PM.SKIPPED", kScanFlagPersonal | kScanFlagPersonalSkip, false, false, true, false},
      {"PM.SKIPPED.ADDED", kScanFlagPersonal | kScanFlagPersonalSkip | kScanFlagPersonalAdd, false, false, true,
       true},
      {"PM.SCANSKIPPED", kScanFlagPersonal | kScanFlagScanSkip, false, false, false, false},
      {"PM.SCANSKIPPED.PMSKIPPED", kScanFlagPersonal | kScanFlagScanSkip | kScanFlagPersonalSkip, false, false,
       true, false},
      {"PM.ADDED.ONLY", kScanFlagPersonalAdd, false, false, false, false},
  };
  for (bool personal : {false, true}) {
    SCOPED_TRACE(personal ? "with the personal-mail scan" : "count scan");
    // The same rows run twice, so the areas are built anew; marks from the first pass would
    // otherwise pass for scans of the second.
    g_area_catalog->ResetAreas();
    g_config->personal_mail_flags = personal ? kPmScanAtStartup : 0;
    Names scanned, pm_scanned;
    for (const Row& r : rows) {
      AddJam(r.echo, Plain(1), 0, r.flags);
      // The expected names are gathered in the order the areas are added, which is also the order
      // of the walk.
      if (personal ? r.scanned_with_pm : r.scanned) scanned.push_back(r.echo);
      if (personal ? r.pm_scanned_with_pm : r.pm_scanned) pm_scanned.push_back(r.echo);
    }
    EXPECT_TRUE(StartupAreaScan());
    EXPECT_EQ(Scanned(), scanned);
    EXPECT_EQ(PmScanned(), pm_scanned);
    EXPECT_TRUE(AreasScannedThisRun());
  }
}

TEST_F(ScanTest, AnEmptyScanListScansNothingAtStartup) {
  AddJam("ONE", Plain(2));
  AddJam("TWO", Plain(2));
  // True means that the scan took place, not that it found areas. With no area flagged the result
  // is still true, and the run counts as scanned.
  EXPECT_TRUE(StartupAreaScan()) << "the scan ran";
  EXPECT_TRUE(Scanned().empty());
  EXPECT_TRUE(AreasScannedThisRun());
}

TEST_F(ScanTest, NoScanLeavesEveryAreaUnscanned) {
  run_options().no_scan = 1;
  // With the verbose log on, even the start line would be written, so an empty log proves that the
  // scan did not begin.
  run_options().verbose_log = 1;
  AddJam("LISTED", Plain(2), 0, kScanFlagAreaScan);
  // False sets this apart from a scan that ran and chose nothing, though LISTED has the flag that
  // would have chosen it.
  EXPECT_FALSE(StartupAreaScan());
  EXPECT_TRUE(Scanned().empty());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ScanTest, TheVerboseLogNamesEveryScan) {
  run_options().verbose_log = 1;
  g_config->personal_mail_flags = kPmScanAtStartup;
  AddJam("COUNTED", Plain(1), 0, kScanFlagAreaScan);
  AddJam("PERSONAL", Plain(1), 0, kScanFlagPersonal);
  StartupAreaScan();
  // One line for the start, then one for each area in list order, and its wording tells a count
  // scan from a personal-mail scan.
  EXPECT_EQ(log_.lines(), (Names{"- AreaScan during startup", "- ScanArea: COUNTED", "- ScanAreaPM: PERSONAL"}));
}

TEST_F(ScanTest, EachCriterionChoosesItsAreas) {
  AddJam("NET.ONE", Plain(1), 0, 0, kAreaNet, 'A');
  AddJam("FIDO.CHAT", Plain(1), 0, kScanFlagScanSkip, kAreaEcho, 'A');
  // A separator takes an index of its own: it is 2, which makes FIDO.NEWS 3 and LOCAL.NET 4. The
  // indexes used below rely on that.
  AddSeparator("--- echo areas ---");
  AddJam("FIDO.NEWS", Plain(1), 0, kScanFlagScanSkip | kScanFlagScanAdd, kAreaEcho, 'B');
  AddJam("LOCAL.NET", Plain(1), 0, 0, kAreaLocal, 'B');
  AddJam("EMAIL", Plain(1), 0, 0, kAreaNet | kAreaEmail, 'B');
  AreaCatalog::SetMark(*g_area_catalog->AreaByIndex(1), 3, true);
  AreaCatalog::SetMark(*g_area_catalog->AreaByIndex(4), 3, true);
  // An area can be marked in several sets, and the criterion looks at the current one, so this
  // must be the set the two marks went into.
  g_area_catalog->curmarkset = 3;
  // Matches the echo ids NET.ONE and LOCAL.NET without regard to case. EMAIL has the netmail type
  // but not the text in its name, so it stays out.
  copy_bounded(arealist_search_text, "net", sizeof arealist_search_text);

  struct Case {
    const char* label;
    int criterion;
    int index;
    Names scanned;
  };
  // The exclude flag of FIDO.CHAT counts for "all" and not for the marked or the group scan, which
  // both take it. The group is the one of the area at the given index: index 0 is NET.ONE in group
  // A, so FIDO.CHAT comes along.
  const Case cases[] = {
      {"all, the include list lifting the exclude list", kScanAll, -1, {"NET.ONE", "FIDO.NEWS", "LOCAL.NET", "EMAIL"}},
      {"marked", kScanMarked, -1, {"FIDO.CHAT", "LOCAL.NET"}},
      {"one", kScanOne, 3, {"FIDO.NEWS"}},
      {"one, no area named", kScanOne, -1, {}},
      {"one, an index beyond the list", kScanOne, 99, {}},
      {"matching the typed text", kScanMatching, -1, {"NET.ONE", "LOCAL.NET"}},
      {"group", kScanGroup, 0, {"NET.ONE", "FIDO.CHAT"}},
      {"group, no area named", kScanGroup, -1, {}},
      {"netmail, e-mail included", kScanNetmail, -1, {"NET.ONE", "EMAIL"}},
      {"a criterion that does not exist", 7, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ForgetScans();
    PersonalMailFound found;
    // The result tells whether an area was scanned. An index of -1 or one past the end gives false
    // and reads no area.
    EXPECT_EQ(ScanAreas(*g_area_catalog, c.criterion, c.index, false, found), !c.scanned.empty());
    EXPECT_EQ(Scanned(), c.scanned);
  }
}

TEST_F(ScanTest, UnscannedMeansNotPersonalMailScannedInThePersonalScan) {
  Area& counted = AddJam("COUNTED", Plain(1));
  Area& personal = AddJam("PERSONAL", Plain(1));
  AddJam("FRESH", Plain(1));
  // The states are set by hand, so that each area starts at a different stage without an earlier
  // scan.
  counted.state = kAreaScanned;
  personal.state = kAreaScanned | kAreaPmScanned;
  PersonalMailFound found;

  // A count scan looks for areas without kAreaScanned, and FRESH is the only one. PERSONAL shows
  // up below because of the state it was given.
  EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanUnscanned, -1, false, found));
  EXPECT_EQ(PmScanned(), (Names{"PERSONAL"})) << "only FRESH was scanned, and only for counts";
  EXPECT_EQ(Scanned(), (Names{"COUNTED", "PERSONAL", "FRESH"}));

  // The personal scan looks at the other flag, so COUNTED is due again although its messages were
  // counted before.
  EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanUnscanned, -1, true, found));
  EXPECT_EQ(PmScanned(), (Names{"COUNTED", "PERSONAL", "FRESH"}));
  EXPECT_FALSE(ScanAreas(*g_area_catalog, kScanUnscanned, -1, true, found)) << "nothing left";
}

TEST_F(ScanTest, AListFileChoosesByItsPatterns) {
  for (const char* echo : {"NETMAIL", "NET.LOCAL", "FIDO.CHAT", "FIDONEWS", "OTHER"}) AddJam(echo, Plain(1));
  // The list holds pairs of a title and a file with its option, so choice n stands for the strings
  // 2n and 2n + 1.
  g_area_catalog->scanlist.AddString("Fido and net");
  g_area_catalog->scanlist.AddString("chosen.lst");
  g_area_catalog->scanlist.AddString("Other");
  g_area_catalog->scanlist.AddString("other.lst -delete");

  struct Case {
    const char* label;
    const char* content;  // null: no file
    const char* spec;
    int chosen_pair;
    Names scanned;
    bool file_left;
  };
  // Patterns match the whole echo id without regard to case: "FIDO.*" leaves out FIDONEWS for want
  // of the dot, and "netmail" without a star takes just NETMAIL. Blanks, commas, tabs and line
  // ends all separate them.
  const Case cases[] = {
      {"two patterns on one line", "NET* FIDO.*\n", "scan.lst", 0, {"NETMAIL", "NET.LOCAL", "FIDO.CHAT"}, true},
      {"commas, tabs and lines", "netmail,\tfidonews\r\n\r\n  other  \r\n", "scan.lst", 0,
       {"NETMAIL", "FIDONEWS", "OTHER"}, true},
      {"deleted after reading", "OTHER\n", "scan.lst -delete", 0, {"OTHER"}, false},
      {"deleted, the option in any case and form", "OTHER\n", "  scan.lst   /DeLeTe ", 0, {"OTHER"}, false},
      {"an unknown option keeps the file", "OTHER\n", "scan.lst -keep", 0, {"OTHER"}, true},
      {"a missing file", nullptr, "scan.lst -delete", 0, {}, false},
      {"an empty file", "", "scan.lst", 0, {}, true},
      {"an empty scan-list value", "OTHER\n", "", 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ForgetScans();
    // A null content means that no file is written, while "" makes an empty one; the two cases
    // expect different things of the file afterwards.
    if (c.content) write("scan.lst", c.content);
    PersonalMailFound found;
    EXPECT_EQ(ScanAreas(*g_area_catalog, kScanListFile, -1, false, found, c.spec), !c.scanned.empty());
    EXPECT_EQ(Scanned(), c.scanned);
    EXPECT_EQ(exists("scan.lst"), c.file_left);
    // Most cases leave the file in place, and the missing-file case needs it gone.
    remove_file(path("scan.lst").c_str());
  }

  SCOPED_TRACE("the scan menu's choice when no scan list is given");
  write("chosen.lst", "FIDO*\n");
  write("other.lst", "OTHER\n");
  ForgetScans();
  PersonalMailFound found;
  // No file is named here, so the current choice decides. It is 0 at first and leads to
  // chosen.lst.
  ScanAreas(*g_area_catalog, kScanListFile, -1, false, found);
  EXPECT_EQ(Scanned(), (Names{"FIDO.CHAT", "FIDONEWS"}));
  g_area_catalog->scanlist_current = 1;
  ForgetScans();
  ScanAreas(*g_area_catalog, kScanListFile, -1, false, found);
  EXPECT_EQ(Scanned(), (Names{"OTHER"}));
  // The stored choice carries its own -delete option, which is obeyed just like one passed in the
  // call.
  EXPECT_FALSE(exists("other.lst"));
  // Two pairs make 0 and 1 the valid choices; 2 is the first one beyond them.
  g_area_catalog->scanlist_current = 2;
  ForgetScans();
  EXPECT_FALSE(ScanAreas(*g_area_catalog, kScanListFile, -1, false, found)) << "a choice beyond the list";
}

TEST_F(ScanTest, AListFileWithAPathIsTakenAsItIs) {
  AddJam("NETMAIL", Plain(1));
  TempDir elsewhere;
  // The name itself holds a blank, so the first blank cannot be taken as the end of the name. The
  // option has to be found after the name.
  const std::string list = elsewhere.write("my list.txt", "NETMAIL\n");
  PersonalMailFound found;
  EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanListFile, -1, false, found, (list + " -delete").c_str()));
  EXPECT_EQ(Scanned(), (Names{"NETMAIL"}));
  EXPECT_FALSE(file_exists(list.c_str())) << "a name with a blank keeps its option";
}

TEST_F(ScanTest, EscAtTheConsoleStopsAfterTheCurrentArea) {
  AddJam("FIRST", Plain(1));
  AddJam("SECOND", Plain(1));
  AddJam("THIRD", Plain(1));
  // Two sources of keys: StuffKey fills the program's own queue, while Type puts keys at the
  // console, where the walk looks for Esc.
  StuffKey('a');
  StuffKey('b');
  Type(0, 'x');
  Type(0x1B, 0x1B);
  PersonalMailFound found;
  // True although the walk was cut short, because FIRST had been scanned by then.
  EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanAll, -1, false, found));
  EXPECT_EQ(Scanned(), (Names{"FIRST"})) << "x was read before FIRST, Esc before SECOND";
  // The keys typed meanwhile follow the keys that were queued.
  EXPECT_EQ(ReadKey(0) & 0xFF, 'a');
  EXPECT_EQ(ReadKey(0) & 0xFF, 'b');
  // The x that the walk read while looking for Esc is handed back behind a and b, so no typing is
  // lost. The Esc itself is used up, as the empty queue shows.
  EXPECT_EQ(ReadKey(0) & 0xFF, 'x');
  EXPECT_EQ(KeyPending(), 0);
}

// A console whose every look takes step milliseconds of the clock and
// that has Esc typed from its second look on.
class SlowConsole : public platform::KeySource {
 public:
  SlowConsole(platform::FakeClock& clock, uint64_t step) : clock_(clock), step_(step) {}
  bool peek(platform::KeyEvent& out) override {
    // The look itself costs the time, so a test sets the pace of the walk through step_ without a
    // real wait.
    clock_.advance_ms(step_);
    // The first look finds the console quiet, which starts the pause. From the second on, Esc is
    // waiting, so the number of areas scanned tells when the console was asked again.
    if (++looks_ < 2) return false;
    out = platform::KeyEvent{true, 0x1B, 0, 0x1B};
    return true;
  }
  // Goes through peek(), so taking a key counts as a look and moves the clock as well.
  bool take(platform::KeyEvent& out) override { return peek(out); }
  bool wait(int) override { return true; }

 private:
  platform::FakeClock& clock_;
  uint64_t step_;
  int looks_ = 0;
};

// Between areas the console is asked again only once some milliseconds
// have passed since it was last found quiet: a fast walk does not ask it
// at every area, and a key typed meanwhile is seen at the next ask.
TEST_F(ScanTest, TheConsoleIsAskedAgainAfterAPause) {
  AddJam("FIRST", Plain(1));
  AddJam("SECOND", Plain(1));
  AddJam("THIRD", Plain(1));
  struct Case {
    const char* label;
    uint64_t step;
    std::vector<std::string> scanned;
  };
  // With a step of 1 the pause is not over before the walk ends, so the waiting Esc goes unseen
  // and three areas are scanned. With 25 the console is asked again before SECOND, and the walk
  // stops after FIRST.
  const Case cases[] = {
      {"asked once in a fast walk", 1, {"FIRST", "SECOND", "THIRD"}},
      {"asked again after the pause", 25, {"FIRST"}},
  };
  for (const Case& c : cases) {
    ForgetScans();
    SlowConsole console(log_.clock(), c.step);
    platform::set_key_source(&console);
    PersonalMailFound found;
    ScanAreas(*g_area_catalog, kScanAll, -1, false, found);
    // The console belongs to this pass of the loop, so the fixture's own keys are put back before
    // it is destroyed.
    platform::set_key_source(&keys_);
    EXPECT_EQ(Scanned(), c.scanned) << c.label;
  }
}

TEST_F(ScanTest, SeparatorsAreNeverScannedNorMadeCurrent) {
  AddSeparator("--- top ---");
  AddJam("ONLY", Plain(1));
  AddSeparator("--- bottom ---");
  PersonalMailFound found;
  ScanAreas(*g_area_catalog, kScanAll, -1, false, found);
  EXPECT_EQ(Scanned(), (Names{"ONLY"}));
  // The separator at index 0 must be passed over, which makes ONLY at index 1 the current area.
  // The ASSERT guards the use of the pointer on the next line.
  ASSERT_NE(CurrentArea(), nullptr);
  EXPECT_STREQ(CurrentArea()->echoid(), "ONLY");
}

TEST_F(ScanTest, TheScanSortComesFirstAndTheNamedAreaFollowsIt) {
  AddJam("CHARLIE", Plain(1));
  AddJam("ALPHA", Plain(1));
  AddJam("BRAVO", Plain(1));
  copy_bounded(g_config->scan_sort, "E", sizeof g_config->scan_sort);
  PersonalMailFound found;
  // Index 0 names CHARLIE, which the sort moves to the end.
  EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanOne, 0, false, found));
  EXPECT_EQ(Order(), (Names{"ALPHA", "BRAVO", "CHARLIE"}));
  EXPECT_EQ(Scanned(), (Names{"CHARLIE"}));

  ForgetScans();
  // With an index of -1 no area is chosen, yet the result is true, because the sort ran. Without a
  // sort the same call returns false, as the test of the criteria shows.
  EXPECT_TRUE(ScanAreas(*g_area_catalog, kScanOne, -1, false, found)) << "sorted, though nothing was scanned";
  EXPECT_TRUE(Scanned().empty());
}

TEST_F(ScanTest, SelectingAnAreaMakesItAndItsOriginCurrent) {
  AddJam("FIRST");
  AddJam("SECOND");
  InstallAreaSelector();
  // Indexes count from 0 and area numbers from 1, so index 1 gives number 2.
  EXPECT_EQ(SelectAreaByIndex(*g_area_catalog, 1), 2u);
  EXPECT_EQ(CurrentAreaNumber(), 2u);
  EXPECT_EQ(CurrentArea(), g_area_catalog->AreaByIndex(1));
  // The current origin follows the area's index, not its number: 1 for SECOND, then 0 for FIRST.
  EXPECT_EQ(g_config->origin_current, 1);
  // Takes the number counted from 1, so 1 is FIRST; 0 is the result for success, not an index.
  EXPECT_EQ(SetCurrentAreaById(1), 0) << "the list's selection goes through it";
  EXPECT_STREQ(CurrentArea()->echoid(), "FIRST");
  EXPECT_EQ(g_config->origin_current, 0);
  // The selector is shared by the whole program, so it is removed here to keep later tests from
  // running through it.
  SetAreaSelector(nullptr);
}

}  // namespace
