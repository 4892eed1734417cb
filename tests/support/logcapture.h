#pragma once
// A program log written to a temporary file under a fixed fake clock, so
// that tests can compare whole lines.

#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/logfile.h"
#include "yall/platform/clock.h"

class LogCapture {
 public:
  // Opens `log` (the program log by default) on a fresh file, style FD.
  explicit LogCapture(log_file& log = yelvar_log, int style = kLogFD);
  ~LogCapture();

  // Lines written so far, with the time stamps of style FD ("x 10:20:30  ")
  // removed, so that "! text" compares as written; the header line and empty
  // lines are left out.
  std::vector<std::string> lines() const;
  std::string raw() const;
  const std::string& path() const { return path_; }
  platform::FakeClock& clock() { return clock_; }

 private:
  TempDir dir_;
  std::string path_;
  log_file& log_;
  platform::FakeClock clock_;
};
