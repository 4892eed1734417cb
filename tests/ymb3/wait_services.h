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

inline std::vector<std::string> ReportLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& l : log.lines()) {
    if (l == "! Function track dump follows:") break;
    out.push_back(l);
  }
  return out;
}
