// The regression run of the PCBoard fuzz target, for builds without
// libFuzzer: conferences written by the driver itself through the target's
// own steps are not needed; a few built in code are run as they are and
// then under a fixed number of deterministic random mutations. Given file
// names instead of a count, it runs those inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"

namespace {

std::string Part(const std::string& bytes) {
  std::string s{static_cast<char>(bytes.size() & 0xFF), static_cast<char>(bytes.size() >> 8)};
  return s + bytes;
}

std::string Field(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// A conference of messages numbered 1..: base header, then per message a
// header block and one text block.
void Conference(const std::vector<std::string>& receivers, std::string& msg, std::string& idx) {
  const std::string one("\0\0\0\x81", 4);
  std::string base(128, ' ');
  base.replace(0, 4, std::string("\0\0\0\x82", 4));  // high 2 (roughly)
  base.replace(4, 4, one);
  base.replace(8, 4, std::string("\0\0\0\x82", 4));
  msg = base;
  idx.clear();
  for (size_t i = 0; i < receivers.size(); ++i) {
    std::string h(128, ' ');
    h[0] = i % 2 ? '*' : ' ';
    h.replace(1, 4, one);
    h[9] = 2;
    h.replace(10, 8, "03-05-24");
    h.replace(18, 5, "10:20");
    h.replace(23, 25, Field(receivers[i], 25));
    h.replace(58, 25, Field("Sender", 25));
    h[120] = static_cast<char>(0xE1);
    std::string text = i ? "Text\r" : std::string("\xFF\x40TO     :") + Field("A long receiver name here for you", 60) + "N\r" + "Body\r";
    const uint32_t offset = static_cast<uint32_t>(msg.size());
    msg += h + Field(text, 128);
    std::string e(64, '\0');
    for (int b = 0; b < 4; ++b) e[b] = static_cast<char>(offset >> (8 * b));
    e[4] = static_cast<char>(i + 1);
    e.replace(8, 25, Field(receivers[i], 25));
    e[58] = h[0];
    idx += e;
  }
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  std::string msg, idx;
  Conference({"Fuzz User", "All", "second name"}, msg, idx);
  std::string users(400, ' ');
  users[385] = 1;
  const std::string inf = std::string("\0\0\0\0\x14\0\0\0\0\0\0\0\x40\0\0\0", 16) + std::string(64, '\0');
  seeds.push_back(std::string(1, '\x02') + Part(msg) + Part(idx) + Part(users) + Part(inf));
  seeds.push_back(std::string(1, '\x0D') + Part(msg) + Part(idx) + Part(users) + Part(inf));
  seeds.push_back(std::string(1, '\x10') + Part(msg.substr(0, 300)) + Part(idx) + Part("") + Part(""));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 1000, 20261229); }
