// Child programs: the command template's arguments and placeholders, and the
// hand-over of screen, terminal, area and environment around the child.

#include "app/ui/spawn.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "yall/checksum.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/platform/console.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"
#include "yall/services.h"
#include "yall/video.h"

// Runs a child program and waits for it, handing over the open area, the environment and the
// console around it. The public spawn functions end in run_first, which tries argument vectors in
// order until one starts. Set-up goes area, PROMPT, console, and is undone in reverse.
// ConsoleHandOver carries the saved state from give_console to take_console, so the two must be
// called as a pair. This object is the shared setup read on each run; a null current_area means
// that no area is suspended.
SpawnSetup spawn_setup;

namespace {

// The event played when a child program starts.
constexpr uint16_t kEventShell = keyword_crc("Shell");
// The sound layer's special code: wait while a sound plays.
constexpr uint16_t kSoundWait = 0xFFFF;
constexpr int kFailureShownMs = 10000;

// The cast keeps bytes above 127 from reaching tolower as negative values, for which its behaviour
// is undefined.
int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Stops safely when text is the shorter one: its closing zero differs from the prefix character,
// so nothing behind it is read. An empty prefix matches everything, which is why expand_tokens
// skips empty names.
bool starts_nocase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (lower(*text) != lower(*prefix)) return false;
  return true;
}

// Copies the argument byte by byte and swaps in a value wherever a token name begins. Table order
// decides between overlapping names: with "@file" listed before "@filename", the input "@filename"
// gives the first value followed by "name", so the longer name has to come first.
std::string expand_tokens(const std::string& arg, const CommandToken* tokens, size_t count) {
  std::string out;
  size_t i = 0;
  while (i < arg.size()) {
    const CommandToken* hit = nullptr;
    for (size_t t = 0; t < count && !hit; ++t)
      if (tokens[t].name && tokens[t].name[0] && starts_nocase(arg.c_str() + i, tokens[t].name)) hit = &tokens[t];
    if (hit) {
      // A null value removes the placeholder from the argument.
      out += hit->value ? hit->value : "";
      // Moves past the name in the input only. The inserted value lies in out and is never
      // scanned, so a value that contains a token name cannot expand again or loop.
      i += std::strlen(hit->name);
    } else {
      out += arg[i++];
    }
  }
  return out;
}

// A program named the DOS way in a configuration value.
std::string native_program(const std::string& name) {
  // A backslash anywhere or a colon as second character marks the DOS form: "C:edit" and
  // "bin\edit" are converted, "/bin/vi" and "vi" pass unchanged.
  const bool dos = name.find('\\') != std::string::npos || (name.size() > 1 && name[1] == ':');
  return dos ? platform::native_path(name) : name;
}

struct ConsoleHandOver {
  uint8_t* saved_screen = nullptr;
  std::string directory;
  int cursor_row = 0;
  int cursor_column = 0;
};

// Steps before the child: the screen saved, the console as start-up found
// it, the terminal given back, the message printed, the cursor shown.
void give_console(ConsoleHandOver& h, const SpawnOptions& o) {
  // The screen must be saved before the size change and the clearing below, or take_console would
  // write back the altered picture.
  h.saved_screen = VidSaveRect(-1, -1, -1, -1);
  h.directory = platform::current_directory();
  VideoState& video = Video();
  const ScreenInfo& start = video.start_info;
  // Start-up sizes of zero count as unknown and leave the current mode alone.
  if (start.rows > 0 && start.columns > 0 && (video.rows != start.rows || video.columns != start.columns))
    video.SetScreenSize(start.columns, start.rows);
  if (o.clear_attribute) VidClearScreenAttr(o.clear_attribute);
  if (g_config && g_config->intense) video.SetIntensity(start.intensity);
  if (g_config && g_config->switch_bytes[kSwitchPaletteRestore]) video.SetPalette(start.palette);
  // Pending screen changes go out before the presenter is suspended; the message after it is
  // written straight to stdout.
  platform::present_screen();
  platform::presenter().suspend();
  KbdRestoreConsole();
  if (o.message && o.message[0]) {
    std::fputs(o.message, stdout);
    std::fputc('\n', stdout);
  }
  // Flushed here so that the message appears before the child's own output instead of staying in
  // this process's buffer.
  std::fflush(stdout);
  if (o.show_cursor) {
    VidGetCursor(h.cursor_row, h.cursor_column);
    CursorNormal();
    ShowCursor();
  }
}

// Steps after the child: the terminal taken again, the key wait, the
// directory, the configured screen mode, the screen written back.
void take_console(ConsoleHandOver& h, const SpawnOptions& o, int result) {
  KbdInitConsole();
  // The key is read after the keyboard is taken back but before the old screen returns, so the
  // child's output can still be read. When no program started, result is -1, so a negative
  // key_wait waits then too.
  if (o.key_wait > 0 || (o.key_wait < 0 && result != 0)) KbdReadKey(0);
  // The working directory noted before the child is set again, unless it could not be determined
  // and is empty.
  if (!h.directory.empty()) change_dir(h.directory.c_str());
  VideoState& video = Video();
  // The mode value holds columns in its high byte or rows alone: 33792 is 132 * 256 and sets 132
  // columns, while 50 sets 50 rows. Zero leaves the size as it is. This comes before the saved
  // rectangle is written back.
  if (g_config && g_config->screen_mode > 255)
    video.SetColumns(g_config->screen_mode >> 8);
  else if (g_config && g_config->screen_mode)
    video.SetRows(g_config->screen_mode);
  if (o.show_cursor) {
    VidSetCursor(h.cursor_row + 1, h.cursor_column);
    HideCursor();
  }
  platform::presenter().resume();
  if (h.saved_screen)
    VidRestoreRect(h.saved_screen);
  else
    VidClearScreen();
  h.saved_screen = nullptr;
  if (g_config && g_config->intense) video.SetIntensity(g_config->intense);
  platform::present_screen();
}

// The child's PROMPT entry, and the program's own put back afterwards.
class PromptEntry {
 public:
  PromptEntry() {
    // With the switch off set_ stays false, so the destructor leaves the environment untouched.
    if (!spawn_setup.prompt_switch) return;
    const char* old = std::getenv("PROMPT");
    // Keeps an unset PROMPT apart from an empty one; the destructor passes null for the first and
    // an empty string for the second.
    had_ = old != nullptr;
    // Copied at once, because the pointer from getenv may become invalid when the variable is
    // changed below.
    if (old) old_ = old;
    const std::string entry = std::string(spawn_setup.prompt_text ? spawn_setup.prompt_text : "") + old_;
    set_ = platform::set_environment("PROMPT", entry.c_str());
  }
  ~PromptEntry() {
    if (set_) platform::set_environment("PROMPT", had_ ? old_.c_str() : nullptr);
  }
  PromptEntry(const PromptEntry&) = delete;
  PromptEntry& operator=(const PromptEntry&) = delete;

 private:
  bool set_ = false;
  bool had_ = false;
  std::string old_;
};

// Runs the first candidate that starts. -1 with the status of the last
// failure when none does.
int run_first(const std::vector<std::vector<std::string>>& candidates, const SpawnOptions& options, int& failure) {
  ShowWaitWindow(" Wait ");
  Area* area = spawn_setup.current_area ? spawn_setup.current_area() : nullptr;
  // Decided once before the child and reused afterwards, so ResumeArea is called exactly when
  // SuspendArea was.
  const bool suspended = area && area->driver && area->driver->open_count > 0;
  if (suspended) SuspendArea(*area);
  PlayEventSound(kEventShell);

  int result = -1;
  // Stands when every candidate is empty, for instance for a blank command; the user then sees
  // "Invalid argument!".
  failure = platform::kStatusErrnoBase + EINVAL;  // nothing to run
  {
    // Declared in this inner block so that the old PROMPT is back before the area is resumed and a
    // failure is shown.
    PromptEntry prompt;
    ConsoleHandOver hand_over;
    give_console(hand_over, options);
    PlayEventSound(kSoundWait);
    for (const std::vector<std::string>& argv : candidates) {
      if (argv.empty() || argv[0].empty()) continue;
      std::vector<std::string> args = argv;
      args[0] = native_program(args[0]);
      const platform::ProcessId id = platform::processes().start(args, false);
      if (id != platform::kNoProcess) {
        result = platform::processes().wait(id);
        // Clears the status left by earlier candidates that did not start.
        failure = 0;
        break;
      }
      failure = platform::last_status();
    }
    take_console(hand_over, options, result);
  }

  if (suspended) ResumeArea(*area);
  ShowWaitWindow(nullptr);
  if (failure) {
    ShowWaitWindow(SpawnFailureText(failure));
    ReadKeyTimeout(kFailureShownMs);
    ShowWaitWindow(nullptr);
  }
  KbdStampKeyTime();
  KbdStampIdleTime();
  return failure ? -1 : result;
}

}  // namespace

std::vector<std::string> CommandArguments(const char* command, const CommandToken* tokens, size_t token_count) {
  if (!command) return {};
  const char* text = command;
  while (*text == ' ' || *text == '\t') ++text;
  // Drops "/c" only as a word of its own: "/c list" becomes " list", while "/cat" stays whole.
  if (starts_nocase(text, "/c") && (text[2] == 0 || text[2] == ' ' || text[2] == '\t')) text += 2;
  std::vector<std::string> args = platform::split_command(text);
  // Replacing after the split keeps a value such as "my file.txt" a single argument despite its
  // blank.
  for (std::string& arg : args) arg = expand_tokens(arg, tokens, token_count);
  return args;
}

int SpawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options) {
  int failure = 0;
  return run_first({argv}, options, failure);
}

int SpawnTemplate(const char* command, const CommandToken* tokens, size_t token_count, const SpawnOptions& options) {
  return SpawnProgram(CommandArguments(command, tokens, token_count), options);
}

int SpawnCommand(const char* command, const char* message, int clear_attribute, int cursor_flag, int, int key_wait) {
  SpawnOptions options;
  options.message = message ? message : "";
  options.clear_attribute = clear_attribute;
  options.show_cursor = cursor_flag != 0;
  options.key_wait = key_wait;
  return SpawnTemplate(command, nullptr, 0, options);
}

int SpawnShell() {
  std::vector<std::vector<std::string>> candidates;
  // Unset and empty variables are skipped, so the list holds one to three candidates and always
  // ends with /bin/sh.
  for (const char* variable : {"COMSPEC", "SHELL"})
    if (const char* value = std::getenv(variable); value && *value) candidates.push_back({value});
  candidates.push_back({"/bin/sh"});
  SpawnOptions options;
  options.message = "Yelvar Shell. Type EXIT To Return.";
  options.clear_attribute = 7;
  options.show_cursor = true;
  int failure = 0;
  return run_first(candidates, options, failure);
}

// Takes the errno base off before the lookup, so a base of 1000 and a status of 1000 + EACCES give
// "Permission denied!". Smaller statuses other than not-found, and errno values without a case,
// get the general text.
const char* SpawnFailureText(int status) {
  if (status == platform::kStatusNotFound) return "No such file or directory!";
  if (status < platform::kStatusErrnoBase) return "error during shelling";
  switch (status - platform::kStatusErrnoBase) {
    case ENOENT: return "No such file or directory!";
    case EMFILE: return "Too many open files!";
    case EACCES: return "Permission denied!";
    case EBADF: return "Bad file descriptor!";
    case ENOMEM: return "Not enough memory!";
    case EFAULT: return "Bad address!";
    case EINVAL: return "Invalid argument!";
    case E2BIG: return "Argument list too long!";
    case ENOEXEC: return "Unable to execute file!";
    case ENFILE: return "Too many open files in system!";
    case ECHILD: return "No child processes!";
    case EFBIG: return "File too large!";
    case EEXIST: return "File exists!";
    case EINTR: return "Interrupted system call!";
    case EAGAIN: return "Ressource temporarily unavailable!";
    case EBUSY: return "Resource busy!";
    case EISDIR: return "Is a directory!";
    default: return "error during shelling";
  }
}
