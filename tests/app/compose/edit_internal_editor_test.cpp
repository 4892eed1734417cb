// Composition with the internal editor installed as start-up installs it:
// with no external editor the keys typed in the editor end up in the
// message, and the editor starts on the template's "@position" line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/compose/edit_loop.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/editor_main.h"
#include "app/editor/model_stores.h"
#include "app/keys/key_file.h"
#include "app/keys/key_table.h"
#include "app/ui/wait_window.h"
#include "edit_fixture.h"
#include "yall/keyboard.h"
#include "yall/video.h"
#include "yall/window_fixture.h"
#include "ymb3/msgline.h"

namespace {

using Lines = std::vector<std::string>;

class ComposeInInternalEditor : public EditLoopTest {
 protected:
  void SetUp() override {
    EditLoopTest::SetUp();
    window_test::reset_windows();
    platform::screen().resize(25, 80);
    Video().SetMode(0);
    LoadDefaultKeys();
    SortKeyBindings();
    InstallInternalEditor();
    Enter(kChat);
    PrepareNew();
    SetTemplate("Hello @tname,\n@position\n\nCarl\n");
    g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->editor_command), "");
  }
  void TearDown() override {
    edit_loop_hooks().internal_editor = nullptr;
    ClearStuffedKeys();
    ShowWaitText(nullptr);
    window_test::reset_windows();
    FreeEditBuffers();
    EditLoopTest::TearDown();
  }
  static void type(const char* text) {
    for (const char* p = text; *p; ++p) StuffKey(static_cast<uint8_t>(*p));
  }
  static Lines texts(const MsgRecord& msg) {
    Lines out;
    for (const MsgLine* l = msg.lines; l; l = l->next) out.emplace_back(l->text ? l->text : "");
    return out;
  }
};

TEST_F(ComposeInInternalEditor, TheTypedTextIsInTheMessage) {
  type("The plans.");
  StuffKey(0x1F00);  // Alt-S: save
  StuffKey(kKeyEnter);  // the save menu's first item
  EXPECT_EQ(Edit(), kComposeSave);
  const Lines lines = texts(*message_);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), (Lines{"Hello All,", "The plans.", "", "Carl"}));
}

}  // namespace
