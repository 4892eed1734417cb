// The import list, the address-macro file and D'Bridge's flag files.

#include "app/startup_files.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/config_lines.h"
#include "app/config/keywords_address.h"
#include "app/lang/language_strings.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

// An entry is up to 80 characters of echo id and its terminating zero. ReadImportList uses the
// size both as the copy limit and as the distance from one entry to the next.
constexpr size_t kEchoEntry = 81;

}  // namespace

void ReadImportList() {
  char path[kPathBufSize];
  if (!join_path(path, g_config->area_dir, g_config->sem_markareas, sizeof path) || !*path) return;
  yfile f;
  if (!f.fopen(path, "rt", g_config->file_share_mode)) return;
  SetStatusText(LangText(LangId::READINGECHOLISTFILES));

  // Entries of 81 bytes ended by an empty one, as IndexInEchoTable reads them.
  std::vector<char> table;
  ConfigLineReader lines(f, 256);
  while (char* line = lines.next()) {
    if (is_blank_text(line)) continue;
    char entry[kEchoEntry];
    copy_bounded(entry, line, sizeof entry);
    // An empty entry would end the table.
    if (!*trim_right(entry)) continue;
    // The whole 81-byte buffer goes in, not just its text, so that entry n begins at byte n * 81.
    table.insert(table.end(), entry, entry + kEchoEntry);
  }
  f.fclose();
  // The zero bytes added here form the empty entry that ends the table, and they give an empty
  // list a valid table too.
  table.resize(table.size() + kEchoEntry, 0);

  // The index of the closing empty entry. Three ids make 4 * 81 = 324 bytes and 324 / 81 - 1 = 3,
  // so indexes 0 to 2 are matches and anything from 3 up is not.
  const int end = static_cast<int>(table.size() / kEchoEntry) - 1;
  for (uint32_t i = 0; g_area_catalog && i < g_area_catalog->count; ++i) {
    Area& area = *g_area_catalog->areas[i];
    if (IndexInEchoTable(table.data(), area.echoid()) < end)
      AreaCatalog::SetMark(area, g_area_catalog->curmarkset, true);
  }
}

void ReadAddressMacroFile() {
  char dir[kPathBufSize];
  const char* fd = std::getenv("FD");
  if (fd) {
    copy_bounded(dir, fd, sizeof dir);
    add_backslash(dir, sizeof dir);
  } else {
    copy_bounded(dir, g_config->home_dir, sizeof dir);
  }
  char path[kPathBufSize];
  if (!join_path(path, dir, g_config->names_file, sizeof path) || !file_exists(path)) return;
  yfile f;
  if (!f.fopen(path, "rt", g_config->file_share_mode)) return;
  SetStatusText(LangText(LangId::READINGADDRESSMACROS));
  ConfigLineReader lines(f, 512);
  while (char* line = lines.next()) {
    // The returned pointer is dropped and line is used again below, so this relies on both trims
    // changing the text in place.
    trim_left(trim_right(line));
    if (*line && *line != ';') AddAddressMacro(line);
  }
  f.fclose();
}

void RemoveDBridgeFlags() {
  // Each flag is tested and deleted on its own, so a missing first one does not keep the second.
  for (const char* name : {"DBRIDGE.NMW", "DBRIDGE.EMW"}) {
    char path[kPathBufSize];
    if (join_path(path, g_config->area_dir, name, sizeof path) && file_exists(path)) remove_file(path);
  }
}
