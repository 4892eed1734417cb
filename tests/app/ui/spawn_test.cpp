// Child programs: command templates becoming argument vectors (never a
// shell string), and the hand-over around the child with a fake presenter,
// key source and process service recording the order of events: the
// terminal suspended and resumed, the open area's files closed and opened,
// the PROMPT entry, the key wait, the failure notice. A few harmless real
// programs run through the system service.

#include "app/ui/spawn.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/app_fixture.h"
#include "yall/datetime.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"

namespace {

// One log shared by all the recording classes below. Since they write to the same list, a test can
// compare the order of steps across the terminal, the keys, the area and the child.
std::vector<std::string> g_events;

class RecordingPresenter : public platform::Presenter {
 public:
  void suspend() override { g_events.push_back("suspend"); }
  void resume() override { g_events.push_back("resume"); }
};

class RecordingKeys : public platform::ScriptedKeySource {
 public:
  void open() override { g_events.push_back("keys open"); }
  void close() override { g_events.push_back("keys close"); }
};

// Runs nothing; a program named "missing" is not found. Notes the PROMPT
// entry the child would see.
class RecordingProcesses : public platform::FakeProcesses {
 public:
  // Brackets around each argument make its borders visible in the log: a file name with a blank
  // shows as [my file.msg], not as two arguments.
  platform::ProcessId start(const std::vector<std::string>& argv, bool quiet) override {
    std::string line = "start";
    for (const std::string& a : argv) line += " [" + a + "]";
    g_events.push_back(line);
    // The variable is read at the moment of the start because the program changes it only around
    // the child.
    const char* prompt = std::getenv("PROMPT");
    child_prompt = prompt ? prompt : "(none)";
    // The base class is not called on this path, so the attempt is added to runs here. The status
    // has to be set as well, because the failure notice takes its text from it.
    if (!argv.empty() && argv[0] == "missing") {
      runs.push_back(Run{argv, quiet, false, {}});
      platform::set_last_status(platform::kStatusNotFound);
      return platform::kNoProcess;
    }
    return FakeProcesses::start(argv, quiet);
  }
  std::string child_prompt;
};

class RecordingServices : public ApplicationServices {
 public:
  // A null text closes the window, and the log notes that as an event of its own.
  void show_wait_window(const char* text) override {
    g_events.push_back(text ? std::string("wait [") + text + "]" : "wait closed");
  }
};

// Only notes the calls; no files are opened or closed. Whether it counts as open is decided by
// open_count, which the test sets.
class CountingDriver : public XbbsArea {
 public:
  void suspend() override { g_events.push_back("area suspend"); }
  void resume() override { g_events.push_back("area resume"); }
};

// The setup takes a plain function, which cannot capture a test's local area, so the area is
// passed through this global.
Area* g_area = nullptr;
Area* current_area() { return g_area; }

class Spawn : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_events.clear();
    platform::set_key_source(&recording_keys_);
    platform::set_presenter(&presenter_);
    platform::set_processes(&processes_);
    SetApplicationServices(&services_);
    // The PROMPT of the surrounding environment is removed, so the tests know exactly what the
    // child's entry is built from.
    platform::set_environment("PROMPT", nullptr);
  }
  void TearDown() override {
    // The services and processes are members of the fixture, so the global pointers to them are
    // cleared before the object goes away.
    SetApplicationServices(nullptr);
    platform::set_processes(nullptr);
    platform::set_environment("PROMPT", nullptr);
    g_area = nullptr;
    AppTest::TearDown();
  }
  // The events from the child's start on.
  static std::vector<std::string> around_child() {
    // Leaves out the events whose text begins with "wait" and keeps the others in their order, so
    // the area tests need not repeat the wait window's steps.
    std::vector<std::string> out;
    for (const std::string& e : g_events)
      if (e.rfind("wait", 0) != 0) out.push_back(e);
    return out;
  }

  RecordingPresenter presenter_;
  RecordingKeys recording_keys_;
  RecordingProcesses processes_;
  RecordingServices services_;
};

TEST(CommandArguments, SplitFirstThenFillThePlaceholders) {
  // The file name contains a blank on purpose: it must end up in one argument.
  const CommandToken editor[] = {{"@file", "/home/u/my msg.txt"}, {"@line", "12"}};
  // This value looks like shell commands and contains another placeholder. Neither may have any
  // effect.
  const CommandToken hostile[] = {{"@file", "x; rm -rf ~ @line"}, {"@line", "1"}};
  struct Case {
    const char* label;
    const char* command;
    const CommandToken* tokens;
    size_t count;
    std::vector<std::string> args;
  };
  // Splitting comes before filling in. "vi +@line @file" first becomes three words, then +12 and
  // the path replace the placeholders, so the blank in the path no longer splits anything. In
  // "@filename" the name @file matches and the remaining "name" stays behind it. The /c prefix is
  // dropped only when a blank or the end follows, which is why /code/tool survives.
  const Case cases[] = {
      {"null", nullptr, nullptr, 0, {}},
      {"empty", "", nullptr, 0, {}},
      {"blanks", " \t ", nullptr, 0, {}},
      {"a program alone has no empty argument", "linker", nullptr, 0, {"linker"}},
      {"arguments split at blanks and tabs", "linker  -a\t-b", nullptr, 0, {"linker", "-a", "-b"}},
      {"double quotes group", "\"my editor\" -x", nullptr, 0, {"my editor", "-x"}},
      {"placeholders inside arguments", "vi +@line @file", editor, 2, {"vi", "+12", "/home/u/my msg.txt"}},
      {"names match in any case", "spell @File", editor, 2, {"spell", "/home/u/my msg.txt"}},
      {"a value never adds an argument or is expanded again", "ed @file", hostile, 2, {"ed", "x; rm -rf ~ @line"}},
      {"the first name matching at a place wins", "ed @filename", editor, 2, {"ed", "/home/u/my msg.txtname"}},
      {"/c and a blank runs the rest", "/c linker -a", nullptr, 0, {"linker", "-a"}},
      {"/C in upper case", "/C linker", nullptr, 0, {"linker"}},
      {"/c alone is nothing to run", "/c", nullptr, 0, {}},
      {"a path beginning with /c is a path", "/code/tool -a", nullptr, 0, {"/code/tool", "-a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandArguments(c.command, c.tokens, c.count), c.args) << c.label;
}

TEST_F(Spawn, TheTerminalIsHandedOverAroundTheChild) {
  // The child's exit code is passed on unchanged as the result of SpawnProgram.
  processes_.exit_code = 3;
  SpawnOptions options;
  options.message = "Editor: vi";
  options.clear_attribute = 7;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(SpawnProgram({"vi", "my file.msg"}, options), 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Editor: vi\n");
  // The steps are nested: what is done first before the child is undone last after it. The keys
  // are closed just before the start and opened just after the end, so the program and its child
  // do not read the terminal at the same time.
  EXPECT_EQ(g_events, (std::vector<std::string>{"wait [ Wait ]", "suspend", "keys close", "start [vi] [my file.msg]",
                                                "keys open", "resume", "wait closed"}));
  EXPECT_EQ(processes_.runs.size(), 1u);
  EXPECT_FALSE(processes_.runs[0].quiet) << "the child has the terminal";
}

TEST_F(Spawn, TheOpenAreaIsSuspendedWhileTheChildRuns) {
  // The new area starts out not open, so the first run must not touch its driver.
  Area area(new CountingDriver);
  g_area = &area;
  spawn_setup.current_area = current_area;
  SpawnProgram({"tool"}, SpawnOptions{});
  EXPECT_EQ(around_child(), (std::vector<std::string>{"suspend", "keys close", "start [tool]", "keys open", "resume"}))
      << "an area that is not open is left alone";

  g_events.clear();
  // Marks the area as open. Its files are then given up before the terminal and taken back after
  // it, which makes the area the outermost pair in the list.
  area.driver->open_count = 1;
  SpawnProgram({"tool"}, SpawnOptions{});
  EXPECT_EQ(around_child(), (std::vector<std::string>{"area suspend", "suspend", "keys close", "start [tool]",
                                                      "keys open", "resume", "area resume"}));
}

TEST_F(Spawn, TheChildGetsAPromptEntryAndTheProgramKeepsItsOwn) {
  SpawnProgram({"tool"}, SpawnOptions{});
  EXPECT_EQ(processes_.child_prompt, "Enter the command \"EXIT\" to return to Yelvar.\r\n");
  // The entry exists only while the child is started. Where the program had no PROMPT before, it
  // has none afterwards, not an empty one.
  EXPECT_EQ(std::getenv("PROMPT"), nullptr);

  platform::set_environment("PROMPT", "$P$G");
  SpawnProgram({"tool"}, SpawnOptions{});
  // An existing value is kept and put behind the added line, while the program's own copy stays as
  // it was.
  EXPECT_EQ(processes_.child_prompt, "Enter the command \"EXIT\" to return to Yelvar.\r\n$P$G");
  EXPECT_STREQ(std::getenv("PROMPT"), "$P$G");

  // With the switch off the child inherits the variable without the added line.
  spawn_setup.prompt_switch = false;
  SpawnProgram({"tool"}, SpawnOptions{});
  EXPECT_EQ(processes_.child_prompt, "$P$G");
}

TEST_F(Spawn, TheKeyWaitFollowsTheChildsResult) {
  struct Case {
    const char* label;
    int key_wait;
    int result;
    bool waits;
  };
  // The setting 0 never waits, 1 waits after any result, and -1 waits only if the child returned
  // something other than 0.
  const Case cases[] = {
      {"never", 0, 1, false},
      {"always", 1, 0, true},
      {"on failure, and it failed", -1, 2, true},
      {"on failure, and it succeeded", -1, 0, false},
  };
  for (const Case& c : cases) {
    // A row that does not wait leaves its key unread, so it is removed before the next row
    // supplies its own.
    recording_keys_.clear();
    recording_keys_.push(0, 'k');
    processes_.exit_code = c.result;
    SpawnOptions options;
    options.key_wait = c.key_wait;
    EXPECT_EQ(SpawnProgram({"tool"}, options), c.result) << c.label;
    // Exactly one key was supplied. If none is pending, the wait took it.
    EXPECT_EQ(recording_keys_.pending() == 0, c.waits) << c.label;
  }
}

TEST_F(Spawn, AProgramThatCannotStartShowsWhyForTenSeconds) {
  const uint64_t start = now_ms();
  EXPECT_EQ(SpawnProgram({"missing", "x"}, SpawnOptions{}), -1);
  EXPECT_GE(now_ms() - start, 10000u);
  EXPECT_EQ(g_events.back(), "wait closed");
  // The notice is the last but one event, since closing its window comes last. The text stands for
  // the not-found status set by the recording service.
  EXPECT_EQ(g_events[g_events.size() - 2], "wait [No such file or directory!]");
  EXPECT_EQ(keyboard_state.last_key_time, static_cast<int64_t>(elapsed_ms())) << "the time away counts as activity";

  g_events.clear();
  // An empty argument list has no program to start. It returns the same -1 and gets a notice of
  // its own.
  EXPECT_EQ(SpawnProgram({}, SpawnOptions{}), -1);
  EXPECT_EQ(g_events[g_events.size() - 2], "wait [Invalid argument!]");
}

TEST_F(Spawn, TheShellIsComspecThenShellThenBinSh) {
  const char* comspec = std::getenv("COMSPEC");
  // Copies are kept because changing the environment may invalidate the pointers. The pointers
  // themselves are used at the end only to tell an unset variable from a set one.
  const std::string saved_comspec = comspec ? comspec : "";
  const char* shell = std::getenv("SHELL");
  const std::string saved_shell = shell ? shell : "";

  // The first shell cannot be started, which forces the step to the next variable.
  platform::set_environment("COMSPEC", "missing");
  platform::set_environment("SHELL", "myshell");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(SpawnShell(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Yelvar Shell. Type EXIT To Return.\n");
  // Both attempts are counted, the failed one too, but the greeting was printed only once.
  ASSERT_EQ(processes_.runs.size(), 2u);
  EXPECT_EQ(processes_.runs[0].argv, (std::vector<std::string>{"missing"}));
  EXPECT_EQ(processes_.runs[1].argv, (std::vector<std::string>{"myshell"})) << "no empty first argument";

  processes_.runs.clear();
  platform::set_environment("COMSPEC", nullptr);
  platform::set_environment("SHELL", nullptr);
  ::testing::internal::CaptureStdout();
  SpawnShell();
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(processes_.runs.size(), 1u);
  EXPECT_EQ(processes_.runs[0].argv, (std::vector<std::string>{"/bin/sh"}));

  // Null removes the variable again where it was not set before.
  platform::set_environment("COMSPEC", comspec ? saved_comspec.c_str() : nullptr);
  platform::set_environment("SHELL", shell ? saved_shell.c_str() : nullptr);
}

TEST_F(Spawn, TheCommandFormRunsTheTemplate) {
  ::testing::internal::CaptureStdout();
  // The leading /c is dropped and the rest split into arguments. The second argument is printed as
  // the message line and does not affect what is run.
  SpawnCommand("/c replylink -q", "Replylinker: replylink -q", 7, 1, 0, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Replylinker: replylink -q\n");
  ASSERT_EQ(processes_.runs.size(), 1u);
  EXPECT_EQ(processes_.runs[0].argv, (std::vector<std::string>{"replylink", "-q"}));
}

TEST_F(Spawn, RealProgramsRunFromAnArgumentVector) {
  // Null puts the system's own process service back, so the programs below really run.
  platform::set_processes(nullptr);
  EXPECT_EQ(SpawnProgram({"true"}, SpawnOptions{}), 0);
  // The text "exit 3" reaches sh as one argument. Had it been split, sh would run a bare exit and
  // the result would not be 3.
  EXPECT_EQ(SpawnProgram({"sh", "-c", "exit 3"}, SpawnOptions{}), 3);
  EXPECT_EQ(SpawnProgram({"no-such-program-of-yelvar"}, SpawnOptions{}), -1);
  // A real failure to start leads to the same notice as the one staged by the recording service.
  EXPECT_EQ(g_events[g_events.size() - 2], "wait [No such file or directory!]");
}

TEST(SpawnFailureText, ByStatus) {
  struct Case {
    int status;
    const char* text;
  };
  // System errors arrive as a base value plus errno, and only some have a text of their own. The
  // last two rows, a status that is not built from errno and an errno without a text, share the
  // general one.
  const Case cases[] = {
      {platform::kStatusNotFound, "No such file or directory!"},
      {platform::kStatusErrnoBase + EACCES, "Permission denied!"},
      {platform::kStatusErrnoBase + ENOEXEC, "Unable to execute file!"},
      {platform::kStatusErrnoBase + E2BIG, "Argument list too long!"},
      {platform::kStatusErrnoBase + EAGAIN, "Ressource temporarily unavailable!"},
      {platform::kStatusLocked, "error during shelling"},
      {platform::kStatusErrnoBase + 4000, "error during shelling"},
  };
  for (const Case& c : cases) EXPECT_STREQ(SpawnFailureText(c.status), c.text) << c.status;
}

}  // namespace
