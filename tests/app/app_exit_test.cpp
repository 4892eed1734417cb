// The ways out of the program, each in a child process: the normal end, the
// fatal exits (33 after a configuration error, 34 otherwise), SIGTERM seen
// by the key wait, and a fatal error met during the exit itself. The exit
// handler runs once on each, on the main thread, and its work (last-read
// file, semaphores, the tune, the kept log lines) follows the errorlevel.
// The exit work is seen through the terminal it gives back (the console's
// presenter is closed, the SOS tune rings its bell) and through the
// character-set tables it frees last.

#include "app/app_exit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/area/area_list.h"
#include "app/core/run_values.h"
#include "app/compile/charset_compiler.h"
#include "app/text/charset.h"
#include "app_fixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/terminal_keys.h"
#include "yall/strutil.h"

namespace {

using ::testing::ExitedWithCode;

// The application's services as far as the fatal exit goes.
class ExitServices : public ApplicationServices {
 public:
  void error_exit(int kind) override { ApplicationErrorExit(kind); }
};
ExitServices g_services;

std::thread::id g_main_thread;

// The terminal of a child, reporting on standard error, which the death
// tests match: the exit work gives it back (closes it) once, on the main
// thread; a second close ends the child with 99. SOS rings its bell.
class ExitTerminal : public platform::Presenter {
 public:
  bool is_terminal() const override { return true; }
  void close() override {
    if (++closes > 1) std::_Exit(99);
    std::fprintf(stderr, "exit work on the %s thread\n",
                 std::this_thread::get_id() == g_main_thread ? "main" : "another");
    if (fatal_on_close) {
      ErrorExit(kErrMemory);
      std::fprintf(stderr, "fatal error returned\n");
    }
  }
  void bell() override { ++bells; }
  int closes = 0;
  int bells = 0;
  bool fatal_on_close = false;
};
ExitTerminal g_terminal;

// Registered before the exit handler, so that it runs after it: the
// character-set tables loaded at the start are freed by then.
void note_the_end() {
  const TranslationState& t = translation_state();
  bool freed = !t.table;
  for (const EscapeTable* e : t.escapes) freed = freed && !e;
  std::fprintf(stderr, "charsets %s, tune %d\n", freed ? "freed" : "kept", g_terminal.bells ? kTuneSos : -1);
}

class Exit : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    copy_bounded(g_config->home_dir, (dir_.path() + "/").c_str(), sizeof g_config->home_dir);
    copy_bounded(g_config->area_dir, (dir_.path() + "/").c_str(), sizeof g_config->area_dir);
    copy_bounded(g_config->sem_netmail, "netmail.now", sizeof g_config->sem_netmail);
    copy_bounded(g_config->sem_echomail, "echomail.now", sizeof g_config->sem_echomail);
    CreateAreaCatalog();
  }
  void TearDown() override {
    DestroyAreaCatalog();
    AppTest::TearDown();
  }
  // What every child does first: an escape table loaded, the sounds on.
  void start_child() {
    g_main_thread = std::this_thread::get_id();
    platform::set_presenter(&g_terminal);
    g_config->switch_bytes[kSwitchSounds] = 1;
    copy_bounded(g_config->charset_dir, dir_.file("").c_str(), sizeof g_config->charset_dir);
    copy_bounded(g_config->charsets_compiled, "xlat.yew", sizeof g_config->charsets_compiled);
    dir_.write("i51.esc", "I51\nBe \\x82\n");
    CharsetTableEntry& e = g_config->escape_tables.append();
    copy_bounded(e.from, "I51", sizeof e.from);
    copy_bounded(e.to, "IBMPC", sizeof e.to);
    e.file = YSTRDUP("i51.esc");
    CompileCharsetTables();
    LoadSpecialCharsets();
    if (!translation_state().escapes[1]) std::_Exit(98);
    std::atexit(note_the_end);
    SetApplicationServices(&g_services);
    InstallExitHandler();
  }
  bool exists(const char* name) const { return file_exists(dir_.file(name).c_str()); }

  TempDir dir_;
};

// The exit work on the main thread, then the end of it without SOS.
constexpr const char* kQuietEnd = "exit work on the main thread.*charsets freed, tune -1";
constexpr const char* kSosEnd = "exit work on the main thread.*charsets freed, tune 4";

TEST_F(Exit, TheNormalEndRunsTheExitHandlerOnce) {
  EXPECT_EXIT(
      {
        start_child();
        ExitHandler();
        std::exit(0);
      },
      ExitedWithCode(0), kQuietEnd);
}

TEST_F(Exit, SavedMailSetsTheErrorLevelAndTouchesTheSemaphores) {
  EXPECT_EXIT(
      {
        start_child();
        exit_code = 2 | 4;
        unsent_saved[1] = unsent_saved[2] = 1;
        std::exit(exit_code);
      },
      ExitedWithCode(6), kQuietEnd);
  EXPECT_TRUE(exists("netmail.now"));
  EXPECT_TRUE(exists("echomail.now"));
}

TEST_F(Exit, AConfigurationErrorEndsWith33LeavesTheSemaphoresAndPlaysSos) {
  EXPECT_EXIT(
      {
        start_child();
        exit_code = 2 | 4;
        unsent_saved[1] = unsent_saved[2] = 1;
        ErrorExit(kErrConfig);
        std::exit(1);
      },
      ExitedWithCode(33), kSosEnd);
  EXPECT_FALSE(exists("netmail.now"));
  EXPECT_FALSE(exists("echomail.now"));
}

TEST_F(Exit, AnyOtherFatalErrorEndsWith34AndNamesTheRecoveryFile) {
  LogCapture log;
  EXPECT_EXIT(
      {
        start_child();
        tracker_init(8);
        unsent_saved[2] = 1;
        editing_message = true;
        YTRACK("SaveTheWorld");
        ErrorExit(kErrMemory);
        std::exit(1);
      },
      ExitedWithCode(34), kSosEnd);
  EXPECT_TRUE(exists("echomail.now")) << "only a configuration error leaves the semaphores";
  const std::string tip = "+ try looking in the " + dir_.path() + "/yelvar.msg file.";
  const std::vector<std::string> lines = log.lines();
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("+ TIP: If you were writing a msg and want to recover it,"));
  EXPECT_TRUE(has(tip));
  EXPECT_TRUE(has("! Function track dump follows:"));
}

TEST_F(Exit, KindNoEndsWithZero) {
  EXPECT_EXIT(
      {
        start_child();
        exit_code = 1;
        ErrorExit(kErrNo);
        std::exit(1);
      },
      ExitedWithCode(0), kQuietEnd);
}

TEST_F(Exit, AFatalErrorDuringTheExitReturnsAndTheShutDownGoesOn) {
  EXPECT_EXIT(
      {
        start_child();
        g_terminal.fatal_on_close = true;
        exit_code = 1;
        std::exit(exit_code);
      },
      ExitedWithCode(1), "exit work on the main thread.*fatal error returned.*charsets freed, tune -1");
}

TEST_F(Exit, SigtermEndsTheProgramThroughTheExitHandlerOnTheMainThread) {
  g_config->switch_bytes[kSwitchLastReadFile] = 1;
  EXPECT_EXIT(
      {
        start_child();
        NoteAreasScanned();
        platform::TerminalKeySource source(-1, -1);
        source.open();  // installs the signal handlers
        exit_code = 4;
        unsent_saved[2] = 1;
        std::raise(SIGTERM);
        std::fprintf(stderr, "after the signal\n");
        ReadKey(0);
        std::exit(1);
      },
      // The process ends at once after the exit work, without the handlers
      // registered before it.
      ExitedWithCode(4), "after the signal\nexit work on the main thread");
  EXPECT_TRUE(exists(kLastreadFileName)) << "the areas were scanned";
  EXPECT_TRUE(exists("echomail.now"));
}

TEST_F(Exit, NoLastReadFileWithoutAScanOrWithTheSwitchOff) {
  g_config->switch_bytes[kSwitchLastReadFile] = 1;
  EXPECT_EXIT(
      {
        start_child();
        std::exit(0);
      },
      ExitedWithCode(0), kQuietEnd);
  EXPECT_FALSE(exists(kLastreadFileName)) << "-NOSCAN and no import";
  g_config->switch_bytes[kSwitchLastReadFile] = 0;
  EXPECT_EXIT(
      {
        start_child();
        NoteAreasScanned();
        std::exit(0);
      },
      ExitedWithCode(0), kQuietEnd);
  EXPECT_FALSE(exists(kLastreadFileName));
}

TEST_F(Exit, ConsoleEventsOtherThanClosingAreNotTheExit) {
  EXPECT_TRUE(OnConsoleEvent(kConsoleCtrlBreak));
  EXPECT_FALSE(OnConsoleEvent(kConsoleCtrlC));
  EXPECT_FALSE(OnConsoleEvent(99));
  EXPECT_FALSE(ExitHandlerRunning());
}

// ---- the kept log lines ---------------------------------------------------------------

std::string echo(const log_file& log, const char* log_name) {
  FILE* out = std::tmpfile();
  EchoKeptLogLines(out, log, log_name);
  std::string text;
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

TEST(KeptLogLines, AreRepeatedWithAPointerToTheLogBeyondTen) {
  struct Case {
    const char* label;
    int lines;  // written from the first "!" line on
    int shown;
    bool see_also;
  };
  const Case cases[] = {
      {"nothing kept", 0, 0, false},
      {"one line", 1, 1, false},
      {"ten lines", 10, 10, false},
      {"eleven lines", 11, 10, true},
  };
  for (const Case& c : cases) {
    log_file own;
    LogCapture capture(own);
    own.write_line("- before the first error");
    for (int i = 0; i < c.lines; ++i) own.write_line("%c line %d", i == 0 ? '!' : ':', i);
    const std::string text = echo(own, "yelvar.log");
    if (c.lines == 0) {
      EXPECT_EQ(text, "") << c.label;
      continue;
    }
    EXPECT_EQ(text.substr(0, 1), "\n") << c.label;
    int shown = 0;
    for (size_t p = text.find(" line "); p != std::string::npos; p = text.find(" line ", p + 1)) ++shown;
    EXPECT_EQ(shown, c.shown) << c.label;
    EXPECT_EQ(text.find("before") == std::string::npos, true) << c.label;
    EXPECT_EQ(text.find("(See also yelvar.log)\n") != std::string::npos, c.see_also) << c.label;
  }
}

}  // namespace
