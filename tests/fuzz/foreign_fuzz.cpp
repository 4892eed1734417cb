// The fuzz target of the readers of other programs' binary configuration
// files (FastEcho, FMail, FrontDoor, TosScan, InterMail, D'Bridge, IMAIL,
// WaterGate, LoraBBS, WMail, Portal, xMail, GEcho, Opus, FidoPCB, QFront,
// RA-Echo, Ezycom, Maximus, PCBoard, QuickBBS, SuperBBS, RemoteAccess,
// ProBoard): the input becomes one program's files in a fresh directory, and that
// program's reader runs over them through the dispatch, handing its areas
// to a real area list. Whatever the bytes, nothing may crash, hang, read
// outside a buffer or leak.
//
// Input layout: one byte choosing the program (modulo the table below);
// then for every file of the program a 32-bit little-endian length and
// that many bytes (cut to what the input holds), except that the last file
// of a program of two or more takes the rest.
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
  const char* files[6];  // names in the program's directory, null after the last
};
// The second file of FrontDoor and TosScan sits beside a setup file, and
// InterMail's folders, WaterGate's area base and PCBoard's FidoNet files
// in the directory their first file names (which the input may change):
// the fuzz directory, in the seeds.
const Program kPrograms[] = {
    {"FASTECHO", {"fastecho.cfg"}}, {"FMAIL", {"FMAIL.CFG", "FMAIL.AR"}},
    {"FrontDoor", {"SETUP.FD", "FOLDER.FD"}}, {"TosScan", {"setup.fd", "areafile.fd"}},
    {"InterMail", {"fd.sys", "imfolder.cfg"}}, {"DBRIDGE", {"dbridge.aa1", "dbridge.aa2"}},
    {"DBRIDGE", {"DBRIDGE.ADF"}}, {"IMAIL", {"imail.cf", "IMAIL.AR"}},
    {"WaterGate", {"wtrcfg.tdb", "areabase.tdb"}}, {"LORABBS", {"config.dat", "SYSMSG.DAT"}},
    {"WMAIL", {"wmail.prm", "areas.prm"}}, {"PORTAL", {"portal.cfg", "portal.are"}},
    {"XMAIL", {"AREAS.XM", "XMAIL.CFG"}}, {"GEcho", {"setup.ge", "areafile.ge"}}, {"OPUS", {"sysmsg.dat"}},
    {"OPUS", {"system1.dat", "system2.dat"}}, {"FIDOPCB", {"FIDOPCB.CFG"}},
    {"QFRONT", {"qechos.dat", "qorigin.dat"}}, {"RAECHO", {"areas.rae"}},
    {"Ezycom", {"CONFIG.EZY", "CONSTANT.EZY", "MESSAGES.EZY"}},
    {"Ezycom", {"CONFIG.EZY", "constant.ezy", "messages.ezy"}},
    {"MAXIMUS", {"max.prm", "area.dat"}}, {"MAXIMUS", {"max.prm", "marea.dat"}},
    {"PCBOARD", {"PCBOARD.DAT", "CNAMES.@@@", "CNAMES.add", "pcbfido.cfg"}},
    {"PCBOARD", {"PCBOARD.DAT", "CNAMES.@@@", "CNAMES.add", "pcbfido.cfg", "areas.dat", "akas.dat"}},
    {"QUICKBBS", {"config.bbs"}}, {"QUICKBBS", {"quickcfg.dat", "MSGCFG.DAT"}},
    {"SUPERBBS", {"config.bbs", "sconfig.bbs", "boards.bbs"}}, {"RemoteAccess", {"config.ra", "messages.ra"}},
    {"ProBoard", {"CONFIG.PRO", "AKA.PRO", "msgareas.pb"}},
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
  const std::string dir = w.fresh();
  size_t at = 1;
  for (size_t i = 0; program.files[i]; ++i) {
    size_t n = size - at;
    if (i == 0 || program.files[i + 1]) {
      if (size - at < 4) break;
      const size_t want = static_cast<size_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                              static_cast<uint32_t>(data[at + 3]) << 24);
      at += 4;
      n = want < size - at ? want : size - at;
    }
    write_file(dir + program.files[i], data + at, n);
    at += n;
  }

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
