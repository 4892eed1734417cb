#pragma once
// The common ground of the JAM driver's tests: driver settings with two
// user names, the driver started, the log captured under a fixed clock, an
// area in a temporary directory with its lent number lists, and message
// records that free themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "msgrecord_fixture.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/jam.h"
#include "ymb3/msgrecord.h"

class JamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    JamInit(false);
  }
  void TearDown() override {
    JamExit();
    msgbase_settings = saved_;
  }

  std::string base(const std::string& name = "area") const { return dir_.file(name); }

  std::unique_ptr<JamArea> MakeArea(const std::string& name = "area", uint32_t type = kAreaEcho,
                                    const char* echo = "TEST.ECHO") {
    return MakeAreaAt(base(name), type, echo);
  }
  std::unique_ptr<JamArea> MakeAreaAt(const std::string& path, uint32_t type = kAreaEcho,
                                      const char* echo = "TEST.ECHO") {
    auto area = std::make_unique<JamArea>();
    area->names.Build(echo, "Test area", path.c_str());
    area->type = type;
    area->format = kFormatJam;
    area->msgnos = &msgnos_;
    area->pmlist = &pmlist_;
    return area;
  }

  // A loaded copy of message n (null when the driver says it is absent).
  MsgPtr Load(JamArea& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    int found = text ? area.load_msg(*m) : area.load_hdr(*m);
    return found ? std::move(m) : MsgPtr();
  }

  std::string File(const std::string& ext, const std::string& name = "area") const {
    return TempDir::read(base(name) + "." + ext);
  }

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
