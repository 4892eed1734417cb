// The list of configuration source files.

#include "app/config/config_source.h"

#include "yall/paths.h"
#include "yall/strutil.h"

namespace {
ConfigList<ConfigSourceRecord> g_sources;
}

ConfigList<ConfigSourceRecord>& config_sources() { return g_sources; }

void RememberConfigSource(const char* path, uint8_t spare) {
  if (!path) path = "";
  ConfigSourceRecord& r = g_sources.append();
  r.time = file_time(path);
  copy_bounded(r.path, path, sizeof r.path);
  r.spare = spare;
}

void RememberConfigSourceOpt(const char* path, const char* options) {
  if (options && (find_nocase("/NOCHK", options) || find_nocase("-NOCHK", options))) return;
  RememberConfigSource(path, 0);
}

bool ConfigSourceChanged(const ConfigSourceRecord& record) { return file_time(record.path) != record.time; }

void ReleaseConfigSources() { g_sources.release(); }
