#pragma once
// The common ground of the WildCat! driver's tests: areas in a temporary
// directory, the driver started with a user number, the log captured, and
// the area's files read back or written by the test's own builder.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "msgrecord_fixture.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "support/wcatbuilder.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/wcat.h"

class WCatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    WCatInit(0);
  }
  void TearDown() override {
    platform::set_file_faults({});
    areas_.clear();
    WCatExit();
    msgbase_settings = saved_;
  }

  WCatArea& MakeArea(const std::string& name = "area", uint32_t type = kAreaEcho) {
    auto& area = areas_.emplace_back(std::make_unique<WCatArea>());
    area->format = kFormatWCat;
    area->names.Build(("TEST." + name).c_str(), "Test area", dir_.file(name).c_str());
    area->type = type;
    Lent& lent = lent_.emplace_back();
    area->msgnos = &lent.msgnos;
    area->pmlist = &lent.pmlist;
    return *area;
  }
  void Write(const std::string& name, const wcatfixture::Area& a) {
    dir_.write(name + ".IX", a.ix);
    dir_.write(name + ".DAT", a.dat);
  }
  std::string Read(const std::string& file) const { return TempDir::read(dir_.file(file)); }

  // A new message saved; its number, 0 when the save failed.
  uint32_t SaveNew(WCatArea& area, const std::string& subject, const std::string& text, const char* to = "All") {
    MsgPtr m = NewMsg();
    copy_bounded(m->by, "Some Sender", sizeof m->by);
    copy_bounded(m->to, to, sizeof m->to);
    copy_bounded(m->subject, subject.c_str(), sizeof m->subject);
    SetText(*m, text);
    return area.save_msg(kSaveNew, *m) ? m->msgno : 0;
  }
  MsgPtr Load(WCatArea& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    const int found = text ? area.load_msg(*m) : area.load_hdr(*m);
    return found ? std::move(m) : MsgPtr();
  }
  // The damage lines of the log.
  std::vector<std::string> Damage() const {
    std::vector<std::string> out;
    for (const std::string& l : log_.lines())
      if (l.find("damaged") != std::string::npos) out.push_back(l);
    return out;
  }

  LogCapture log_;
  TempDir dir_;
  char user1_[16] = "Test User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};

 private:
  struct Lent {
    YTag msgnos, pmlist;
  };
  std::deque<Lent> lent_;
  std::deque<std::unique_ptr<WCatArea>> areas_;
  MsgBaseSettings saved_{};
};
