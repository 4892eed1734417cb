// The fuzz target of the readers of other programs' binary configuration
// files (FastEcho, FMail, FrontDoor, TosScan, InterMail, D'Bridge, IMAIL,
// WaterGate, LoraBBS, WMail, Portal, xMail, GEcho, Opus, FidoPCB, QFront,
// RA-Echo): the
// input becomes one program's files in a fresh directory, and that
// program's reader runs over them through the dispatch, handing its areas
// to a real area list. Whatever the bytes, nothing may crash, hang, read
// outside a buffer or leak.
//
// Input layout: one byte choosing the program (modulo the table below), a
// 32-bit little-endian length, that many bytes for the first file (cut to
// what the input holds), the rest for the second file.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/echo_area_list.h"
#include "app/config/config_record.h"
#include "yall/checksum.h"
#include "ycfg/framework.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* word;
  const char* first;   // file names in the program's directory
  const char* second;  // null: the program reads one file
};
// The second file of FrontDoor and TosScan sits beside a setup file, and
// InterMail's folders and WaterGate's area base in the directory their
// first file names (which the input may change): the fuzz directory, in
// the seeds.
const Program kPrograms[] = {
    {"FASTECHO", "fastecho.cfg", nullptr}, {"FMAIL", "FMAIL.CFG", "FMAIL.AR"},
    {"FrontDoor", "SETUP.FD", "FOLDER.FD"}, {"TosScan", "setup.fd", "areafile.fd"},
    {"InterMail", "fd.sys", "imfolder.cfg"}, {"DBRIDGE", "dbridge.aa1", "dbridge.aa2"},
    {"DBRIDGE", "DBRIDGE.ADF", nullptr}, {"IMAIL", "imail.cf", "IMAIL.AR"},
    {"WaterGate", "wtrcfg.tdb", "areabase.tdb"}, {"LORABBS", "config.dat", "SYSMSG.DAT"},
    {"WMAIL", "wmail.prm", "areas.prm"}, {"PORTAL", "portal.cfg", "portal.are"}, {"XMAIL", "AREAS.XM", "XMAIL.CFG"},
    {"GEcho", "setup.ge", "areafile.ge"}, {"OPUS", "sysmsg.dat", nullptr}, {"OPUS", "system1.dat", "system2.dat"},
    {"FIDOPCB", "FIDOPCB.CFG", nullptr}, {"QFRONT", "qechos.dat", "qorigin.dat"}, {"RAECHO", "areas.rae", nullptr},
};

void quiet_sink(const char*) {}

class FuzzWorld {
 public:
  FuzzWorld() {
    const char* root = std::getenv("YELVAR_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    std::random_device rd;
    dir_ = base / ("yelvar-foreignfuzz-" + std::to_string(rd()));
    fs::create_directories(dir_);
    SetConfigConsoleSink(quiet_sink);
    SetupGlobals();
  }
  ~FuzzWorld() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    SetConfigConsoleSink(nullptr);
  }
  // The program's directory, emptied.
  std::string fresh() {
    std::error_code ec;
    fs::remove_all(dir_ / "p", ec);
    fs::create_directories(dir_ / "p");
    return (dir_ / "p").string() + "/";
  }

 private:
  fs::path dir_;
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void write_file(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

}  // namespace

// The directory the seeds give InterMail's fd.sys as its system directory.
std::string ForeignFuzzDirectory() { return world().fresh(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 5) return 0;
  const Program& program = kPrograms[data[0] % (sizeof kPrograms / sizeof kPrograms[0])];
  const size_t want = static_cast<size_t>(data[1] | data[2] << 8 | data[3] << 16 | static_cast<uint32_t>(data[4]) << 24);
  size_t at = 5;
  const size_t first = want < size - at ? want : size - at;
  const std::string dir = w.fresh();
  write_file(dir + program.first, data + at, first);
  at += first;
  if (program.second) write_file(dir + program.second, data + at, size - at);

  CreateAreaCatalog();
  EchoAreaList echo_areas;
  {
    AreaFileReader context(echo_areas);
    context.load_settings(*g_config, 1);
    std::string arguments = dir;
    DispatchAreaFile(context, keyword_crc(program.word), arguments.data());
  }
  DestroyAreaCatalog();
  return 0;
}
