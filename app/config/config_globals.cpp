// Creating and releasing the run-wide configuration objects.

#include "app/config/config_globals.h"

#include <cstdlib>
#include <new>

#include "app/config/config_source.h"
#include "app/config/editor_settings.h"
#include "app/config/node_flag_labels.h"
#include "app/lang/language_strings.h"
#include "app/qwk/qwk_setup.h"
#include "yall/groupset.h"
#include "yall/tracked_alloc.h"

// Holds the run-wide objects behind plain global pointers. SetupGlobals first releases whatever an
// earlier call left, allocates the five objects, then sets up the language table, the record's
// defaults and the node flag labels. The record's defaults are written through g_config, so its
// allocation has to come first. ReleaseGlobals takes the objects down in the reverse order of
// their creation.
ConfigRecord* g_config = nullptr;
NodelistIndexFiles* g_nodelist_index = nullptr;
EditorSettings* g_editor_settings = nullptr;
GroupSettings* g_group_settings = nullptr;
QwkSetup* g_qwk_setup = nullptr;

namespace {

// Keeps repeated SetupGlobals calls from registering a second exit handler.
bool g_release_registered = false;

void release_at_exit() { ReleaseGlobals(); }

}  // namespace

void SetupGlobals() {
  if (!g_release_registered) {
    std::atexit(release_at_exit);
    g_release_registered = true;
  }
  ReleaseGlobals();
  // Constructed in place in tracked memory, so it must go back through YFREE, not delete.
  g_config = YCALLOC(ConfigRecord, 1);
  ::new (static_cast<void*>(g_config)) ConfigRecord();
  g_nodelist_index = YCALLOC(NodelistIndexFiles, 1);
  ::new (static_cast<void*>(g_nodelist_index)) NodelistIndexFiles();
  g_editor_settings = YREQUIRE(new (std::nothrow) EditorSettings);
  g_group_settings = YREQUIRE(new (std::nothrow) GroupSettings(kGroupItemTypes, kGroupNameSize));
  g_qwk_setup = YREQUIRE(new (std::nothrow) QwkSetup);
  InitLanguageTable();
  StoreConfigDefaults(*g_config, MonochromeDisplay());
  StoreNodeFlagLabelDefaults();
}

void ReleaseGlobals() {
  delete g_qwk_setup;
  g_qwk_setup = nullptr;
  delete g_group_settings;
  g_group_settings = nullptr;
  delete g_editor_settings;
  g_editor_settings = nullptr;
  if (g_nodelist_index) {
    // YFREE runs no destructor, so the list's own memory has to go before the struct that refers
    // to it.
    g_nodelist_index->nodelists.release();
    YFREE(g_nodelist_index);
    g_nodelist_index = nullptr;
  }
  if (g_config) {
    // The lists' arrays go with the record, so that nothing of the
    // configuration is left for the allocator's exit report.
    ReleaseConfigLists(*g_config);
    YFREE(g_config);
    g_config = nullptr;
  }
  ReleaseConfigSources();
}
