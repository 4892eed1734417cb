// The fuzz target of the Hudson and Yelvbase drivers: the input becomes the
// files of a base in a fresh directory, which the driver then starts on,
// opens a board of, loads message by message (header, text and dump),
// rewrites, updates, saves into and deletes from, closes, and scans every
// way (wide open with personal mail, and alone). Whatever the bytes,
// nothing may crash, hang, read outside a buffer or leak. The fatal
// reports of a damaged base return here instead of ending the process, so
// what the driver does after them is run too.
//
// Input layout: one flag byte (bit 0: Yelvbase, else Hudson; bit 1: a net
// area, else echomail; bit 2: every user name counts for personal mail;
// bit 3: the header, index and to-index files are cut to the same number
// of records, so that start-up passes its check), one board byte, five
// 16-bit little-endian lengths of the msghdr, msgidx, msgtoidx, msginfo
// and lastread bytes that follow in that order, and the rest as msgtxt.
// Lengths that promise more than the input holds are cut.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "yall/services.h"
#include "fuzz_world.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/board_base.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

namespace fs = std::filesystem;

// A fatal report returns to the driver.
struct ReturningServices : ApplicationServices {
  void error_exit(int) override {}
  int locked_file_wait(unsigned long, int, const char*) override { return 0; }
};

class FuzzWorld {
 public:
  FuzzWorld() {
    SetFuzzMsgBaseSettings();
    SetApplicationServices(&services_);
  }
  ~FuzzWorld() {
    HudsExit();
    YelvExit();
    SetApplicationServices(nullptr);
  }
  // The base directory, emptied.
  std::string fresh_base() {
    std::error_code ec;
    fs::remove_all(dir_.path() / "base", ec);
    fs::create_directories(dir_.path() / "base");
    return (dir_.path() / "base").string();
  }

 private:
  FuzzDir dir_{"yelvar-boardfuzz-"};
  ReturningServices services_;
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

// Read every way, then each message's times-read updated and its text
// saved again; 64 messages at most, so that a run stays short.
void read_all(BoardArea& area, YTag& msgnos, MsgRecord* msg) {
  constexpr int32_t kMostMessages = 64;
  ReadEveryMessage(area, msgnos, *msg, kMostMessages);
  for (int32_t i = 1; i <= msgnos.count && i <= kMostMessages; ++i) {
    ClearMessage(*msg);
    msg->msgno = msgnos.NumberAt(i);
    if (area.load_msg(*msg)) {
      ++msg->timesread;
      area.update_timesread(*msg);
      (void)area.save_msg(kSaveChanged, *msg);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 12) return 0;
  const uint8_t flags = data[0];
  const bool yelvbase = flags & 1;
  const BoardLayout& layout = yelvbase ? kYelvbaseLayout : kHudsonLayout;
  const char* stems[] = {"msghdr", "msgidx", "msgtoidx", "msginfo", "lastread"};
  size_t lengths[5];
  size_t at = 12;
  for (int i = 0; i < 5; ++i) lengths[i] = static_cast<size_t>(data[2 + 2 * i] | data[3 + 2 * i] << 8);
  if (flags & 8) {
    const size_t records = std::min({lengths[0] / layout.header_size, lengths[1] / layout.index_size(),
                                     lengths[2] / kBoardToIdxSize});
    lengths[0] = records * layout.header_size;
    lengths[1] = records * layout.index_size();
    lengths[2] = records * kBoardToIdxSize;
  }
  const std::string dir = w.fresh_base();
  for (int i = 0; i < 5; ++i) {
    const size_t n = std::min(lengths[i], size - at);
    WriteFuzzFile(dir + "/" + layout.file(stems[i]), data + at, n);
    at += n;
  }
  WriteFuzzFile(dir + "/" + layout.file("msgtxt"), data + at, size - at);

  if (yelvbase)
    YelvbaseInit(dir.c_str(), nullptr, 0);
  else
    HudsonInit(dir.c_str(), nullptr, 0);
  msgbase_settings.flags = (flags & 4) ? kMsgBaseAllUserNames : 0;
  const uint32_t board = data[1] == 0xFF ? layout.boards + 1 : data[1] % (layout.boards + 1);
  YTag msgnos, pmlist;
  {
    std::unique_ptr<BoardArea> area;
    if (yelvbase)
      area = std::make_unique<YelvArea>();
    else
      area = std::make_unique<HudsArea>();
    area->names.Build("FUZZ", "Fuzz board", "");
    area->board = board;
    area->type = (flags & 2) ? kAreaNet : kAreaEcho;
    area->msgnos = &msgnos;
    area->pmlist = &pmlist;
    area->open();
    MsgRecord* msg = NewMsgRecord();
    read_all(*area, msgnos, msg);
    ClearMessage(*msg);
    msg->attr.set(kAttrUns);
    msg->txt = YSTRDUP("A new message\r");
    (void)area->save_msg(kSaveNew, *msg);
    if (msgnos.count > 0) {
      ClearMessage(*msg);
      msg->msgno = msgnos.NumberAt(1);
      (void)area->del_msg(*msg);
    }
    FreeMsgRecord(msg);
    area->lastread_index = static_cast<uint32_t>(msgnos.count);
    area->close();

    if (yelvbase)
      YelvbaseWideOpen();
    else
      HudsonWideOpen();
    area->scan_area();
    area->scan_area_pm();
    if (yelvbase)
      YelvbaseWideClose();
    else
      HudsonWideClose();
    area->scan_area();
  }
  HudsExit();
  YelvExit();
  return 0;
}
