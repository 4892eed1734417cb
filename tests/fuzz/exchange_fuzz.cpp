// The fuzz target of the QWK and SOUP imports as a whole: the input's
// first byte chooses the packet kind, the next two (little-endian) the
// length of the first file (CONTROL.DAT or AREAS), the rest is the second
// file (MESSAGES.DAT, or the message file "0000001.MSG" that the AREAS
// lines may name). The import then runs into real JAM areas. Whatever the
// bytes, nothing may crash, hang, read or write outside a buffer or leak,
// and no file may appear beside the import directory: a packet never
// names a file outside it.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/exchange/packet_jobs.h"
#include "app/qwk/qwk_setup.h"
#include "fuzz_dir.h"
#include "support/msgbase_settings.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/strutil.h"
#include "ymb3/jam.h"

namespace {

namespace fs = std::filesystem;

class FuzzWorld {
 public:
  FuzzWorld() {
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    SetupGlobals();
    const std::string root = dir_.path().string() + "/";
    home_ = root + "home/";
    in_ = root + "in/";
    fs::create_directories(home_);
    fs::create_directories(in_);
    ConfigRecord& c = *g_config;
    copy_bounded(c.home_dir, home_.c_str(), sizeof c.home_dir);
    copy_bounded(c.jam_dir, home_.c_str(), sizeof c.jam_dir);
    copy_bounded(c.soup_import_dir, in_.c_str(), sizeof c.soup_import_dir);
    copy_bounded(c.soup_email_area, "EMAIL", sizeof c.soup_email_area);
    copy_bounded(c.soup_bad_area, "BAD", sizeof c.soup_bad_area);
    g_qwk_setup->import_dir(in_.c_str());
    g_qwk_setup->bad_area("BAD");
    g_qwk_setup->map_conference("TESTBBS", "QWKMAIN", "Main", -1);
    CreateAreaCatalog();
    SetTestMsgBaseSettings(names_, 1);
    JamInit(false);
    add("QWKMAIN", kAreaEcho | kAreaQwk);
    add("EMAIL", kAreaEmail | kAreaNet);
    add("COMP.LANG.C", kAreaNews | kAreaEcho);
    add("BAD", kAreaNews | kAreaEcho);
    for (const auto& e : fs::directory_iterator(dir_.path())) allowed_.insert(e.path().filename().string());
  }

  void run(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const bool qwk = data[0] & 1;
    size_t first = static_cast<size_t>(data[1] | data[2] << 8);
    if (first > size - 3) first = size - 3;
    write(in_ + (qwk ? "CONTROL.DAT" : "AREAS"), data + 3, first);
    write(in_ + (qwk ? "MESSAGES.DAT" : "0000001.MSG"), data + 3 + first, size - 3 - first);
    if (qwk)
      ImportQwkPacket();
    else
      ImportSoupPacket();
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (!allowed_.count(e.path().filename().string())) {
        std::fprintf(stderr, "exchange fuzz: %s was written outside the import directory\n", e.path().c_str());
        std::abort();
      }
    // The next input starts from empty directories and bases.
    std::error_code ec;
    for (const std::string& dir : {in_, home_})
      for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path(), ec);
    fs::create_directories(in_, ec);
  }

 private:
  void add(const char* echo, uint32_t type) {
    Area* area = NewArea(kFormatJam);
    area->driver->names.Build(echo, echo, (home_ + echo).c_str());
    area->driver->number = g_area_catalog->count + 1;
    area->driver->type = type;
    g_area_catalog->AppendArea(area);
  }
  static void write(const std::string& path, const uint8_t* data, size_t n) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
  }

  FuzzDir dir_{"yelvar-fuzz-exchange-"};
  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
  std::string home_, in_;
  std::set<std::string> allowed_;
  char user_[16] = "Test User";
  char* names_[1] = {user_};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  world().run(data, size);
  return 0;
}
