// The hooks start-up installs.

#include "app/startup_hooks.h"

#include "app/app_services.h"
#include "app/area/area_list.h"
#include "app/compile/charset_compiler.h"
#include "app/compile/help_install.h"
#include "app/compose/maker.h"
#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config_cache.h"
#include "app/editor/editor_main.h"
#include "app/exchange/packet_jobs.h"
#include "app/nodelist/nodelist_lookup.h"
#include "app/qwk/qwk_setup.h"
#include "app/reader/compose_wiring.h"
#include "app/reader/delete_msg.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/scan/semaphores.h"
#include "app/screens/arealist.h"
#include "app/startup_screen.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/screen_layout.h"
#include "yall/relayout.h"
#include "app/ui/spawn.h"

namespace {

uint32_t* area_type_word(const char* echoid) {
  Area* area = g_area_catalog && echoid ? g_area_catalog->AreaByEcho(echoid) : nullptr;
  return area ? &area->driver->type : nullptr;
}

// The areas that a QWK conference map names are exported to QWK.
void mark_qwk_areas() {
  if (!g_qwk_setup) return;
  QwkSetup& qwk = *g_qwk_setup;
  for (int bbs = qwk.rewind_bbs(); bbs; bbs = qwk.advance_bbs())
    for (int conf = qwk.rewind_conf(); conf; conf = qwk.advance_conf())
      if (uint32_t* type = area_type_word(qwk.conf_echoid())) *type |= kAreaQwk;
}

}  // namespace

void InstallStartupHooks() {
  InstallYelvarServices();
  SetCharsetCompiler(CompileCharsetTables);
  SetHelpInstaller(InstallHelpViewer);
  ConfigReaderHooks& reader = config_reader_hooks();
  reader.area_type_word = area_type_word;
  reader.after_closing = mark_qwk_areas;
  InstallAreaScans();
  InstallPacketJobs();  // the QWK and SOUP imports and exports behind semaphores, menu and switches
  InstallAreaListHooks();
  InstallReaderHooks();
  menu_hooks.current_area = CurrentArea;
  screen_layout_hooks.rebuild_base_windows = ReopenBaseWindows;
  relayout_base_windows = ReopenBaseWindows;
  spawn_setup.current_area = CurrentArea;
  maker_hooks().delete_answered = DeleteInReadingDirection;
  InstallInternalEditor();  // composition edits in it when no external editor is set
  InstallComposeWiring();   // the header form, attribute line and editor in the reader's header view
  InstallNodelistLookup();  // behind the header form, the carbon copies and the editor's lookup keys
}
