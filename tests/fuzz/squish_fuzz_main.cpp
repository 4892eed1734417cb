// The regression run of the Squish fuzz target, for builds without
// libFuzzer: a few bases built in code, each as it is and then under a
// fixed number of deterministic random mutations, run through the target.
// A crash, a sanitizer report or a leak fails the run. Given file names
// instead of a count, it runs those inputs (crashes found by the libFuzzer
// binary).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "regression_run.h"
#include "support/squishbuilder.h"

namespace {

std::string Input(uint8_t flags, const squishfixture::Base& b) {
  std::string in(1, static_cast<char>(flags));
  squishfixture::append16(in, static_cast<uint16_t>(b.sqd().size()));
  squishfixture::append16(in, static_cast<uint16_t>(b.sqi().size()));
  return in + b.sqd() + b.sqi() + b.sql();
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  squishfixture::Base echo;
  squishfixture::Message m;
  m.from = "Someone";
  m.to = "Fuzz User";
  m.subject = "Subject";
  m.orig = {2, 5020, 1, 0};
  m.date_written = 0x18835822u;
  m.ctrl = "\001MSGID: 2:5020/1 1234abcd\001AREA:FUZZ\001PID: x";
  m.text = "Hello there\r--- \r * Origin: x (2:5020/1)\rSEEN-BY: 5020/1\r\001PATH: 5020/1\r";
  m.see[0] = 2;
  echo.add(m);
  echo.add_free(300);
  m.reply = 1;
  m.attr |= 0x0004;  // received
  echo.add(m);
  echo.add_free(40);
  echo.add_free(100);
  m.to = "Second Name";
  m.slack = 64;
  echo.add(m);
  echo.set_lastread(0, 1);
  echo.max_msgs = 3;
  echo.skip_msgs = 1;
  seeds.push_back(Input(2 | 8 | 64, echo));
  seeds.push_back(Input(2 | 16 | 64, echo));

  squishfixture::Base net;
  squishfixture::Message n;
  n.number = 100;
  n.attr = 0x00020000u | 0x0002 | 0x0200 | 0x0100;  // CRA, HLD, LOC
  n.from = "Fuzz User";
  n.to = "Second Name";
  n.dest = {1, 2, 3, 4};
  n.date_time = "02 Jan 24  03:04:06";
  n.text = "Net text";
  net.add(n);
  seeds.push_back(Input(1 | 4 | 32 | 64, net));

  seeds.push_back(Input(64, squishfixture::Base{}));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 2000, 20261228); }
