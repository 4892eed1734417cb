// Choosing between the configuration cache and the configuration files,
// reading and writing the cache file. The completion that follows a read
// from the files is in config_complete.cpp.
//
// A cache is read into objects of its own (a record, editor settings, group
// store, QWK setup and area list made for it) and put in place of the
// run-wide ones only once every part has read back; a cache refused
// half-way is dropped with them and the run's objects stay as they were.

#include "app/config_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/config_source.h"
#include "app/config/echo_area_list.h"
#include "app/config/editor_settings.h"
#include "app/config/node_flag_labels.h"
#include "app/config_cache_image.h"
#include "app/lang/language_strings.h"
#include "app/qwk/qwk_setup.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/groupset.h"
#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"
#include "yall/ysearch.h"

static_assert(std::is_trivially_copyable_v<ConfigRecord>, "a record read from the cache is copied into place");

namespace {

constexpr int kCacheBufferSize = 8192;
constexpr int kChecksumSize = 4;

// The main file's path as the reader opens it.
void resolved_main_file(char (&path)[kPathBufSize]) {
  if (!join_path(path, g_config->home_dir, g_config->main_file)) copy_bounded(path, g_config->main_file, sizeof path);
}

void resolved_cache_file(char (&path)[kPathBufSize]) {
  if (!join_path(path, g_config->home_dir, g_config->cache_file)) copy_bounded(path, g_config->cache_file, sizeof path);
}

ConfigRecord* new_record() {
  ConfigRecord* r = YCALLOC(ConfigRecord, 1);
  ::new (static_cast<void*>(r)) ConfigRecord();
  return r;
}

void free_record(ConfigRecord* r) {
  ReleaseConfigLists(*r);
  YFREE(r);
}

// The labels travel as their bytes, 9 a slot.
bool write_flag_labels(yfile& f, const NodeFlagLabels& labels) {
  return f.fwrite(labels.flags, 1, sizeof labels.flags) == sizeof labels.flags &&
         f.fwrite(labels.user_flags, 1, sizeof labels.user_flags) == sizeof labels.user_flags;
}

bool read_flag_labels(yfile& f, NodeFlagLabels& labels) {
  if (f.fread(labels.flags, 1, sizeof labels.flags) != sizeof labels.flags ||
      f.fread(labels.user_flags, 1, sizeof labels.user_flags) != sizeof labels.user_flags)
    return false;
  for (auto& slot : labels.flags) slot[kNodeFlagLabelSize - 1] = 0;
  for (auto& slot : labels.user_flags) slot[kNodeFlagLabelSize - 1] = 0;
  return true;
}

// The CRC-32 of the file's first length bytes, read through the descriptor
// (the stream's position stays); false when they cannot all be read.
bool checksum_of(yfile& f, int64_t length, uint32_t& crc) {
  char block[kCacheBufferSize];
  uint32_t c = 0xFFFFFFFFu;
  for (int64_t at = 0; at < length;) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(length - at, sizeof block));
    if (f.read_at(at, block, want) != static_cast<long>(want)) return false;
    c = crc32_bytes(block, want, c);
    at += static_cast<int64_t>(want);
  }
  crc = ~c;
  return true;
}

// The checksum in the last four bytes holds for the bytes before it.
bool checksum_holds(yfile& f, int64_t& body_length) {
  const int64_t length = f.filelength();
  if (length < kChecksumSize) return false;
  body_length = length - kChecksumSize;
  uint32_t crc = 0;
  unsigned char stored[kChecksumSize];
  return checksum_of(f, body_length, crc) && f.read_at(body_length, stored, sizeof stored) == kChecksumSize &&
         get_le32(stored) == crc;
}

// Appends the checksum of everything written so far.
bool append_checksum(yfile& f) {
  if (f.fflush() != 0) return false;
  const int64_t length = f.filelength();
  uint32_t crc = 0;
  return length >= 0 && checksum_of(f, length, crc) && f.fseek(0, SEEK_END) == 0 && f.write_dword(crc);
}

// What a cache holds once it read back whole; owns every part until
// commit() hands them over to the run.
struct LoadedCache {
  ConfigRecord* record = new_record();
  ConfigList<ConfigSourceRecord> sources;
  NodeFlagLabels labels{};
  EditorSettings* editor = nullptr;
  GroupSettings* groups = nullptr;
  QwkSetup* qwk = nullptr;
  AreaCatalog* areas = nullptr;

  ~LoadedCache() {
    if (record) free_record(record);
    sources.release();
    delete editor;
    delete groups;
    delete qwk;
    delete areas;
  }

  // Everything after the source records, in file order.
  bool read_body(yfile& f) {
    if (!ReadRecordImage(f, *record) || !ReadRecordLists(f, *record) || !read_flag_labels(f, labels)) return false;
    editor = YREQUIRE(new (std::nothrow) EditorSettings);
    if (!editor->load_cache(f)) return false;
    groups = YREQUIRE(new (std::nothrow) GroupSettings(kGroupItemTypes, kGroupNameSize));
    if (!groups->load_cache(f)) return false;
    qwk = YREQUIRE(new (std::nothrow) QwkSetup);
    if (!qwk->load_cache(f)) return false;
    areas = YREQUIRE(new (std::nothrow) AreaCatalog);
    return areas->ReadAreasFromCache(f);
  }

  void commit() {
    ReleaseConfigLists(*g_config);
    *g_config = *record;
    YFREE(record);
    record = nullptr;

    ReleaseConfigSources();
    config_sources() = sources;
    sources = {};

    g_node_flag_labels = labels;

    delete g_editor_settings;
    g_editor_settings = editor;
    editor = nullptr;

    if (g_group_settings) groups->set_item_file(g_group_settings->item_file());
    delete g_group_settings;
    g_group_settings = groups;
    groups = nullptr;

    delete g_qwk_setup;
    g_qwk_setup = qwk;
    qwk = nullptr;

    delete g_area_catalog;
    g_area_catalog = areas;
    areas = nullptr;
  }
};

}  // namespace

bool ReadConfigCache(const char* path, int32_t& force) {
  YTRACK("ReadConfigCache");
  yfile f;
  if (!f.fopen(path, "rb", g_config->file_share_mode)) return false;
  f.setvbuf(nullptr, _IOFBF, kCacheBufferSize);
  int64_t body_length = 0;
  if (!checksum_holds(f, body_length)) return false;

  LoadedCache cache;
  ConfigRecord& head = *cache.record;
  if (!ReadCacheHeader(f, head)) return false;
  const bool same_build = std::strncmp(head.build_date, g_config->build_date, sizeof head.build_date) == 0 &&
                          std::strncmp(head.build_time, g_config->build_time, sizeof head.build_time) == 0;
  if (force == 0 && !same_build) force = 2;
  if (force != 0 || head.record_size != kConfigRecordSize) return false;

  // A cache of another main file (a configuration directory copied or
  // moved) would bring that file's paths along: it counts as stale.
  char main_path[kPathBufSize];
  resolved_main_file(main_path);
  if (std::strcmp(head.main_source.path, main_path) != 0 || ConfigSourceChanged(head.main_source)) return false;

  const int32_t count = f.read_long();
  if (!f.ok() || !ReadSourceRecords(f, cache.sources, count)) return false;
  for (const ConfigSourceRecord& source : cache.sources)
    if (ConfigSourceChanged(source)) return false;

  // The record image repeats the header; the image's copy is the one kept.
  if (!cache.read_body(f) || f.ftell() != body_length) return false;
  f.fclose();
  cache.commit();
  return true;
}

bool WriteConfigCache(const char* path) {
  YTRACK("WriteConfigCache");
  yfile f;
  if (!f.fopen(path, "w+b", g_config->file_share_mode)) return false;
  f.setvbuf(nullptr, _IOFBF, kCacheBufferSize);
  SetStatusText(LangText(LangId::WRITINGCONFIGURATION) + 1);

  const ConfigList<ConfigSourceRecord>& sources = config_sources();
  bool ok = WriteCacheHeader(f, *g_config) && f.write_long(sources.count);
  for (const ConfigSourceRecord& source : sources) ok = ok && WriteSourceRecord(f, source);
  ok = ok && WriteRecordImage(f, *g_config) && WriteRecordLists(f, *g_config) &&
       write_flag_labels(f, g_node_flag_labels) && g_editor_settings->save_cache(f) &&
       g_group_settings->save_cache(f) && g_qwk_setup->save_cache(f) && g_area_catalog->WriteAreasToCache(f) &&
       append_checksum(f);
  ok = f.fclose() == 0 && ok;
  // A cache cut short would only be refused at the next start.
  if (!ok) remove_file(path);
  return ok;
}

int LoadConfiguration(int32_t& force) {
  YTRACK("LoadConfiguration");
  CreateAreaCatalog();
  char cache_path[kPathBufSize];
  resolved_cache_file(cache_path);
  if (ReadConfigCache(cache_path, force)) {
    echo_area_list().clear();
    return 0;
  }

  FeedDefaultConfigLines();
  ReleaseConfigSources();
  ReadConfigLines(g_config->main_file, 0);
  CompleteConfiguration();
  return 1;
}

namespace {

// The scan lists and the area scan flag each one sets.
struct ScanList {
  ConfigList<EchoPattern> ConfigRecord::*list;
  uint8_t flag;
};
constexpr ScanList kScanLists[] = {
    {&ConfigRecord::scan_patterns, kScanFlagAreaScan},       {&ConfigRecord::scan_exclude, kScanFlagScanSkip},
    {&ConfigRecord::scan_include, kScanFlagScanAdd},         {&ConfigRecord::pmscan_patterns, kScanFlagPersonal},
    {&ConfigRecord::pmscan_exclude, kScanFlagPersonalSkip},  {&ConfigRecord::pmscan_include, kScanFlagPersonalAdd},
};

}  // namespace

void SaveConfigCache() {
  YTRACK("SaveConfigCache");
  CreateAreaCatalog();
  ConfigRecord& r = *g_config;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    ymo_area& area = *g_area_catalog->areas[i]->driver;
    const char* echoid = area.echoid();
    for (const ScanList& scan : kScanLists)
      for (const EchoPattern& pattern : r.*scan.list)
        if (simple_wildcard_match(echoid ? echoid : "", pattern.text)) {
          area.scan_flags |= scan.flag;
          break;
        }
  }
  for (ConfigList<EchoPattern>* list : {&r.scan_patterns, &r.scan_exclude, &r.scan_include, &r.pmscan_patterns,
                                        &r.pmscan_exclude, &r.pmscan_include, &r.exclude_patterns,
                                        &r.include_patterns, &r.email_patterns, &r.news_patterns})
    list->release();
  r.echo_aliases.release();

  char cache_path[kPathBufSize];
  resolved_cache_file(cache_path);
  WriteConfigCache(cache_path);
}
