// The fuzz target of the WildCat! driver: the input becomes an area's index,
// data and last-read files in a fresh directory; the driver then counts the
// area closed, opens it, loads every message (header, text, dump), rewrites
// the headers as received, changes a text, deletes, saves a new message,
// moves the last read, closes and scans for personal mail. Whatever the
// bytes, nothing may crash, hang, read outside a buffer or leak.
//
// Input layout: one flag byte (bit 0: a net area, else echomail; bit 1:
// every user name counts for personal mail; bit 2: WildCat! user number 3,
// else 0), then the index, the data file and the last-read file, each a
// 16-bit little-endian length and that many bytes (cut to what is there).
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/wcat.h"

namespace {

class FuzzWorld {
 public:
  FuzzWorld() { SetFuzzMsgBaseSettings(); }
  ~FuzzWorld() { WCatExit(); }
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }

 private:
  FuzzDir dir_{"yelvar-wcatfuzz-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void write_file(const std::string& path, const std::string& bytes) {
  WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  size_t at = 1;
  write_file(w.file("AREA.IX"), TakeFuzzPart(data, size, at));
  write_file(w.file("AREA.DAT"), TakeFuzzPart(data, size, at));
  write_file(w.file("AREA.LRD"), TakeFuzzPart(data, size, at));

  WCatInit((flags & 4) ? 3 : 0);
  msgbase_settings.flags = (flags & 2) ? kMsgBaseAllUserNames : 0;
  YTag msgnos, pmlist;
  {
    WCatArea area;
    area.names.Build("FUZZ", "Fuzz area", w.file("AREA").c_str());
    area.type = (flags & 1) ? kAreaNet : kAreaEcho;
    area.format = kFormatWCat;
    area.msgnos = &msgnos;
    area.pmlist = &pmlist;
    area.scan_area();
    area.open();
    MsgRecord* msg = NewMsgRecord();
    ReadEveryMessage(area, msgnos, *msg);
    MarkEveryMessageReceived(area, msgnos, *msg, false);
    ChangeDeleteAndAdd(area, msgnos, *msg);
    FreeMsgRecord(msg);
    area.lastread_index = msgnos.count > 0 ? static_cast<uint32_t>(msgnos.count) : 0;
    area.close();
    area.scan_area_pm();
  }
  WCatExit();
  return 0;
}
