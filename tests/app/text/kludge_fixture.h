#pragma once
// The ground of the recognition tests: a fresh configuration, a message
// record and a line list of the test's own; a table of value cases run
// against a cleared record each.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/config/config_fixture.h"
#include "app/text/kludges.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

inline std::string AddressText(const ftn_node_address& a) {
  char buffer[64];
  return a.print(buffer, nullptr, 0);
}

struct ValueCase {
  const char* label;
  std::string text;  // behind the 0x01, or the header line
  uint32_t id;
  uint32_t kind;
  std::function<void(const MsgRecord&)> check;
  std::function<void(MsgRecord&)> prepare = nullptr;
};

class KludgeTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    msg_ = NewMsgRecord();
    own_message_marker = ' ';
  }
  void TearDown() override {
    FreeMsgLines(lines_);
    FreeMsgRecord(msg_);
    own_message_marker = ' ';
    ConfigTest::TearDown();
  }
  // A line at the end of the test's list.
  MsgLine* add_line(const std::string& text, uint32_t type = LineHardEnd) {
    MsgLine* line = AppendTextLine(LastLineOf(lines_), text.c_str());
    if (!lines_) lines_ = line;
    line->type = type;
    return line;
  }
  // Classifies a new line holding text.
  uint32_t classify(const std::string& text, uint32_t mask = kKludgeTableMask, int getvalue = 1) {
    last_ = add_line(text);
    return ClassifyControlLine(*msg_, last_, last_->text, getvalue, mask);
  }
  void add_prefix(const char* prefix) { copy_bounded(g_config->extra_kludges.append().text, prefix, 40); }

  // Each case on a cleared record: recognised as its id with LineKludge and
  // its kind bit, then its check.
  void run(const std::vector<ValueCase>& cases, uint32_t mask) {
    for (const ValueCase& c : cases) {
      SCOPED_TRACE(c.label);
      ClearMessage(*msg_);
      own_message_marker = ' ';
      if (c.prepare) c.prepare(*msg_);
      EXPECT_EQ(classify(c.text, mask), c.id);
      EXPECT_EQ(last_->type & LineKludge, LineKludge);
      EXPECT_EQ(last_->kind, c.kind);
      c.check(*msg_);
    }
  }

  MsgRecord* msg_ = nullptr;
  MsgLine* lines_ = nullptr;
  MsgLine* last_ = nullptr;
};

