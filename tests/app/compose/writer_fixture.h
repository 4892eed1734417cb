#pragma once
// The ground of the control-line, trailer and carbon-copy tests: a fresh
// configuration, a fake clock standing at 2024-03-05 10:20:30, one open
// area of the type and format the test asks for (its context filled from
// the configuration), and a message record whose line list the test
// builds. Lines are compared as texts with 0x01 shown as "^A". (The
// template and token tests share support/compose_fixture.h, whose areas
// are a fixed list.)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_fixture.h"
#include "yall/platform/clock.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

class WriterTest : public ConfigTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the test's area (replacing an earlier one) and returns it.
  Area& MakeArea(uint32_t type, const char* echoid = "TEST.AREA", const char* aka = "2:200/300",
                 uint32_t format = kFormatJam);
  AreaContext& context() { return *area_->context; }

  // Appends a line to the message's list.
  MsgLine* Add(const std::string& text, uint32_t type = LineHardEnd, uint32_t kind = 0);
  void AddAll(const std::vector<std::string>& texts);
  // The texts of the message's lines, 0x01 as "^A".
  std::vector<std::string> Lines() const;
  // The texts of the visible-line array, the same way.
  std::vector<std::string> VisibleLines() const;

  // The fake clock's time in seconds.
  static uint32_t Now();

  platform::FakeClock clock_;
  std::unique_ptr<Area> area_;
  MsgRecord* msg_ = nullptr;
};

// "^A" for 0x01.
std::string Shown(const char* text);
