#pragma once
// The ground of the edit-loop and save tests: a fresh configuration whose
// home, JAM and area directories are one temporary directory, a fake clock,
// a scripted console, the JAM and *.MSG drivers started, and an area list
// of real bases: three JAM echo areas, a *.MSG netmail area and a JAM local
// area. A test makes one of them current and open, prepares a message as
// the message maker would, and sets the external editor to a small shell
// script of its own in the temporary directory. Saved messages are read
// back from the bases.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/edit_loop.h"
#include "support/config_fixture.h"
#include "support/logcapture.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

struct EditRecordDeleter {
  void operator()(MsgRecord* m) const { FreeMsgRecord(m); }
};
using EditRecord = std::unique_ptr<MsgRecord, EditRecordDeleter>;

// List indexes of the areas.
enum : int { kChat = 0, kTech = 1, kOther = 2, kNetmail = 3, kLocal = 4 };

class EditLoopTest : public ConfigTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string path(const std::string& name) const { return dir_.file(name); }
  Area& area(int index) const;
  // Makes the area current, opens it and loads its context for the mode.
  Area& Enter(int index, int32_t mode = kComposeNew);
  // The message a new message in the current area starts as: from the
  // user to "All" (netmail: to "Bob Smith" at 2:5030/7), subject "Plans",
  // NWM, UNS and LOC, the area's address as origin; the snapshot is taken
  // from it.
  void PrepareNew(const char* subject = "Plans");
  // Sets the external editor to "/bin/sh <script> @file @line" with the
  // script's body (the file is "$1", the line "$2").
  void SetEditorScript(const std::string& body);
  // A template file with these lines becomes the area's template.
  void SetTemplate(const std::string& text);
  // Runs EditComposedMsg with args_ in the prepared state (result 512).
  int32_t Edit();
  // The raw text of message number n of an area, CR shown as "|" and 0x01
  // as "^A", the MSGID serial as "SERIAL".
  std::string SavedText(int index, uint32_t number);
  // The header of message number n (text not loaded).
  EditRecord SavedHeader(int index, uint32_t number);
  uint32_t Count(int index);
  // The lines of a file of the temporary directory (CR LF or LF).
  std::vector<std::string> FileLines(const std::string& name) const;

  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
  LogCapture log_;
  EditRecord message_;
  EditRecord source_;
  EditRecord snapshot_;
  ComposeEditArgs args_;

 private:
  MsgBaseSettings saved_settings_{};
  char user1_[16] = "Carl Cooper";
  char* names_[1] = {user1_};
};
