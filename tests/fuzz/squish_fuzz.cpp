// The fuzz target of the Squish driver: the input is written as the three
// files of a Squish base in a temporary directory, which the driver then
// opens, scans, loads message by message (header, text and dump), scans
// for personal mail and, when the input asks, writes into (a new message,
// every message rewritten longer, a header, a times-read update and a
// deletion) before it closes and counts the area closed. Whatever the
// bytes, nothing may crash, hang, read outside a buffer or leak, and a
// write never runs past what the damaged base admits.
//
// Input layout: one flag byte (bit 0: a netmail area, else echomail; bit 1:
// every user name counts for personal mail; bit 2: the direct switch; bits
// 3-4: the free-frame mode 0-3; bit 5: closed areas counted from the base
// header; bit 6: write), two 16-bit little-endian lengths of the .sqd and
// .sqi bytes that follow in that order, and the rest as .sql. Lengths that
// promise more than the input holds are cut.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"

namespace {

class FuzzWorld {
 public:
  FuzzWorld() { SetFuzzMsgBaseSettings(); }
  ~FuzzWorld() { SquishExit(); }
  std::string base() const { return (dir_.path() / "fuzz").string(); }
  std::string dir() const { return dir_.path().string(); }

 private:
  FuzzDir dir_{"yelvar-fuzz-squish-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void set_text(MsgRecord& msg, const std::string& text) {
  if (msg.txt) YFREE(msg.txt);
  msg.txt = YSTRDUP(text.c_str());
}

void write_everything(SquishArea& area, YTag& msgnos) {
  MsgRecord* msg = NewMsgRecord();
  std::snprintf(msg->to, sizeof msg->to, "Fuzz User");
  set_text(*msg, "\001MSGID: 2:5020/1 1\rAREA:FUZZ\rNew text\r");
  (void)area.save_msg(kSaveNew, *msg);
  std::vector<uint32_t> numbers;
  for (int32_t i = 1; i <= msgnos.count; ++i) numbers.push_back(msgnos.NumberAt(i));
  for (uint32_t n : numbers) {
    ClearMessage(*msg);
    msg->msgno = n;
    if (!area.load_msg(*msg)) continue;
    msg->timesread = 1;
    area.update_timesread(*msg);
    (void)area.save_hdr(kSaveChanged, *msg);
    set_text(*msg, std::string(msg->txt) + std::string(300, 'x') + "\r");
    (void)area.save_msg(kSaveChanged, *msg);
  }
  if (!numbers.empty()) {
    msg->msgno = numbers[numbers.size() / 2];
    (void)area.del_msg(*msg);
  }
  FreeMsgRecord(msg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 5) return 0;
  const uint8_t flags = data[0];
  size_t lengths[2];
  size_t at = 5;
  for (int i = 0; i < 2; ++i) {
    size_t want = static_cast<size_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    lengths[i] = want < size - at ? want : size - at;
    at += lengths[i];
  }
  const std::string base = w.base();
  WriteFuzzFile(base + ".sqd", data + 5, lengths[0]);
  WriteFuzzFile(base + ".sqi", data + 5 + lengths[0], lengths[1]);
  WriteFuzzFile(base + ".sql", data + at, size - at);

  SquishInit(w.dir().c_str(), 0, (flags & 4) != 0, (flags >> 3) & 3, (flags & 32) ? 1 : 2);
  msgbase_settings.flags = (flags & 2) ? kMsgBaseAllUserNames : 0;
  YTag msgnos, pmlist;
  {
    SquishArea area;
    area.names.Build("FUZZ", "Fuzz area", base.c_str());
    area.type = (flags & 1) ? kAreaNet : kAreaEcho;
    area.format = kFormatSquish;
    area.msgnos = &msgnos;
    area.pmlist = &pmlist;
    area.open();
    MsgRecord* msg = NewMsgRecord();
    ReadEveryMessage(area, msgnos, *msg);
    FreeMsgRecord(msg);
    area.scan_area_pm();
    if (flags & 64) write_everything(area, msgnos);
    area.close();
    area.scan_area();
  }
  return 0;
}
