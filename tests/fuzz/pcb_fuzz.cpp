// The fuzz target of the PCBoard driver: the input becomes a conference's
// message file and index, USERS and USERS.INF, beside a fixed PCBOARD.DAT
// and conference file of 42 conferences in a fresh directory; the driver
// then opens the conference, loads every message (header, text, dump),
// rewrites headers, changes a text, deletes, scans for personal mail and
// closes. Whatever the bytes, nothing may crash, hang, read outside a
// buffer or leak.
//
// Input layout: one flag byte (bit 0: a net area, else echomail; bit 1:
// every user name counts for personal mail; bit 2: lines end in 0xE3; bit
// 3: conference 41, else 1; bit 4: conference 60, past the conference
// file), then the message file, the index, USERS and USERS.INF, each a
// 16-bit little-endian length and that many bytes (cut to what is there).
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "yall/strutil.h"
#include "fuzz_world.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"
#include "ymb3/pcb.h"

namespace {

class FuzzWorld {
 public:
  FuzzWorld() {
    SetFuzzMsgBaseSettings();
    unsetenv("PCBOARD");
  }
  ~FuzzWorld() { PcbExit(); }
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }
  std::string root() const { return dir_.path().string(); }

 private:
  FuzzDir dir_{"yelvar-pcbfuzz-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void write_file(const std::string& path, const std::string& bytes) {
  WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void setup(FuzzWorld& w, int cr_lines) {
  std::string dat;
  for (int line = 1; line <= 208; ++line) {
    if (line == 29) dat += w.file("USERS");
    if (line == 31) dat += w.file("CNAMES");
    if (line == 180) dat += w.file("USERS.INF");
    if (line == 208) dat += std::to_string(cr_lines);
    dat += "\r\n";
  }
  write_file(w.file("PCBOARD.DAT"), dat);
  write_file(w.file("CNAMES.@@@"), std::string("\x40\0", 2) + std::string(42 * 64, '\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  setup(w, (flags & 4) ? 0 : 1);
  size_t at = 1;
  write_file(w.file("CONF"), TakeFuzzPart(data, size, at));
  write_file(w.file("CONF.IDX"), TakeFuzzPart(data, size, at));
  write_file(w.file("USERS"), TakeFuzzPart(data, size, at));
  write_file(w.file("USERS.INF"), TakeFuzzPart(data, size, at));

  PcbInit(w.root().c_str(), -1);
  msgbase_settings.flags = (flags & 2) ? kMsgBaseAllUserNames : 0;
  YTag msgnos, pmlist;
  {
    PcbArea area;
    area.names.Build("FUZZ", "Fuzz area", w.file("CONF").c_str());
    area.board = (flags & 16) ? 60 : (flags & 8) ? 41 : 1;
    area.type = (flags & 1) ? kAreaNet : kAreaEcho;
    area.format = kFormatPcb;
    area.msgnos = &msgnos;
    area.pmlist = &pmlist;
    area.open();
    MsgRecord* msg = NewMsgRecord();
    // Read every way, then each header rewritten as received.
    ReadEveryMessage(area, msgnos, *msg);
    MarkEveryMessageReceived(area, msgnos, *msg, true);
    ChangeDeleteAndAdd(area, msgnos, *msg);
    FreeMsgRecord(msg);
    area.lastread_index = msgnos.count > 0 ? 1 : 0;
    area.close();
    area.scan_area_pm();
    area.scan_area();
  }
  PcbExit();
  return 0;
}
