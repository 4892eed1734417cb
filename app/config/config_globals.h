#pragma once
// The run-wide configuration objects: the configuration record and its
// companions, created together at start-up and released together at exit.

#include "app/config/config_record.h"

class EditorSettings;
class GroupSettings;
class QwkSetup;

extern ConfigRecord* g_config;
extern NodelistIndexFiles* g_nodelist_index;
extern EditorSettings* g_editor_settings;
extern GroupSettings* g_group_settings;
extern QwkSetup* g_qwk_setup;

// The item types of the group store and the size of its name slots.
constexpr int kGroupItemTypes = 55;
constexpr int kGroupNameSize = 81;

// Creates the record with its defaults and the companion objects, and sets
// up the language table (app/lang/language_strings.h), before any
// configuration is read. The first call registers ReleaseGlobals to run at
// exit (ahead of the allocator's leak report, which was registered
// earlier). Called once by start-up; tests call it around each case.
void SetupGlobals();
// Feeds the built-in lines (robot names, archive extensions, event sounds)
// through their handlers, before the configuration files are read.
void FeedDefaultConfigLines();
// Frees the record with all its lists and the companions; every pointer
// is null afterwards. A second call does nothing.
void ReleaseGlobals();
