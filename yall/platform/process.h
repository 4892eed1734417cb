#pragma once
// Child processes: starting another program with an argument vector (fork
// and exec, never through a shell, so that no file name or message field can
// change the command), waiting for it or letting it run, and asking whether
// a started child still runs, holding, continuing and ending it. The sound
// player and the clipboard tools run through here.
//
// The program asks the installed service; tests install a FakeProcesses,
// which runs nothing and records what would have run.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using ProcessId = int;
constexpr ProcessId kNoProcess = -1;

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program argv[0] (looked up on PATH when it holds no "/") with
  // the arguments that follow. quiet: standard input from and standard
  // output and error to /dev/null; otherwise the child shares the program's.
  // Returns the child's id, or kNoProcess with last_status() set when it
  // could not be started (empty argv 1000 + EINVAL, a program not found 2, one
  // that cannot be executed 1000 + errno).
  virtual ProcessId start(const std::vector<std::string>& argv, bool quiet) = 0;
  // Waits for the child to end: its exit code, 128 + the signal number when
  // a signal ended it, -1 for an id that is no child started here (or one
  // already waited for).
  virtual int wait(ProcessId id) = 0;
  // True while the child runs; a held (paused) child runs. A child found
  // ended is reaped, its code kept for wait().
  virtual bool running(ProcessId id) = 0;
  // Ends a running child (SIGTERM, SIGKILL when it has not ended within a
  // second) and reaps it. Nothing for an ended or unknown id.
  virtual void stop(ProcessId id) = 0;
  // Holds and continues a running child; false when it does not run.
  virtual bool pause(ProcessId id) = 0;
  virtual bool resume(ProcessId id) = 0;
  // Runs a program to its end with standard input fed from input (/dev/null
  // when null) and standard output collected into output (/dev/null when
  // null); standard error goes to /dev/null. A child that makes no progress
  // for five seconds is killed (the result is then 137). Returns the exit
  // code as wait() does, or -1 when the program could not be started.
  virtual int run_piped(const std::vector<std::string>& argv, const std::string* input, std::string* output) = 0;
};

// The installed service; the system one until another is installed. Not owned.
Processes& processes();
void set_processes(Processes* p);

// Starts a program and waits for it: the exit code, or -1 when it could not
// be started.
int run_program(const std::vector<std::string>& argv, bool quiet);

// Sets a variable of the program's own environment, which the children
// started afterwards inherit; a null value removes it. False when the
// system refused (an empty name or one holding "=").
bool set_environment(const char* name, const char* value);

// A copy of this process that runs body and ends with its result, without
// the exit handlers of the parent's state; kNoProcess when it could not be
// made. For tests that must end a program at a moment of their choosing.
ProcessId fork_running(const std::function<int()>& body);
// Ends the child at once with SIGKILL, wherever it stands, and reaps it:
// its wait code (128 + 9 when the signal ended it), -1 for no child.
int kill_at_once(ProcessId id);

// Splits a command template into arguments at blanks and tabs; a double
// quote groups blanks into an argument and is itself dropped ("a \"b c\"d"
// gives "a" and "b cd"). Placeholders are expanded in the arguments after the
// split, so what they stand for can never add or change an argument.
std::vector<std::string> split_command(std::string_view command);

class SystemProcesses : public Processes {
 public:
  ProcessId start(const std::vector<std::string>& argv, bool quiet) override;
  int wait(ProcessId id) override;
  bool running(ProcessId id) override;
  void stop(ProcessId id) override;
  bool pause(ProcessId id) override;
  bool resume(ProcessId id) override;
  int run_piped(const std::vector<std::string>& argv, const std::string* input, std::string* output) override;

 private:
  std::set<ProcessId> children_;       // started, not yet reaped
  std::map<ProcessId, int> finished_;  // reaped by running(), code not yet taken
};

// Runs nothing. Each start and piped run is recorded; started children run
// until finish() or stop(), and waits give exit_code.
class FakeProcesses : public Processes {
 public:
  struct Run {
    std::vector<std::string> argv;
    bool quiet = false;
    bool piped = false;
    std::string input;  // what a piped run was fed
  };
  std::vector<Run> runs;
  // "stop 1", "pause 1", "resume 1", "wait 1": what was done to children.
  std::vector<std::string> actions;
  int exit_code = 0;
  bool fail_start = false;  // every start and piped run fails as not found
  std::string output;       // what piped runs write

  // The child ends on its own.
  void finish(ProcessId id) { live_.erase(id); }
  size_t live_count() const { return live_.size(); }

  ProcessId start(const std::vector<std::string>& argv, bool quiet) override;
  int wait(ProcessId id) override;
  bool running(ProcessId id) override { return live_.count(id) != 0; }
  void stop(ProcessId id) override;
  bool pause(ProcessId id) override;
  bool resume(ProcessId id) override;
  int run_piped(const std::vector<std::string>& argv, const std::string* input, std::string* output) override;

 private:
  std::set<ProcessId> live_;
  std::set<ProcessId> started_;
  ProcessId next_ = 100;
};

}  // namespace platform
