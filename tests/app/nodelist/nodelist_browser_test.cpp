// The nodelist browser on the headless screen over a real Version 7 index
// (and a user list): its header lines, columns and titles, the moving keys
// with and without wrap, typing and searching, switching the order, and
// leaving with a choice, with Esc and with the quit command.

#include "nodelist_fixture.h"

#include "app/config/config_record.h"
#include "app/ui/ui_colours.h"
#include "yall/keyboard.h"
#include "yall/relayout.h"
#include "yall/video.h"

namespace nodelist_test {
namespace {

// The name order of the default nodes: Eve, Eve, Ann, Zed, Ida, Bob.
class BrowserTest : public NodelistTest {
 protected:
  // A forced lookup of text with the browser at row 6 (rows 6-7 header,
  // 8-23 the list: 14 rows inside the frame, the bar on row 8 of them).
  Result browse(const char* text, const char* keys) { return lookup(text, keys, -6); }
  static constexpr int kFrameTop = 8;
  static constexpr int kFrameBottom = 23;
  static std::string list_row(int k) { return screen_row(kFrameTop + k).substr(1, 78); }
  static std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(BrowserTest, ShowsTheEntryUnderTheBarAndItsNeighbours) {
  std::vector<std::string> rows;
  std::string top, bottom, line1, line2;
  snapshot([&] {
    for (int k = 1; k <= 14; ++k) rows.push_back(list_row(k));
    top = screen_row(kFrameTop);
    bottom = screen_row(kFrameBottom);
    line1 = screen_row(6);
    line2 = screen_row(7);
  });
  const Result r = browse("Bob Other", "{F2}{Esc}");
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_NE(top.find(" Lookup: Bob Other "), std::string::npos) << top;
  EXPECT_NE(bottom.find(" SYSOP.NDX / NODEX.DTP "), std::string::npos) << bottom;
  EXPECT_EQ(line1, " Bob Other, A System" + std::string(80 - 20 - 13 - 1, ' ') + "Phone 7-495-2 ");
  EXPECT_EQ(trimmed(line2), " Moscow, 2:5020/2" + std::string(80 - 17 - 15 - 1, ' ') + "9600 Bps, CM,XA");
  // Name order: sysop (24), address (21), system (29).
  EXPECT_EQ(rows[7], " " + std::string("Bob Other") + std::string(15, ' ') + " 2:5020/2" + std::string(13, ' ') + " A System" +
                         std::string(21, ' ') + " ");
  EXPECT_EQ(trimmed(rows[6]).substr(0, 13), " Ida Zone One");
  EXPECT_EQ(trimmed(rows[2]).substr(0, 10), " Eve Equal");
  EXPECT_EQ(rows[1], std::string(78, static_cast<char>(BoxCharSets[UiBox(kColourLists)][kBoxTop])))
      << "a line above the first entry";
  EXPECT_EQ(rows[8][0], static_cast<char>(BoxCharSets[UiBox(kColourLists)][kBoxTop])) << "and below the last";
  EXPECT_EQ(trimmed(rows[0]), "");
  EXPECT_EQ(trimmed(rows[9]), "");
  EXPECT_EQ(r.address, "") << "left with Esc";
}

TEST_F(BrowserTest, WideScreensWidenTheColumns) {
  platform::screen().resize(25, 132);
  Video().SetMode(0);
  std::string row;
  snapshot([&] { row = screen_row(kFrameTop + 8); });
  browse("2:5020/2", "{F2}{Esc}");
  // Address order at 132 columns (e = 17): address 38, sysop 41, system 47.
  EXPECT_EQ(row.substr(1, 1 + 38 + 1 + 41 + 1 + 47 + 1),
            " " + std::string("2:5020/2") + std::string(30, ' ') + " Bob Other" + std::string(32, ' ') + " A System" +
                std::string(39, ' ') + " ");
}

// The screen under the browser, laid out for each size it is given.
std::vector<int> g_rows_laid_out;
void lay_out_below(void*) { g_rows_laid_out.push_back(Video().rows); }

// The first F2 resizes the terminal to 40 x 100, the second looks: the screen
// below is laid out first, then the browser's frame reaches the new bottom
// and its rows the new width, the entry under the bar kept.
TEST_F(BrowserTest, AResizeLaysTheBrowserOutAgain) {
  g_rows_laid_out.clear();
  const ScreenLayout below(lay_out_below, nullptr);
  int presses = 0;
  std::string bottom, bar, header;
  snapshot([&] {
    if (presses++ == 0) {
      platform::screen().resize(40, 100);
      return;
    }
    bottom = screen_row(38);
    bar = screen_row(kFrameTop + 8);
    header = screen_row(6);
  });
  const Result r = browse("Bob Other", "{F2}{F2}{Enter}");
  EXPECT_EQ(g_rows_laid_out, (std::vector<int>{40}));
  EXPECT_NE(bottom.find(" SYSOP.NDX / NODEX.DTP "), std::string::npos) << bottom;
  ASSERT_EQ(bar.size(), 100u);
  EXPECT_EQ(bar.substr(1, 10), " Bob Other") << bar;
  EXPECT_EQ(header.substr(0, 20), " Bob Other, A System");
  EXPECT_EQ(header.substr(86), "Phone 7-495-2 ");
  EXPECT_EQ(r.address, "2:5020/2");
  platform::screen().resize(25, 80);
  NoticeScreenResize();
  keyboard_state.resize_pending = 0;
}

TEST_F(BrowserTest, MovingKeys) {
  const struct {
    const char* what;
    const char* keys;
    const char* address;
  } cases[] = {
      {"Enter takes the bar's entry", "{Enter}", "2:5020/2"},
      {"Up", "{Up}{Enter}", "1:10/5"},
      {"Down at the last entry stays", "{Down}{Enter}", "2:5020/2"},
      {"Home", "{Home}{Enter}", "2:5020/3"},
      {"Home then Down", "{Home}{Down}{Enter}", "2:5020/4"},
      {"PgUp to the top of the page", "{PgUp}{Enter}", "2:5020/3"},
      {"PgUp then PgDn", "{PgUp}{PgDn}{Enter}", "2:5020/2"},
      {"End", "{Home}{End}{Enter}", "2:5020/2"},
      {"Up at the first entry without wrap", "{Home}{Up}{Enter}", "2:5020/3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(browse("Bob Other", c.keys).address, c.address);
  }
  g_config->switch_bytes[kSwitchList] = 1;
  EXPECT_EQ(browse("Bob Other", "{Home}{Up}{Enter}").address, "2:5020/2") << "wrap: Up at the first goes to the last";
  EXPECT_EQ(browse("Bob Other", "{Down}{Enter}").address, "2:5020/3") << "wrap: Down at the last goes to the first";
}

TEST_F(BrowserTest, ScrollingKeepsTheRowsInStep) {
  std::vector<nodelistfixture::V7Node> nodes;
  for (uint16_t i = 1; i <= 40; ++i) nodes.push_back(Node({2, 5020, i, 0}, "Op Number" + std::to_string(100 + i)));
  WriteV7(nodes);
  std::string first, bar;
  snapshot([&] {
    first = list_row(1);
    bar = list_row(1);
  });
  // The bar starts on row 8 at 2:5020/1 (rows 1-7 blank above the line);
  // Down 20 times scrolls the page under it.
  std::string keys = "{Home}";
  for (int i = 0; i < 20; ++i) keys += "{Down}";
  const Result r = browse("2:5020/1", (keys + "{F2}{Enter}").c_str());
  EXPECT_EQ(r.address, "2:5020/21");
  EXPECT_NE(first.find("2:5020/8 "), std::string::npos) << first;
  keys = "{End}";
  for (int i = 0; i < 20; ++i) keys += "{Up}";
  EXPECT_EQ(browse("2:5020/1", (keys + "{F2}{Enter}").c_str()).address, "2:5020/20");
  EXPECT_NE(first.find("2:5020/20 "), std::string::npos) << "the bar scrolled up to row 1: " << first;
}

TEST_F(BrowserTest, TypingAndSearching) {
  std::string title;
  snapshot([&] { title = trimmed(screen_row(kFrameTop)); });
  // Typing replaces the start text; Enter searches by name, Enter again takes.
  Result r = browse("Bob Other", "ann example{F2}{Enter}{Enter}");
  EXPECT_NE(title.find(" Lookup: ann example "), std::string::npos) << title;
  EXPECT_EQ(r.address, "2:5020/1");
  EXPECT_EQ(r.name, "Ann Example");
  // No equal name: the entry before the stop of the leaf walk.
  EXPECT_EQ(browse("Bob Other", "ann ex{Enter}{Enter}").address, "2:5020/4");
  // A typed address searches by address, completed from the own address.
  EXPECT_EQ(browse("Bob Other", "5020/200{Enter}{Enter}").address, "2:5020/200");
  // After a search a new character starts a new text; a blank first is
  // appended to the old one.
  browse("Bob Other", "zed{Enter}x{F2}{Esc}");
  EXPECT_NE(title.find(" Lookup: x "), std::string::npos) << title;
  browse("Bob Other", "zed{Enter} x{F2}{Esc}");
  EXPECT_NE(title.find(" Lookup: zed x "), std::string::npos) << title;
  browse("Bob Other", "{BS}{BS}{F2}{Esc}");
  EXPECT_NE(title.find(" Lookup: Bob Oth "), std::string::npos) << "Backspace edits the start text: " << title;
  browse("Bob Other", (std::string(50, 'q') + "{F2}{Esc}").c_str());
  EXPECT_NE(title.find(" Lookup: " + std::string(41, 'q') + " "), std::string::npos) << title;
}

TEST_F(BrowserTest, TabSwitchesTheOrder) {
  std::string bottom, top;
  snapshot([&] {
    bottom = screen_row(kFrameBottom);
    top = screen_row(kFrameTop);
  });
  const Result r = browse("Bob Other", "{Tab}{F2}{Enter}");
  EXPECT_NE(bottom.find(" NODEX.NDX / NODEX.DTP "), std::string::npos) << bottom;
  EXPECT_NE(top.find(" Lookup: 2:5020/2 "), std::string::npos) << top;
  EXPECT_EQ(r.address, "2:5020/2");
  EXPECT_EQ(browse("2:5020/1", "{Tab}{Down}{Enter}").address, "2:5020/200") << "name order after Ann: Zed";

  // A user list has no address order: Tab only refills the page.
  g_config->v7_nodelist_dir[0] = '\0';
  const std::string list = dir_.write("NODELIST.USR", nodelistfixture::UserListLine("Example, Ann", "2:5020/1") +
                                                         nodelistfixture::UserListLine("Other, Bob", "2:5020/2"));
  copy_bounded(g_config->fidouser_file, list.c_str(), sizeof g_config->fidouser_file);
  EXPECT_EQ(browse("Bob Other", "{Tab}{F2}{Enter}").address, "2:5020/2");
  EXPECT_NE(bottom.find(" NODELIST.USR "), std::string::npos) << bottom;
}

TEST_F(BrowserTest, AnEmptyIndexGivesNothingToChoose) {
  WriteV7({});
  const Result r = browse("Ann Example", "{Enter}");
  EXPECT_TRUE(r.browsed);
  EXPECT_EQ(r.name, "Ann Example") << "the typed name stays";
  EXPECT_EQ(r.address, "");
}

TEST_F(BrowserTest, QuitNowLeavesTheFlagAndAnEsc) {
  ClearStuffedKeys();
  keys_script("{CtrlQ}");
  char name[kHeaderNameSize] = "Bob Other";
  ftn_node_address address;
  LookupNodelist(*msg_, address, name, -6, "", area_.get());
  EXPECT_EQ(keyboard_state.quit, 1);
  EXPECT_EQ(KeyPending(), kKeyEsc) << "an Esc for the screens below";
  EXPECT_EQ(address.net, 0);
  keyboard_state.quit = 0;
  ClearStuffedKeys();
}

}  // namespace
}  // namespace nodelist_test
