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
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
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
    dir_ = base / ("yelvar-fidofuzz-" + std::to_string(rd()));
    fs::create_directories(dir_);
    msgbase_settings.usernames = names_;
    msgbase_settings.usercount = 2;
    msgbase_settings.maxtext = 16384;
    msgbase_settings.locking = 0;
  }
  ~FuzzWorld() {
    FidoExit();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The area's directory, emptied.
  std::string fresh_area() {
    std::error_code ec;
    fs::remove_all(dir_ / "area", ec);
    fs::create_directories(dir_ / "area");
    return (dir_ / "area").string() + "/";
  }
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

void write_file(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

void read_all(FidoArea& area, YTag& msgnos, MsgRecord* msg) {
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    uint32_t n = msgnos.NumberAt(i);
    for (int pass = 0; pass < 4; ++pass) {
      ClearMessage(*msg);
      msg->msgno = n;
      if (pass == 0) area.load_hdr(*msg);
      if (pass == 1) area.load_msg(*msg);
      if (pass == 2) {
        MsgLine* head = nullptr;
        if (area.make_dump_msg(&head, *msg)) FreeMsgLines(head);
      }
      if (pass == 3 && area.load_hdr(*msg)) {
        // A header rewritten as loaded, and the times-read update.
        ++msg->timesread;
        (void)area.save_hdr(kSaveChanged, *msg);
        area.update_timesread(*msg);
      }
    }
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
    write_file(dir + std::to_string(number) + ((flags & 32) ? ".MSG" : ".msg"), data + at, n);
    at += n;
  }
  write_file(dir + "lastread", data + at, size - at);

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
