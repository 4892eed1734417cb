/*
 * Points a log at a file in a temporary directory with the clock fixed, and reads that file back
 * raw or as lines without time stamps.
 */
#include "support/logcapture.h"

#include <sstream>

LogCapture::LogCapture(log_file& log, int style) : log_(log) {
  clock_.set(platform::LocalTime{2026, 12, 27, 10, 20, 30, 0});
  platform::set_clock(&clock_);
  path_ = dir_.file("test.log");
  log_.close();
  log_.open(path_.c_str(), "Yelvar test", "YLVW", style, 0, 0x40);
}

LogCapture::~LogCapture() {
  // Closed while the fake clock and the directory still exist, since the members go only after
  // this body.
  log_.close();
  platform::set_clock(nullptr);
}

std::string LogCapture::raw() const { return TempDir::read(path_); }

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  std::istringstream in(raw());
  std::string line;
  while (std::getline(in, line)) {
    // rfind from position 0 matches only at the line's start.
    if (line.empty() || line.rfind("----------", 0) == 0) continue;
    // "c HH:MM:SS  text" -> "c text"
    if (line.size() >= 12 && line[1] == ' ' && line[4] == ':' && line.compare(10, 2, "  ") == 0)
      line = line.substr(0, 1) + " " + line.substr(12);
    out.push_back(line);
  }
  return out;
}
