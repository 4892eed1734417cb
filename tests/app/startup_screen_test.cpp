// The screen as start-up leaves it: the widths that follow from the screen
// width, a configured size within the terminal's, the base windows and the
// start-up window with its banner, version, title and dividing lines
// joined to the frame, in both box styles.

#include "app/startup_screen.h"

#include <gtest/gtest.h>

#include "app/config/editor_settings.h"
#include "app/ui/ui_colours.h"
#include "app/ui/ui_fixture.h"
#include "app/core/version.h"

namespace {

using ui_test::UiTest;

class StartupScreen : public UiTest {
 protected:
  // Runs after tests that never showed the start-up window, and after one that has already
  // discarded it, so DiscardStartupWindow must accept a call with nothing to discard.
  void TearDown() override {
    DiscardStartupWindow();
    UiTest::TearDown();
  }
};

TEST_F(StartupScreen, MarginsFollowTheScreenWidth) {
  struct Case {
    const char* label;
    int32_t given, expected;
  };
  const Case display[] = {
      {"0: the whole width", 0, 80}, {"negative: from the right edge", -5, 75},
      {"wider than the screen: cut", 100, 80}, {"within: kept", 60, 60},
  };
  for (const Case& c : display) {
    SCOPED_TRACE(c.label);
    g_config->disp_margin_given = c.given;
    DeriveMarginWidths();
    EXPECT_EQ(g_config->disp_margin, c.expected);
  }
  g_config->quote_margin_copy = -10;
  g_editor_settings->line_width = 0;
  // The field is unsigned, so -5 is stored wrapped round and must be read back as signed to give
  // 80 - 5 = 75. Unlike disp_margin, which is derived from disp_margin_given, this field and
  // line_width are overwritten with their own results.
  g_editor_settings->right_margin = static_cast<uint32_t>(-5);
  DeriveMarginWidths();
  EXPECT_EQ(g_config->quote_margin, 70);
  EXPECT_EQ(g_editor_settings->line_width, 80u);
  EXPECT_EQ(g_editor_settings->right_margin, 75u);
}

// The values are converted in place: -20 becomes 60 and -36 becomes 44, while 8 is left alone.
// Zero stays zero here, whereas for the margins it stands for the whole width.
TEST_F(StartupScreen, NegativeHeaderColumnsCountFromTheRight) {
  g_config->hdr_date_pos = -20;
  g_config->hdr_name_pos = 8;
  g_editor_settings->header_node_column = static_cast<uint32_t>(-36);
  g_editor_settings->header_name_width = 0;
  DeriveHeaderColumns();
  EXPECT_EQ(g_config->hdr_date_pos, 60);
  EXPECT_EQ(g_config->hdr_name_pos, 8);
  EXPECT_EQ(g_editor_settings->header_node_column, 44u);
  EXPECT_EQ(g_editor_settings->header_name_width, 0u) << "0 is not negative";
}

TEST_F(StartupScreen, AConfiguredSizeOnlyWithinTheTerminal) {
  g_config->screen_rows = 9;  // too few to count
  g_config->screen_cols = 120;
  SetupScreen();
  EXPECT_EQ(Video().rows, 25);
  EXPECT_EQ(Video().columns, 80);
  EXPECT_TRUE(CursorIsHidden());
  // 120 columns are still configured and still refused, so rows and columns are judged separately:
  // 20 rows fit the terminal's 25 and are taken.
  g_config->screen_rows = 20;
  SetupScreen();
  EXPECT_EQ(Video().rows, 20);
  EXPECT_EQ(Video().columns, 80);
}

TEST_F(StartupScreen, BaseWindowsAndTheStartupWindow) {
  CreateBaseWindows();
  EXPECT_EQ(StatusLineWindow() != 0, true);
  EXPECT_EQ(attr_at(24, 0), UiColour(kColourStatus, kRoleWindow));
  EXPECT_EQ(window_test::char_at(0, 0), 0xB1) << "the double-line style's medium shade";
  EXPECT_EQ(window_test::char_at(23, 79), 0xB1);
  // The shade must not remain the fill character once the background is drawn, or windows opened
  // later would be filled with it.
  EXPECT_EQ(window_manager.fill_char, ' ');

  ShowStartupScreen();
  const uint8_t* set = BoxCharSets[UiBox(kColourLogo)];
  EXPECT_EQ(window_test::char_at(1, 2), set[kBoxTopLeft]);
  EXPECT_EQ(window_test::char_at(21, 76), set[kBoxBottomRight]);
  // The interior starts at row 2, column 3.
  EXPECT_EQ(text_at(2, 49, 27), "   The Yelvar Msg Editor   ");
  // The text is right-aligned: starting at 46 less its length, it ends in column 45 however long
  // the version is.
  const std::string version = LongVersionText();
  EXPECT_EQ(text_at(6, 46 - static_cast<int>(version.size()), static_cast<int>(version.size())), version);
  EXPECT_EQ(window_test::char_at(2, 3), ' ');
  EXPECT_EQ(window_test::char_at(2, 4), 0xDB) << "the banner";
  // The dividing lines, joined to the frame and to each other.
  EXPECT_EQ(window_test::char_at(1, 48), set[kBoxTopT]);
  // The upright stands in column 48 from the frame's top edge at row 1 to row 8, where it ends on
  // the level line between columns 2 and 76. Here it is sampled between its joints.
  EXPECT_EQ(window_test::char_at(5, 48), set[kBoxLeft]);
  EXPECT_EQ(window_test::char_at(8, 48), set[kBoxBottomT]);
  EXPECT_EQ(window_test::char_at(8, 2), set[kBoxLeftT]);
  EXPECT_EQ(window_test::char_at(8, 40), set[kBoxTop]);
  EXPECT_EQ(window_test::char_at(8, 76), set[kBoxRightT]);
  EXPECT_STREQ(StatusText(), "Initializing ...");
  EXPECT_NE(row(24).find("Initializing ..."), std::string::npos);

  // Discarded, it stays on the screen.
  DiscardStartupWindow();
  EXPECT_EQ(text_at(2, 49, 27), "   The Yelvar Msg Editor   ");
}

TEST_F(StartupScreen, ThePlainBoxStyleDrawsWithAsterisks) {
  // Set before CreateBaseWindows, because the style also decides the background: '#' here in place
  // of 0xB1.
  g_config->colours[ColourSlot(kColourLogo, 0)] = 7;
  CreateBaseWindows();
  ShowStartupScreen();
  EXPECT_EQ(window_test::char_at(0, 0), '#');
  EXPECT_EQ(window_test::char_at(2, 4), '*');
  EXPECT_EQ(window_test::char_at(1, 48), BoxCharSets[7][kBoxTopT]);
}

}  // namespace
