// Makes the configuration of another mail program for the demonstration
// home of mkdemo, so that the end-to-end test can name it in an AREAFILE
// line: a FastEcho system file (revision 6) with the netmail folder and
// the two echo areas, or an FMail configuration (layout 1.16) with the
// local area. The areas' paths are written as those programs write them,
// DOS paths on drive C:, which the program reaches through its drive table
// (YLVDRIVES="C=HOME").
//
//   mkforeign fastecho|fmail DIRECTORY
// The files are written into DIRECTORY, which must exist.

#include <cstdio>
#include <fstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "fastecho" && what != "fmail") {
    std::fprintf(stderr, "usage: mkforeign fastecho|fmail DIRECTORY\n");
    return 2;
  }
  const bool ok = what == "fastecho" ? fastecho(argv[2]) : fmail(argv[2]);
  if (!ok) std::fprintf(stderr, "mkforeign: cannot write into %s\n", argv[2]);
  return ok ? 0 : 1;
}
