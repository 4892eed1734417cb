// The program's start-up for the in-process benchmarks (bench_program.h).

#include "bench/bench_program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/config_record.h"
#include "app/config/config_source.h"
#include "app/config/echo_area_list.h"
#include "app/config/language_reader.h"
#include "app/config_cache.h"
#include "app/keys/key_file.h"
#include "app/startup_bases.h"
#include "app/startup_config.h"
#include "app/startup_hooks.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"

namespace bench {

namespace {

// Both names are set by StartProgram and read again by prepare_configuration on every reload; from
// then on g_home ends with "/", so paths are made by plain appending.
std::string g_home;
std::string g_config_name = "yelvar.cfg";
Area* g_big_jam = nullptr;
Area* g_million_jam = nullptr;
Area* g_big_msg = nullptr;
Area* g_big_squish = nullptr;

// What start-up sets before the configuration is loaded.
void prepare_configuration() {
  const std::string main_file = g_home + g_config_name;
  // The cache takes the configuration's name up to its last dot: yelvar10k.cfg gives
  // yelvar10k.yew, so two configurations do not share one cache. A name without a dot is kept
  // whole and gets .yew added.
  const std::string cache_file = g_home + g_config_name.substr(0, g_config_name.find_last_of('.')) + ".yew";
  copy_bounded(g_config->home_dir, g_home.c_str(), sizeof g_config->home_dir);
  copy_bounded(g_config->main_file, main_file.c_str(), sizeof g_config->main_file);
  copy_bounded(g_config->cache_file, cache_file.c_str(), sizeof g_config->cache_file);
  if (!g_area_catalog) CreateAreaCatalog();
  ResetAreaDefinitionCounters();
  echo_area_list().clear();
}

// The caller owns the area, which StopProgram deletes. The path is a base without extension for
// JAM and Squish, but a directory ending with "/" for *.MSG, as the figures append file names to
// it directly.
Area* big_area(uint32_t format, const char* echoid, const std::string& path) {
  Area* area = NewArea(format);
  area->driver->names.Build(echoid, "Big area", path.c_str());
  area->driver->type = kAreaEcho;
  area->driver->number = 100000;
  // The figures only read: opened to look, an area writes neither its
  // last-read record nor its header at the close, so that every run reads
  // the same bytes (scripts/bench checks them).
  area->driver->read_only = true;
  return area;
}

// Finds the line that starts with the field and reads the number after it: "VmRSS:   5120 kB"
// gives 5120, as atol skips the blanks and stops at the unit. Returns -1 when no line matches or
// the file cannot be opened.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::string(field).size();
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
  return -1;
}

}  // namespace

const std::string& Home() { return g_home; }

void StartProgram(const std::string& home, bool from_source, const std::string& config) {
  g_home = home;
  g_config_name = config;
  // The home must not be empty, since back() needs a last character.
  if (g_home.back() != '/') g_home += '/';
  tracked_init();
  SetupGlobals();
  InstallStartupHooks();
  prepare_configuration();
  int32_t force = from_source ? 1 : 0;
  const int read = LoadConfiguration(force);
  ReadLanguage(force);
  ReadKeyFile(force);
  AssignMainAddress();
  // A nonzero result means the sources were read, so the cache is written for later loads.
  if (read) SaveConfigCache();
  ReleaseConfigSources();
  SetMsgBaseSettings();
  // The big *.MSG and Squish areas are outside the configuration: their
  // drivers are started as they would be for configured ones.
  g_area_catalog->formats |= kFormatFts | kFormatSquish;
  StartAreaFormats();
  g_big_jam = big_area(kFormatJam, "BIG.JAM", g_home + "big/bigjam");
  g_million_jam = big_area(kFormatJam, "MILLION.JAM", g_home + "big/million");
  g_big_msg = big_area(kFormatFts, "BIG.MSG", g_home + "bigmsg/");
  g_big_squish = big_area(kFormatSquish, "BIG.SQUISH", g_home + "big/bigsq");
  if (config_reader().error_count)
    std::fprintf(stderr, "bench: %u configuration errors\n", static_cast<unsigned>(config_reader().error_count));
}

// The areas go first, while the formats and globals behind their drivers still exist.
void StopProgram() {
  delete g_big_jam;
  delete g_million_jam;
  g_million_jam = nullptr;
  delete g_big_msg;
  delete g_big_squish;
  g_big_jam = g_big_msg = g_big_squish = nullptr;
  DestroyAreaCatalog();
  ShutdownMsgBaseFormats();
  ReleaseGlobals();
}

// Only LoadConfiguration is timed; the teardown and setup around it are not. The big areas survive
// a reload, but references into the old catalogue do not.
double ReloadConfiguration(int32_t force, bool& from_source) {
  ReleaseGlobals();
  DestroyAreaCatalog();
  ResetConfigReader();
  SetupGlobals();
  prepare_configuration();
  const auto start = std::chrono::steady_clock::now();
  from_source = LoadConfiguration(force) != 0;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ReleaseConfigSources();
  return seconds;
}

// These references are valid only between StartProgram and StopProgram; outside that span the
// pointers are null.
Area& BigJamArea() { return *g_big_jam; }
Area& MillionJamArea() { return *g_million_jam; }
Area& BigMsgArea() { return *g_big_msg; }
Area& BigSquishArea() { return *g_big_squish; }

long ResidentKiB() { return status_kib("VmRSS:"); }
// The kernel's high-water mark does not fall when memory is freed, so it includes whatever the
// process held earlier.
long PeakResidentKiB() { return status_kib("VmHWM:"); }

}  // namespace bench
