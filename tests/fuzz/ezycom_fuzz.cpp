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
#include <fstream>
#include <random>
#include <string>

#include "yall/strutil.h"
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
    const char* root = std::getenv("YELVAR_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    std::random_device rd;
    dir_ = base / ("yelvar-ezycomfuzz-" + std::to_string(rd()));
    fs::create_directories(dir_);
    msgbase_settings.usernames = names_;
    msgbase_settings.usercount = 2;
    msgbase_settings.maxtext = 16384;
    msgbase_settings.locking = 0;
    setenv("EZY", dir_.string().c_str(), 1);
    unsetenv("TASK");
  }
  ~FuzzWorld() {
    EzycomExit();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The base's directory, emptied.
  std::string fresh() {
    std::error_code ec;
    fs::remove_all(dir_ / "msg", ec);
    fs::create_directories(dir_ / "msg" / "AREA1");
    fs::create_directories(dir_ / "msg" / "AREA11");
    return (dir_ / "msg").string() + "/";
  }
  std::string root() const { return dir_.string() + "/"; }

 private:
  fs::path dir_;
  char user1_[16] = "Fuzz User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void write_file(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

// The next length-prefixed part of the input.
void take_part(const uint8_t* data, size_t size, size_t& at, const std::string& path) {
  if (size - at < 2) {
    write_file(path, data, 0);
    return;
  }
  size_t want = static_cast<size_t>(data[at] | data[at + 1] << 8);
  at += 2;
  size_t n = want < size - at ? want : size - at;
  write_file(path, data + at, n);
  at += n;
}

void read_all(EzycomArea& area, YTag& msgnos, MsgRecord* msg) {
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    const uint32_t n = msgnos.NumberAt(i);
    for (int pass = 0; pass < 4; ++pass) {
      ClearMessage(*msg);
      msg->msgno = n;
      if (pass == 0) area.load_hdr(*msg);
      if (pass == 1) area.load_msg(*msg);
      if (pass == 2) {
        MsgLine* head = nullptr;
        if (area.make_dump_msg(&head, *msg)) FreeMsgLines(head);
      }
      if (pass == 3 && area.load_msg(*msg)) {
        msg->timesread = 1;
        (void)area.save_hdr(kSaveChanged, *msg);
        (void)area.save_msg(kSaveChanged, *msg);
        area.update_timesread(*msg);
      }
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
    write_file(w.root() + "CONFIG.EZY", config, sizeof config);
  }
  size_t at = 1;
  take_part(data, size, at, EzycomBoardFile(base, v110 ? 110 : 102, board, 'H'));
  take_part(data, size, at, EzycomBoardFile(base, v110 ? 110 : 102, board, 'T'));
  write_file(base + "LASTCOMB.BBS", data + at, size - at);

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
