#pragma once
// The area-scan tests' ground: a fresh configuration whose home, JAM and
// area directories lie in a temporary directory, the program's area list,
// the JAM and *.MSG drivers started with two user names, the log captured
// under a fake clock, a scripted console, and the run options, idle hooks,
// packet jobs, queued keys and current area cleared around each test.
// Areas are real JAM bases and *.MSG directories in the temporary
// directory, appended to the list as the configuration would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "yall/platform/console.h"
#include "ymb3/msgbase.h"

// One message of a test base: who it is to, and whether the reader has
// marked it read (JAM) or received (*.MSG).
struct TestMessage {
  std::string to = "All";
  bool read = false;
};

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string path(const std::string& name) const { return dir_.file(name); }
  bool exists(const std::string& name) const;
  void write(const std::string& name, const std::string& text) const { dir_.write(name, text); }

  // Appends an area with its base (named after the echo id) to the list;
  // lastread is the user's last-read message number.
  Area& AddJam(const std::string& echo, const std::vector<TestMessage>& messages = {}, uint32_t lastread = 0,
               uint8_t scan_flags = 0, uint32_t type = kAreaEcho, uint32_t group = 0);
  Area& AddFido(const std::string& echo, const std::vector<TestMessage>& messages = {}, uint32_t lastread = 0,
                uint8_t scan_flags = 0, uint32_t type = kAreaNet);
  void AddSeparator(const std::string& title);
  // n messages to "All", none read.
  static std::vector<TestMessage> Plain(int n) { return std::vector<TestMessage>(n); }

  // The echo ids of the scanned (or personal-mail scanned) areas, in list order.
  std::vector<std::string> Scanned() const;
  std::vector<std::string> PmScanned() const;
  // The echo ids in list order.
  std::vector<std::string> Order() const;
  // Forgets every area's scan, as before a first scan.
  void ForgetScans();

  // A key typed at the console.
  void Type(uint16_t virtual_key, uint8_t character) { keys_.push(virtual_key, character); }

  TempDir dir_;
  LogCapture log_;
  platform::ScriptedKeySource keys_;

 private:
  Area& Append(Area* area, uint8_t scan_flags, uint32_t type, uint32_t group);

  char user1_[16] = "Test User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};
  MsgBaseSettings saved_{};
};
