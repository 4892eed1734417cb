// Handlers of the character sets: the translation and escape tables whose
// source files the charset compiler reads, and the names of the sets used
// for written, read and shown messages.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_r_z.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// The longest character-set name.
constexpr size_t kCharsetNameMax = 16;

// A character-set name in place: cut to kCharsetNameMax characters,
// upper-cased, and with underscores turned into blanks when asked (a
// configuration word cannot hold the blank of names such as "IBM PC").
// Returns text.
char* charset_name(char* text, bool underscore_blank) {
  if (std::strlen(text) > kCharsetNameMax) text[kCharsetNameMax] = '\0';
  strupr_cp437(text);
  if (underscore_blank) replace_char(text, '_', ' ');
  return text;
}

// "from to file": an entry is added only with all three words, and with a
// source path that fits a path buffer (a longer one names no file that
// could be opened).
void add_table(ConfigList<CharsetTableEntry>& list) {
  text_tokenizer words(" \t\r\n");
  char* from = words.first(CfgValue());
  char* to = from ? words.next() : nullptr;
  char* file = to ? words.next() : nullptr;
  if (!file) return;

  CharsetTableEntry entry{};
  copy_bounded(entry.from, charset_name(from, true), sizeof entry.from);
  copy_bounded(entry.to, charset_name(to, true), sizeof entry.to);
  if (!g_config->charset_dir[0]) copy_bounded(g_config->charset_dir, g_config->home_dir, sizeof g_config->charset_dir);
  char path[kPathBufSize];
  if (!join_path(path, g_config->charset_dir, file, sizeof path)) return;
  entry.file = YSTRDUP(path);
  list.append() = entry;
}

void store_xlat(GroupItemId id, char (&field)[kCharsetNameMax + 1]) {
  charset_name(CfgValue(), true);
  CfgStoreAreaText(id, field);
}

}  // namespace

void CfgCharsetPair() { add_table(g_config->charset_tables); }

void CfgEscapeSetPair() { add_table(g_config->escape_tables); }

void CfgXlatExport() { store_xlat(kItemXlatExport, g_config->export_charset); }

void CfgXlatImport() { store_xlat(kItemXlatImport, g_config->import_charset); }

void CfgXlatLocal() {
  copy_bounded(g_config->local_charset, charset_name(CfgValue(), false), sizeof g_config->local_charset);
}
