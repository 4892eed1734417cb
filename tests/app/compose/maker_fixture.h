#pragma once
// The ground of the message-maker and delete tests: the area tests'
// configuration with a user name and an AKA, the JAM and *.MSG drivers
// started, and an area list of real bases in the temporary directory (JAM
// netmail, echomail, a second echomail and local areas, and a *.MSG
// netmail directory), filled message by message before they are opened.
// The text engine is installed, the screen is 80 x 25, keys come from a
// script that answers Esc, then Enter, when it runs dry (counted; entering
// an area starts with Esc again), the pre-edit menu is
// a scripted answer and the save menu is switched off, so the real edit
// loop and save run without a screen to look at (and without the zone-gate
// question).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area_context.h"
#include "app/area/area_fixture.h"
#include "app/text/message_io.h"
#include "support/fidobuilder.h"
#include "yall/picker_fixture.h"

// The areas of the list, by number (list index = number - 1).
enum : uint32_t { kJamNet = 1, kJamEcho = 2, kJamOtherEcho = 3, kJamLocal = 4, kFidoNet = 5 };

// One message of a test base.
struct TestMsg {
  const char* from = "Anna Berg";
  const char* to = "Test User";
  const char* subject = "Hello";
  const char* orig = "2:5030/7";
  const char* dest = "2:5020/100";
  uint32_t reply_to = 0, reply_first = 0, reply_next = 0;
  const char* text = "Hi there.\r";
  const char* msgid = "";
  uint32_t jam_attribute = 0;  // JAM attribute bits besides the area type
};

class MakerTest : public AreaTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the messages into the area's base (before it is opened).
  void Fill(uint32_t area, const std::vector<TestMsg>& messages);
  // Makes the area current and opens it; the reader's position on msgno.
  Area& Enter(uint32_t area, uint32_t msgno = 0);
  // The source record: message msgno of the current area, read whole.
  MsgRecord& Source(uint32_t msgno);
  // Opens the area when needed and reads a message header from its base.
  MsgRecordPtr Header(uint32_t area, uint32_t msgno);
  Area& area(uint32_t number) const;
  // Keys for the questions (a character each).
  void Keys(const char* text);
  int DryReads() const { return guard_.dry_reads; }


 public:
  static int pre_edit_answer;

 protected:
  MsgRecordPtr source_;
  platform::ScriptedKeySource script_;
  picker_test::GuardedKeys guard_{script_};
};
