// The reader's commands that run outside programs or touch files: the
// command interpreter, the semaphore files, the external utilities and the
// uudecoder.
//
// An external utility's command line is split into an argument vector
// before anything from the message goes into it: the file tokens and then
// the @-tokens are replaced inside each argument, so a subject or a name,
// whatever it holds, is one literal argument and never a command.

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/semaphore_touch.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/editor_main.h"
#include "app/lang/language_strings.h"
#include "app/output/write_lines.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/codecs.h"
#include "app/text/parser.h"
#include "app/text/tokens.h"
#include "app/text/tokens_text.h"
#include "app/ui/prompts.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/spawn.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kNoticeMs = 10000;
constexpr int kSemaphoreHelp = 3000;
constexpr size_t kNameSize = 260;
constexpr size_t kArgumentRoom = 1024;

// Utility option bits.
enum : uint32_t {
  kUtilClear = 0x01,
  kUtilSpare = 0x02,
  kUtilCursor = 0x04,
  kUtilReadBack = 0x08,
  kUtilWaitKey = 0x10,
  kUtilWaitOnError = 0x20,
  kUtilWipe = 0x40,
  kUtilEditorForm = 0x80,
};

std::string& uudecode_dir() {
  static std::string dir;
  return dir;
}

const ExternalUtility* find_utility(uint32_t number) {
  if (!g_config) return nullptr;
  for (const ExternalUtility& u : g_config->external_utils)
    if (u.number == number) return &u;
  return nullptr;
}

bool mentions(const char* command, const char* token) {
  for (const char* p = command; *p; ++p)
    if (strncasecmp(p, token, std::strlen(token)) == 0) return true;
  return false;
}

// A new empty file "YLVTMP" and six unique characters in the home
// directory; empty when it cannot be made.
std::string make_temp_file() {
  char pattern[kPathBufSize];
  if (!join_path(pattern, g_config->home_dir, "YLVTMPXXXXXX", sizeof pattern)) return {};
  std::string name = pattern;
  const int fd = platform::create_unique(name, platform::kOpenWrite | platform::kOpenBinary, platform::kShareDenyNone);
  if (fd < 0) return {};
  platform::close_file(fd);
  return name;
}

// The editor settings' hard-return-marker switch off while it lives: the
// mark must neither end up in a file name read from the text nor be taken
// for a line end in a text read back.
class KeepReturnsOff {
 public:
  KeepReturnsOff() {
    if (!g_editor_settings) return;
    saved_ = g_editor_settings->options;
    g_editor_settings->options = static_cast<uint8_t>(saved_ & ~kEditKeepReturns);
  }
  ~KeepReturnsOff() {
    if (g_editor_settings) g_editor_settings->options = saved_;
  }
  KeepReturnsOff(const KeepReturnsOff&) = delete;
  KeepReturnsOff& operator=(const KeepReturnsOff&) = delete;

 private:
  uint8_t saved_ = 0;
};

// Tearline and origin go back behind the text the utility left, as the
// message had them (the utility form leaves both out).
void append_tail(const char* path, const MsgRecord& msg) {
  yfile file;
  if (!file.fopen(path, "at", platform::kShareDenyNone)) return;
  if (msg.tearline[0]) file.printf("--- %s\n", msg.tearline);
  if (msg.origin[0]) file.printf(" * Origin: %s\n", msg.origin);
  file.fclose();
}

// The message takes the text the utility left in the message file. That
// text is in the local character set already: TOU keeps the parse from
// translating it again. The base is not written.
void read_back(MsgRecord& msg, uint32_t options, const char* message_file) {
  if (!(options & kUtilEditorForm) && (msg.tearline[0] || msg.origin[0])) append_tail(message_file, msg);
  {
    KeepReturnsOff plain;
    LoadTextBody(msg, message_file);
  }
  if (options & kUtilWipe) wipe_file(message_file);
  msg.attr.set(kAttrTou);
  ParseMessageText(CurrentArea(), msg, ReaderWrapWidth(), 0);
  msg.attr.clear(kAttrTou);
}

// The uudecoder's question for a file that exists: append, overwrite, or
// another name (Esc there leaves the file alone and writes nothing).
UudecodeExisting ask_existing(const char*, char* new_name, size_t size) {
  MenuBuilder menu;
  switch (AskFileExists(menu)) {
    case 0:
      return kUudecodeAppend;
    case 1:
      return kUudecodeOverwrite;
    default:
      return InputFileName(new_name, size, LangText(LangId::FILEEXISTS), kReaderHelp) ? kUudecodeRename
                                                                                     : kUudecodeLeave;
  }
}

void show_notice(const char* text) {
  ShowWaitWindow(text);
  ReadKeyTimeout(kNoticeMs);
  ShowWaitWindow(nullptr);
}

}  // namespace

int ShellToOs() { return SpawnShell(); }

void TouchSemaphoreCmd() {
  char name[kNameSize] = "";
  if (InputLine(name, sizeof name, LangText(LangId::ENTERNAMEOFSEMAPHOREFI), kSemaphoreHelp) && name[0])
    touch_file(name);
}

void TouchNetmailSemaphoreCmd() { TouchNetmailSemaphore(true); }

int RunExternalUtility(MsgRecord& msg, uint32_t number) {
  const ExternalUtility* utility = find_utility(number);
  if (!utility || !g_config) {
    PlayErrorSound();
    return 1;
  }
  char command[sizeof utility->command];
  copy_bounded(command, utility->command, sizeof command);
  const uint32_t options = utility->options;

  char message_file[kPathBufSize];
  EditorFilePath(message_file, sizeof message_file);
  const int32_t mode = options & kUtilEditorForm ? kWriteEditor : kWriteUtility;
  WriteMsgLines(mode, message_file, msg);
  std::string temp_file;
  if (mentions(command, "@tmpfile")) {
    temp_file = make_temp_file();
    if (!temp_file.empty()) WriteMsgLines(mode, temp_file.c_str(), msg);
  }

  const CommandToken tokens[] = {
      {"@path", g_config->home_dir}, {"@file", message_file}, {"@tmpfile", temp_file.c_str()}};
  std::vector<std::string> argv = CommandArguments(command, tokens, sizeof tokens / sizeof tokens[0]);
  Area* area = CurrentArea();
  if (area) {
    for (std::string& argument : argv) {
      std::vector<char> text(argument.size() + kArgumentRoom);
      copy_bounded(text.data(), argument.c_str(), text.size());
      ExpandTokens(kComposeNew, text.data(), text.size(), msg, msg, CurrentAreaNumber(), *area);
      argument = text.data();
    }
  }

  SpawnOptions spawn;
  spawn.message = "";
  spawn.clear_attribute = options & kUtilClear ? 7 : 0;
  spawn.show_cursor = (options & kUtilCursor) != 0;
  spawn.key_wait = options & kUtilWaitKey ? 1 : options & kUtilWaitOnError ? -1 : 0;
  if (!argv.empty()) SpawnProgram(argv, spawn);

  if (!(options & kUtilReadBack)) return 1;
  read_back(msg, options, message_file);
  if (!temp_file.empty()) wipe_file(temp_file.c_str());
  return 1;
}

void SetUudecodeDirectory(const char* dir) { uudecode_dir() = dir ? dir : ""; }

void UudecodeCmd() {
  MsgRecord* msg = reader_state().msg;
  if (!msg) return;
  const std::string& dir = uudecode_dir();
  if (!dir.empty() && !is_dir(dir.c_str())) return show_notice(LangText(LangId::INVALIDPATHFORUUDECODI));
  ShowWaitWindow(LangText(LangId::WAITUUDECODINGTHECURRE));
  char editor_file[kPathBufSize];
  EditorFilePath(editor_file, sizeof editor_file);
  {
    // With the marks the "begin" line's name would end in them.
    KeepReturnsOff plain;
    WriteMsgLines(kWriteEditor, editor_file, *msg);
  }
  char result[kNameSize];
  copy_bounded(result, dir.c_str(), sizeof result);
  UudecodeFile(editor_file, result, ask_existing);
  if (result[0]) {
    char notice[kNameSize + 80];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(notice, sizeof notice, LangText(LangId::COMPLETEDUUDECODEOF), result);
#pragma GCC diagnostic pop
    return show_notice(notice);
  }
  show_notice(LangText(LangId::COULDNOTFINDANYTHINGTO));
}
