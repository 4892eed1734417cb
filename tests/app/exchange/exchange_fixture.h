#pragma once
// The packet tests' ground: the area-scan fixture (a configuration in a
// temporary directory, the program's area list, JAM and *.MSG drivers) with
// the text engine installed, the packet jobs' directories under it
// ("in/" and "out/"), and the helpers that read back what an import saved
// and queue a new unsent message as the composer would.

#include <string>
#include <vector>

#include "../scan/scan_fixture.h"

// A message as a base holds it.
struct SavedMessage {
  uint32_t number = 0;
  std::string from, to, subject, text;
  uint32_t written = 0;
  bool is_private = false, is_received = false, is_deleted = false, is_unsent = false, is_sent = false;
};

class ExchangeTest : public ScanTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string in() const { return path("in") + "/"; }
  std::string out() const { return path("out") + "/"; }
  std::string read(const std::string& name) const;

  // Every message of an area, in number order, its raw text as stored.
  std::vector<SavedMessage> Messages(Area& area);
  // Saves a new unsent message (header fields and raw text) as the
  // composer does, which puts it on the export list of its kind; returns
  // its number.
  uint32_t SaveUnsent(Area& area, const std::string& from, const std::string& to, const std::string& subject,
                      const std::string& text, bool is_private = false);
};
