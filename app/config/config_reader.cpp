// Reading the main configuration file and its includes: lines, comments,
// conditional sections, IGNORE regions, includes, and the steps that run
// once after the outermost file.

#include "app/config/config_reader.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_lines.h"
#include "app/config/config_source.h"
#include "app/config/keyword_table.h"
#include "app/core/run_options.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/groupset.h"
#include "yall/keyword.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

ConfigReaderState g_state;
ConfigReaderHooks g_hooks;
yfile g_group_item_file;
ConfigConsoleSink g_sink = nullptr;

static_assert(keyword_crc("IF") == kCrcIf && keyword_crc("ELIF") == kCrcElif && keyword_crc("ELSEIF") == kCrcElseIf &&
              keyword_crc("ELSE") == kCrcElse && keyword_crc("ENDIF") == kCrcEndIf &&
              keyword_crc("IGNORE") == kCrcIgnore && keyword_crc("INCLUDE") == kCrcInclude &&
              keyword_crc("AREAFILE") == kCrcAreaFile);

// Includes nest through recursion, each level with its own line buffer; a
// file that includes itself must end in a message, not in the stack's end.
constexpr uint32_t kMaxNesting = 32;

void print_stdout(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// The console text of ConfigPrintf and ConfigError, through the sink.
__attribute__((format(printf, 1, 0))) void print_config_text(const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  (g_sink ? g_sink : print_stdout)(text);
}

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The file being read: its name for messages, its line counter and its
// IGNORE flag.
struct FileContext {
  const char* path;
  const char* name;
  uint32_t line = 0;
  bool skip = false;
};

// The line that names the file being read (its file name and line), while
// an INCLUDE is followed; the main file has none.
const char* g_including_name = nullptr;
uint32_t g_including_line = 0;

void open_failed(const char* path, int status) {
  // The file layer's status names the system's error.
  if (status >= platform::kStatusErrnoBase) set_os_error(static_cast<unsigned>(status - platform::kStatusErrnoBase));
  else if (status == platform::kStatusNotFound) set_os_error(ENOENT);
  else save_os_error();
  YLOG("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
  YLOG("! Unable to open configuration file.");
  YLOG(": %s", path);
  YLOG(": %s", os_error_text());
  if (g_including_name) YLOG(": INCLUDE at %s, line %u.", g_including_name, g_including_line);
  ErrorExit(kErrOpen);
}

// A configuration file is read only when it is a regular file: a device
// such as /dev/zero would be read for ever, and a FIFO would stop the start
// until something writes to it. 0 when it may be opened, else the status
// of the refusal (a missing file is left to the open).
int irregular_file_status(const char* path) {
  platform::FileStatus st;
  if (platform::stat_path(path, st) != 0 || st.type == platform::kTypeRegular) return 0;
  return platform::kStatusErrnoBase + (st.type == platform::kTypeDirectory ? EISDIR : EINVAL);
}

// A conditional keyword; true when crc is one.
bool handle_conditional(FileContext& file, uint16_t crc, const char* value) {
  ConfigReaderState& s = g_state;
  switch (crc) {
    case kCrcIf:
      if (s.in_conditional) ConfigError("\n* %s: Misplaced IF at line %u. IF's cannot be nested.", file.name, file.line);
      s.in_conditional = true;
      s.condition = EvaluateCondition(value);
      file.skip = !s.condition;
      return true;
    case kCrcElif:
    case kCrcElseIf:
      if (!s.in_conditional || s.else_seen) ConfigError("\n* %s: Misplaced ELIF/ELSEIF at line %u.", file.name, file.line);
      if (s.condition == 1) {
        file.skip = true;
      } else {
        s.condition = EvaluateCondition(value);
        file.skip = !s.condition;
      }
      return true;
    case kCrcElse:
      if (!s.in_conditional || s.else_seen) ConfigError("\n* %s: Misplaced ELSE at line %u.", file.name, file.line);
      s.else_seen = true;
      s.condition ^= 1;
      file.skip = !s.condition;
      return true;
    case kCrcEndIf:
      if (!s.in_conditional) ConfigError("\n* %s: Misplaced ENDIF at line %u.", file.name, file.line);
      s.in_conditional = false;
      s.else_seen = false;
      file.skip = false;
      return true;
    case kCrcIgnore:
      file.skip = !file.skip;
      return true;
    default:
      return false;
  }
}

void handle_line(FileContext& file, char* line, int silent) {
  for (char* p = line; *p; ++p)
    if (*p == '\t') *p = ' ';
  char* cursor = line;
  while (*cursor && static_cast<unsigned char>(*cursor) < 33) ++cursor;
  if (!is_ascii_letter(static_cast<unsigned char>(*cursor))) return;  // a comment

  char* key;
  uint16_t crc = get_keyword_crc(key, cursor);
  char* value = cursor;
  bool conditional = crc == kCrcIf || crc == kCrcElif || crc == kCrcElseIf || crc == kCrcElse || crc == kCrcEndIf ||
                     crc == kCrcIgnore;
  if (conditional) handle_conditional(file, crc, value);
  if (run_options().verbose) ConfigPrintf("\n %c%04u: %s %s", file.skip ? '-' : '+', file.line, key, value);
  if (conditional || file.skip) return;

  const bool quiet = run_options().quiet != 0;
  if (crc == kCrcIgnoredKeyword1 || crc == kCrcIgnoredKeyword2) return;
  if (crc == kCrcInclude) {
    if (g_state.depth >= kMaxNesting) {
      ConfigError("\n* %s: INCLUDE nested too deeply at line %u.", file.name, file.line);
      return;
    }
    if (!quiet) ConfigPrintf("\n* Including %s", value);
    const char* outer_name = g_including_name;
    const uint32_t outer_line = g_including_line;
    g_including_name = file.name;
    g_including_line = file.line;
    ReadConfigLines(value, 0);
    g_including_name = outer_name;
    g_including_line = outer_line;
    if (!quiet) ConfigPrintf("\n* Resuming %s", file.path);
    return;
  }
  if (crc == kCrcAreaFile) {
    if (!quiet) ConfigPrintf("\n* Handling %s %s", key, value);
    ReadAreaFileOfProgramList(value);
    if (!quiet) ConfigPrintf("\n* Resuming %s", file.path);
    return;
  }
  if (!DispatchKeyword(crc, key[0], value) && !silent)
    ConfigError("\n* %s: Unknown keyword \"%s\" at line %u.", file.name, key, file.line);
}

// Areas listed in the newsgroups file become Internet areas: newsgroups,
// or e-mail areas when they are netmail areas.
void mark_newsgroup_areas() {
  yfile f;
  if (!*g_config->soup_newsgroups_file || !f.fopen(g_config->soup_newsgroups_file, "rt", platform::kShareDenyNone))
    return;
  RememberConfigSource(g_config->soup_newsgroups_file, 0);
  ConfigLineReader lines(f, 512);
  while (char* line = lines.next()) {
    char* cut = std::strpbrk(line, ":! ");
    if (!cut) continue;
    *cut = 0;
    if (uint32_t* type = g_hooks.area_type_word(line)) *type = (*type & 0x01) ? 0x2003 : 0x200C;
  }
  f.fclose();
}

void mark_email_area(const char* echoid) {
  if (!*echoid) return;
  if (uint32_t* type = g_hooks.area_type_word(echoid)) *type = 0x2003;
}

void run_closing_steps() {
  if (g_group_settings) {
    g_group_settings->finish();
    g_group_settings->set_item_file(nullptr);
  }
  if (g_group_item_file.isopen()) {
    g_group_item_file.close();
    // The groups of a cache read their items from this file: one that is
    // gone, cut short or rewritten since makes the cache stale.
    char items[kPathBufSize];
    if (join_path(items, g_config->home_dir, g_config->groups_compiled)) RememberConfigSource(items, 0);
  }
  if (g_hooks.area_type_word) {
    mark_newsgroup_areas();
    mark_email_area(g_config->soup_email_area);
    for (const MailingListEntry& e : g_config->mailing_lists) mark_email_area(e.echoid);
  }
  if (g_hooks.after_closing) g_hooks.after_closing();
}

}  // namespace

ConfigReaderState& config_reader() { return g_state; }
ConfigReaderHooks& config_reader_hooks() { return g_hooks; }
yfile& group_item_file() { return g_group_item_file; }

void ResetConfigReader() {
  if (g_group_item_file.isopen()) g_group_item_file.close();
  g_state = ConfigReaderState{};
}

void SetConfigConsoleSink(ConfigConsoleSink sink) { g_sink = sink; }

void ConfigPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_config_text(format, args);
  va_end(args);
}

void ConfigError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_config_text(format, args);
  va_end(args);
  if (!run_options().mute) platform::presenter().bell();
  ++g_state.error_count;
}

int ReadConfigLines(const char* path, int silent) {
  YTRACK("ReadConfigLines");
  char full[kPathBufSize];
  if (!join_path(full, g_config->home_dir, path ? path : "")) copy_bounded(full, path ? path : "", sizeof full);

  if (const int refused = irregular_file_status(full)) {
    open_failed(full, refused);
    return 0;
  }
  yfile f;
  if (!f.fopen(full, "rt", g_config->file_share_mode)) {
    open_failed(full, f.status);
    return 0;
  }
  RememberConfigSource(full, 0);
  if (g_state.depth == 0) ConfigPrintf(" ... ");
  ++g_state.depth;
  if (!run_options().quiet) ConfigPrintf("\n* Reading %s", full);
  f.setvbuf(nullptr, _IOFBF, 8192);

  FileContext file{full, debug_basename(full)};
  const char* outer_name = g_state.file_name;
  uint32_t outer_line = g_state.line;
  ConfigLineReader lines(f, 1024);
  while (char* line = lines.next()) {
    file.line = lines.line_number();
    g_state.file_name = file.name;
    g_state.line = file.line;
    handle_line(file, line, silent);
  }
  g_state.file_name = outer_name;
  g_state.line = outer_line;

  if (g_state.depth == 1) {
    char* groups = g_config->groups_source.path;
    join_path(groups, g_config->home_dir, groups, sizeof g_config->groups_source.path);
    if (g_state.groups_seen == 0 && file_exists(groups)) {
      ReadConfigLines(groups, 0);
      g_state.groups_seen = -1;
    }
  }
  f.fclose();
  if (--g_state.depth == 0) run_closing_steps();
  return 1;
}

int DispatchKeyword(uint16_t crc, char first_char, char* value) {
  g_state.current_value = value;
  if (LookupSwitchKeyword(g_config->switch_bytes, crc, value)) return 1;
  const KeywordRow* row = FindLetterKeyword(first_char, crc);
  if (!row && run_options().old_keywords) row = FindOlderKeyword(crc);
  if (!row) return 0;
  if (row->handler) row->handler();
  return 1;
}
