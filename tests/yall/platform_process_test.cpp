// The process service: the command splitter, and real children run through
// the system service (exit codes, signals, programs that are not there,
// children left running, held and stopped, piped input and output).

#include "yall/platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "yall/platform/files.h"

using namespace platform;

using Args = std::vector<std::string>;

TEST(PlatformProcess, SplitCommand) {
  struct Row {
    const char* label;
    const char* command;
    Args args;
  } rows[] = {
      {"empty", "", {}},
      {"only blanks", " \t ", {}},
      {"words", "  aplay  -q\t@file ", {"aplay", "-q", "@file"}},
      {"quoted blanks", "\"/opt/my player/play\" @file", {"/opt/my player/play", "@file"}},
      {"quote inside a word", "a \"b c\"d", {"a", "b cd"}},
      {"empty quotes", "a \"\" b", {"a", "", "b"}},
      {"unclosed quote runs to the end", "a \"b c", {"a", "b c"}},
  };
  for (const Row& r : rows) EXPECT_EQ(split_command(r.command), r.args) << r.label;
}

TEST(PlatformProcess, RunToEnd) {
  struct Row {
    const char* label;
    Args argv;
    int code;
  } rows[] = {
      {"true", {"/bin/true"}, 0},
      {"found on PATH", {"true"}, 0},
      {"exit code", {"/bin/sh", "-c", "exit 3"}, 3},
      {"ended by a signal", {"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},
  };
  for (const Row& r : rows) EXPECT_EQ(run_program(r.argv, true), r.code) << r.label;
}

TEST(PlatformProcess, CannotStart) {
  set_last_status(0);
  EXPECT_EQ(processes().start({"/nonexistent/program"}, true), kNoProcess);
  EXPECT_EQ(last_status(), kStatusNotFound);
  EXPECT_EQ(processes().start({"no-such-program-anywhere"}, true), kNoProcess);
  EXPECT_EQ(last_status(), kStatusNotFound);
  EXPECT_EQ(processes().start({}, true), kNoProcess);
  EXPECT_EQ(processes().start({"/dev/null"}, true), kNoProcess);  // not executable
  EXPECT_GT(last_status(), kStatusErrnoBase);
  EXPECT_EQ(run_program({"/nonexistent/program"}, true), -1);
  EXPECT_EQ(processes().wait(123456789), -1);  // not a child of ours
  EXPECT_FALSE(processes().running(123456789));
}

TEST(PlatformProcess, ChildLeftRunning) {
  Processes& p = processes();
  ProcessId id = p.start({"/bin/sleep", "30"}, true);
  ASSERT_NE(id, kNoProcess);
  EXPECT_TRUE(p.running(id));
  EXPECT_TRUE(p.pause(id));
  EXPECT_TRUE(p.running(id));  // held, not ended
  EXPECT_TRUE(p.resume(id));
  EXPECT_TRUE(p.pause(id));
  p.stop(id);  // ends a held child too
  EXPECT_FALSE(p.running(id));
  EXPECT_FALSE(p.pause(id));
  EXPECT_EQ(p.wait(id), -1);
  p.stop(id);  // nothing happens to an ended child

  // A child that ended on its own is reaped by running(); wait gives its code.
  id = p.start({"/bin/sh", "-c", "exit 7"}, true);
  ASSERT_NE(id, kNoProcess);
  for (int i = 0; i < 500 && p.running(id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(p.running(id));
  EXPECT_EQ(p.wait(id), 7);
  EXPECT_EQ(p.wait(id), -1);
}

TEST(PlatformProcess, Piped) {
  Processes& p = processes();
  std::string out = "stale";
  std::string in = "line one\nline two\n";
  EXPECT_EQ(p.run_piped({"/bin/cat"}, &in, &out), 0);
  EXPECT_EQ(out, in);

  // Arguments arrive as they were given, whatever they hold.
  EXPECT_EQ(p.run_piped({"/bin/sh", "-c", "printf '%s|' \"$@\"", "sh", "a b", "c\"d", "$(x);"}, nullptr, &out), 0);
  EXPECT_EQ(out, "a b|c\"d|$(x);|");

  // Large input to a child that reads none of it: no SIGPIPE, no hang.
  std::string big(1 << 20, 'x');
  EXPECT_EQ(p.run_piped({"/bin/sh", "-c", "exit 4"}, &big, nullptr), 4);
  // A large output is read while it is written.
  EXPECT_EQ(p.run_piped({"/bin/cat"}, &big, &out), 0);
  EXPECT_EQ(out.size(), big.size());

  EXPECT_EQ(p.run_piped({"/bin/sh", "-c", "read x; echo \"[$x]\" >&2; echo \"<$x>\""}, nullptr, &out), 0);
  EXPECT_EQ(out, "<>\n");  // input from /dev/null, errors discarded
  EXPECT_EQ(p.run_piped({"/nonexistent/program"}, &in, &out), -1);
}

TEST(PlatformProcess, Fake) {
  FakeProcesses fake;
  set_processes(&fake);
  ProcessId id = processes().start({"player", "file"}, true);
  EXPECT_TRUE(processes().running(id));
  EXPECT_TRUE(processes().pause(id));
  processes().stop(id);
  EXPECT_FALSE(processes().running(id));
  EXPECT_FALSE(processes().resume(id));
  fake.exit_code = 9;
  EXPECT_EQ(run_program({"tool"}, false), 9);
  fake.output = "out";
  std::string in = "in", out;
  EXPECT_EQ(processes().run_piped({"filter"}, &in, &out), 9);
  EXPECT_EQ(out, "out");
  fake.fail_start = true;
  EXPECT_EQ(run_program({"tool"}, false), -1);
  set_processes(nullptr);

  ASSERT_EQ(fake.runs.size(), 4u);
  EXPECT_EQ(fake.runs[0].argv, (Args{"player", "file"}));
  EXPECT_TRUE(fake.runs[0].quiet);
  EXPECT_TRUE(fake.runs[2].piped);
  EXPECT_EQ(fake.runs[2].input, "in");
  EXPECT_EQ(fake.actions, (std::vector<std::string>{"pause 100", "stop 100", "wait 101"}));
}
