#pragma once
// The common ground of the composition tests (@-tokens, text utilities,
// templates): a fresh configuration whose home, template and random-text
// directories are one temporary directory; an area list of five areas
// without bases (a netmail, two echomail, a local and an e-mail area), each
// open with a context filled from the configuration and a user; a message
// being written and a source message with readable fields; and helpers
// that give a record its lines and visible lines as the text parser does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "support/config_fixture.h"
#include "support/logcapture.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

struct ComposeRecordDeleter {
  void operator()(MsgRecord* m) const { FreeMsgRecord(m); }
};
using ComposeRecord = std::unique_ptr<MsgRecord, ComposeRecordDeleter>;

// One line of a record: its text and its MsgLineType bits (a hard end by
// default) and KludgeKind bits.
struct LineSpec {
  std::string text;
  uint32_t type = LineHardEnd;
  uint32_t kind = 0;
};

// The areas of the list, by number.
enum : uint32_t { kNetArea = 1, kEchoArea = 2, kOtherEchoArea = 3, kLocalArea = 4, kEmailArea = 5 };

class ComposeTest : public ConfigTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Area& area(uint32_t number) const;
  AreaContext& context(uint32_t number) const { return *area(number).context; }
  std::string path(const std::string& name) const { return dir_.file(name); }

  // Replaces the record's line list and visible lines (every line visible).
  static void SetLines(MsgRecord& msg, const std::vector<LineSpec>& lines);
  // The raw text with each CR shown as "|".
  static std::string Raw(const MsgRecord& msg);

  // The message from "Carl Cooper" (the user) to "Anna Berg" in the echo
  // area; the source from Anna Berg to Carl Cooper, written at
  // 2026-03-15 08:09, with addresses, subject and headers.
  ComposeRecord message_;
  ComposeRecord source_;
  LogCapture log_;
};
