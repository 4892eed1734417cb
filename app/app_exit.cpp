// The exit handler, the fatal exit and the console control events.

#include "app/app_exit.h"

#include <cstdlib>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "app/core/sound_spec.h"
#include "app/editor/editor_main.h"
#include "app/editor/model_stores.h"
#include "app/screens/arealist.h"
#include "app/text/charset.h"
#include "app/ui/sounds.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "ymb3/drivers.h"

namespace {

constexpr int kConfigErrorLevel = 33;
constexpr int kFatalErrorLevel = 34;

bool g_exit_done = false;
bool g_exit_running = false;
uint8_t* g_startup_screen = nullptr;

void exit_at_process_end() { ExitHandler(); }

// The tosser's semaphore files, resolved against AREAPATH.
void touch_semaphore(const char* name) {
  if (!name[0]) return;
  char path[kPathBufSize];
  if (join_path(path, g_config->area_dir, name, sizeof path)) touch_file(path);
}

// An area still open when the program ends (a signal or a fatal error met
// while reading or writing) is closed as the reader would close it: its
// last-read record is written and its reading position enters the
// last-read file.
void close_open_areas() {
  if (!g_area_catalog) return;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    Area* area = g_area_catalog->areas[i];
    if (!area || !area->driver) continue;
    // An area opened twice (the reader's and a composition's open) closes
    // twice; a driver that fails to count down is not asked again.
    for (int32_t left = area->driver->open_count; left > 0 && area->driver->open_count > 0; --left) CloseArea(*area);
  }
}

// Areas close, and are deleted, while their formats still run: a driver's
// shut-down frees the per-area records the areas hand back on close.
void shut_down_areas() {
  close_open_areas();
  if (g_config->switch_bytes[kSwitchLastReadFile] && AreasScannedThisRun() && g_area_catalog) SaveLastread();
  if (g_area_catalog) g_area_catalog->ResetAreas();
  ShutdownMsgBaseFormats();
  if (exit_code != kConfigErrorLevel) {
    if (unsent_saved[1]) touch_semaphore(g_config->sem_netmail);
    if (unsent_saved[2]) touch_semaphore(g_config->sem_echomail);
  }
}

// Windows, help, keys and the screen as start-up found them, then the
// terminal's own modes.
void give_console_back() {
  CloseAllWindows();
  YPickArealist::discard_windows();
  InstallHelp(nullptr, 0, 0, 0, 0, 0, nullptr);
  ClearStuffedKeys();
  ClearKeyHandlers();
  FreeEditBuffers();

  VideoState& video = Video();
  const ScreenInfo& start = video.start_info;
  if (g_config && g_config->switch_bytes[kSwitchPaletteRestore]) video.SetPalette(start.palette);
  if (start.rows > 0 && start.columns > 0 && (video.rows != start.rows || video.columns != start.columns))
    video.SetScreenSize(start.columns, start.rows);
  if (g_startup_screen) {
    VidRestoreRect(g_startup_screen);
    g_startup_screen = nullptr;
  }
  if (g_config && g_config->intense) video.SetIntensity(start.intensity);
  CursorNormal();
  ShowCursor();
  VidSetCursor(start.cursor_row > 0 ? start.cursor_row - 1 : 0, 0);

  platform::present_screen();
  platform::presenter().close();
  KbdRestoreConsole();
}

// The recovery file named in the fatal exit's tip: the editor file resolved
// against the home directory, or what the composer recorded.
void recovery_file(char (&path)[kPathBufSize]) {
  path[0] = 0;
  if (g_config && g_editor_settings)
    add_path_copy(path, g_config->home_dir, g_editor_settings->text(g_editor_settings->editor_file), sizeof path);
  if (!path[0]) copy_bounded(path, editor_recovery_file, sizeof path);
}

}  // namespace

void InstallExitHandler() {
  static bool registered = false;
  if (!registered) {
    std::atexit(exit_at_process_end);
    registered = true;
  }
  keyboard_hooks.on_termination = OnTerminationRequest;
}

void SaveStartupScreen() {
  if (g_startup_screen) std::free(g_startup_screen);
  g_startup_screen = VidSaveRect(-1, -1, -1, -1);
}

bool ExitHandlerRunning() { return g_exit_running; }

void ExitHandler() {
  if (g_exit_done) return;
  g_exit_done = true;
  g_exit_running = true;

  if (g_config) shut_down_areas();
  give_console_back();
  EchoKeptLogLines(stdout, yelvar_log, g_config ? g_config->log_path : "");
  if (exit_code > 32) PlayTune(kTuneSos);
  // Freed last: the console and the tune still read the configuration.
  FreeCharsetTables();
  ReleaseGlobals();
  std::fflush(stdout);

  g_exit_running = false;
}

void ApplicationErrorExit(int kind) {
  if (g_exit_running) return;
  if (kind == kErrNo) {
    Services().terminate(0);
    return;
  }
  PlayEventSound(kEventFatalError);
  if (editing_message) {
    char path[kPathBufSize];
    recovery_file(path);
    YLOG("+ TIP: If you were writing a msg and want to recover it,");
    YLOG("+ try looking in the %s file.", path);
  }
  tracker_dump();
  exit_code = kind == kErrConfig ? kConfigErrorLevel : kFatalErrorLevel;
  Services().terminate(exit_code);
}

bool OnConsoleEvent(int event) {
  switch (event) {
    case kConsoleClose:
    case kConsoleLogoff:
    case kConsoleShutdown:
      if (!g_exit_done) KeepUnfinishedMessage();
      ExitHandler();
      std::fflush(nullptr);
      // The rest of the exit work (sound, tracker, allocation report) is
      // for an orderly end; this one ends at once.
      std::_Exit(exit_code);
    case kConsoleCtrlBreak: return true;
    default: return false;
  }
}

void OnTerminationRequest() { OnConsoleEvent(kConsoleClose); }

void EchoKeptLogLines(FILE* out, const log_file& log, const char* log_name) {
  const int count = log.kept_count();
  if (count <= 0) return;
  std::fputc('\n', out);
  for (int i = 0; i < count && i < log_file::kKeptLines; ++i) {
    std::fputs(log.kept_line(i), out);
    std::fputc('\n', out);
  }
  if (count > log_file::kKeptLines) std::fprintf(out, "(See also %s)\n", log_name ? log_name : "");
}
