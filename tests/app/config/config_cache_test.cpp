// The configuration cache from one start to the next: what a start reads
// from the files comes back whole from the cache (record, lists, flag
// labels, editor settings, groups, QWK setup and areas), the scan patterns
// turn into the areas' scan flags, later definitions go into the cached
// area list, and the cache is passed over when a source changed, when
// another build wrote it, when it belongs to another main file and when
// the command line forces a rebuild.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/config_cache_image.h"
#include "app/keys/key_file.h"
#include "config_cache_fixture.h"
#include "yall/paths.h"
#include "yall/services.h"

namespace {

class CacheStarts : public CacheTest {
 protected:
  // A configuration that fills every list the cache holds, the pattern
  // lists it drops, the flag labels, the editor's bags, a group, a QWK BBS
  // and areas of two formats; part of it comes from an include file, and
  // the key file gives bindings and a macro.
  void WriteConfiguration() {
    const std::string h = home();
    remove_file(cache_path().c_str());
    platform::make_directory(h + "jam");
    platform::make_directory(h + "msg");
    write("inc.cfg",
          "TAGLINE From the include\n"
          "MAILROBOT Included\n");
    write("yelvkeys.cfg",
          "F3 READERREPLY\n"
          "F2 READERKEYMACRO \"abc\" ENTER\n");
    write("yelvar.cfg",
          "ADDRESS 2:5020/100@fidonet\n"
          "AKA 2:5020/100.7\n"
          "USERNAME Test Sysop\n"
          "HEADERSHORTCUT js, John Smith, 2:5020/200, \"Hello there\", pvt\n"
          "OWNADDRESSRULE 2:* 2:5020/100\n"
          "SOUNDFOREVENT SayBiBi PLAY hello.wav\n"
          "EXTERNALTOOL 1 -pause cmd\n"
          "FILESHORTNAME nl /fido/nodelist/nodelist.txt\n"
          "FREQARCHIVES .XYZ\n"
          "FREQROUTE 2:5020/100 2:5020/1\n"
          "GIF logo.gif\n"
          "EXTRACONTROLNAME TZUTC\n"
          "MAILLISTAREA LIST.AREA list@lists.example.org\n"
          "PATHTRANSLATION C:\\FIDO /srv/fido\n"
          "ORIGIN First origin\n"
          "TAGLINE A tagline\n"
          "TEMPLATE file.tpl \"A template\"\n"
          "TWITSENDER Bad Guy\n"
          "TWITTOPIC spam\n"
          "CHARSETPAIR IBMPC LATIN-1 latin.chs\n"
          "ESCAPESETPAIR IBMPC ASCII ascii.chs\n"
          "SERVERNAMES POP3 pop.example.org user secret\n"
          "PRINTERSETUPCODES #27'E' #0 #1\n"
          "NODEFLAGLABEL Fast 32\n"
          "NODEUSERFLAGLABEL Big 128\n"
          "EDITTRIGGER btw by the way\n"
          "EDITCOMMENT \"Hi *\" 'Say hello'\n"
          "EDITORSAVEACTION 3 Spell check\n"
          "QWKBBSENTRY B1 KLUDGES MIXCASE\n"
          "QWKCONFERENCE B1 Main FIDO.TEST\n"
          "AREARANGELIST Net NET*\n"
          "AREASCAN FIDO.*\n"
          "STARTSCANSKIP FIDO.OTHER\n"
          "PERSONALSCANAREAS *\n"
          "PERSONALSCANADD NETMAIL\n"
          "AREAEXCLUDE DROPPED.*\n"
          "AREAALIAS OLD.NAME FIDO.RENAMED\n"
          "EMAILAREAPATTERNS MAIL.*\n"
          "JAMPATH " + h + "jam\n"
          "AREADEF NETMAIL \"Netmail\" 0 Net Opus " + h + "msg\n"
          "AREADEF FIDO.TEST \"Test\" 0 Echo Jam " + h + "jam/fidotest\n"
          "AREADEF FIDO.OTHER \"Other\" 0 Echo Jam " + h + "jam/fidoother\n"
          "AREADEF DROPPED.ONE \"Gone\" 0 Echo Jam " + h + "jam/dropped\n"
          "AREADEF OLD.NAME \"Renamed\" 0 Echo Jam " + h + "jam/renamed\n"
          "INCLUDE inc.cfg\n"
          "GROUP FIDO.*\n"
          "ORIGIN Group origin\n"
          "ENDOFGROUP\n");
  }

  // A start as start-up makes it: the configuration, then the key file;
  // the cache written when either was read. Returns LoadConfiguration's
  // result.
  int Start(int32_t level = 0) {
    int32_t force = level;
    const int loaded = LoadConfiguration(force);
    const int keys = ReadKeyFile(force);
    if (loaded || keys) SaveConfigCache();
    return loaded;
  }

  // The cache form of one object, for comparisons.
  template <class F>
  std::string Form(F write) {
    const std::string path = home() + "form.tmp";
    {
      yfile out;
      EXPECT_TRUE(out.fopen(path.c_str(), "wb"));
      EXPECT_TRUE(write(out));
    }
    return Bytes(path);
  }

  std::vector<uint8_t> ScanFlags() const {
    std::vector<uint8_t> flags;
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) flags.push_back(g_area_catalog->areas[i]->driver->scan_flags);
    return flags;
  }
};

TEST_F(CacheStarts, TheNextStartGetsFromTheCacheWhatTheFilesGave) {
  WriteConfiguration();
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(errors(), 0u) << output();
  EXPECT_STREQ(StatusText(), "Writing Configuration ");
  // Every list the cache holds has something to carry.
  const ConfigRecord& r = *g_config;
  const int32_t counts[] = {r.address_macros.count, r.aka_list.count,     r.aka_match_rules.count,
                            r.event_sounds.count,   r.external_utils.count, r.file_aliases.count,
                            r.archive_exts.count,   r.freq_routes.count,  r.gif_names.count,
                            r.extra_kludges.count,  r.mailing_lists.count, r.path_map.count,
                            r.origins.count,        r.robot_names.count,  r.taglines.count,
                            r.templates.count,      r.twit_names.count,   r.twit_subjects.count,
                            r.user_names.count,     r.charset_tables.count, r.escape_tables.count,
                            r.key_bindings.count,   r.key_macros.count};
  for (size_t i = 0; i < sizeof counts / sizeof counts[0]; ++i) EXPECT_GT(counts[i], 0) << "list " << i;
  EXPECT_GT(g_area_catalog->count, 2u);
  EXPECT_GT(g_group_settings->group_count(), 0);
  EXPECT_GT(g_qwk_setup->bbs_count(), 0);

  RunObjects first = RunObjects::TakeGlobals();
  NewStart();
  ASSERT_EQ(Start(), 0);

  // The record: the same configuration, but for the password, which the
  // cache never holds.
  EXPECT_STREQ(first.record->pop3_password, "secret");
  EXPECT_STREQ(g_config->pop3_password, "");
  EXPECT_STREQ(FirstConfigDifference(*first.record, *g_config), "pop3_password");
  copy_bounded(g_config->pop3_password, "secret", sizeof g_config->pop3_password);
  EXPECT_EQ(FirstConfigDifference(*first.record, *g_config), nullptr);

  ASSERT_EQ(config_sources().count, first.sources.count);
  for (int32_t i = 0; i < first.sources.count; ++i) {
    EXPECT_STREQ(config_sources()[i].path, first.sources[i].path);
    EXPECT_EQ(config_sources()[i].time, first.sources[i].time);
  }
  EXPECT_EQ(std::memcmp(&g_node_flag_labels, &first.labels, sizeof first.labels), 0);
  EXPECT_EQ(Form([&](yfile& f) { return g_editor_settings->save_cache(f); }),
            Form([&](yfile& f) { return first.editor->save_cache(f); }));
  EXPECT_EQ(Form([&](yfile& f) { return g_group_settings->save_cache(f); }),
            Form([&](yfile& f) { return first.groups->save_cache(f); }));
  EXPECT_EQ(Form([&](yfile& f) { return g_qwk_setup->save_cache(f); }),
            Form([&](yfile& f) { return first.qwk->save_cache(f); }));
  EXPECT_EQ(Form([&](yfile& f) { return g_area_catalog->WriteAreasToCache(f); }),
            Form([&](yfile& f) { return first.areas->WriteAreasToCache(f); }));
  EXPECT_EQ(g_area_catalog->formats, first.areas->formats);
}

TEST_F(CacheStarts, TheScanPatternsBecomeScanFlagsAndAreNotStored) {
  WriteConfiguration();
  ASSERT_EQ(Start(), 1);
  const std::vector<std::string> echoids = [] {
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) ids.emplace_back(g_area_catalog->areas[i]->driver->echoid());
    return ids;
  }();
  ASSERT_EQ(echoids, (std::vector<std::string>{"NETMAIL", "FIDO.TEST", "FIDO.OTHER", "FIDO.RENAMED"}));
  const std::vector<uint8_t> want = {kScanFlagPersonal | kScanFlagPersonalAdd,
                                     kScanFlagAreaScan | kScanFlagPersonal,
                                     kScanFlagAreaScan | kScanFlagScanSkip | kScanFlagPersonal,
                                     kScanFlagAreaScan | kScanFlagPersonal};
  EXPECT_EQ(ScanFlags(), want);
  const ConfigRecord& r = *g_config;
  for (const ConfigList<EchoPattern>* list :
       {&r.scan_patterns, &r.scan_exclude, &r.scan_include, &r.pmscan_patterns, &r.pmscan_exclude,
        &r.pmscan_include, &r.exclude_patterns, &r.include_patterns, &r.email_patterns, &r.news_patterns}) {
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->items, nullptr);
  }
  EXPECT_EQ(r.echo_aliases.count, 0);

  // A start from the cache that writes it again (as after a new language
  // file) leaves the flags as they were.
  NewStart();
  int32_t force = 0;
  ASSERT_EQ(LoadConfiguration(force), 0);
  EXPECT_EQ(g_config->pmscan_patterns.count, 0);
  SaveConfigCache();
  NewStart();
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(ScanFlags(), want);
}

TEST_F(CacheStarts, ASourceWhoseTimeOrSizeChangedMakesTheNextStartReadTheFiles) {
  namespace fs = std::filesystem;
  // Every source starts on an even second, so that a change within the
  // next second keeps the two-second DOS stamp it had.
  constexpr int64_t kEven = 1700000000;
  const auto rewrite = [this](const char* file, const char* text, int64_t extra_ms) {
    write(file, text);
    ASSERT_EQ(platform::set_file_times(home() + file, kEven, kEven), 0);
    fs::last_write_time(home() + file, fs::last_write_time(home() + file) + std::chrono::milliseconds(extra_ms));
  };
  struct Row {
    const char* label;
    std::function<void()> change;
    bool readable;  // the files can be read again afterwards
  };
  const Row rows[] = {
      {"the main file touched", [&] { ShiftTime(main_path(), 10); }, true},
      {"an include touched", [&] { ShiftTime(home() + "inc.cfg", 10); }, true},
      {"an include set back", [&] { ShiftTime(home() + "inc.cfg", -3600); }, true},
      {"an include removed", [&] { remove_file((home() + "inc.cfg").c_str()); }, false},
      {"an include rewritten at its size within the second",
       [&] { rewrite("inc.cfg", "TAGLINE From the INCLUDE\nMAILROBOT Included\n", 500); }, true},
      {"an include grown, its time put back", [&] { rewrite("inc.cfg", "TAGLINE From the include\nMAILROBOT Included\n\n", 0); },
       true},
      {"the key file rewritten at its size within the second",
       [&] { rewrite("yelvkeys.cfg", "F4 READERREPLY\nF2 READERKEYMACRO \"abc\" ENTER\n", 500); }, true},
      {"the group-item file removed", [&] { remove_file((home() + "yelvrand.yew").c_str()); }, true},
      {"the group-item file cut short", [&] { fs::resize_file(home() + "yelvrand.yew", 1); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    NewStart();
    WriteConfiguration();
    for (const char* file : {"yelvar.cfg", "inc.cfg", "yelvkeys.cfg"})
      ASSERT_EQ(platform::set_file_times(home() + file, kEven, kEven), 0);
    ASSERT_EQ(Start(), 1);
    ASSERT_TRUE(file_exists((home() + "yelvrand.yew").c_str()));
    NewStart();
    ASSERT_EQ(Start(), 0);
    row.change();
    NewStart();
    int32_t force = 0;
    EXPECT_FALSE(ReadConfigCache(cache_path().c_str(), force));
    EXPECT_EQ(force, 0);
    if (!row.readable) continue;  // reading the files would end in the fatal open error
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(g_config->taglines.count, 2);
    EXPECT_EQ(g_group_settings->group_count(), 1);
  }
}

// The build time text sits at offset 12 of the header.
void SetBuildTime(const std::string& cache, const char* text) {
  std::string bytes = TempDir::read(cache);
  ASSERT_GT(bytes.size(), 21u);
  std::memset(&bytes[12], 0, 9);
  std::memcpy(&bytes[12], text, std::strlen(text));
  ResealCache(bytes);
  FILE* f = std::fopen(cache.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST_F(CacheStarts, TheCommandLineLevelAndTheBuildStampDecide) {
  struct Row {
    const char* label;
    bool other_build;
    int32_t level;
    int from_source;
    int32_t level_after;
  };
  const Row rows[] = {
      {"same build, no level", false, 0, 0, 0},
      {"same build, -F", false, 1, 1, 1},
      {"same build, -FF", false, 2, 1, 2},
      {"other build, no level: everything rebuilt", true, 0, 1, 2},
      {"other build, -F", true, 1, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    NewStart();
    WriteConfiguration();
    ASSERT_EQ(Start(), 1);
    if (row.other_build) SetBuildTime(cache_path(), "00:00:01");
    NewStart();
    int32_t after = -1;
    EXPECT_EQ(Load(row.level, &after), row.from_source);
    EXPECT_EQ(after, row.level_after);
  }
}

// A start from the cache puts the cache's area list in place of the one
// start-up made: the definitions that come later (the first-run installer,
// another program's area file) must go into that list, not the one freed.
TEST_F(CacheStarts, DefinitionsAfterACachedStartGoIntoTheCachedList) {
  WriteConfiguration();
  ASSERT_EQ(Start(), 1);
  NewStart();
  ASSERT_EQ(Start(), 0);
  const uint32_t before = g_area_catalog->count;
  AreaDefinition def;
  def.format = kFormatJam;
  def.type = kAreaEcho;
  def.set_echoid("LATER.AREA");
  def.set_path((home() + "later").c_str());
  SubmitAreaDefinition(def);
  ASSERT_EQ(g_area_catalog->count, before + 1);
  EXPECT_STREQ(g_area_catalog->areas[before]->echoid(), "LATER.AREA");
}

TEST_F(CacheStarts, ACacheOfAnotherMainFileIsPassedOver) {
  WriteConfiguration();
  ASSERT_EQ(Start(), 1);
  // The same files under another name of the main file, with the old cache
  // copied beside it.
  write("other.cfg", Bytes(main_path()));
  write("other.yew", Bytes(cache_path()));
  NewStart();
  copy_bounded(g_config->main_file, (home() + "other.cfg").c_str(), sizeof g_config->main_file);
  copy_bounded(g_config->cache_file, (home() + "other.yew").c_str(), sizeof g_config->cache_file);
  EXPECT_EQ(Load(), 1);
  EXPECT_STREQ(g_config->main_source.path, (home() + "other.cfg").c_str());
}

TEST_F(CacheStarts, NoCacheOrNoRoomForOne) {
  WriteConfiguration();
  EXPECT_EQ(Load(), 1);
  // A cache that cannot be created is skipped without a word.
  copy_bounded(g_config->cache_file, (home() + "missing/yelvar.yew").c_str(), sizeof g_config->cache_file);
  output().clear();
  SaveConfigCache();
  EXPECT_FALSE(file_exists((home() + "missing/yelvar.yew").c_str()));
  EXPECT_EQ(output(), "");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(CacheStarts, TheFileHoldsNoPasswordAndTheImageHasItsSize) {
  WriteConfiguration();
  ASSERT_EQ(Start(), 1);
  const std::string bytes = Bytes(cache_path());
  EXPECT_EQ(bytes.find("secret"), std::string::npos);
  EXPECT_NE(bytes.find("pop.example.org"), std::string::npos);

  const std::string image = Form([&](yfile& f) { return WriteRecordImage(f, *g_config); });
  EXPECT_EQ(image.size(), kConfigRecordSize);
  // The image follows the header and the source records.
  const size_t at = kCacheHeaderSize + 4 + kCacheSourceRecordSize * static_cast<size_t>(config_sources().count);
  EXPECT_EQ(bytes.compare(at, image.size(), image), 0);
}

TEST_F(CacheStarts, EachListEntryTakesItsStoredSize) {
  // One entry in each list the cache holds: the lists' part is the sum of
  // the entry sizes that the counts are checked against.
  ConfigRecord& r = *g_config;
  r.address_macros.append();
  r.aka_list.append();
  r.aka_match_rules.append();
  r.event_sounds.release();
  r.event_sounds.append();
  r.external_utils.append();
  r.file_aliases.append();
  r.archive_exts.release();
  r.archive_exts.append();
  r.freq_routes.append();
  r.gif_names.append();
  r.extra_kludges.append();
  r.mailing_lists.append();
  r.path_map.append();
  r.origins.append();
  r.robot_names.release();
  r.robot_names.append();
  r.taglines.append();
  r.templates.append();
  r.twit_names.append();
  r.twit_subjects.append();
  r.user_names.append();
  r.charset_tables.append();
  r.escape_tables.append();
  r.key_bindings.append();
  r.key_macros.append();
  const std::string lists = Form([&](yfile& f) { return WriteRecordLists(f, r); });
  EXPECT_EQ(lists.size(), 292u + 51 + 16 + 271 + 264 + 269 + 5 + 16 + 9 + 40 + 338 + 520 + 64 + 36 + 76 + 313 + 44 +
                              128 + 44 + 38 + 38 + 8 + 262);
}

}  // namespace
