// Linux implementation of the process service (fork and execv, a close-on-
// exec pipe that tells the parent when the exec failed), the command
// splitter, and the fake of the tests.

#include "yall/platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "yall/platform/files.h"

namespace platform {

namespace {

SystemProcesses g_system_processes;
// Never null: set_processes(nullptr) puts the system service back.
Processes* g_processes = &g_system_processes;

// Limits each single poll in run_piped, not the whole run, so a child that keeps reading or
// writing may take longer.
constexpr int kPipeTimeoutMs = 5000;

// Takes the error as a value so that callers can save errno before clean-up calls overwrite it.
ProcessId fail(int err) {
  set_last_status(status_from_errno(err));
  return kNoProcess;
}

int fail_run(int err) {
  set_last_status(status_from_errno(err));
  return -1;
}

// A child ended by SIGKILL (9) gives 137, the same number as one that exits with code 137 itself.
int exit_code_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

int wait_blocking(pid_t pid) {
  int st = 0;
  pid_t r;
  do r = ::waitpid(pid, &st, 0);
  while (r < 0 && errno == EINTR);
  return r == pid ? exit_code_of(st) : -1;
}

// The -1 makes a second close harmless and also marks the end as finished for the loop in
// run_piped.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// nanosleep writes the time left back into ts, so an interrupted sleep goes on with the remainder
// instead of starting over.
void sleep_real_ms(long ms) {
  struct timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// The file to execute: the name itself when it holds a "/" (exec then
// reports what is wrong with it), else the first executable regular file of
// that name on PATH. Searched here, before the fork, because the child may
// only make async-signal-safe calls.
bool find_program(const std::string& name, std::string& found, int& err) {
  if (name.find('/') != std::string::npos) {
    found = name;
    return true;
  }
  // Stays ENOENT unless a regular file of that name turns up without execute permission. The
  // search then goes on, and an executable one in a later directory still wins.
  err = ENOENT;
  if (name.empty()) return false;
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t pos = 0;
  for (;;) {
    size_t colon = dirs.find(':', pos);
    std::string dir = dirs.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::access(candidate.c_str(), X_OK) == 0) {
        found = candidate;
        return true;
      }
      err = EACCES;
    }
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  return false;
}

// dup2 leaves the copy open across exec, but does nothing when both numbers are equal. The
// close-on-exec flag must then be cleared by hand, or the program would start without that
// descriptor.
void child_fd(int fd, int target) {
  if (fd < 0) return;
  if (fd == target)
    ::fcntl(fd, F_SETFD, 0);  // keep it across exec
  else
    ::dup2(fd, target);
}

// Forks and executes; the child's standard descriptors become in, out and
// err where these are not -1. Returns the pid, or -1 with err_out set.
pid_t spawn(const std::vector<std::string>& argv, int in, int out, int err_fd, int& err_out) {
  if (argv.empty()) {
    err_out = EINVAL;
    return -1;
  }
  std::string program;
  if (!find_program(argv[0], program, err_out)) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to the strings in argv, which outlive the exec. The array is built before
  // the fork because allocating memory is not async-signal-safe.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int report[2];
  // A successful exec closes the child's write end, so the parent reads end of file; a failed one
  // sends its errno through the pipe instead.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    err_out = errno;
    return -1;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    err_out = errno;
    ::close(report[0]);
    ::close(report[1]);
    return -1;
  }
  if (pid == 0) {
    // A program that ignores or blocks signals must not pass that on.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaction(sig, &dfl, nullptr);
    child_fd(in, 0);
    child_fd(out, 1);
    child_fd(err_fd, 2);
    ::execv(program.c_str(), args.data());
    // Saved at once, as the write below may change errno. The child then leaves with _exit, which
    // does not flush the parent's copied stdio buffers or run its exit handlers.
    int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int child_errno = 0;
  ssize_t r;
  // Blocks until the child has executed or failed. The parent's own write end has to be closed by
  // now, or end of file would never arrive.
  do r = ::read(report[0], &child_errno, sizeof child_errno);
  while (r < 0 && errno == EINTR);
  ::close(report[0]);
  // A whole int means that the exec failed. The child is reaped here because the caller never
  // learns its pid.
  if (r == static_cast<ssize_t>(sizeof child_errno)) {
    wait_blocking(pid);
    err_out = child_errno;
    return -1;
  }
  return pid;
}

}  // namespace

Processes& processes() { return *g_processes; }
void set_processes(Processes* p) { g_processes = p ? p : &g_system_processes; }

int run_program(const std::vector<std::string>& argv, bool quiet) {
  ProcessId id = processes().start(argv, quiet);
  return id == kNoProcess ? -1 : processes().wait(id);
}

bool set_environment(const char* name, const char* value) {
  if (!name || !*name) return false;
  return (value ? ::setenv(name, value, 1) : ::unsetenv(name)) == 0;
}

std::vector<std::string> split_command(std::string_view command) {
  std::vector<std::string> args;
  std::string arg;
  bool in_arg = false, quoted = false;
  for (char c : command) {
    // A quote marks an argument as begun even with nothing in it, so "" yields an empty argument.
    // An unclosed quote runs to the end of the command.
    if (c == '"') {
      quoted = !quoted;
      in_arg = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_arg) args.push_back(arg);
      arg.clear();
      in_arg = false;
    } else {
      arg += c;
      in_arg = true;
    }
  }
  if (in_arg) args.push_back(arg);
  return args;
}

// ---- the system service ------------------------------------------------------

ProcessId SystemProcesses::start(const std::vector<std::string>& argv, bool quiet) {
  int null_fd = -1;
  if (quiet) {
    null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return fail(errno);
  }
  int err = 0;
  pid_t pid = spawn(argv, null_fd, null_fd, null_fd, err);
  close_fd(null_fd);
  if (pid < 0) return fail(err);
  finished_.erase(pid);  // a reused id of a child whose code nobody took
  children_.insert(pid);
  return pid;
}

int SystemProcesses::wait(ProcessId id) {
  // A child that running() has already reaped can no longer be waited for, so its kept code comes
  // first. It is handed out once; a second wait gives -1.
  if (auto it = finished_.find(id); it != finished_.end()) {
    int code = it->second;
    finished_.erase(it);
    return code;
  }
  if (!children_.count(id)) return -1;
  children_.erase(id);
  return wait_blocking(id);
}

bool SystemProcesses::running(ProcessId id) {
  if (!children_.count(id)) return false;
  int st = 0;
  pid_t r;
  do r = ::waitpid(id, &st, WNOHANG);
  while (r < 0 && errno == EINTR);
  // 0 means not ended. A held child also gives 0, since WUNTRACED is not asked for. If waitpid
  // fails, the id is dropped without a code and a later wait() returns -1.
  if (r == 0) return true;
  children_.erase(id);
  if (r == id) finished_[id] = exit_code_of(st);
  return false;
}

void SystemProcesses::stop(ProcessId id) {
  if (!running(id)) {
    // running() may just have reaped the child and stored its code; stop discards it, so a later
    // wait() gives -1.
    finished_.erase(id);
    return;
  }
  ::kill(id, SIGTERM);
  ::kill(id, SIGCONT);  // a held child sees the SIGTERM only once it runs
  // 100 rounds of 10 ms give the child about a second to end by itself.
  for (int i = 0; i < 100; ++i) {
    int st = 0;
    if (::waitpid(id, &st, WNOHANG) == id) {
      children_.erase(id);
      return;
    }
    sleep_real_ms(10);
  }
  ::kill(id, SIGKILL);
  wait_blocking(id);
  children_.erase(id);
}

// running() comes first because it confirms that the child is not yet reaped, so its pid cannot
// have passed to another process when the signal is sent.
bool SystemProcesses::pause(ProcessId id) { return running(id) && ::kill(id, SIGSTOP) == 0; }
bool SystemProcesses::resume(ProcessId id) { return running(id) && ::kill(id, SIGCONT) == 0; }

int SystemProcesses::run_piped(const std::vector<std::string>& argv, const std::string* input, std::string* output) {
  int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0) return fail_run(errno);
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1};
  if ((input && ::pipe2(in_pipe, O_CLOEXEC) != 0) || (output && ::pipe2(out_pipe, O_CLOEXEC) != 0)) {
    // Pipe ends that were not made are still -1 and are skipped by close_fd. errno is saved before
    // the closing can change it.
    int e = errno;
    for (int* fd : {&null_fd, &in_pipe[0], &in_pipe[1], &out_pipe[0], &out_pipe[1]}) close_fd(*fd);
    return fail_run(e);
  }
  int err = 0;
  pid_t pid = spawn(argv, input ? in_pipe[0] : null_fd, output ? out_pipe[1] : null_fd, null_fd, err);
  // The parent must drop its copies of the child's ends. While it held the output's write end,
  // reading would never reach end of file; while it held the input's read end, a child that had
  // gone would not give EPIPE.
  close_fd(null_fd);
  close_fd(in_pipe[0]);
  close_fd(out_pipe[1]);
  int to_child = in_pipe[1], from_child = out_pipe[0];
  if (pid < 0) {
    close_fd(to_child);
    close_fd(from_child);
    return fail_run(err);
  }
  if (output) output->clear();

  // A child that stops reading must give EPIPE here, not end the program.
  sigset_t pipe_set, old_mask, pending;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  // A SIGPIPE that was pending before this call belongs to someone else and must not be swallowed
  // by the draining at the end.
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipe_set, &old_mask);

  size_t written = 0;
  // Without O_NONBLOCK a large write could block while the child itself blocks on its full output
  // pipe, and neither would move again. Empty input is closed at once, so that the child sees end
  // of file.
  if (to_child >= 0) {
    ::fcntl(to_child, F_SETFL, O_NONBLOCK);
    if (input->empty()) close_fd(to_child);
  }
  while (to_child >= 0 || from_child >= 0) {
    struct pollfd fds[2];
    int n = 0, w = -1, rd = -1;
    // w and rd are the slots in fds, or -1 for a closed end: once the input is finished, w stays
    // -1 and rd is 0.
    if (to_child >= 0) fds[w = n++] = {to_child, POLLOUT, 0};
    if (from_child >= 0) fds[rd = n++] = {from_child, POLLIN, 0};
    int r = ::poll(fds, static_cast<nfds_t>(n), kPipeTimeoutMs);
    if (r < 0 && errno == EINTR) continue;
    // Either the time ran out or poll failed. The wait below still reaps the killed child.
    if (r <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (w >= 0 && fds[w].revents) {
      ssize_t k = ::write(to_child, input->data() + written, input->size() - written);
      if (k > 0) written += static_cast<size_t>(k);
      // EPIPE and other lasting errors give up the rest of the input, but the loop goes on
      // collecting output.
      if ((k < 0 && errno != EAGAIN && errno != EINTR) || written == input->size()) close_fd(to_child);
    }
    // Any event leads to a read, POLLHUP included, so data left in the pipe is fetched before the
    // read of 0 closes it.
    if (rd >= 0 && fds[rd].revents) {
      char buf[4096];
      ssize_t k = ::read(from_child, buf, sizeof buf);
      if (k > 0)
        output->append(buf, static_cast<size_t>(k));
      else if (k == 0 || (errno != EAGAIN && errno != EINTR))
        close_fd(from_child);
    }
  }
  close_fd(to_child);
  close_fd(from_child);
  int code = wait_blocking(pid);

  // A blocked SIGPIPE stays pending, so it is taken off here before the old mask returns;
  // otherwise it would be delivered at that moment.
  if (!was_pending) {
    struct timespec zero{0, 0};
    while (sigtimedwait(&pipe_set, nullptr, &zero) == SIGPIPE) {
    }
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return code;
}

// ---- the fake ----------------------------------------------------------------

ProcessId FakeProcesses::start(const std::vector<std::string>& argv, bool quiet) {
  // Recorded before the failure check, so refused starts show up in runs too.
  runs.push_back(Run{argv, quiet, false, {}});
  if (fail_start || argv.empty()) return fail(ENOENT);
  ProcessId id = next_++;
  live_.insert(id);
  started_.insert(id);
  return id;
}

int FakeProcesses::wait(ProcessId id) {
  // started_ rather than live_ decides, so a child that finish() has ended can still be waited
  // for, once.
  if (!started_.count(id)) return -1;
  actions.push_back("wait " + std::to_string(id));
  started_.erase(id);
  live_.erase(id);
  return exit_code;
}

void FakeProcesses::stop(ProcessId id) {
  if (!live_.count(id)) return;
  actions.push_back("stop " + std::to_string(id));
  live_.erase(id);
}

bool FakeProcesses::pause(ProcessId id) {
  if (!live_.count(id)) return false;
  actions.push_back("pause " + std::to_string(id));
  return true;
}

bool FakeProcesses::resume(ProcessId id) {
  if (!live_.count(id)) return false;
  actions.push_back("resume " + std::to_string(id));
  return true;
}

int FakeProcesses::run_piped(const std::vector<std::string>& argv, const std::string* input, std::string* out) {
  runs.push_back(Run{argv, false, true, input ? *input : std::string()});
  if (fail_start || argv.empty()) return fail_run(ENOENT);
  if (out) *out = output;
  return exit_code;
}

ProcessId fork_running(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) {
    set_last_status(status_from_errno(errno));
    return kNoProcess;
  }
  // Only the low eight bits of the result reach the parent: 256 arrives as 0. The id is not
  // entered in SystemProcesses, whose wait() would return -1 for it.
  if (pid == 0) ::_exit(body());
  return pid;
}

int kill_at_once(ProcessId id) {
  // kill takes 0 as the caller's process group and -1 as every process it may signal, so such ids
  // must not get through.
  if (id <= 0 || ::kill(id, SIGKILL) != 0) return -1;
  int st = 0;
  pid_t r;
  do r = ::waitpid(id, &st, 0);
  while (r < 0 && errno == EINTR);
  if (r != id) return -1;
  // A child that ended before the signal arrived still accepts it until reaped, and then gives its
  // own exit code.
  return WIFSIGNALED(st) ? 128 + WTERMSIG(st) : WEXITSTATUS(st);
}

}  // namespace platform
