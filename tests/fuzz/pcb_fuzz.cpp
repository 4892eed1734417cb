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
#include <fstream>
#include <random>
#include <string>

#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"
#include "ymb3/pcb.h"

namespace {

namespace fs = std::filesystem;

class FuzzWorld {
 public:
  FuzzWorld() {
    const char* root = std::getenv("YELVAR_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    std::random_device rd;
    dir_ = base / ("yelvar-pcbfuzz-" + std::to_string(rd()));
    fs::create_directories(dir_);
    msgbase_settings.usernames = names_;
    msgbase_settings.usercount = 2;
    msgbase_settings.maxtext = 16384;
    msgbase_settings.locking = 0;
    unsetenv("PCBOARD");
  }
  ~FuzzWorld() {
    PcbExit();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  std::string root() const { return dir_.string(); }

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

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string take_part(const uint8_t* data, size_t size, size_t& at) {
  if (size - at < 2) return "";
  size_t want = static_cast<size_t>(data[at] | data[at + 1] << 8);
  at += 2;
  size_t n = want < size - at ? want : size - at;
  std::string s(reinterpret_cast<const char*>(data + at), n);
  at += n;
  return s;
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

void read_all(PcbArea& area, YTag& msgnos, MsgRecord* msg) {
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
        msg->attr.set(kAttrRcv);
        (void)area.save_hdr(kSaveChanged, *msg);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  setup(w, (flags & 4) ? 0 : 1);
  size_t at = 1;
  write_file(w.file("CONF"), take_part(data, size, at));
  write_file(w.file("CONF.IDX"), take_part(data, size, at));
  write_file(w.file("USERS"), take_part(data, size, at));
  write_file(w.file("USERS.INF"), take_part(data, size, at));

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
    read_all(area, msgnos, msg);
    if (msgnos.count > 0) {
      ClearMessage(*msg);
      msg->msgno = msgnos.NumberAt(1);
      if (area.load_msg(*msg)) {
        (void)area.save_msg(kSaveChanged, *msg);
        (void)area.del_msg(*msg);
      }
    }
    ClearMessage(*msg);
    copy_bounded(msg->to, "Fuzz User", sizeof msg->to);
    msg->txt = YCALLOC(char, 8);
    (void)area.save_msg(kSaveNew, *msg);
    FreeMsgRecord(msg);
    area.lastread_index = msgnos.count > 0 ? 1 : 0;
    area.close();
    area.scan_area_pm();
    area.scan_area();
  }
  PcbExit();
  return 0;
}
