#pragma once
// The common ground of the area tests: a fresh configuration whose home,
// JAM, area and outbound directories lie in a temporary directory, the JAM
// driver started with two user names, the log captured under a fake clock,
// the run's exit code and unsent counters at zero, and JAM areas made
// through the area list's factory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "support/jambuilder.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/jam.h"
#include "ymb3/msgrecord.h"

struct MsgRecordDeleter {
  void operator()(MsgRecord* m) const { FreeMsgRecord(m); }
};
using MsgRecordPtr = std::unique_ptr<MsgRecord, MsgRecordDeleter>;

inline MsgRecordPtr NewRecord() { return MsgRecordPtr(NewMsgRecord()); }

// The record's text replaced by a tracked copy.
inline void SetRecordText(MsgRecord& msg, const std::string& text) {
  if (msg.txt) YFREE(msg.txt);
  msg.txt = YSTRDUP(text.c_str());
}

// Closes every open area of the program's area list, forgets the current
// area and destroys the list.
void DestroyAreaList();

// A file's lines, split at LF with the CR before it removed.
std::vector<std::string> FileLines(const std::string& path);

class AreaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string home() const { return dir_.path() + "/"; }
  std::string path(const std::string& name) const { return dir_.file(name); }
  // A JAM area (not in any list) with its base in the temporary directory.
  std::unique_ptr<Area> MakeJamArea(const std::string& echo, uint32_t type = kAreaEcho,
                                    const std::string& base = "area");
  // An area of a given format around an empty driver (for list tests that
  // need no base): the separator driver, with the format field set as asked.
  static Area* MakeListArea(const char* echo, uint32_t format = kFormatJam, uint32_t type = kAreaEcho,
                            const char* desc = "", const char* path = "");
  // A new unsent message to "All" from the main user.
  MsgRecordPtr NewUnsent(const char* subject = "Hello") const;
  void AddAka(const char* address);

  TempDir dir_;
  LogCapture log_;
  char user1_[16] = "Test User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};

 private:
  MsgBaseSettings saved_{};
};
