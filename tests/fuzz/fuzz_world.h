#pragma once
// What the message-base drivers' fuzz targets share: a temporary directory
// of their own (under the tests' directory when YELVAR_TEST_TMP names one),
// removed at exit; the drivers' settings with two user names and a small
// text maximum; writing an input's piece as a file; and reading every
// message of an open area the three ways a reader does (header, text,
// dump).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "yall/ytag.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

class FuzzDir {
 public:
  explicit FuzzDir(const char* prefix) {
    namespace fs = std::filesystem;
    const char* root = std::getenv("YELVAR_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    std::random_device rd;
    dir_ = base / (std::string(prefix) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  ~FuzzDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FuzzDir(const FuzzDir&) = delete;
  FuzzDir& operator=(const FuzzDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The settings every driver target runs under: "Fuzz User" and "Second
// Name", 16 KiB of text at most, no locks.
inline void SetFuzzMsgBaseSettings() {
  static char user1[16] = "Fuzz User";
  static char user2[16] = "Second Name";
  static char* names[2] = {user1, user2};
  msgbase_settings.usernames = names;
  msgbase_settings.usercount = 2;
  msgbase_settings.maxtext = 16384;
  msgbase_settings.locking = 0;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

// Every message of msgnos loaded as a header, with its text, and dumped.
inline void ReadEveryMessage(ymo_area& area, const YTag& msgnos, MsgRecord& msg) {
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    const uint32_t n = msgnos.NumberAt(i);
    for (int pass = 0; pass < 3; ++pass) {
      ClearMessage(msg);
      msg.msgno = n;
      if (pass == 0) area.load_hdr(msg);
      if (pass == 1) area.load_msg(msg);
      if (pass == 2) {
        MsgLine* head = nullptr;
        if (area.make_dump_msg(&head, msg)) FreeMsgLines(head);
      }
    }
  }
}
