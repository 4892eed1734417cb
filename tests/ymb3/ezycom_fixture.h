#pragma once
// The common ground of the Ezycom driver's tests: the message base in
// msg/ and the user base in users/ of a temporary directory, the base's
// configuration file (its version text) found through EZY, the driver
// started with a configured user number, the log captured, boards made
// with their lent number lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "msgrecord_fixture.h"
#include "support/ezycombuilder.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/ezycom.h"
#include "ymb3/msgrecord.h"

class EzycomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    platform::make_directory(dir_.file("msg"));
    platform::make_directory(dir_.file("users"));
    platform::make_directory(dir_.file("cfg"));
    setenv("EZY", (dir_.file("cfg") + " /some/option").c_str(), 1);
    unsetenv("TASK");
  }
  void TearDown() override {
    areas_.clear();
    EzycomExit();
    unsetenv("EZY");
    unsetenv("TASK");
    msgbase_settings = saved_;
  }

  // The configuration file with a version text ("" writes none).
  void Version(const std::string& text, const std::string& name = "CONFIG.EZY") {
    std::string bytes(1, static_cast<char>(text.size()));
    bytes += text;
    bytes.resize(200, '\0');
    dir_.write("cfg/" + name, bytes);
  }
  void Start(int32_t user = 3) {
    EzycomExit();
    EzycomInit(msgbase().c_str(), userbase().c_str(), user);
  }
  std::string msgbase() const { return dir_.file("msg") + "/"; }
  std::string userbase() const { return dir_.file("users") + "/"; }
  std::string MsgFile(const std::string& name) const { return dir_.file("msg/" + name); }
  std::string Read(const std::string& name) const { return TempDir::read(dir_.file(name)); }

  EzycomArea& MakeArea(uint32_t board = 1, uint32_t type = kAreaEcho) {
    auto& a = areas_.emplace_back(std::make_unique<Area>());
    a->area.names.Build("TEST.EZY", "Test", std::to_string(board).c_str());
    a->area.board = board;
    a->area.type = type;
    a->area.format = kFormatEzycom;
    a->area.msgnos = &a->msgnos;
    a->area.pmlist = &a->pmlist;
    return a->area;
  }

  uint32_t SaveNew(EzycomArea& area, const char* subject, const char* text, const char* to = "All") {
    MsgPtr m = NewMsg();
    copy_bounded(m->by, "Some Sender", sizeof m->by);
    copy_bounded(m->to, to, sizeof m->to);
    copy_bounded(m->subject, subject, sizeof m->subject);
    m->written = m->arrived = 1699999980;
    SetText(*m, text);
    return area.save_msg(kSaveNew, *m) ? m->msgno : 0;
  }
  MsgPtr Load(EzycomArea& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    return (text ? area.load_msg(*m) : area.load_hdr(*m)) ? std::move(m) : MsgPtr();
  }

  struct Area {
    EzycomArea area;
    YTag msgnos, pmlist;
  };

  TempDir dir_;
  LogCapture log_;
  MsgBaseSettings saved_{};
  char user1_[16] = "Test User";
  char user2_[16] = "Other Name";
  char* names_[2] = {user1_, user2_};
  std::vector<std::unique_ptr<Area>> areas_;
};
