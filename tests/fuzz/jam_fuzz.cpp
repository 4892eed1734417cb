// The fuzz target of the JAM driver: the input is written as the four files
// of a JAM base in a temporary directory, which the driver then opens,
// scans, loads message by message (header, text and dump), scans for
// personal mail and closes. Whatever the bytes, nothing may crash, hang,
// read outside a buffer or leak.
//
// Input layout: one flag byte (bit 0: a netmail area, else echomail; bit 1:
// every user name counts for personal mail), three 16-bit little-endian
// lengths of the .jhr, .jdx and .jlr bytes that follow in that order, and
// the rest as .jdt. Lengths that promise more than the input holds are cut.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0:
// the tracked allocator keeps a record of freed blocks that grows with every
// run, which libFuzzer's per-run leak check takes for a leak and answers
// with a full heap scan each time. Leaks are still checked at exit, and the
// regression run (fuzz_jam_regression) is checked by the sanitizer build.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_world.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/jam.h"
#include "ymb3/msgrecord.h"

namespace {

class FuzzWorld {
 public:
  FuzzWorld() {
    SetFuzzMsgBaseSettings();
    JamInit(false);
  }
  ~FuzzWorld() { JamExit(); }
  std::string base() const { return (dir_.path() / "fuzz").string(); }

 private:
  FuzzDir dir_{"yelvar-fuzz-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 7) return 0;
  const uint8_t flags = data[0];
  size_t lengths[3];
  size_t at = 7;
  for (int i = 0; i < 3; ++i) {
    size_t want = static_cast<size_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    lengths[i] = want < size - at ? want : size - at;
    at += lengths[i];
  }
  const std::string base = w.base();
  at = 7;
  const char* exts[] = {".jhr", ".jdx", ".jlr"};
  for (int i = 0; i < 3; ++i) {
    WriteFuzzFile(base + exts[i], data + at, lengths[i]);
    at += lengths[i];
  }
  WriteFuzzFile(base + ".jdt", data + at, size - at);

  msgbase_settings.flags = (flags & 2) ? kMsgBaseAllUserNames : 0;
  YTag msgnos, pmlist;
  {
    JamArea area;
    area.names.Build("FUZZ", "Fuzz area", base.c_str());
    area.type = (flags & 1) ? kAreaNet : kAreaEcho;
    area.format = kFormatJam;
    area.msgnos = &msgnos;
    area.pmlist = &pmlist;
    area.open();
    MsgRecord* msg = NewMsgRecord();
    ReadEveryMessage(area, msgnos, *msg);
    FreeMsgRecord(msg);
    area.scan_area_pm();
    area.close();
    area.scan_area();
  }
  return 0;
}
