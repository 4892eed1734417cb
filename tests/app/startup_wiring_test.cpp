// Start-up's wiring is complete: after InstallStartupHooks every hook
// through which a lower layer calls up into a higher one is set, but for
// the few whose higher side is not built yet (listed below with what they
// wait for, and checked to be still unset, so that the list shrinks as the
// features land). Each hook structure's row count is checked against its
// size, so a new hook fails to compile until it has a row here (the spawn
// settings hold one hook beside their values).

#include <gtest/gtest.h>

#include "app/compose/carbon.h"
#include "app/compose/edit_loop.h"
#include "app/compose/header_form.h"
#include "app/compose/maker.h"
#include "app/config/config_reader.h"
#include "app/editor/commands.h"
#include "app/editor/model.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/scan/semaphores.h"
#include "app/startup_hooks.h"
#include "app/ui/idle_work.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/spawn.h"
#include "yall/services.h"

namespace {

struct HookRow {
  const char* name;
  bool (*is_set)();
  const char* waits_for;  // null: start-up must set it
};

#define HOOK(expr) {#expr, [] { return (expr) != nullptr; }, nullptr}
#define NOT_BUILT(expr, feature) {#expr, [] { return (expr) != nullptr; }, feature}

template <class Hooks>
constexpr size_t hook_count() {
  static_assert(sizeof(Hooks) % sizeof(void (*)()) == 0, "a hook structure holds function pointers only");
  return sizeof(Hooks) / sizeof(void (*)());
}

static_assert(hook_count<IdleHooks>() == 3);
static_assert(hook_count<MenuHooks>() == 13);
static_assert(hook_count<ConfigReaderHooks>() == 2);
static_assert(hook_count<CarbonCopyHooks>() == 2);
static_assert(hook_count<EditLoopHooks>() == 5);
static_assert(hook_count<HeaderFormHooks>() == 4);
static_assert(hook_count<MakerHooks>() == 7);
static_assert(hook_count<ReaderHooks>() == 2);
static_assert(hook_count<EditorCommandHooks>() == 1);
static_assert(hook_count<EditorHooks>() == 2);

const HookRow kHooks[] = {
    HOOK(idle_hooks.area_list_open),
    HOOK(idle_hooks.poll_semaphores),
    HOOK(idle_hooks.redraw_area_list),
    HOOK(menu_hooks.current_area),
    HOOK(menu_hooks.redraw_header),
    HOOK(menu_hooks.redraw_body),
    HOOK(menu_hooks.edit_attributes),
    HOOK(menu_hooks.rebuild_attach_list),
    HOOK(menu_hooks.edit_header),
    HOOK(menu_hooks.rot13_lines),
    HOOK(menu_hooks.pick_tagline),
    HOOK(menu_hooks.pick_origin),
    HOOK(menu_hooks.pick_template),
    HOOK(menu_hooks.pick_charset_pair),
    HOOK(menu_hooks.make_origin_line),
    HOOK(menu_hooks.run_external_utility),
    HOOK(spawn_setup.current_area),
    HOOK(config_reader_hooks().area_type_word),
    HOOK(config_reader_hooks().after_closing),
    NOT_BUILT(carbon_copy_hooks().ask, "the carbon-copy prompt"),
    HOOK(carbon_copy_hooks().lookup),
    HOOK(edit_loop_hooks().internal_editor),
    HOOK(edit_loop_hooks().reader_view_commands),
    HOOK(edit_loop_hooks().split_file_messages),
    HOOK(edit_loop_hooks().attach_list_has_entries),
    HOOK(edit_loop_hooks().add_to_address_book),
    HOOK(header_form_hooks().find_in_address_book),
    HOOK(header_form_hooks().lookup_nodelist),
    HOOK(header_form_hooks().build_attach_list),
    HOOK(header_form_hooks().empty_attach_list),
    HOOK(maker_hooks().pick_template),
    NOT_BUILT(maker_hooks().pre_edit_menu, "nothing: unset means the built-in editing menu"),
    HOOK(maker_hooks().reset_attach_list),
    HOOK(maker_hooks().free_attach_list),
    HOOK(maker_hooks().build_attach_list),
    HOOK(maker_hooks().set_file_msg_body),
    HOOK(maker_hooks().delete_answered),
    NOT_BUILT(reader_hooks.message_list_running, "the message list"),
    NOT_BUILT(reader_hooks.message_list_preview, "the message list"),
    HOOK(editor_command_hooks.nodelist_lookup),
    HOOK(editor_hooks.range_check),
    HOOK(editor_hooks.header_window),
    HOOK(semaphore_jobs.import_qwk),
    HOOK(semaphore_jobs.export_qwk),
    HOOK(semaphore_jobs.import_soup),
    HOOK(semaphore_jobs.export_soup),
};

TEST(StartupWiring, EveryHookIsSetButThoseWaitingForTheirFeature) {
  constexpr size_t rows = hook_count<IdleHooks>() + hook_count<MenuHooks>() +
                          1 /* spawn_setup.current_area */ +
                          hook_count<ConfigReaderHooks>() + hook_count<CarbonCopyHooks>() +
                          hook_count<EditLoopHooks>() + hook_count<HeaderFormHooks>() + hook_count<MakerHooks>() +
                          hook_count<ReaderHooks>() +
                          hook_count<EditorCommandHooks>() + hook_count<EditorHooks>() + hook_count<SemaphoreJobs>();
  static_assert(std::size(kHooks) == rows, "every hook has its row");
  InstallStartupHooks();
  for (const HookRow& row : kHooks) {
    if (row.waits_for)
      EXPECT_FALSE(row.is_set()) << row.name << " is set now: give it a HOOK row (it waited for "
                                 << row.waits_for << ")";
    else
      EXPECT_TRUE(row.is_set()) << row.name << " is left null by start-up";
  }
  SetApplicationServices(nullptr);
}

}  // namespace
