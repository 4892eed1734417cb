// The regression run of the Hudson and Yelvbase fuzz target, for builds
// without libFuzzer: a few bases built in code, each as it is and then
// under a fixed number of deterministic random mutations, run through the
// target. A crash, a sanitizer report or a leak fails the run. Given file
// names instead of a count, it runs those inputs (crashes found by the
// libFuzzer binary).

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mutate.h"
#include "support/boardbuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using boardfixture::Base;
using boardfixture::Format;
using boardfixture::Message;

void append16(std::string& s, size_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

std::string Input(uint8_t flags, uint8_t board, const Base& b) {
  std::string in{static_cast<char>(flags), static_cast<char>(board)};
  const std::string parts[] = {b.hdr(), b.idx(), b.toidx(), b.info(), b.lastreads()};
  for (const std::string& p : parts) append16(in, p.size());
  for (const std::string& p : parts) in += p;
  return in + b.txt();
}

Base Sample(Format f) {
  Base b(f);
  Message m;
  m.msgno = 1;
  m.board = 3;
  m.to = "Fuzz User";
  m.text = std::string(300, 'x') + "\rSecond line\r";
  m.msgattr = 0x40 | 0x20;
  b.add(m);
  m.msgno = 2;
  m.to = "Second Name";
  m.text = "short";
  m.reply = 1;
  b.add(m);
  m.msgno = 3;
  m.deleted = true;
  b.add(m);
  m.msgno = 4;
  m.deleted = false;
  m.board = 7;
  m.toidx = "* Received *";
  b.add(m);
  b.lastread(0, 3, 1);
  return b;
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (Format f : {Format::hudson, Format::yelvbase}) {
    const uint8_t y = f == Format::yelvbase ? 1 : 0;
    seeds.push_back(Input(y | 8, 3, Sample(f)));
    seeds.push_back(Input(y | 2 | 4, 7, Sample(f)));
    seeds.push_back(Input(y, 1, Base(f)));
  }
  return seeds;
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && !std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
    for (int i = 1; i < argc; ++i) {
      std::string s = ReadFile(argv[i]);
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    return 0;
  }
  long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  std::vector<std::string> seeds = Seeds();
  for (const std::string& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  std::mt19937 rng(20261228);
  for (long i = 0; i < runs; ++i) {
    std::string s = seeds[static_cast<size_t>(i) % seeds.size()];
    Mutate(s, rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  std::printf("%zu seeds and %ld mutations run\n", seeds.size(), runs);
  return 0;
}
