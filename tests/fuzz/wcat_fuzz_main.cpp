// The regression run of the WildCat! fuzz target, for builds without
// libFuzzer: a few areas built in code are run as they are and then under
// a fixed number of deterministic random mutations. Given file names
// instead of a count, it runs those inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"
#include "support/wcatbuilder.h"

namespace {

std::string Part(const std::string& bytes) {
  std::string s{static_cast<char>(bytes.size() & 0xFF), static_cast<char>(bytes.size() >> 8)};
  return s + bytes;
}

std::vector<std::string> Seeds() {
  using namespace wcatfixture;
  Area area;
  for (const char* to : {"FUZZ USER", "ALL", "SECOND NAME"}) {
    Header h;
    h.to = to;
    h.from = "SOME SENDER";
    h.subject = "Subject";
    h.written_date = 37000;
    h.written_time = 3601;
    h.fido_attr = 0x0100;
    area.add(h, std::string("\0MSGID: 1:2/3 4\rText\r", 21));
  }
  std::vector<std::string> seeds;
  seeds.push_back(std::string(1, '\x02') + Part(area.ix) + Part(area.dat) + Part(Le16(1)));
  seeds.push_back(std::string(1, '\x05') + Part(area.ix) + Part(area.dat) + Part(std::string(6, '\0') + Le16(2)));
  seeds.push_back(std::string(1, '\x00') + Part(area.ix.substr(0, 13)) + Part(area.dat.substr(0, 400)) + Part(""));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 1000, 20261230); }
