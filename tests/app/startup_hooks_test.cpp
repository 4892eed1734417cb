// What start-up plugs into the configuration reader: once the files are
// read, the areas of the QWK conference maps are QWK areas and the SOUP
// mail area is an e-mail area, found among the known areas by echo id.

#include "app/startup_hooks.h"

#include <gtest/gtest.h>

#include "app/area/area.h"
#include "app/compile/help_compiler.h"
#include "app/compose/carbon.h"
#include "app/compose/edit_loop.h"
#include "app/compose/header_form.h"
#include "app/compose/maker.h"
#include "app/config/area_definitions_fixture.h"
#include "app/config_cache.h"
#include "app/editor/commands.h"
#include "app/editor/model.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/ui/idle_work.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/screen_layout.h"
#include "yall/services.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>

namespace {

// The members of a hook record (a struct of function pointers only) that
// are still null, by their offset; those in optional may stay null.
template <class Hooks>
std::string missing_hooks(const char* name, const Hooks& hooks, std::set<size_t> optional = {}) {
  static_assert(std::is_standard_layout_v<Hooks> && sizeof(Hooks) % sizeof(void (*)()) == 0);
  std::string missing;
  for (size_t at = 0; at < sizeof(Hooks); at += sizeof(void (*)())) {
    void (*slot)() = nullptr;
    std::memcpy(&slot, reinterpret_cast<const char*>(&hooks) + at, sizeof slot);
    if (!slot && !optional.count(at)) missing += std::string(" ") + name + "@" + std::to_string(at);
  }
  return missing;
}

class StartupHooks : public AreaDefTest {
 protected:
  void TearDown() override {
    SetApplicationServices(nullptr);
    SetCharsetCompiler(nullptr);
    SetHelpInstaller(nullptr);
    edit_loop_hooks() = EditLoopHooks{};
    menu_hooks = MenuHooks{};
    header_form_hooks() = HeaderFormHooks{};
    maker_hooks() = MakerHooks{};
    carbon_copy_hooks() = CarbonCopyHooks{};
    editor_hooks = EditorHooks{};
    editor_command_hooks = EditorCommandHooks{};
    reader_hooks = ReaderHooks{};
    idle_hooks = IdleHooks{};
    AreaDefTest::TearDown();
  }
};

TEST_F(StartupHooks, QwkAndSoupAreasAreTypedAfterTheFilesAreRead) {
  InstallStartupHooks();
  load("AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail\n"
       "AREADEF FIDO.TEST \"Test\" F ECHO JAM /jam/fidotest\n"
       "AREADEF FIDO.OTHER \"Other\" F ECHO JAM /jam/fidoother\n"
       "AREADEF MAIL \"Mail\" 0 NET JAM /jam/mail\n"
       "QWKCONFERENCE MYBBS \"Test conference\" fido.test\n"
       "QWKCONFERENCE MYBBS \"Unknown\" NO.SUCH.AREA\n"
       "SOUPMAILAREA mail\n");
  EXPECT_EQ(area(0).type, kAreaNet);
  EXPECT_EQ(area(1).type, kAreaEcho | kAreaQwk);
  EXPECT_EQ(area(2).type, kAreaEcho);
  EXPECT_EQ(area(3).type & (kAreaNet | kAreaEmail), kAreaNet | kAreaEmail);
}

TEST_F(StartupHooks, EveryHookTheScreensNeedIsInstalled) {
  InstallStartupHooks();
  // Left null on purpose: the screens they belong to (attach lists, the
  // address book, the tagline, origin, template and
  // character-set pickers, message lists, carbon-copy
  // questions, the pre-edit menu, text import and export) are not in the
  // program yet, and each hook's documented fallback applies.
  std::string missing;
  missing += missing_hooks("edit loop", edit_loop_hooks(),
                           {offsetof(EditLoopHooks, split_file_messages), offsetof(EditLoopHooks, attach_list_has_entries),
                            offsetof(EditLoopHooks, add_to_address_book)});
  missing += missing_hooks("menus", menu_hooks,
                           {offsetof(MenuHooks, rebuild_attach_list), offsetof(MenuHooks, pick_tagline),
                            offsetof(MenuHooks, pick_origin), offsetof(MenuHooks, pick_template),
                            offsetof(MenuHooks, pick_charset_pair)});
  missing += missing_hooks("header form", header_form_hooks(),
                           {offsetof(HeaderFormHooks, find_in_address_book), offsetof(HeaderFormHooks, build_attach_list),
                            offsetof(HeaderFormHooks, empty_attach_list)});
  missing += missing_hooks("maker", maker_hooks(),
                           {offsetof(MakerHooks, pick_template), offsetof(MakerHooks, pre_edit_menu),
                            offsetof(MakerHooks, reset_attach_list), offsetof(MakerHooks, free_attach_list),
                            offsetof(MakerHooks, build_attach_list), offsetof(MakerHooks, set_file_msg_body)});
  missing += missing_hooks("carbon copies", carbon_copy_hooks(),
                           {offsetof(CarbonCopyHooks, ask)});
  missing += missing_hooks("editor", editor_hooks);
  missing += missing_hooks("editor commands", editor_command_hooks);
  missing += missing_hooks("reader", reader_hooks,
                           {offsetof(ReaderHooks, message_list_running), offsetof(ReaderHooks, message_list_preview)});
  missing += missing_hooks("idle", idle_hooks);
  missing += missing_hooks("screen layout", screen_layout_hooks);
  EXPECT_EQ(missing, "") << "offsets of hooks left null";
}

}  // namespace
