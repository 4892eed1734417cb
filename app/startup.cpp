// The start-up sequence and the program's main.

#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/app_exit.h"
#include "app/area/area_list.h"
#include "app/cmdline.h"
#include "app/compile/help_compiler.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/config_source.h"
#include "app/config/editor_settings.h"
#include "app/config/first_run.h"
#include "app/config/keyword_handlers.h"
#include "app/config/language_reader.h"
#include "app/config_cache.h"
#include "app/core/run_options.h"
#include "app/core/run_values.h"
#include "app/core/version.h"
#include "app/keys/key_file.h"
#include "app/reader/reader_loop.h"
#include "app/scan/area_scan.h"
#include "app/screens/arealist_columns.h"
#include "app/startup_bases.h"
#include "app/startup_config.h"
#include "app/startup_files.h"
#include "app/startup_hooks.h"
#include "app/startup_options.h"
#include "app/startup_screen.h"
#include "app/text/charset.h"
#include "app/text/msglines.h"
#include "app/ui/idle_work.h"
#include "app/ui/prompts.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/console.h"
#include "yall/platform/files.h"
#include "yall/platform/priority.h"
#include "yall/platform/terminal.h"
#include "yall/platform/terminal_keys.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"
#include "yall/winmgr.h"

namespace {

// The terminal, for the whole run: built before main and destroyed after
// the exit handler, which gives it back.
platform::TerminalPresenter g_terminal;
platform::TerminalKeySource g_terminal_keys;

// The errorlevel of the two refusals before the configuration is read.
constexpr int kRefusalLevel = 32;
constexpr const char* kLogId = "YLVW";
constexpr const char* kAreaDefinitionsFile = "YELVAREA.INC";

// Cursor keys stay plain (Ctrl and Alt with them give no extended codes)
// unless STARTSWITCH is off.
constexpr switch_byte kSwitchPlainCursorKeys = kSwitchStart;

// A refusal before the log is open: the text on the console, then the end
// through the exit handler.
[[noreturn]] void refuse_start(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
  exit_code = kRefusalLevel;
  ExitHandler();
  std::exit(exit_code);
}

// The screen on the terminal (the alternate screen); headless without one.
// The video state takes the terminal's geometry as the one it started with.
void take_screen() {
  std::fflush(stdout);
  if (!platform::presenter().is_terminal() && g_terminal.open()) platform::set_presenter(&g_terminal);
  VideoState& video = Video();
  video.SetMode(0);
  video.ReadScreenInfo(video.start_info);
  platform::presenter().set_title(LongVersionText());
}

void give_screen_back() {
  platform::present_screen();
  platform::presenter().close();
  platform::set_presenter(nullptr);
}

void confirm_install() {
  // The questions are windows: the screen is taken for them and given back
  // for the console lines that follow.
  take_screen();
  const int result = AskFirstRunQuestions();
  CloseAllWindows();
  give_screen_back();
  if (result != -1) return;
  remove_file(g_config->main_file);
  refuse_start("\n*** INSTALL NOT COMPLETED ***\n");
}

void report_config_errors() {
  const uint32_t errors = config_reader().error_count;
  if (errors == 0) return;
  std::printf("\n* ");
  std::printf("Total CFG errors found: %i. ", static_cast<int>(errors));
  std::printf("Press almost any key to continue.");
  std::fflush(stdout);
  ClearStuffedKeys();
  FlushAndReadKey();
}

void write_area_definitions() {
  char path[kPathBufSize];
  if (join_path(path, g_config->home_dir, kAreaDefinitionsFile, sizeof path))
    g_area_catalog->WriteAreaDefinitions(path);
}

}  // namespace

void InitProgram(int argc, char** argv) {
  VidPlatformInit();
  SetOwnMessageMarker(false);
  SetStatusText("");
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  ParseCommandLine(argc, argv);
  RunOptions& options = run_options();
  if (options.raise_priority) platform::raise_priority();
  LongVersionText();
  ShortVersionText();
  if (options.usage_requested) {
    PrintUsage();
    std::exit(0);
  }

  tracked_init();
  tracked_set_log(&yelvar_log);
  SetupGlobals();
  tracker_init(tracker_settings().ring_size);
  InstallExitHandler();
  InstallStartupHooks();
  // Signals from here on only ask the key wait to end the program.
  platform::set_key_source(&g_terminal_keys);
  KbdInitConsole();

  LocateMainConfig(argc > 0 ? argv[0] : "");
  if (options.install_request) DetectSoftware(options.install_dir);
  std::printf("\r%s", LongVersionText());
  std::fflush(stdout);
  if (!file_exists(g_config->main_file)) {
    char text[kPathBufSize + 40];
    std::snprintf(text, sizeof text, "\n*** Cannot start: %s not found! ***\n", g_config->main_file);
    refuse_start(text);
  }

  int from_source = LoadConfiguration(options.force_compile);
  // The parser colours each line by its role from these.
  ApplyReaderLineColours(g_config->colours);
  if (options.install_request) confirm_install();
  yelvar_log.open(g_config->log_path, LongVersionText(), kLogId, g_config->log_style, 0, platform::kShareDenyWrite);
  from_source += ReadLanguage(options.force_compile);
  from_source += ReadKeyFile(options.force_compile);
  from_source += CompileHelp(options.force_compile);
  InitSound();
  if (!g_config->switch_bytes[kSwitchPlainCursorKeys]) keyboard_state.no_shift_translation = 0;
  report_config_errors();
  StackStartupKeys();
  SetInputEntryMode(g_editor_settings->options & kEditInsert ? 2 : 1);

  std::printf("\n");
  take_screen();
  SaveStartupScreen();
  SetupScreen();
  DeriveMarginWidths();
  // A terminal has no palette of its own to set (CONSOLEPALETTE).
  window_manager.no_paint = 0;
  if (g_config->keyboard_poll) InstallIdleCallback(DrawStatusLine);
  SetStartupWaitRow(true);

  AssignMainAddress();
  CheckStartupLists();
  if (g_config->origins.empty()) AddOrigin("");
  CreateBaseWindows();
  ShowStartupScreen();
  PlayEventSound(kEventStartup);
  if (from_source) SaveConfigCache();
  ReleaseConfigSources();

  ApplyStartupOptions();
  DeriveHeaderColumns();
  if (g_config->switch_bytes[kSwitchLastReadFile]) LoadLastread();
  SortAreas(g_config->arealist_sort);
  if (options.write_area_defs) write_area_definitions();
  ComputeAreaColumns();

  DrawStatusLine();
  ReadImportList();
  DrawStatusLine();
  ReadAddressMacroFile();
  DrawStatusLine();
  LoadSpecialCharsets();
  DrawStatusLine();
  SetMsgBaseSettings();
  StartAreaFormats();
  SetStatusText("...");
  if (options.dbridge_editor) RemoveDBridgeFlags();
  DiscardStartupWindow();
  tracked_check_all(__FILE__, __LINE__);
}

int YelvarMain(int argc, char** argv) {
  InitProgram(argc, argv);

  // The reader scans the areas of the area-scan list (unless -NOSCAN),
  // acts on the semaphore files and runs until the user leaves it.
  ReaderLoop();

  // The exit work runs here, while everything it touches still exists; at
  // process exit it would come after objects made during start-up are gone.
  ExitHandler();
  return exit_code;
}
