// Reading the start-up language and the further language files.

#include "app/config/language_reader.h"

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_lines.h"
#include "app/config/config_reader.h"
#include "app/config/config_source.h"
#include "app/core/run_options.h"
#include "app/lang/language_compiled.h"
#include "app/lang/language_strings.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

// Line buffers, the terminator included: the start-up language takes lines
// of up to 1023 characters, a further file lines of up to 255.
constexpr size_t kSourceLineSize = 1024;
constexpr size_t kExtraLineSize = 256;
constexpr int kUnknownWaitMs = 10000;

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The cast matters where char is signed: without it bytes from 0x80 up would be negative, count as
// blanks, and accented letters at the end of a text would be cut off.
bool is_blank_or_control(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool report_unknown() { return run_options().old_keywords == 0; }

// Feeds every line of the file to SetLanguageString; unknown(identifier,
// line number) for each identifier that no row has.
template <class Unknown>
void read_language_lines(yfile& f, size_t line_size, Unknown unknown) {
  ConfigLineReader lines(f, line_size);
  while (char* line = lines.next()) {
    LanguageLine parsed;
    if (!ParseLanguageLine(line, parsed)) continue;
    if (SetLanguageString(parsed.checksum, parsed.text) != 0) unknown(parsed.identifier, lines.line_number());
  }
}

// Fills the table from the source text and then writes the twin from the table. A source that
// cannot be opened skips only the reading, so the twin then holds nothing but defaults.
void compile_language(const char* source, const char* compiled) {
  const int share = g_config->file_share_mode;
  yfile f;
  if (f.fopen(source, "rt", share)) {
    RememberConfigSource(source, 0);
    StampConfigSource(g_config->language_source, source);
    if (!run_options().quiet) ConfigPrintf("\n* Reading %s", source);
    const char* name = debug_basename(source);
    read_language_lines(f, kSourceLineSize, [name](const char* identifier, unsigned line) {
      if (report_unknown()) ConfigError("\n* %s line %u: \"%s\" is obsolete or unknown.", name, line, identifier);
    });
    f.fclose();
  }
  // Has to come after the reading, since only slots still empty take a default, and before the
  // write, so that the twin holds a complete table.
  FillEmptyLanguageSlots();
  WriteCompiledLanguage(compiled, share);
}

}  // namespace

// Both pointers in out lead into line itself, so they hold only while that buffer stays unchanged.
// On false, out is not touched.
bool ParseLanguageLine(char* line, LanguageLine& out) {
  char* p = line;
  while (*p && is_blank_or_control(*p)) ++p;
  if (!is_ascii_letter(static_cast<unsigned char>(*p))) return false;
  char* end = p + std::strlen(p);
  while (end > p && is_blank_or_control(end[-1])) --end;
  *end = 0;

  out.identifier = p;
  while (*p && !is_blank_or_control(*p)) ++p;
  // Steps on only when a blank ended the identifier. A line with an identifier alone leaves p on
  // the terminator, which gives an empty text instead of a read past the end.
  if (*p) *p++ = 0;
  while (*p && is_blank_or_control(*p)) ++p;
  // Each escape shrinks from two characters to one, so the text always fits where it stands. The
  // backslash has no escape of its own: "C:\new" becomes "C:", a line feed and "ew".
  out.text = p;
  // In this order, each over the whole text.
  replace_all(out.text, "\\n", "\n");
  replace_all(out.text, "\\r", "\r");
  replace_all(out.text, "\\\"", "\"");
  out.checksum = strcrc16(out.identifier, true, 0);
  return true;
}

int ReadLanguage(int force) {
  YTRACK("ReadLanguage");
  char source[kPathBufSize];
  char compiled[kPathBufSize];
  add_path_copy(source, g_config->home_dir, g_config->language_source.path);
  add_path_copy(compiled, g_config->home_dir, g_config->language_compiled);

  // The check works on a copy that carries the full path with the recorded stamp, so the
  // configuration record keeps the name as configured.
  ConfigSourceRecord recorded = g_config->language_source;
  copy_bounded(recorded.path, source, sizeof recorded.path);
  int compiled_from_source = 0;
  // The order counts: the twin is read, which fills the table, only when no compile is forced and
  // the source is unchanged.
  if (force != 0 || ConfigSourceChanged(recorded) ||
      ReadCompiledLanguage(compiled, g_config->file_share_mode) != CompiledLanguageStatus::kLoaded) {
    compile_language(source, compiled);
    compiled_from_source = 1;
  }
  HandDateNamesOver();
  return compiled_from_source;
}

// Slots that the file does not name keep their current texts, and the twin is not rewritten.
void ReadExtraLanguage(const char* file) {
  YTRACK("ReadExtraLanguage");
  if (!file || !*file) return;
  char path[kPathBufSize];
  if (!add_path_copy(path, g_config->home_dir, file)) return;
  yfile f;
  if (!f.fopen(path, "rt", g_config->file_share_mode)) return;
  read_language_lines(f, kExtraLineSize, [file](const char* identifier, unsigned line) {
    if (!report_unknown()) return;
    // The program runs on its screen now: the report goes to the wait
    // window, not to the console lines of start-up.
    WaitWindowPrintf(" %s line %u: \"%s\" is obsolete or unknown ", file, line, identifier);
    if (!run_options().mute) platform::presenter().bell();
    // The wait comes once for each unknown identifier, so three of them can hold the program for
    // 30 seconds.
    ReadKeyTimeout(kUnknownWaitMs);
    ShowWaitWindow(nullptr);
    ++config_reader().error_count;
  });
  f.fclose();
  HandDateNamesOver();
}
