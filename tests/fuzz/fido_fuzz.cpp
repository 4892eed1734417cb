// The fuzz target of the *.MSG driver: the input becomes a few message
// files and a last-read file in a fresh directory, which the driver then
// opens, scans, loads message by message (header, text and dump), scans
// for personal mail, rewrites headers, moves the high-water mark,
// renumbers and closes. Whatever the bytes, nothing may crash, hang, read
// outside a buffer or leak.
//
// Input layout: one flag byte (bit 0: a net area, else echomail; bit 1:
// every user name counts for personal mail; bit 2: the Opus header
// variant; bit 3: the high-water switch; bit 4: NUL-to-LF; bit 5: names in
// upper case), one count byte (files: count % 6), then per file a number
// byte (its name, "<n>.msg") and a 16-bit little-endian length followed by
// that many bytes; the rest is the last-read file. Lengths that promise
// more than the input holds are cut.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_world.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

class FuzzWorld {
 public:
  FuzzWorld() { SetFuzzMsgBaseSettings(); }
  ~FuzzWorld() { FidoExit(); }
  // The area's directory, emptied.
  std::string fresh_area() {
    std::error_code ec;
    std::filesystem::remove_all(dir_.path() / "area", ec);
    std::filesystem::create_directories(dir_.path() / "area");
    return (dir_.path() / "area").string() + "/";
  }
  std::string root() const { return dir_.path().string(); }

 private:
  FuzzDir dir_{"yelvar-fidofuzz-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void read_all(FidoArea& area, YTag& msgnos, MsgRecord* msg) {
  ReadEveryMessage(area, msgnos, *msg);
  // Each header rewritten as loaded, and the times-read update.
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    ClearMessage(*msg);
    msg->msgno = msgnos.NumberAt(i);
    if (!area.load_hdr(*msg)) continue;
    ++msg->timesread;
    (void)area.save_hdr(kSaveChanged, *msg);
    area.update_timesread(*msg);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const int files = data[1] % 6;
  const std::string dir = w.fresh_area();
  size_t at = 2;
  for (int i = 0; i < files && size - at >= 3; ++i) {
    unsigned number = data[at];
    size_t want = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    size_t n = want < size - at ? want : size - at;
    WriteFuzzFile(dir + std::to_string(number) + ((flags & 32) ? ".MSG" : ".msg"), data + at, n);
    at += n;
  }
  WriteFuzzFile(dir + "lastread", data + at, size - at);

  FidoInit(nullptr, (flags & 8) != 0, (flags & 16) != 0, 1, w.root().c_str());
  msgbase_settings.flags = (flags & 2) ? kMsgBaseAllUserNames : 0;
  YTag msgnos, pmlist;
  {
    FidoArea area;
    area.names.Build("FUZZ", "Fuzz area", dir.c_str());
    area.type = (flags & 1) ? kAreaNet : kAreaEcho;
    area.format = (flags & 4) ? kFormatOpus : kFormatFts;
    area.msgnos = &msgnos;
    area.pmlist = &pmlist;
    area.open();
    MsgRecord* msg = NewMsgRecord();
    read_all(area, msgnos, msg);
    area.scan_area_pm();
    area.set_highwater_mark();
    area.reset_highwater_mark();
    area.renumber();
    read_all(area, msgnos, msg);
    FreeMsgRecord(msg);
    area.close();
    area.scan_area();
  }
  FidoExit();
  return 0;
}
