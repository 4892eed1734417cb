#pragma once
// The common ground of the Hudson and Yelvbase drivers' tests: driver
// settings with two user names, the log captured, a base directory (and a
// separate system directory for the export lists) in a temporary
// directory, the driver of either format started on it, boards with their
// lent number lists, and message records that free themselves.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "msgrecord_fixture.h"
#include "support/boardbuilder.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "wait_services.h"
#include "yall/paths.h"
#include "yall/ytag.h"
#include "ymb3/board_base.h"
#include "ymb3/msgrecord.h"

using boardfixture::Format;

inline void PrintTo(Format f, std::ostream* os) { *os << (f == Format::hudson ? "Hudson" : "Yelvbase"); }
inline std::string FormatName(const ::testing::TestParamInfo<Format>& info) {
  return info.param == Format::hudson ? "Hudson" : "Yelvbase";
}

class BoardFixture {
 public:
  BoardFixture() {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    make_dir(base_dir().c_str());
    make_dir(sys_dir().c_str());
  }
  ~BoardFixture() {
    HudsExit();
    YelvExit();
    msgbase_settings = saved_;
  }

  std::string base_dir() const { return dir_.file("base"); }
  std::string sys_dir() const { return dir_.file("sys"); }
  std::string ext() const { return boardfixture::ext(format_); }
  std::string path_of(const std::string& stem) const { return base_dir() + "/" + stem + ext(); }
  std::string File(const std::string& stem) const { return TempDir::read(path_of(stem)); }
  std::string SysFile(const std::string& stem) const { return TempDir::read(sys_dir() + "/" + stem + ext()); }
  bool SysExists(const std::string& stem) const { return file_exists((sys_dir() + "/" + stem + ext()).c_str()); }
  boardfixture::Sizes sizes() const { return boardfixture::sizes(format_); }

  void Start(int32_t userno = 0, int32_t userkind = kUserFormBySize) {
    if (format_ == Format::hudson)
      HudsonInit(base_dir().c_str(), sys_dir().c_str(), userno, 16000000, userkind);
    else
      YelvbaseInit(base_dir().c_str(), sys_dir().c_str(), userno);
  }
  BoardBaseState* State() const { return format_ == Format::hudson ? HudsonState() : YelvbaseState(); }
  void WideOpen() { format_ == Format::hudson ? HudsonWideOpen() : YelvbaseWideOpen(); }
  void WideClose() { format_ == Format::hudson ? HudsonWideClose() : YelvbaseWideClose(); }

  std::unique_ptr<BoardArea> MakeArea(uint32_t board, uint32_t type = kAreaEcho, const char* echo = "TEST.ECHO",
                                      YTag* msgnos = nullptr, YTag* pmlist = nullptr) {
    std::unique_ptr<BoardArea> area;
    if (format_ == Format::hudson)
      area = std::make_unique<HudsArea>();
    else
      area = std::make_unique<YelvArea>();
    area->names.Build(echo, "Test board", "");
    area->board = board;
    area->type = type;
    area->format = format_ == Format::hudson ? kFormatHudson : kFormatYelvbase;
    area->msgnos = msgnos ? msgnos : &msgnos_;
    area->pmlist = pmlist ? pmlist : &pmlist_;
    return area;
  }

  // A loaded copy of message n (null when the driver says it is absent).
  MsgPtr Load(BoardArea& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    int found = text ? area.load_msg(*m) : area.load_hdr(*m);
    return found ? std::move(m) : MsgPtr();
  }

  // A new message saved with its text; its number.
  uint32_t SaveNew(BoardArea& area, const std::string& text, const char* to = "All", uint32_t attr_uns = 0) {
    MsgPtr m = NewMsg();
    std::snprintf(m->to, sizeof m->to, "%s", to);
    std::snprintf(m->by, sizeof m->by, "%s", "Test User");
    std::snprintf(m->subject, sizeof m->subject, "%s", "Subject");
    if (attr_uns) m->attr.set(kAttrUns);
    m->attr.set(kAttrLoc);
    SetText(*m, text);
    // The number stays 0 when the save is refused.
    m->msgno = 0;
    MsgSaveStatus status = area.save_msg(kSaveNew, *m);
    last_status_ = status;
    return status ? m->msgno : 0;
  }

  Format format_ = Format::hudson;
  MsgSaveStatus last_status_;
  LogCapture log_;
  TempDir dir_;
  YTag msgnos_;
  YTag pmlist_;
  char user1_[16] = "Test User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};

 private:
  MsgBaseSettings saved_{};
};

// The same tests over both formats.
class BoardTest : public BoardFixture, public ::testing::TestWithParam<Format> {
 protected:
  BoardTest() { format_ = GetParam(); }
};
