// The help viewer on the screen grid with typed keys: the category stack
// and its codes, paging and the frame texts, links as a menu over the page
// (following them, coming back, more links than the table holds), keys
// handed back to the screen below, and missing or damaged help files.

#include "yall/helpview.h"

#include <string>
#include <vector>

#include "helpview_fixture.h"
#include "yall/menu.h"
#include "yall/relayout.h"
#include "yall/video.h"
#include "yall/services.h"
#include "yall/winput.h"
#include "yall/winpick.h"
#include "yall/ywindow.h"

namespace help_test {
namespace {

// The long line has 79 characters before "*P". If the reader took the rest as a new line, that
// line would begin with a page mark and the topic would gain a page.
const HelpTopic kStart{100, "Start", {{"First page", "L" + std::string(78, '-') + "*P dropped with the long line",
                                      "second line"},
                                     {"Page two"},
                                     {"Page three"}}};
const HelpTopic kTwelve{12, "Twelve", {{"Topic twelve"}}};
// Page one has three links, of which "Nowhere" names no topic in the file, and a doubled caret
// that must not start a link. Page two has a single link, so paging also changes the link menu.
const HelpTopic kLinks{200,
                       "Links",
                       {{"See ^Index^ or ^Nowhere^.", "2^^3 is no link", "Go ^Start^ again"}, {"Second ^Index^ page"}}};
const HelpTopic kIndex{300, "INDEX", {{"The index", "Back to ^Links^"}}};

std::string standard_file() { return HelpFileBuilder().add(kStart).add(kTwelve).add(kLinks).add(kIndex).bytes(); }

// ---- the category stack ------------------------------------------------------------------

TEST_F(HelpTest, CallsWithoutHelpInstalledGiveTwentyAndChangeNothing) {
  // A value that none of the calls below would set: they pass 7 or would clear to 0, so any change
  // shows.
  window_manager.help_category = 5;
  struct Case {
    const char* label;
    int (*call)();
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  const Case cases[] = {
      {"install nothing", [] { return InstallHelp(nullptr, kKeyF1, 0, 0, 0, 0, nullptr); }},
      {"window", [] { return SetHelpWindow(0, 0, 10, 10, 1, 0); }},
      {"set", [] { return SetHelpCategory(7); }},
      {"push", [] { return PushHelpCategory(7); }},
      {"push current", [] { return PushCurrentHelpCategory(); }},
      {"push value", [] { return PushHelpValue(7); }},
      {"pop", [] { return PopHelpCategory(); }},
      {"drop", [] { return DropHelpCategory(); }},
      {"clear", [] { return ClearHelpCategories(); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), kHelpNotInstalled) << c.label;
    EXPECT_EQ(window_manager.result, kHelpNotInstalled) << c.label;
    EXPECT_EQ(window_manager.help_category, 5) << c.label;
    EXPECT_EQ(help_settings.stack_top, -1) << c.label;
    // The top row that reset_help sets. SetHelpWindow would have made it 0.
    EXPECT_EQ(help_settings.r1, 3) << c.label;
  }
  // The hot key's handler and the service do nothing either.
  HelpKeyHandler();
  EXPECT_EQ(window_manager.result, kHelpNotInstalled);
  RunHelpKey();
  EXPECT_EQ(window_manager.open_count, 0);
}

TEST_F(HelpTest, PushPopAndTheActiveWindowsCategory) {
  install(standard_file());
  // An open window is needed because the category is kept in two places, the window manager and
  // the active window, and the calls must change both together.
  const int handle = OpenWindow(12, 0, 16, 20, 0, 0x07, 0x07, -1, -1);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(SetHelpCategory(10), 0);
  EXPECT_EQ(PushHelpCategory(20), 0);
  EXPECT_EQ(window_manager.help_category, 20);
  EXPECT_EQ(window_manager.active->help_category, 20);
  // PushHelpCategory(20) saved the old 10 and made 20 current. This call stacks 30 and leaves 20
  // current, so the drop removes 30 and the pop brings back 10.
  EXPECT_EQ(PushHelpValue(30), 0);
  EXPECT_EQ(DropHelpCategory(), 0);
  EXPECT_EQ(PopHelpCategory(), 0);
  EXPECT_EQ(window_manager.help_category, 10);
  EXPECT_EQ(window_manager.active->help_category, 10);
  EXPECT_EQ(help_settings.stack_top, -1);
  EXPECT_EQ(PopHelpCategory(), kHelpStackEmpty);
  EXPECT_EQ(DropHelpCategory(), kHelpStackEmpty);
  EXPECT_EQ(window_manager.help_category, 10);

  // Slot i gets i + 1, so the last slot holds kHelpStackDepth. Finding that value there after the
  // refused pushes shows that neither 99 nor the current 10 was written over it.
  for (int i = 0; i < kHelpStackDepth; ++i) ASSERT_EQ(PushHelpValue(i + 1), 0) << i;
  EXPECT_EQ(PushHelpCategory(99), kHelpStackFull);
  EXPECT_EQ(PushCurrentHelpCategory(), kHelpStackFull);
  EXPECT_EQ(window_manager.help_category, 10) << "a full stack changes nothing";
  EXPECT_EQ(help_settings.stack_top, kHelpStackDepth - 1);
  EXPECT_EQ(help_settings.stack[kHelpStackDepth - 1], kHelpStackDepth);

  EXPECT_EQ(ClearHelpCategories(), 0);
  EXPECT_EQ(window_manager.help_category, 0);
  EXPECT_EQ(help_settings.stack_top, -1);
  CloseWindow();
}

TEST_F(HelpTest, UninstallingUnbindsTheHotKey) {
  install(standard_file());
  // A null file name removes help when it is installed and gives 0. The same call with no help
  // installed gives kHelpNotInstalled, as the last line checks.
  EXPECT_EQ(InstallHelp(nullptr, 0, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(window_manager.help, nullptr);
  type({kKeyF1});
  EXPECT_EQ(ReadKey(0), kKeyF1) << "F1 reaches the screen again";
  EXPECT_EQ(InstallHelp(nullptr, 0, 0, 0, 0, 0, nullptr), kHelpNotInstalled);
}

// ---- paging --------------------------------------------------------------------------------

TEST_F(HelpTest, ThreePagesWithTheirFrameTexts) {
  install(standard_file());
  // Wait 0 is the screen below asking for a key and gets F1, so screen 1 is the first page and
  // screen i shows the effect of key i - 1 of this list. Help swallows the Esc, so 'z' is there
  // for ReadKey to return.
  ASSERT_EQ(help_on(100, {kKeyPgUp, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyEsc, 'z'}), key_of('z'));
  expect_help_closed(100, "after Esc");
  EXPECT_EQ(keys_.left(), 0u);

  struct Page {
    const char* label;
    size_t screen;
    const char* first_row;
    const char* paging;  // at the right end of the bottom border; "" none
  };
  const Page pages[] = {
      {"page 1", 1, "First page", " PgDn "},        {"PgUp on page 1", 2, "First page", " PgDn "},
      {"page 2", 3, "Page two", " PgUp/PgDn "},     {"page 3", 4, "Page three", " PgUp "},
      {"PgDn on page 3", 5, "Page three", " PgUp "}, {"back on page 2", 6, "Page two", " PgUp/PgDn "},
  };
  for (const Page& p : pages) {
    const Grid& g = screen(p.screen);
    EXPECT_EQ(help_row(g, 0), p.first_row) << p.label;
    EXPECT_EQ(border_text(g, false, 1, 7), " Start ") << p.label;
    EXPECT_EQ(border_text(g, false, 33, 6), " Help ") << p.label;
    EXPECT_EQ(border_text(g, true, 1, 5), " ESC ") << p.label;
    // The frame is 40 columns wide with its right corner at column 39, and the paging text ends
    // just before it: " PgDn " takes columns 33 to 38, " PgUp/PgDn " 28 to 38.
    const int length = static_cast<int>(std::string(p.paging).size());
    EXPECT_EQ(border_text(g, true, kRight - kLeft - length, length), p.paging) << p.label;
    // This title belongs to the message window, which must not appear when the topic is found.
    EXPECT_FALSE(border_has(g, false, "[ Help ]")) << p.label;
    EXPECT_EQ(help_attr(g, 0, 0), kTextAttr) << p.label;
  }
  // A line longer than a help line is cut, never read as two lines.
  EXPECT_EQ(help_row(screen(1), 1), "L" + std::string(37, '-'));
  // The cut line takes one row, so the next line of the topic follows directly.
  EXPECT_EQ(help_row(screen(1), 2), "second line");
  EXPECT_EQ(help_row(screen(3), 1), "") << "the window is cleared between pages";
}

// The screen under help, laid out for each size it is given.
std::vector<int> g_rows_laid_out;
// Records the height at each call, so the test can tell both that the layout ran once and that it
// already saw the new size.
void lay_out_below(void*) { g_rows_laid_out.push_back(Video().rows); }

// The terminal shrinks to 8 x 45 while page 1 waits: the screen below is
// laid out first, then the help window moves up and left to fit, showing
// the same page, and help goes on with its keys.
TEST_F(HelpTest, AResizeMovesTheHelpWindowAndShowsThePageAgain) {
  install(standard_file());
  g_rows_laid_out.clear();
  const ScreenLayout below(lay_out_below, nullptr);
  // Wait 1 is the first page waiting for a key. The resize happens there before the PgUp is
  // released, so screen 2 is the first one to show the moved window.
  keys_.resize_wait = 1;
  keys_.resize_rows = 8;
  keys_.resize_columns = 45;
  ASSERT_EQ(help_on(100, {kKeyPgUp, kKeyPgDn, kKeyEsc, 'z'}), key_of('z'));
  EXPECT_EQ(g_rows_laid_out, (std::vector<int>{8}));
  ASSERT_EQ(keys_.screens.size(), 5u);
  // The window is 8 rows by 40 columns. To fit 8 x 45 its top goes from row 2 to 0 and its left
  // from column 10 to 5, so the right border lands on column 44 and the text starts at row 1,
  // column 6.
  const Grid& moved = keys_.screens[2];
  EXPECT_EQ(moved.rows, 8);
  EXPECT_EQ(grid_text(moved, 0, 5, 1), std::string(1, static_cast<char>(BoxCharSets[0][kBoxTopLeft])));
  EXPECT_EQ(grid_text(moved, 1, 6, 10), "First page");
  EXPECT_EQ(grid_text(keys_.screens[3], 1, 6, 8), "Page two") << "PgDn pages on in the moved window";
  EXPECT_EQ(window_manager.open_count, 0);
  // The screen goes back to 25 x 80 and the pending mark is cleared, so that this resize does not
  // carry over into a later test.
  platform::screen().resize(25, 80);
  NoticeScreenResize();
  keyboard_state.resize_pending = 0;
}

TEST_F(HelpTest, MarksInAnyCaseAndWhereTopicsEnd) {
  // The last two arguments are the page and end marks written for the topic; lower case must work
  // as upper case does.
  const HelpTopic lower{7, "Lower", {{"one"}, {"two"}}, "*p", "*e"};
  // An empty end mark leaves the topic without an end line, so the reader has to stop at the start
  // of the topic behind it.
  const HelpTopic unended{8, "Unended", {{"eight"}}, "*P", ""};
  install(HelpFileBuilder().add(lower).add(unended).add(kTwelve).bytes());
  help_on(7, {kKeyPgDn, kKeyEsc, 'z'});
  EXPECT_EQ(help_row(screen(2), 0), "two");
  EXPECT_EQ(border_text(screen(2), true, kRight - kLeft - 6, 6), " PgUp ");

  // Clears the recorded screens too, so the indexes below count from 0 again.
  keys_.reset();
  help_on(8, {kKeyPgDn, kKeyEsc, 'z'});
  EXPECT_EQ(help_row(screen(1), 1), "") << "the next topic's *B line ends the topic";
  EXPECT_FALSE(border_has(screen(1), true, "Pg")) << "a single page offers no paging";
  EXPECT_EQ(help_row(screen(2), 0), "eight") << "PgDn stays on it";
}

// ---- keys for the screen below -------------------------------------------------------------

TEST_F(HelpTest, OtherKeysCloseHelpAndReachTheScreenBelow) {
  install(standard_file());
  int f5_calls = 0;
  static int* counter = nullptr;
  // A key handler is a plain function and cannot capture f5_calls, so it reaches the counter
  // through this static pointer. It is set anew on each run because it points to a local; TearDown
  // clears the handlers before another test could press F5.
  counter = &f5_calls;
  BindKeyHandler(kKeyF5, [] { ++*counter; }, 0);

  struct Case {
    const char* label;
    int category;
    std::vector<KeyCode> inside;
    KeyCode below;
  };
  // Category 100 has no links and 200 has some, so the keys pass through both the plain page wait
  // and the link menu.
  const std::vector<Case> cases = {
      {"F3 on a page", 100, {kKeyF3}, kKeyF3},
      {"F3 in the link menu", 200, {kKeyF3}, kKeyF3},
      {"a letter after paging", 100, {kKeyPgDn, 'q'}, key_of('q')},
  };
  for (const Case& c : cases) {
    keys_.reset();
    SetHelpCategory(c.category);
    // No closing key follows in the script: the key that ends help is itself what ReadKey returns.
    keys_.type(kKeyF1);
    for (KeyCode k : c.inside) keys_.type(k);
    EXPECT_EQ(ReadKey(0), c.below) << c.label;
    expect_help_closed(c.category, c.label);
  }
  // The screen's own handlers are back after help, and none ran inside it:
  // F5 inside help closes help, then runs the handler of the screen below.
  keys_.reset();
  // F5 has a handler below, so ReadKey runs it and goes on to 'z' instead of returning F5.
  EXPECT_EQ(help_on(100, {kKeyF5, 'z'}), key_of('z'));
  EXPECT_EQ(f5_calls, 1);
  expect_help_closed(100, "after F5");
}

TEST_F(HelpTest, RunHelpKeyShowsTheCurrentCategory) {
  install(standard_file());
  SetHelpCategory(12);
  type({kKeyEsc});
  // Called directly, without ReadKey and F1, so the page is already on screen 0.
  RunHelpKey();
  EXPECT_EQ(help_row(screen(0), 0), "Topic twelve");
  expect_help_closed(12, "after Esc");
}

// ---- the category shown --------------------------------------------------------------------

TEST_F(HelpTest, TheCategoryComesFromTheStackWhenNoneIsCurrent) {
  install(standard_file());
  PushHelpValue(12);
  // The zero on top of the stack counts as no category, so the search goes on down to 12.
  PushHelpValue(0);
  help_on(0, {kKeyEsc, 'z'});
  EXPECT_EQ(help_row(screen(1), 0), "Topic twelve");
  // The 12 was used for the display alone; the current category is still 0 afterwards.
  expect_help_closed(0, "with the stack");

  keys_.reset();
  ClearHelpCategories();
  // Enter answers the message. It is not handed to the screen below, which gets 'z'.
  help_on(0, {kKeyEnter, 'z'});
  EXPECT_EQ(help_row(screen(1), 1), "No help category defined.");
  EXPECT_EQ(help_row(screen(1), 2), "Press a key to continue.");
  EXPECT_EQ(help_attr(screen(1), 1, 0), kTextAttr);
  EXPECT_TRUE(border_has(screen(1), false, "[ Help ]"));
  expect_help_closed(0, "without a category");
}

// ---- links ---------------------------------------------------------------------------------

TEST_F(HelpTest, LinksAreAMenuOverThePage) {
  install(standard_file());
  help_on(200, {kKeyEnter, 'l', kKeyEnter, kKeyEsc, 'z'});
  expect_help_closed(200, "after Esc");

  // Screens 1 to 4 are the links, the index, the index after 'l', and the links again. In "See
  // Index or Nowhere." the links start at columns 4 and 13, counted without the carets.
  const Grid& links = screen(1);
  EXPECT_EQ(help_row(links, 0), "See Index or Nowhere.");
  EXPECT_EQ(help_row(links, 1), "2^3 is no link");
  EXPECT_EQ(help_attr(links, 0, 4), kSelectionAttr) << "the bar starts on the first link";
  EXPECT_EQ(help_attr(links, 0, 3), kTextAttr);
  EXPECT_EQ(help_attr(links, 0, 13), kLinkAttr) << "Nowhere";
  // Column 1 is the caret left from "^^", shown in the text colour because it belongs to no link.
  EXPECT_EQ(help_attr(links, 1, 1), kTextAttr) << "2^3 is no link";
  EXPECT_EQ(help_attr(links, 2, 3), kLinkAttr) << "Start";
  EXPECT_EQ(border_text(links, false, 1, 7), " Links ");

  const Grid& index = screen(2);
  EXPECT_EQ(help_row(index, 0), "The index") << "titles match in any case";
  EXPECT_EQ(help_row(index, 1), "Back to Links");
  EXPECT_EQ(border_text(index, false, 1, 7), " INDEX ");
  EXPECT_EQ(help_row(index, 2), "") << "the window was cleared";
  EXPECT_FALSE(border_has(index, true, "Pg"));

  // 'l' moved the bar to the only link, Enter followed it back.
  const Grid& back = screen(4);
  EXPECT_EQ(help_row(back, 0), "See Index or Nowhere.");
  EXPECT_EQ(border_text(back, false, 1, 7), " Links ");
}

TEST_F(HelpTest, PagingAndLeavingFromTheLinkMenu) {
  install(standard_file());
  // PgDn to page 2; PgDn there (the last page) and PgUp back; PgUp on the
  // first page changes nothing and its links still work.
  help_on(200, {kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyPgUp, kKeyEnter, kKeyEsc, 'z'});
  expect_help_closed(200, "after Esc");
  // A page change builds a new link menu, so the bar is on the first link of the page shown, at
  // column 7 here.
  EXPECT_EQ(help_row(screen(2), 0), "Second Index page");
  EXPECT_EQ(help_attr(screen(2), 0, 7), kSelectionAttr);
  EXPECT_EQ(border_text(screen(2), true, kRight - kLeft - 6, 6), " PgUp ");
  EXPECT_EQ(help_row(screen(3), 0), "Second Index page");
  EXPECT_EQ(help_row(screen(4), 0), "See Index or Nowhere.");
  EXPECT_EQ(help_row(screen(5), 0), "See Index or Nowhere.");
  EXPECT_EQ(help_attr(screen(5), 0, 4), kSelectionAttr);
  // Enter comes after the PgUp that had no page to go to, which shows that the menu is still
  // usable.
  EXPECT_EQ(help_row(screen(6), 0), "The index");
}

TEST_F(HelpTest, ALinkToAnUnknownTitleShowsTheTopicAgain) {
  install(standard_file());
  help_on(200, {'n', kKeyEnter, kKeyEnter, kKeyEsc, 'z'});
  expect_help_closed(200, "after Esc");
  // The lower case 'n' selects "Nowhere" but does not follow it; that takes the first Enter. The
  // second Enter answers the message, and the topic is shown again.
  EXPECT_EQ(help_attr(screen(2), 0, 13), kSelectionAttr) << "the quick key moved the bar";
  const Grid& message = screen(3);
  EXPECT_EQ(help_row(message, 1), "Help category not found:  Nowhere");
  EXPECT_EQ(help_row(message, 2), "Press a key to continue.");
  const Grid& again = screen(4);
  EXPECT_EQ(help_row(again, 0), "See Index or Nowhere.");
  EXPECT_EQ(help_row(again, 1), "2^3 is no link");
  EXPECT_EQ(border_text(again, false, 1, 7), " Links ") << "the topic keeps its title";
}

TEST_F(HelpTest, LinksBeyondTheTableStayPlainText) {
  // 32 links, four lines of eight: "A1" ... "Z1", then "01" ... "51".
  std::vector<std::string> lines;
  // 32 different first characters, so each quick key can mean one link only.
  const std::string firsts = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  for (int line = 0; line < 4; ++line) {
    std::string text;
    for (int i = 0; i < 8; ++i) text += std::string(i ? " " : "") + "^" + firsts[line * 8 + i] + "1^";
    lines.push_back(text);
  }
  install(HelpFileBuilder().add(HelpTopic{400, "Many", {lines}}).bytes());
  help_on(400, {kKeyEnd, '5', kKeyEsc, 'z'});
  expect_help_closed(400, "after Esc");

  // The last row holds links 25 to 32, each three columns apart. Link 30 is the sixth there, at
  // column 15, and links 31 and 32 are at 18 and 21. The screen was taken after End and '5', so a
  // bar still at 15 shows that '5' found no item.
  const Grid& g = screen(3);
  EXPECT_EQ(help_row(g, 3), "Y1 Z1 01 11 21 31 41 51");
  EXPECT_EQ(help_attr(g, 3, 15), kSelectionAttr) << "the 30th link is the last item";
  EXPECT_EQ(help_attr(g, 3, 18), kTextAttr) << "the 31st is text";
  EXPECT_EQ(help_attr(g, 3, 21), kTextAttr) << "the 32nd is text; its quick key does nothing";
  EXPECT_EQ(help_attr(g, 0, 0), kLinkAttr);
}

// ---- damaged and missing files -------------------------------------------------------------

TEST_F(HelpTest, MissingOrDamagedFilesGiveAMessage) {
  const HelpFileBuilder builder = HelpFileBuilder().add(kStart);
  const std::string good = builder.bytes();
  std::string negative = good;
  // The offset is the last four bytes of the 36-byte index record, lowest first: FB FF FF FF is
  // -5. The loop below fills in the other three bytes.
  negative[HelpFileBuilder::kIndexStart + 32] = static_cast<char>(0xFB);  // offset -5
  for (int i = 33; i < 36; ++i) negative[HelpFileBuilder::kIndexStart + i] = static_cast<char>(0xFF);

  struct Case {
    const char* label;
    std::string bytes;  // "missing": no file
    const char* message;
  };
  // Damage to the index looks the same to the user as a topic that is not there. The replaced
  // first line keeps its four bytes, so everything behind it stays in place; the index without an
  // end record makes the search for 100 run into the end of the file.
  const Case cases[] = {
      {"missing", "missing", "Help file not found:  "},
      {"empty file", "", "Help category not found:  100"},
      {"no index line", "*X\r\n" + good.substr(4), "Help category not found:  100"},
      {"cut inside the first record", good.substr(0, HelpFileBuilder::kIndexStart + 20),
       "Help category not found:  100"},
      {"index without its end record", HelpFileBuilder().add(kTwelve).bytes().substr(0, 4 + 36),
       "Help category not found:  100"},
      {"offset below -1", negative, "Help category not found:  100"},
  };
  for (const Case& c : cases) {
    keys_.reset();
    if (std::string(c.label) == "missing")
      install_path(help_dir_.file("absent.yew"));
    else
      install(c.bytes);
    EXPECT_EQ(help_on(100, {kKeyEnter, 'z'}), key_of('z')) << c.label;
    const Grid& g = screen(1);
    // A search backwards from position 0 can match only at the start, so this checks that the row
    // begins with the message and allows a file name after it.
    EXPECT_EQ(help_row(g, 1).rfind(c.message, 0), 0u) << c.label << ": " << help_row(g, 1);
    expect_help_closed(100, c.label);
  }

  // A missing file whose name is longer than the window's row: the
  // message stays on its row and ends with the file's own name.
  keys_.reset();
  install_path(help_dir_.file(std::string(150, 'd') + "/absent.yew"));
  EXPECT_EQ(help_on(100, {kKeyEnter, 'z'}), key_of('z'));
  // The row has 38 columns. "Help file not found:  " takes 22 and "[..]" 4, which leaves 12, just
  // enough for "d/absent.yew".
  const std::string row = help_row(screen(1), 1);
  EXPECT_EQ(row.rfind("Help file not found:  [..]", 0), 0u) << row;
  EXPECT_NE(row.find("d/absent.yew"), std::string::npos) << row;
  expect_help_closed(100, "long name");
}

TEST_F(HelpTest, ATopicCutShortEndsWhereTheFileEnds) {
  const HelpFileBuilder builder = HelpFileBuilder().add(kStart);
  const std::string good = builder.bytes();
  const size_t page_two = good.find("Page two");
  // The cut keeps the index and page one whole and ends inside the first line of page two. Page
  // three and the end mark are gone, so the end of the file has to end the topic.
  install(good.substr(0, page_two + 4));
  help_on(100, {kKeyPgDn, kKeyPgDn, kKeyEsc, 'z'});
  EXPECT_EQ(help_row(screen(2), 0), "Page") << "the cut line";
  EXPECT_EQ(border_text(screen(2), true, kRight - kLeft - 6, 6), " PgUp ") << "the last page";
  EXPECT_EQ(help_row(screen(3), 0), "Page");
  expect_help_closed(100, "after Esc");

  // An offset past the end of the file: an empty page under the title.
  std::string far = good;
  // The bytes 00 00 00 10 make the offset 0x10000000, a valid positive number far behind the end
  // of this small file.
  for (int i = 32; i < 36; ++i) far[HelpFileBuilder::kIndexStart + i] = i == 35 ? 0x10 : 0;
  keys_.reset();
  install(far);
  help_on(100, {kKeyEsc, 'z'});
  EXPECT_EQ(help_row(screen(1), 0), "");
  // Nothing can be read at that offset, so the title has to come from the index.
  EXPECT_EQ(border_text(screen(1), false, 1, 7), " Start ");
  expect_help_closed(100, "past the end");
}

// ---- forms, menus and lists -----------------------------------------------------------------

TEST_F(HelpTest, AFormsCategoryIsCurrentWhileItRuns) {
  install(HelpFileBuilder().add(HelpTopic{77, "Form", {{"Help on the form"}}}).add(kTwelve).bytes());
  // Different from the form's 77, so the check after the run can tell a restored category from one
  // left behind.
  SetHelpCategory(12);
  ywindow window;
  window.r1 = 14, window.c1 = 5, window.r2 = 18, window.c2 = 40;
  ASSERT_EQ(window.open(), 0);
  ystring name;
  ywinput2 form(&window);
  form.add_field(1, 0, 0, 20, &name, 21, kCaseNone, kEntryNormal);
  // F1 is pressed in the form, the first Esc closes help and the second leaves the form. The page
  // is therefore on screen 1.
  type({kKeyF1, kKeyEsc, kKeyEsc});
  EXPECT_EQ(form.run(77), 0);
  EXPECT_EQ(help_row(screen(1), 0), "Help on the form");
  EXPECT_EQ(window_manager.help_category, 12) << "popped after the run";
  EXPECT_EQ(help_settings.stack_top, -1);
  window.close();
}

TEST_F(HelpTest, MenusAndListsPushThroughTheirHooks) {
  install(standard_file());
  // Static because the item's function cannot capture. An empty stack has the top -1, so -2 means
  // that the function never ran.
  static int seen_top = -2, seen_entry = -2;
  seen_top = seen_entry = -2;
  menu_test::begin_vertical();
  AddMenuItem(0, 0, " Twelve ", 'T', 1, 0,
              [] {
                seen_top = help_settings.stack_top;
                seen_entry = help_settings.stack[0];
              },
              0, 12);
  menu_test::end_standard();
  // F1 over the item shows its category; Enter runs its function with the
  // item's category pushed.
  type({kKeyF1, kKeyEsc, kKeyEnter, kKeyEsc});
  // F1 and Esc open and close help over the item, Enter runs its function and the last Esc leaves
  // the menu. Inside the function the stack holds one entry, 12 at index 0, and it is empty again
  // afterwards.
  ProcessMenu();
  EXPECT_EQ(help_row(screen(1), 0), "Topic twelve");
  EXPECT_EQ(seen_top, 0);
  EXPECT_EQ(seen_entry, 12);
  EXPECT_EQ(help_settings.stack_top, -1);

  // The hooks are function pointers, so the test stops here if push is null instead of calling
  // through it.
  ASSERT_NE(pick_list_help.push, nullptr);
  EXPECT_EQ(pick_list_help.push(300), 0);
  EXPECT_EQ(window_manager.help_category, 300);
  EXPECT_EQ(pick_list_help.pop(), 0);
  EXPECT_EQ(help_settings.stack_top, -1);
}

}  // namespace
}  // namespace help_test
