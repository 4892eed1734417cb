#pragma once
// The common ground of the *.MSG driver's tests: driver settings with two
// user names, the driver started with a configured user number, the log
// captured under a fixed clock, areas as directories of a temporary
// directory with their lent number lists, and message files written from
// named fields.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "msgrecord_fixture.h"
#include "support/fidobuilder.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "yall/platform/files.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"

class FidoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    Start();
  }
  void TearDown() override {
    FidoExit();
    msgbase_settings = saved_;
  }

  // (Re)starts the driver: user number 3 unless told, user files in the
  // temporary directory.
  void Start(bool highwater = false, bool nul_to_lf = false, int32_t usernumber = 3, const char* lastread = nullptr) {
    FidoExit();
    FidoInit(lastread, highwater, nul_to_lf, usernumber, dir_.path().c_str());
  }

  // An area in directory <name> (made when missing), path with its separator.
  std::unique_ptr<FidoArea> MakeArea(const std::string& name = "area", uint32_t type = kAreaEcho,
                                     uint32_t format = kFormatFts, const char* echo = "TEST.ECHO") {
    platform::make_directory(dir_.file(name));
    return MakeAreaAt(dir_.file(name) + "/", type, format, echo);
  }
  std::unique_ptr<FidoArea> MakeAreaAt(const std::string& path, uint32_t type = kAreaEcho,
                                       uint32_t format = kFormatFts, const char* echo = "TEST.ECHO") {
    auto area = std::make_unique<FidoArea>();
    area->names.Build(echo, "Test area", path.c_str());
    area->type = type;
    area->format = format;
    area->msgnos = &msgnos_;
    area->pmlist = &pmlist_;
    return area;
  }

  std::string MsgFile(uint32_t n, const std::string& area = "area") const {
    return dir_.file(area) + "/" + std::to_string(n) + ".msg";
  }
  void Put(uint32_t n, const fidofixture::Message& m, const std::string& area = "area") {
    platform::make_directory(dir_.file(area));
    dir_.write(area + "/" + std::to_string(n) + ".msg", fidofixture::Bytes(m));
  }
  fidofixture::Message Stored(uint32_t n, const std::string& area = "area") const {
    return fidofixture::Parse(TempDir::read(MsgFile(n, area)));
  }
  // A message file of number n with a receiver and links.
  void PutSimple(uint32_t n, const std::string& to = "All", uint16_t reply_to = 0, uint16_t next_reply = 0,
                 uint16_t attribute = 0, const std::string& area = "area") {
    fidofixture::Message m;
    m.from = "Sender " + std::to_string(n);
    m.to = to;
    m.subject = "Message " + std::to_string(n);
    m.reply_to = reply_to;
    m.next_reply = next_reply;
    m.attribute = attribute;
    m.text = "Text of " + std::to_string(n) + "\r";
    Put(n, m, area);
  }

  // A loaded copy of message n (null when the driver says it is absent).
  MsgPtr Load(FidoArea& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    int found = text ? area.load_msg(*m) : area.load_hdr(*m);
    return found ? std::move(m) : MsgPtr();
  }

  std::vector<uint32_t> Numbers() const {
    std::vector<uint32_t> v;
    for (int32_t i = 1; i <= msgnos_.count; ++i) v.push_back(msgnos_.NumberAt(i));
    return v;
  }
  std::vector<uint32_t> Personal() const {
    std::vector<uint32_t> v;
    for (int32_t i = 1; i <= pmlist_.count; ++i) v.push_back(pmlist_.NumberAt(i));
    return v;
  }

  static bool ReadOnly(const std::string& path) {
    platform::FileStatus st;
    return platform::stat_path(path, st) == 0 && st.read_only;
  }
  static int64_t ModifyTime(const std::string& path) {
    platform::FileStatus st;
    return platform::stat_path(path, st) == 0 ? st.modify_time : -1;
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
