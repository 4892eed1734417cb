#pragma once
// The ground of the configuration-cache tests: a fresh configuration
// (ConfigTest) with the program's area list and the area-file hook, the main
// file and the cache file named as start-up names them, and "starts" of the
// program: a start loads the configuration as start-up does, and the run
// objects of a previous start can be kept aside (a RunObjects) to compare
// with the next one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/config_source.h"
#include "app/config/echo_area_list.h"
#include "app/config/editor_settings.h"
#include "app/config/node_flag_labels.h"
#include "app/config_cache.h"
#include "app/qwk/qwk_setup.h"
#include "config_fixture.h"
#include "support/logcapture.h"
#include "yall/checksum.h"
#include "yall/groupset.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

// The run-wide objects of one start, taken over from the globals (which are
// left null) and freed with this object.
struct RunObjects {
  ConfigRecord* record = nullptr;
  EditorSettings* editor = nullptr;
  GroupSettings* groups = nullptr;
  QwkSetup* qwk = nullptr;
  AreaCatalog* areas = nullptr;
  NodeFlagLabels labels{};
  ConfigList<ConfigSourceRecord> sources;

  static RunObjects TakeGlobals() {
    RunObjects run;
    run.record = g_config;
    run.editor = g_editor_settings;
    run.groups = g_group_settings;
    run.qwk = g_qwk_setup;
    run.areas = g_area_catalog;
    run.labels = g_node_flag_labels;
    run.sources = config_sources();
    g_config = nullptr;
    g_editor_settings = nullptr;
    g_group_settings = nullptr;
    g_qwk_setup = nullptr;
    g_area_catalog = nullptr;
    config_sources() = {};
    return run;
  }
  RunObjects() = default;
  RunObjects(RunObjects&& o) noexcept { *this = std::move(o); }
  RunObjects& operator=(RunObjects&& o) noexcept {
    std::swap(record, o.record);
    std::swap(editor, o.editor);
    std::swap(groups, o.groups);
    std::swap(qwk, o.qwk);
    std::swap(areas, o.areas);
    std::swap(labels, o.labels);
    std::swap(sources, o.sources);
    return *this;
  }
  ~RunObjects() {
    if (record) {
      ReleaseConfigLists(*record);
      YFREE(record);
    }
    delete editor;
    delete groups;
    delete qwk;
    delete areas;
    sources.release();
  }
};

// Cache bytes changed on purpose get the checksum that a cache of those
// bytes would have been written with.
inline void ResealCache(std::string& bytes) {
  ASSERT_GE(bytes.size(), 4u);
  const size_t body = bytes.size() - 4;
  const uint32_t crc = ~crc32_bytes(bytes.data(), body, 0xFFFFFFFFu);
  for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<char>(crc >> (8 * i));
}

class CacheTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    PrepareStart();
  }
  void TearDown() override {
    SetAreaFileDispatch(nullptr);
    SetCharsetCompiler(nullptr);
    echo_area_list().clear();
    DestroyAreaCatalog();
    ResetAreaDefinitionCounters();
    ConfigTest::TearDown();
  }

  std::string home() const { return dir_.path() + "/"; }
  std::string main_path() const { return home() + "yelvar.cfg"; }
  std::string cache_path() const { return home() + "yelvar.yew"; }

  // What start-up sets before the configuration is loaded.
  void PrepareStart() {
    copy_bounded(g_config->home_dir, home().c_str(), sizeof g_config->home_dir);
    copy_bounded(g_config->main_file, main_path().c_str(), sizeof g_config->main_file);
    copy_bounded(g_config->cache_file, cache_path().c_str(), sizeof g_config->cache_file);
    CreateAreaCatalog();
    ResetAreaDefinitionCounters();
    echo_area_list().clear();
  }

  // A new start: the objects of the last one dropped (or kept by the
  // caller beforehand), fresh ones made.
  void NewStart() {
    ReleaseGlobals();
    DestroyAreaCatalog();
    ResetConfigReader();
    config_reader_hooks() = ConfigReaderHooks{};
    SetupGlobals();
    PrepareStart();
    output().clear();
  }

  // LoadConfiguration with the level; returns its result, the level it
  // left in *level_after when given.
  int Load(int32_t level = 0, int32_t* level_after = nullptr) {
    int32_t force = level;
    const int result = LoadConfiguration(force);
    if (level_after) *level_after = force;
    return result;
  }

  // A file's time moved by the seconds (the stamps count in two-second steps).
  void ShiftTime(const std::string& path, int64_t seconds) {
    platform::FileStatus st;
    ASSERT_EQ(platform::stat_path(path, st), 0) << path;
    ASSERT_EQ(platform::set_file_times(path, st.modify_time + seconds, st.modify_time + seconds), 0) << path;
  }

  static std::string Bytes(const std::string& path) { return TempDir::read(path); }

  LogCapture log_;
};
