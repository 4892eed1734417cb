// Makes the configuration of another mail program for the demonstration
// home of mkdemo, so that the end-to-end test can name it in an AREAFILE
// line: a FastEcho system file (revision 6) with the netmail folder and
// the two echo areas, an FMail configuration (layout 1.16) with the local
// area, a RemoteAccess 2 configuration with the Hudson board, or a
// ProBoard configuration with the local JAM area. The areas' paths are written as those programs write them,
// DOS paths on drive C:, which the program reaches through its drive table
// (YLVDRIVES="C=HOME").
//
//   mkforeign fastecho|fmail|remoteaccess|proboard DIRECTORY
// The files are written into DIRECTORY, which must exist.

#include <cstdio>
#include <fstream>
#include <string>

#include "support/bbs_records.h"
#include "support/foreign_builder.h"

namespace {

using namespace foreignfixture;

const Address kOwn{2, 5020, 1999, 0};

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool fastecho(const std::string& dir) {
  FastEchoConfig c;
  c.revision = 6;
  c.netmail = "C:\\NETMAIL";
  c.addresses = {kOwn};
  c.origins = {"The Yelvar demonstration point, via FastEcho"};
  // kind 0 echomail; base 3 JAM, 1 *.MSG.
  c.areas = {
      {"DEMO.CHAT", "C:\\JAM\\CHAT", "Chat through FastEcho", 0, 3, 0, 0, 0, 0},
      {"DEMO.LINUX", "C:\\ECHO\\LINUX", "Linux through FastEcho", 0, 1, 0, 0, 0, 0},
  };
  return write_file(dir + "/fastecho.cfg", c.bytes());
}

bool fmail(const std::string& dir) {
  FMailConfig c;
  c.layout = FMailLayout::v116;
  c.addresses = {kOwn};
  FMailArea local;
  local.echoid = "LOCAL";
  local.desc = "Local notes through FMail";
  local.local = true;
  local.jam_path = "C:\\JAM\\LOCAL";
  local.group_bits = 1u << 11;  // group L
  return write_file(dir + "/FMAIL.CFG", c.cfg_bytes()) && write_file(dir + "/FMAIL.AR", c.ar_bytes({local}));
}

// Board 1 of the Hudson base; RemoteAccess records have no echo ids.
bool remoteaccess(const std::string& dir) {
  RaArea retro;
  retro.name = "Retro through RemoteAccess";
  retro.type = 2;
  retro.board = 1;
  return write_file(dir + "/CONFIG.RA", RaConfig(0x0210, "C:\\HUDSON", {kOwn})) &&
         write_file(dir + "/MESSAGES.RA", RaMessages(0x0210, {retro}));
}

bool proboard(const std::string& dir) {
  PbArea local;
  local.desc = "Local notes through ProBoard";
  local.path = "C:\\JAM\\LOCAL";
  local.echoid = "LOCAL";
  local.type = 0;
  local.base = 3;
  return write_file(dir + "/CONFIG.PRO", PbConfig("C:\\HUDSON")) && write_file(dir + "/AKA.PRO", PbAkas({kOwn})) &&
         write_file(dir + "/MSGAREAS.PB", PbAreas({local}));
}

struct Maker {
  const char* what;
  bool (*make)(const std::string& dir);
};
const Maker kMakers[] = {
    {"fastecho", fastecho}, {"fmail", fmail}, {"remoteaccess", remoteaccess}, {"proboard", proboard}};

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  const Maker* maker = nullptr;
  for (const Maker& m : kMakers)
    if (what == m.what) maker = &m;
  if (!maker) {
    std::fprintf(stderr, "usage: mkforeign fastecho|fmail|remoteaccess|proboard DIRECTORY\n");
    return 2;
  }
  const bool ok = maker->make(argv[2]);
  if (!ok) std::fprintf(stderr, "mkforeign: cannot write into %s\n", argv[2]);
  return ok ? 0 : 1;
}
