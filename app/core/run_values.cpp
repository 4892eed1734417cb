// The application's run-wide values, set to what a new run starts with.

#include "app/core/run_values.h"

int exit_code = 0;
int unsent_saved[3] = {0, 0, 0};
bool keep_message_shown = false;
char arealist_search_text[81] = "";
bool editing_message = false;
char editor_recovery_file[260] = "";

namespace {

bool g_areas_scanned = false;

}  // namespace

void NoteAreasScanned() { g_areas_scanned = true; }
bool AreasScannedThisRun() { return g_areas_scanned; }
