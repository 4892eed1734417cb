// The regression run of the fuzz target, for builds without libFuzzer: a
// few JAM bases built in code, each as it is and then under a fixed number
// of deterministic random mutations (byte flips, lying lengths and offsets,
// cuts and insertions), run through the target. A crash, a sanitizer report
// or a leak fails the run. Given file names instead of a count, it runs
// those inputs (crashes found by the libFuzzer binary).

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"
#include "support/jambuilder.h"

namespace {

using jamfixture::crc_lower;

std::string Input(uint8_t flags, const jamfixture::Base& b) {
  std::string in(1, static_cast<char>(flags));
  for (const std::string& part : {b.jhr(), b.jdx(), b.jlr()}) jamfixture::append16(in, static_cast<uint16_t>(part.size()));
  return in + b.jhr() + b.jdx() + b.jlr() + b.jdt();
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  jamfixture::Base echo;
  jamfixture::Message m;
  m.subfields = {{2, "Someone"}, {3, "Fuzz User"}, {6, "Subject"}, {4, "2:5020/1 1234abcd"},
                 {0, "2:5020/1"}, {2001, std::string(150, '1') + " 2 3"}, {2002, "5020/1 5020/2"},
                 {2003, "IMM DIR"}, {2000, "CHRS: CP437 2"}, {7, std::string(100, 'P')}};
  m.text = "Hello there\r--- \r * Origin: x (2:5020/1)\r";
  m.reply_1st = 2;
  echo.add(m);
  m.reply_next = 3;
  m.reply_to = 1;
  echo.add(m);
  echo.add_gap();
  m.attribute = 0x80000000u;
  echo.add(m);
  echo.add_lastread(crc_lower("Someone"), 1, 1, 1);
  echo.add_lastread(crc_lower("Fuzz User"), 2, 1, 2);
  seeds.push_back(Input(2, echo));

  jamfixture::Base net;
  net.base_msg_num = 100;
  jamfixture::Message n;
  n.subfields = {{2, "Fuzz User"}, {0, "2:5020/9999.1@fidonet"}, {3, "Second Name"}, {1, "1:2/3.4"},
                 {6, "Netmail"}, {5, "1:2/3 1"}, {8, "via"}, {9, "file"}, {2004, "0100"}};
  n.text = "Net text";
  net.add(n);
  seeds.push_back(Input(1, net));

  seeds.push_back(Input(0, jamfixture::Base{}));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 2000, 20240102); }
