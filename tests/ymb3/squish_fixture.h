#pragma once
// The common ground of the Squish driver's tests: driver settings with two
// user names, the driver started (user number 0, merging and splitting free
// frames), the log captured under a fixed clock, an area in a temporary
// directory with its lent number lists, and message records that free
// themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "msgrecord_fixture.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/squishbuilder.h"
#include "support/tempdir.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"

class SquishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    Start();
  }
  void TearDown() override {
    SquishExit();
    msgbase_settings = saved_;
  }
  // The driver started again with these settings.
  void Start(int32_t freemode = 1, bool direct = false, int32_t scanmode = 2, int32_t userno = 0) {
    SquishExit();
    SquishInit(dir_.path().c_str(), userno, direct, freemode, scanmode);
  }

  std::string base(const std::string& name = "area") const { return dir_.file(name); }

  std::unique_ptr<SquishArea> MakeArea(const std::string& name = "area", uint32_t type = kAreaEcho,
                                       const char* echo = "TEST.ECHO") {
    auto area = std::make_unique<SquishArea>();
    area->names.Build(echo, "Test area", base(name).c_str());
    area->type = type;
    area->format = kFormatSquish;
    area->msgnos = &msgnos_;
    area->pmlist = &pmlist_;
    return area;
  }

  // A loaded copy of message n (null when the driver says it is absent).
  MsgPtr Load(SquishArea& area, uint32_t n, bool text = true) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    int found = text ? area.load_msg(*m) : area.load_hdr(*m);
    return found ? std::move(m) : MsgPtr();
  }

  // A new message to `to` with this text, saved; its number.
  uint32_t SaveNew(SquishArea& area, const char* to, const std::string& text, const char* subject = "Subject") {
    MsgPtr m = NewMsg();
    std::snprintf(m->by, sizeof m->by, "%s", "Someone");
    std::snprintf(m->to, sizeof m->to, "%s", to);
    std::snprintf(m->subject, sizeof m->subject, "%s", subject);
    SetText(*m, text);
    EXPECT_TRUE(area.save_msg(kSaveNew, *m));
    return m->msgno;
  }

  std::string File(const std::string& ext, const std::string& name = "area") const {
    return TempDir::read(base(name) + "." + ext);
  }
  void WriteFile(const std::string& ext, const std::string& bytes, const std::string& name = "area") const {
    dir_.write(name + "." + ext, bytes);
  }
  uint32_t Sqd32(size_t at, const std::string& name = "area") const { return squishfixture::get32(File("sqd", name), at); }
  uint32_t Sqi32(size_t at, const std::string& name = "area") const { return squishfixture::get32(File("sqi", name), at); }

  // What is wrong with the stored structure of a base ("" when sound): the
  // header's count and the index, both chains with their back links and
  // frame types, every index entry a frame of the message chain, and no two
  // frames overlapping or leaving [256, EndFrame).
  std::string CheckBase(const std::string& name = "area") const;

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

inline std::string SquishTest::CheckBase(const std::string& name) const {
  using squishfixture::get32;
  const std::string sqd = File("sqd", name), sqi = File("sqi", name);
  if (sqd.size() < 256) return "short data file";
  const uint32_t total = get32(sqd, 4), end = get32(sqd, 120);
  if (sqi.size() != total * 12u) return "index length " + std::to_string(sqi.size()) + " for " + std::to_string(total);
  if (end > sqd.size()) return "EndFrame past the file";
  std::vector<std::pair<uint32_t, uint32_t>> spans;  // offset, end
  auto walk = [&](size_t first_at, size_t last_at, uint16_t type, std::vector<uint32_t>& out) -> std::string {
    uint32_t prev = 0;
    for (uint32_t at = get32(sqd, first_at); at; at = get32(sqd, at + 4)) {
      if (at < 256 || at + 28 > end || out.size() > sqd.size() / 28) return "frame " + std::to_string(at) + " outside";
      if (get32(sqd, at + 8) != prev) return "back link of " + std::to_string(at);
      if ((get32(sqd, at + 24) & 0xFFFF) != type) return "type of " + std::to_string(at);
      if (get32(sqd, at) != 0xAFAE4453u) return "frame id of " + std::to_string(at);
      spans.push_back({at, at + 28 + get32(sqd, at + 12)});
      out.push_back(at);
      prev = at;
    }
    if (get32(sqd, last_at) != prev) return "last frame of chain at " + std::to_string(first_at);
    return "";
  };
  std::vector<uint32_t> messages, frees;
  std::string e = walk(104, 108, 0, messages);
  if (e.empty()) e = walk(112, 116, 1, frees);
  if (!e.empty()) return e;
  if (messages.size() != total) return "message chain of " + std::to_string(messages.size());
  std::sort(spans.begin(), spans.end());
  for (size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].second > end) return "frame " + std::to_string(spans[i].first) + " past EndFrame";
    if (i && spans[i].first < spans[i - 1].second) return "frames overlap at " + std::to_string(spans[i].first);
  }
  std::sort(messages.begin(), messages.end());
  uint32_t previous = 0;
  for (uint32_t i = 0; i < total; ++i) {
    const uint32_t at = get32(sqi, i * 12), number = get32(sqi, i * 12 + 4);
    if (number <= previous) return "index not rising at " + std::to_string(i);
    previous = number;
    if (!std::binary_search(messages.begin(), messages.end(), at)) return "index entry not in the chain";
    if (get32(sqd, at + 28 + 214) != number) return "Umsgid of " + std::to_string(number);
  }
  return "";
}

// Offsets of the base header's fields.
namespace sqoff {
constexpr size_t kTotalMsgs = 4, kHighestMsg = 8, kSkip = 12, kHighWater = 16, kNextMsgno = 20, kFirstFrame = 104,
                 kLastFrame = 108, kFirstFree = 112, kLastFree = 116, kEndFrame = 120, kMaxMsgs = 124;
// Of a frame header, from the frame's offset.
constexpr size_t kNext = 4, kPrev = 8, kFrameLength = 12, kTotalLength = 16, kCtrlLength = 20, kType = 24;
}  // namespace sqoff
