// A help source compiled by the help compiler, installed through the
// compiler's hook and shown by the help viewer: pages, a link and its
// topic, with the window and colours the compiler settles on.

#include <gtest/gtest.h>

#include <string>

#include "app/compile/help_compiler.h"
#include "app/compile/help_install.h"
#include "app/config/config_fixture.h"
#include "yall/helpview_fixture.h"

namespace {

using help_test::grid_text;
using help_test::key_of;

const std::string kSource =
    "A comment.\n"
    "*B 1000,Main index\n"
    "Welcome, see ^Index^.\n"
    "Second line\n"
    "*P\n"
    "Page two\n"
    "*E\n"
    "*b 12,  Index  \r\n"
    "Index text\r\n"
    "*e\r\n";

class CompiledHelp : public help_test::HelpFixture<ConfigTest> {
 protected:
  void TearDown() override {
    SetHelpInstaller(nullptr);
    HelpFixture::TearDown();
  }
  // The compiler's help window covers the screen but its last row: its
  // interior starts at row 1, column 1.
  static std::string row(const window_test::Grid& g, int r) {
    std::string text = grid_text(g, 1 + r, 1, 78);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
};

TEST_F(CompiledHelp, TheViewerShowsACompiledSource) {
  write("yelvhelp.cfg", kSource);
  SetHelpInstaller(InstallHelpViewer);
  CompileHelp(2);
  ASSERT_NE(window_manager.help, nullptr);
  EXPECT_EQ(window_manager.help_category, 1000);

  type({kKeyF1, kKeyPgDn, kKeyPgUp, kKeyEnter, kKeyEsc, 'z'});
  EXPECT_EQ(ReadKey(0), key_of('z'));
  EXPECT_EQ(window_manager.open_count, 0);
  EXPECT_EQ(window_manager.help_category, 1000);

  EXPECT_EQ(row(screen(1), 0), "Welcome, see Index.");
  EXPECT_EQ(row(screen(1), 1), "Second line");
  EXPECT_EQ(grid_text(screen(1), 0, 1, 12), " Main index ");
  EXPECT_EQ(grid_text(screen(1), 23, 79 - 6, 6), " PgDn ");
  EXPECT_EQ(row(screen(2), 0), "Page two");
  EXPECT_EQ(grid_text(screen(2), 23, 79 - 6, 6), " PgUp ");
  EXPECT_EQ(row(screen(3), 0), "Welcome, see Index.");
  EXPECT_EQ(row(screen(4), 0), "Index text");
  EXPECT_EQ(grid_text(screen(4), 0, 1, 7), " Index ");
}

}  // namespace
