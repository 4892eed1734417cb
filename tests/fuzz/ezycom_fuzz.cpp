// The fuzz target of the Ezycom driver: the input becomes a board's header
// and text files, the combined last-read file and the base's configuration
// file in a fresh directory; the driver then opens the board, loads every
// message (header, text and dump), scans for personal mail, rewrites
// headers, saves a new message and closes. Whatever the bytes, nothing may
// crash, hang, read outside a buffer or leak.
//
// Input layout: one flag byte (bit 0: a net area, else echomail; bit 1:
// every user name counts for personal mail; bit 2: a 1.10 base; bit 3: the
// board is 1001, past what a 1.02 base keeps), then the header file and the
// text file, each as a 16-bit little-endian length and that many bytes;
// the rest is LASTCOMB.BBS. Lengths that promise more than the input holds
// are cut.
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
#include "ymb3/ezycom.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

namespace fs = std::filesystem;

class FuzzWorld {
 public:
  FuzzWorld() {
    SetFuzzMsgBaseSettings();
    setenv("EZY", dir_.path().string().c_str(), 1);
    unsetenv("TASK");
  }
  ~FuzzWorld() { EzycomExit(); }
  // The base's directory, emptied.
  std::string fresh() {
    std::error_code ec;
    fs::remove_all(dir_.path() / "msg", ec);
    fs::create_directories(dir_.path() / "msg" / "AREA1");
    fs::create_directories(dir_.path() / "msg" / "AREA11");
    return (dir_.path() / "msg").string() + "/";
  }
  std::string root() const { return dir_.path().string() + "/"; }

 private:
  FuzzDir dir_{"yelvar-ezycomfuzz-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

// The next length-prefixed part of the input, as the file path.
void take_part(const uint8_t* data, size_t size, size_t& at, const std::string& path) {
  const std::string part = TakeFuzzPart(data, size, at);
  WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(part.data()), part.size());
}

// Read every way, then each message changed and its times-read updated.
void read_all(EzycomArea& area, YTag& msgnos, MsgRecord* msg) {
  ReadEveryMessage(area, msgnos, *msg);
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    ClearMessage(*msg);
    msg->msgno = msgnos.NumberAt(i);
    if (area.load_msg(*msg)) {
      msg->timesread = 1;
      (void)area.save_hdr(kSaveChanged, *msg);
      (void)area.save_msg(kSaveChanged, *msg);
      area.update_timesread(*msg);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string base = w.fresh();
  const uint32_t board = (flags & 8) ? 1001 : 7;
  const bool v110 = (flags & 4) != 0;
  {
    const uint8_t config[] = {4, '1', '.', v110 ? uint8_t('1') : uint8_t('0'), v110 ? uint8_t('0') : uint8_t('2')};
    WriteFuzzFile(w.root() + "CONFIG.EZY", config, sizeof config);
  }
  size_t at = 1;
  take_part(data, size, at, EzycomBoardFile(base, v110 ? 110 : 102, board, 'H'));
  take_part(data, size, at, EzycomBoardFile(base, v110 ? 110 : 102, board, 'T'));
  WriteFuzzFile(base + "LASTCOMB.BBS", data + at, size - at);

  EzycomInit(base.c_str(), base.c_str(), 1);
  msgbase_settings.flags = (flags & 2) ? kMsgBaseAllUserNames : 0;
  YTag msgnos, pmlist;
  {
    EzycomArea area;
    area.names.Build("FUZZ", "Fuzz area", std::to_string(board).c_str());
    area.board = board;
    area.type = (flags & 1) ? kAreaNet : kAreaEcho;
    area.format = kFormatEzycom;
    area.msgnos = &msgnos;
    area.pmlist = &pmlist;
    area.open();
    MsgRecord* msg = NewMsgRecord();
    read_all(area, msgnos, msg);
    ClearMessage(*msg);
    copy_bounded(msg->to, "Fuzz User", sizeof msg->to);
    msg->txt = YCALLOC(char, 8);
    (void)area.save_msg(kSaveNew, *msg);
    FreeMsgRecord(msg);
    area.close();
    area.scan_area_pm();
    area.scan_area();
  }
  EzycomExit();
  return 0;
}
