#pragma once
// The application services as the drivers' rule tests see them: every
// busy-file and lock wait recorded and answered as the test says, and the
// log lines of a fatal report without the function-track dump.

#include <functional>
#include <string>
#include <vector>

#include "support/logcapture.h"
#include "yall/services.h"

class WaitServices : public ApplicationServices {
 public:
  struct Call {
    unsigned long retry;
    int kind;
    std::string path;
  };
  std::vector<Call> calls;
  std::function<int(unsigned long retry)> answer;

  WaitServices() { SetApplicationServices(this); }
  ~WaitServices() override { SetApplicationServices(nullptr); }
  int locked_file_wait(unsigned long retry, int kind, const char* path) override {
    calls.push_back({retry, kind, path});
    return answer && retry ? answer(retry) : 1;
  }
  std::vector<unsigned long> retries() const {
    std::vector<unsigned long> out;
    for (const Call& c : calls) out.push_back(c.retry);
    return out;
  }
};

// The report begins at its fatal head ("! ... error exit at [..."): what a
// driver logged before it (a new base created at start-up, say) is not
// part of it. A log without a head gives every line.
inline std::vector<std::string> ReportLines(const LogCapture& log) {
  const std::vector<std::string> lines = log.lines();
  size_t from = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("! ", 0) == 0 && lines[i].find(" error exit at [") != std::string::npos) {
      from = i;
      break;
    }
  std::vector<std::string> out;
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == "! Function track dump follows:") break;
    out.push_back(lines[i]);
  }
  return out;
}
