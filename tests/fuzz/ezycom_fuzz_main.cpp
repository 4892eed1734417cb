// The regression run of the Ezycom fuzz target, for builds without
// libFuzzer: a few boards built in code, each as it is and then under a
// fixed number of deterministic random mutations, run through the target.
// Given file names instead of a count, it runs those inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"
#include "support/ezycombuilder.h"

namespace {

std::string Part(const std::string& bytes) {
  std::string s{static_cast<char>(bytes.size() & 0xFF), static_cast<char>(bytes.size() >> 8)};
  return s + bytes;
}

std::string Input(uint8_t flags, const ezycomfixture::Board& b, const std::string& lastread) {
  return std::string(1, static_cast<char>(flags)) + Part(b.hdr) + Part(b.txt) + lastread;
}

ezycomfixture::Header Msg(const char* to, uint8_t msgattr, uint8_t extattr) {
  ezycomfixture::Header h;
  h.to = to;
  h.by = "Someone";
  h.subject = "Subject";
  h.msgattr = msgattr;
  h.extattr = extattr;
  h.posted = h.received = ezycomfixture::Stamp(2024, 3, 5, 10, 20, 30);
  return h;
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  ezycomfixture::Board a;
  a.add(Msg("Fuzz User", 0x08, 0), "Hello\r").add(Msg("All", 0x21, 0x80), "Deleted\r").add(Msg("second name", 0, 0), "x");
  seeds.push_back(Input(2, a, std::string(2 + 6 * 2, '\0') + "\x02"));
  ezycomfixture::Board b;
  b.add(Msg("Fuzz User", 0x02, 0), std::string(300, 'y'));
  seeds.push_back(Input(1 | 4, b, ""));
  seeds.push_back(Input(8, a, "\x01\x00"));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 1000, 20261228); }
