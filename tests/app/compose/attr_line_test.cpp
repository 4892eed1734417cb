// The attribute line in the header window, each Alt-key toggle with the
// attributes it clears or sets with it, the help window that lists them,
// installing and removing the toggles around the handler list in force, and
// the attribute command.

#include "app/ui/ui_colours.h"
#include "header_form_fixture.h"
#include "yall/relayout.h"
#include "yall/video.h"

namespace header_test {
namespace {

using window_test::attr_at;
using window_test::char_at;
using window_test::row_text;

class AttrLineTest : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    // The automatic help window is tested on its own.
    g_editor_settings->options &= static_cast<uint8_t>(~kEditAttrHelp);
  }
  // The text of row 1 from the attribute column to the right edge.
  static std::string line(int column = 44) { return row_text(1, column, 80 - column); }
  static std::string padded(const std::string& text, int width) {
    std::string s = text.substr(0, static_cast<size_t>(width));
    s.resize(static_cast<size_t>(width), ' ');
    return s;
  }
  // One key through ReadKey with the toggles installed; the key that ends
  // the read must come back, the toggle never.
  void press(KeyCode key) {
    InstallAttributeKeys(1, msg_);
    StuffKey(key);
    StuffKey(kKeyEnter);
    EXPECT_EQ(ReadKey(0), kKeyEnter);
    InstallAttributeKeys(0, msg_);
  }
};

TEST_F(AttrLineTest, LineWithoutViewDrawsNothing) {
  SetAttributeLineView(AttributeLineView{});
  msg_->attr = attrs("PVT");
  const window_test::Grid before = window_test::snapshot();
  ShowAttributeLine(*msg_);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}

TEST_F(AttrLineTest, LineColumnsAndLabel) {
  struct Row {
    const char* label;
    const char* keywords;
    int column;
    const char* subject_label;
  } rows[] = {
      {"no attribute", "", 44, " Subj : "},
      {"two", "PVT CRA", 44, " Subj : "},
      {"file attach", "ATT LOC", 44, " File : "},
      {"file request", "FRQ", 44, " File : "},
      {"update request", "URQ", 44, " File : "},
      {"configured column", "PVT K/S", 50, " Subj : "},
  };
  for (const Row& r : rows) {
    g_config->hdr_node_pos = r.column;
    msg_->attr = attrs(r.keywords);
    ShowAttributeLine(*msg_);
    EXPECT_EQ(line(r.column), padded(names(msg_->attr), 80 - r.column)) << r.label;
    EXPECT_EQ(attr_at(1, r.column), kWindowAttr) << r.label;
    EXPECT_EQ(attr_at(1, 79), kWindowAttr) << r.label;
    EXPECT_EQ(row_text(4, 0, 8), r.subject_label) << r.label;
    EXPECT_EQ(attr_at(4, 0), kWindowAttr) << r.label;
  }
}

TEST_F(AttrLineTest, LongLineIsCutAtTheScreenEdge) {
  msg_->attr.word[0] = 0xFFFFFFFFu;
  msg_->attr.word[1] = kAttrWord1Keywords;
  const std::string all = names(msg_->attr);
  ASSERT_GT(all.size(), 36u);
  ShowAttributeLine(*msg_);
  EXPECT_EQ(line(), all.substr(0, 36));
  // Nothing wraps into the next row.
  EXPECT_EQ(row_text(2, 0, 10), std::string(10, ' '));
}

TEST_F(AttrLineTest, EachToggle) {
  g_config->attr_attach = attrs("LOC KFS");
  struct Row {
    const char* label;
    const char* before;
    KeyCode key;
    const char* after;
  } rows[] = {
      {"Alt-P sets", "", 0x1900, "PVT"},
      {"Alt-P clears", "PVT CRA", 0x1900, "CRA"},
      {"Alt-C clears hold", "HLD", 0x2E00, "CRA"},
      {"Alt-C again leaves hold cleared", "CRA", 0x2E00, ""},
      {"Alt-R", "", 0x1300, "RCV"},
      {"Alt-S on an unsent local message", "UNS LOC", 0x1F00, "SNT SCN LOC"},
      {"Alt-S again", "SNT SCN LOC", 0x1F00, "UNS LOC"},
      {"Alt-S clearing sets local", "SNT SCN", 0x1F00, "UNS LOC"},
      {"Alt-A adds the attach attributes", "URQ FRQ PVT", 0x1E00, "ATT LOC KFS PVT"},
      {"Alt-A clears only itself", "ATT LOC", 0x1E00, "LOC"},
      {"Alt-J", "", 0x2400, "TRS"},
      {"Alt-O", "", 0x1800, "ORP"},
      {"Alt-K clears archive-sent", "A/S", 0x2500, "K/S"},
      {"Alt-W clears transit", "TRS", 0x1100, "LOC"},
      {"Alt-H clears crash and immediate", "CRA IMM", 0x2300, "HLD"},
      {"Alt-H again clears hold only", "HLD DIR", 0x2300, "DIR"},
      {"Alt-1", "", 0x7800, "RSV"},
      {"Alt-F clears attach and update", "ATT URQ", 0x2100, "FRQ"},
      {"Alt-M", "", 0x3200, "RRQ"},
      {"Alt-N", "", 0x3100, "RRC"},
      {"Alt-Q", "", 0x1000, "ARQ"},
      {"Alt-U clears attach and request", "ATT FRQ", 0x1600, "URQ"},
      {"Alt-2", "", 0x7900, "GRP"},
      {"Alt-I clears hold", "HLD", 0x1700, "IMM"},
      {"Alt-D clears zone gate and hub", "ZON HUB", 0x2000, "DIR"},
      {"Alt-T clears erase-sent", "KFS", 0x1400, "TFS"},
      {"Alt-E clears truncate-sent", "TFS", 0x1200, "KFS"},
      {"Alt-L", "", 0x2600, "LOK"},
      {"Alt-B clears kill-sent", "K/S", 0x3000, "A/S"},
      {"Alt-G clears direct and hub", "DIR HUB", 0x2200, "ZON"},
      {"Alt-V clears direct and zone gate", "DIR ZON", 0x2F00, "HUB"},
      {"Alt-X", "", 0x2D00, "XMA"},
      {"Alt-Y", "", 0x1500, "CFM"},
      {"Alt-4 sets sent", "UNS", 0x7B00, "SCN SNT"},
      {"Alt-4 clearing", "SNT SCN", 0x7B00, "UNS LOC"},
      {"Alt-3 is listed but no toggle", "PVT", 0x7A00, "PVT"},
      {"Alt-Z clears everything", "PVT CRA DEL FAX SCN", 0x2C00, ""},
  };
  for (const Row& r : rows) {
    msg_->attr = attrs(r.before);
    if (r.key == 0x7A00) {
      // Not bound: it comes back as a key.
      InstallAttributeKeys(1, msg_);
      StuffKey(r.key);
      EXPECT_EQ(ReadKey(0), r.key) << r.label;
      InstallAttributeKeys(0, msg_);
    } else {
      press(r.key);
    }
    const msg_attribute_set want = attrs(r.after);
    EXPECT_TRUE(AttrEqual(msg_->attr, want)) << r.label << ": " << names(msg_->attr);
    if (r.key != 0x7A00) {
      EXPECT_EQ(line(), padded(names(want), 36)) << r.label;
    }
  }
}

TEST_F(AttrLineTest, AttachToggleChangesTheSubjectLabel) {
  msg_->attr = attrs("PVT");
  press(0x1E00);
  EXPECT_EQ(row_text(4, 0, 8), " File : ");
  press(0x1E00);
  EXPECT_EQ(row_text(4, 0, 8), " Subj : ");
}

TEST_F(AttrLineTest, ZapBlanksTheLine) {
  msg_->attr = attrs("PVT CRA HLD");
  ShowAttributeLine(*msg_);
  press(0x2C00);
  EXPECT_EQ(line(), std::string(36, ' '));
}

TEST_F(AttrLineTest, InstallingKeepsAndRestoresTheHandlerList) {
  static int f3_runs = 0;
  f3_runs = 0;
  BindKeyHandler(0x3D00, [] { ++f3_runs; }, 0);
  InstallAttributeKeys(1, msg_);
  EXPECT_TRUE(AttributeKeysInstalled());
  EXPECT_EQ(AttributeTarget(), msg_);
  // The screen's own bindings are away while the toggles are in.
  StuffKey(0x3D00);
  EXPECT_EQ(ReadKey(0), 0x3D00);
  EXPECT_EQ(f3_runs, 0);
  // Installing again keeps the first list (a second swap would lose it).
  InstallAttributeKeys(1, msg_);
  InstallAttributeKeys(0, msg_);
  EXPECT_FALSE(AttributeKeysInstalled());
  EXPECT_EQ(AttributeTarget(), nullptr);
  StuffKey(0x3D00);
  StuffKey(0x1900);
  StuffKey(kKeyEnter);
  EXPECT_EQ(ReadKey(0), 0x1900);  // F3 ran and was consumed, Alt-P is a plain key again
  EXPECT_EQ(f3_runs, 1);
  EXPECT_FALSE(msg_->attr.has(kAttrPvt));
  EXPECT_EQ(ReadKey(0), kKeyEnter);
  // Removing when nothing is installed leaves the list in force alone.
  InstallAttributeKeys(0, msg_);
  StuffKey(0x3D00);
  StuffKey(kKeyEnter);
  EXPECT_EQ(ReadKey(0), kKeyEnter);
  EXPECT_EQ(f3_runs, 2);
}

TEST_F(AttrLineTest, HelpWindow) {
  const window_test::Grid before = window_test::snapshot();
  const int header = window_.handle();
  InstallAttributeKeys(2, msg_);
  ASSERT_TRUE(AttributeHelpOpen());
  EXPECT_EQ(ActiveWindowHandle(), header);
  const std::string first = " Private             <Alt-P>   Archive/Sent         <Alt-B> ";
  const int w = static_cast<int>(first.size());
  // Frame on rows 6 and 22, columns 0 and w + 1; the 15 rows inside.
  EXPECT_NE(row_text(6, 0, w + 2).find(" Attributes "), std::string::npos);
  EXPECT_NE(row_text(22, 0, w + 2).find(" Press Alt-F1 to turn off this window "), std::string::npos);
  EXPECT_EQ(row_text(7, 1, w), first);
  EXPECT_EQ(row_text(21, 1, w), " File Update Request <Alt-U>   Zap all attribs      <Alt-Z> ");
  EXPECT_EQ(char_at(7, w + 1), BoxCharSets[UiBox(kColourAsk)][kBoxRight]);
  EXPECT_EQ(char_at(7, w + 2), ' ');  // nothing right of the frame
  EXPECT_EQ(attr_at(7, 1), UiColour(kColourAsk, kRoleWindow));

  // Alt-F1 closes it and puts the screen back; again opens it.
  StuffKey(0x6800);
  StuffKey(kKeyEnter);
  EXPECT_EQ(ReadKey(0), kKeyEnter);
  EXPECT_FALSE(AttributeHelpOpen());
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  StuffKey(0x6800);
  StuffKey(kKeyEnter);
  EXPECT_EQ(ReadKey(0), kKeyEnter);
  EXPECT_TRUE(AttributeHelpOpen());
  EXPECT_EQ(ActiveWindowHandle(), header);
  InstallAttributeKeys(0, msg_);
  EXPECT_FALSE(AttributeHelpOpen());
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}

TEST_F(AttrLineTest, HelpWindowByTheOption) {
  InstallAttributeKeys(1, msg_);
  EXPECT_FALSE(AttributeHelpOpen());
  InstallAttributeKeys(0, msg_);
  g_editor_settings->options |= kEditAttrHelp;
  InstallAttributeKeys(1, msg_);
  EXPECT_TRUE(AttributeHelpOpen());
  InstallAttributeKeys(0, msg_);
  EXPECT_FALSE(AttributeHelpOpen());
  // Closing a help window that another screen already closed is harmless.
  ToggleAttributeHelp(1);
  ASSERT_TRUE(AttributeHelpOpen());
  int help = 0;
  for (int h = 1; h < 50 && !help; ++h)
    if (const WindowRecord* w = FindWindow(h); w && w->r1 == 6) help = h;
  ASSERT_NE(help, 0);
  SelectWindow(help);
  CloseWindow();
  SelectWindow(window_.handle());
  EXPECT_FALSE(AttributeHelpOpen());
  ToggleAttributeHelp(0);
  EXPECT_EQ(ActiveWindowHandle(), window_.handle());
}

TEST_F(AttrLineTest, AttributeCommand) {
  open_status_line();
  msg_->attr = attrs("HLD");
  const window_test::Grid before = window_test::snapshot();
  StuffKey(0x1900);    // Alt-P
  StuffKey(0x2E00);    // Alt-C
  StuffKey(kKeyDown);  // the first other key ends it
  StuffKey(kKeyEnter);
  EditAttributesCommand(*msg_);
  EXPECT_TRUE(AttrEqual(msg_->attr, attrs("PVT CRA")));
  EXPECT_NE(platform::screen().row_text(24).find("Change Message Attributes"), std::string::npos);
  EXPECT_FALSE(AttributeKeysInstalled());
  EXPECT_FALSE(AttributeHelpOpen());
  EXPECT_EQ(ReadKey(0), kKeyEnter);  // the ending key was consumed
  // The help window is gone again: rows 6-22 as they were.
  EXPECT_EQ(row_text(7, 0, 64), [&] {
    std::string s;
    for (int c = 0; c < 64; ++c) s += static_cast<char>(before.cells[7 * 80 + c].ch);
    return s;
  }());
}

// The screen under the attribute command, laid out for each size: every
// window closed, the header window opened again. The attribute help window
// must be gone by then, or it would stay behind at the old size.
struct LaidOut {
  int rows;
  bool help_open;
};
std::vector<LaidOut> g_laid_out;
ywindow* g_header = nullptr;
void lay_out_header(void*) {
  g_laid_out.push_back({Video().rows, AttributeHelpOpen()});
  while (window_manager.open_count > 0) CloseWindow();
  g_header->open();
  SetAttributeLineView(AttributeLineView{g_header->handle(), 0x1F});
}

// A resize during the command is no key: the screen below is laid out again
// and the toggles go on into the new header window until a real key.
TEST_F(AttrLineTest, AttributeCommandFollowsAResize) {
  g_laid_out.clear();
  g_header = &window_;
  const ScreenLayout below(lay_out_header, nullptr);
  msg_->attr = attrs("HLD");
  platform::screen().resize(30, 100);
  StuffKey(0x1900);    // Alt-P
  StuffKey(kKeyDown);  // ends it
  EditAttributesCommand(*msg_);
  ASSERT_EQ(g_laid_out.size(), 1u);
  EXPECT_EQ(g_laid_out[0].rows, 30);
  EXPECT_FALSE(g_laid_out[0].help_open) << "the help window is closed before the screen is laid out";
  EXPECT_TRUE(AttrEqual(msg_->attr, attrs("PVT HLD")));
  EXPECT_NE(row_text(1, 0, 100).find("Pvt"), std::string::npos) << row_text(1, 0, 100);
  EXPECT_FALSE(AttributeHelpOpen());
  platform::screen().resize(25, 80);
  NoticeScreenResize();
  keyboard_state.resize_pending = 0;
  g_header = nullptr;
}

}  // namespace
}  // namespace header_test
