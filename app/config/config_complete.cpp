// The completion of a configuration read from its files: what the loader
// derives once, before the configuration is used and cached, so that a run
// from the cache starts from the same values. Directories left empty take
// the home directory (or the one they belong under), file names are
// resolved against their directories, variables in the JAM directory and
// the semaphores under the area directory are expanded, and the character
// sets are compiled.

#include "app/config/config_complete.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/echo_area_list.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

CharsetCompiler g_compiler = nullptr;

template <size_t N>
void fill_from(char (&dir)[N], const char* from) {
  if (!*dir) copy_bounded(dir, from, N);
}

template <size_t N>
void resolve(char (&name)[N], const char* dir) {
  join_path(name, dir, name, N);
}

// SQUISHUSERFILEDIR when not configured: the Maximus directory, else the
// Squish one, else the area directory. A MAXIMUS that names no directory
// leaves it empty.
void fill_squish_user_dir(ConfigRecord& r) {
  if (*r.squish_user_dir) return;
  if (const char* maximus = std::getenv("MAXIMUS")) {
    if (is_dir(maximus)) set_dir_path(r.squish_user_dir, maximus);
  } else if (const char* squish = std::getenv("SQUISH")) {
    set_dir_path(r.squish_user_dir, squish);
  } else {
    copy_bounded(r.squish_user_dir, r.area_dir, sizeof r.squish_user_dir);
  }
}

void fill_directories(ConfigRecord& r) {
  for (char* dir : {r.temp_dir, r.area_dir, r.inbound_dir, r.sound_dir, r.random_text_dir, r.template_dir,
                    r.hudson_dir})
    if (!*dir) copy_bounded(dir, r.home_dir, kPathBufSize);
  fill_from(r.swap_dir, r.temp_dir);
  fill_from(r.hudson_user_dir, r.hudson_dir);
  fill_from(r.yelvbase_dir, r.hudson_dir);
  fill_from(r.jam_dir, r.hudson_dir);
  fill_from(r.yelvbase_user_dir, r.yelvbase_dir);
  fill_squish_user_dir(r);
}

void resolve_file_names(ConfigRecord& r) {
  const char* home = r.home_dir;
  for (char* name : {r.main_file, r.help_source.path, r.help_compiled, r.keys_source.path, r.language_source.path,
                     r.language_compiled, r.groups_source.path, r.groups_compiled, r.cache_file,
                     r.charsets_compiled, r.confirm_file, r.import_file})
    join_path(name, home, name, kPathBufSize);
  if (*r.soup_toss_log) resolve(r.soup_toss_log, home);
  for (char* sem : {r.sem_scan_all, r.sem_scan_list, r.sem_scan_12, r.sem_pmscan_all, r.sem_pmscan_list,
                    r.sem_pmscan_12, r.sem_qwk_import, r.sem_qwk_export, r.sem_soup_import, r.sem_soup_export,
                    r.sem_exit})
    join_path(sem, home, sem, kPathBufSize);
  resolve(r.userlist_file, r.nodelist_dir);
  for (TemplateEntry& t : r.templates) resolve(t.file, r.template_dir);
  for (char* sem : {r.sem_netmail, r.sem_echomail, r.sem_exportlist, r.sem_markareas}) {
    join_path(sem, r.area_dir, sem, kPathBufSize);
    expand_env(sem, kPathBufSize);
  }
  expand_env(r.jam_dir, sizeof r.jam_dir);
}

// The export list is a text file of echo ids; the JAM echomail list beside
// the bases is another program's file in another form.
void check_export_list(const ConfigRecord& r) {
  if (!*r.sem_exportlist) return;
  char echomail[kPathBufSize];
  if (!join_path(echomail, r.jam_dir, "echomail.jam")) return;
  if (strcasecmp(echomail, r.sem_exportlist) == 0)
    ConfigError("\n* Warning: SEMAPHORE EXPORTLIST must not be the same as ECHOMAIL.JAM!");
}

void release_charset_files(ConfigList<CharsetTableEntry>& list) {
  for (CharsetTableEntry& e : list)
    if (e.file) {
      YFREE(e.file);
      e.file = nullptr;
    }
}

}  // namespace

void SetCharsetCompiler(CharsetCompiler compiler) { g_compiler = compiler; }

void CompleteConfiguration() {
  ConfigRecord& r = *g_config;
  char main_path[kPathBufSize];
  if (!join_path(main_path, r.home_dir, r.main_file)) copy_bounded(main_path, r.main_file, sizeof main_path);
  copy_bounded(r.main_source.path, main_path, sizeof r.main_source.path);
  StampConfigSource(r.main_source, main_path);
  r.main_source.spare = 0;

  echo_area_list().clear();
  fill_directories(r);
  resolve_file_names(r);
  check_export_list(r);

  if (!*r.import_charset) copy_bounded(r.import_charset, r.local_charset, sizeof r.import_charset);
  if (g_compiler) g_compiler();
  release_charset_files(r.charset_tables);
  release_charset_files(r.escape_tables);
}
