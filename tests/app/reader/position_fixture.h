#pragma once
// The ground of the reading-position tests: the area tests' configuration
// and JAM driver, a small JAM base built message by message and opened as
// an area, the reading state and navigation hooks reset, the error sound
// ringing the bell (counted), an 80 x 25 screen with no windows and keys
// that cannot run dry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/area/area_context.h"
#include "app/area/area_fixture.h"
#include "app/reader/position.h"
#include "app/reader/position_load.h"
#include "app/text/message_io.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "support/jambuilder.h"
#include "yall/keyboard.h"
#include "yall/picker_fixture.h"
#include "yall/window_fixture.h"
#include "ymb3/jam_layout.h"

// Counts the bells the error sound rings.
class RingCounter : public platform::Presenter {
 public:
  bool is_terminal() const override { return true; }
  void bell() override { ++bells; }
  int bells = 0;
};

// One message of the test base.
struct BaseMessage {
  const char* from = "Someone";
  const char* to = "All";
  const char* subject = "Subject";
  uint32_t times_read = 0;
  uint32_t reply_to = 0, reply_1st = 0, reply_next = 0;
  const char* orig = "2:5020/1";
  const char* dest = "";
  uint32_t written = 0x60000000u;
  uint32_t attribute = 0;  // JAM attribute bits
  const char* text = "Text\r";
};

class PositionTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    reading_state() = ReadingState{};
    platform::set_presenter(&bells_);
    EventSoundEntry* error = nullptr;
    for (EventSoundEntry& e : g_config->event_sounds)
      if (e.event == kEventSayBiBi) error = &e;
    if (!error) error = &g_config->event_sounds.append();
    error->event = kEventSayBiBi;
    error->enabled = 1;
    ParseSoundSpec(error->sound, "SayBiBi");
    window_test::reset_windows();
    window_test::pattern_screen(25, 80);
    platform::set_key_source(&guard_);
    ClearStuffedKeys();
    current_ = NewRecord();
  }
  void TearDown() override {
    current_.reset();
    if (area_) CloseArea(*area_);
    area_.reset();
    ClearStuffedKeys();
    platform::set_key_source(nullptr);
    platform::set_presenter(nullptr);
    window_test::reset_windows();
    reading_state() = ReadingState{};
    AreaTest::TearDown();
  }

  // Writes the messages as a JAM base and opens it as an area of the type.
  Area& open(const std::vector<BaseMessage>& messages, uint32_t type = kAreaEcho) {
    jamfixture::Base base;
    for (const BaseMessage& m : messages) {
      jamfixture::Message j;
      j.times_read = m.times_read;
      j.reply_to = m.reply_to;
      j.reply_1st = m.reply_1st;
      j.reply_next = m.reply_next;
      j.date_written = m.written;
      j.attribute = m.attribute | (type & kAreaNet ? kJamTypeNet : kJamTypeEcho);
      j.subfields = {{kJamSenderName, m.from}, {kJamReceiverName, m.to}, {kJamSubject, m.subject},
                     {kJamOAddress, m.orig}};
      if (*m.dest) j.subfields.push_back({kJamDAddress, m.dest});
      j.text = m.text;
      base.add(j);
    }
    base.write(path("base"));
    area_ = MakeJamArea("TEST.AREA", type, "base");
    OpenArea(*area_);
    return *area_;
  }

  uint32_t position() const { return area_->driver->lastread_index; }
  void set_position(uint32_t p) {
    SetReadingPosition(*area_, p);
    current_->msgno = ReadingNumber(*area_);
  }
  // The current record after a move: the message at the position.
  void follow() { current_->msgno = ReadingNumber(*area_); }
  int bells() {
    const int n = bells_.bells;
    bells_.bells = 0;
    return n;
  }
  // Keys for the next list, read through the console.
  void keys(std::initializer_list<picker_test::Key> list) {
    for (const picker_test::Key& k : list) script_.push(k.vk, k.ch, k.state);
  }

  std::unique_ptr<Area> area_;
  MsgRecordPtr current_;
  RingCounter bells_;
  platform::ScriptedKeySource script_;
  picker_test::GuardedKeys guard_{script_};
};
