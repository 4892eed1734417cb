// The list of configuration source files.

#include "app/config/config_source.h"

#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"

namespace {
// Keeps the run's list of configuration sources and tells whether a source has changed since it
// was recorded. RememberConfigSource appends an entry and stamps it; ConfigSourceChanged later
// takes a fresh stamp from the stored path and compares the two. Both stamps come from stamp_of,
// so a missing file gives the same zeros on either side.
ConfigList<ConfigSourceRecord> g_sources;
}

namespace {

struct Stamp {
  int64_t modified_ns = 0;
  int64_t size = 0;
};

Stamp stamp_of(const char* path) {
  platform::FileStatus st;
  if (!path || !*path || platform::stat_path(path, st) != 0) return {};
  return {st.modify_time * 1000000000 + st.modify_nsec, static_cast<int64_t>(st.size)};
}

}  // namespace

ConfigList<ConfigSourceRecord>& config_sources() { return g_sources; }

void StampConfigSource(ConfigSourceRecord& record, const char* path) {
  const Stamp now = stamp_of(path);
  record.time = file_time(path);
  record.modified_ns = now.modified_ns;
  record.size = now.size;
}

void ClearConfigSourceStamp(ConfigSourceRecord& record) {
  record.time = 0;
  record.modified_ns = 0;
  record.size = 0;
}

void RememberConfigSource(const char* path, uint8_t spare) {
  if (!path) path = "";
  ConfigSourceRecord& r = g_sources.append();
  StampConfigSource(r, path);
  copy_bounded(r.path, path, sizeof r.path);
  r.spare = spare;
}

void RememberConfigSourceOpt(const char* path, const char* options) {
  if (options && (find_nocase("/NOCHK", options) || find_nocase("-NOCHK", options))) return;
  RememberConfigSource(path, 0);
}

// The packed time takes no part. A file missing when recorded and still missing counts as
// unchanged.
bool ConfigSourceChanged(const ConfigSourceRecord& record) {
  const Stamp now = stamp_of(record.path);
  return now.modified_ns != record.modified_ns || now.size != record.size;
}

void ReleaseConfigSources() { g_sources.release(); }
