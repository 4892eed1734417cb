// File names: short aliases for names typed at prompts (FILESHORTNAME),
// further files whose change makes the configuration cache stale
// (FILEWATCH), and the program's own files that have a compiled form: the
// help, language and group files name their source, and the compiled file
// is the same drive, directory and name with the extension ".yew".
// Relative names are completed against the home directory when the
// configuration is loaded.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/config_source.h"
#include "app/config/keyword_handlers_e_k.h"
#include "yall/keyword.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

constexpr const char kCompiledExtension[] = ".yew";

const char* value() { return CurrentConfigValue() ? CurrentConfigValue() : ""; }

// The compiled name of source: its extension (from the last "." of the
// name part) replaced by ".yew". A name so long that the extension would
// not fit loses its last characters instead, so the result always ends in
// ".yew".
void compiled_name(char* dest, const char* source) {
  const char* name = source;
  for (const char* p = source; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  const char* dot = std::strrchr(name, '.');
  size_t stem = dot ? static_cast<size_t>(dot - source) : std::strlen(source);
  constexpr size_t room = kPathBufSize - sizeof kCompiledExtension;
  if (stem > room) stem = room;
  std::memcpy(dest, source, stem);
  std::memcpy(dest + stem, kCompiledExtension, sizeof kCompiledExtension);
}

static_assert(sizeof ConfigSourceRecord::path == kPathBufSize && sizeof ConfigRecord::help_compiled == kPathBufSize &&
              sizeof ConfigRecord::language_compiled == kPathBufSize &&
              sizeof ConfigRecord::groups_compiled == kPathBufSize &&
              sizeof ConfigRecord::charsets_compiled == kPathBufSize);

// The source field gets the value, the compiled field its compiled name.
void store_source_and_compiled(char* source, char* compiled) {
  copy_bounded(source, value(), kPathBufSize);
  if (compiled) compiled_name(compiled, source);
}

}  // namespace

void CfgFileShortName() {
  FileAlias& alias = g_config->file_aliases.append();
  char* key;
  char* cursor = CurrentConfigValue();
  get_keyword(key, cursor);
  copy_bounded(alias.name, key, sizeof alias.name);
  copy_bounded(alias.file, cursor, sizeof alias.file);
}

void CfgFileWatch() {
  // Recorded as an included file is: completed against the home directory.
  char full[kPathBufSize];
  if (!join_path(full, g_config->home_dir, value())) copy_bounded(full, value(), sizeof full);
  RememberConfigSource(full, 0);
}

void CfgYelvHelp() { store_source_and_compiled(g_config->help_source.path, g_config->help_compiled); }
void CfgYelvKeys() { store_source_and_compiled(g_config->keys_source.path, nullptr); }
void CfgYelvLang() { store_source_and_compiled(g_config->language_source.path, g_config->language_compiled); }
void CfgYelvRand() { store_source_and_compiled(g_config->groups_source.path, g_config->groups_compiled); }
void CfgYelvXlat() { compiled_name(g_config->charsets_compiled, value()); }
