// The regression run of the *.MSG fuzz target, for builds without
// libFuzzer: a few areas built in code, each as it is and then under a
// fixed number of deterministic random mutations, run through the target.
// A crash, a sanitizer report or a leak fails the run. Given file names
// instead of a count, it runs those inputs (crashes found by the libFuzzer
// binary).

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
#include "support/fidobuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct File {
  uint8_t number;
  std::string bytes;
};

std::string Input(uint8_t flags, const std::vector<File>& files, const std::string& lastread) {
  std::string in{static_cast<char>(flags), static_cast<char>(files.size())};
  for (const File& f : files) {
    in += static_cast<char>(f.number);
    in += static_cast<char>(f.bytes.size() & 0xFF);
    in += static_cast<char>(f.bytes.size() >> 8);
    in += f.bytes;
  }
  return in + lastread;
}

fidofixture::Message Msg(const char* to, uint16_t reply_to, uint16_t next_reply, uint16_t attribute) {
  fidofixture::Message m;
  m.from = "Someone";
  m.to = to;
  m.subject = "Subject";
  m.orig_net = 5020;
  m.orig_node = 1;
  m.dest_net = 5020;
  m.dest_node = 9999;
  m.orig_zone = m.dest_zone = 2;
  m.reply_to = reply_to;
  m.next_reply = next_reply;
  m.attribute = attribute;
  m.text = "\001MSGID: 2:5020/1 1234abcd\rHello there\r--- \r * Origin: x (2:5020/1)\r";
  return m;
}

std::vector<std::string> Seeds() {
  using fidofixture::Bytes;
  std::vector<std::string> seeds;
  std::string lastread = std::string("\0\0\x05\0", 4);
  seeds.push_back(Input(2 | 8, {{1, Bytes(Msg("", 5, 0, 0x0108))}, {5, Bytes(Msg("Fuzz User", 9, 0, 0x0100))},
                                {9, Bytes(Msg("Second Name", 0, 5, 0x0004))}},
                        lastread));
  fidofixture::Message opus = Msg("Fuzz User", 3, 3, 0x0181);
  opus.set_opus_written(fidofixture::DosStamp(2024, 1, 2, 3, 4, 6));
  opus.set_opus_arrived(fidofixture::DosStamp(2024, 1, 3, 4, 5, 8));
  seeds.push_back(Input(1 | 4 | 16, {{3, Bytes(opus)}, {7, Bytes(Msg("All", 3, 0, 0)).substr(0, 120)}}, "\x07"));
  seeds.push_back(Input(32, {{2, std::string(190, '\xFF')}, {4, Bytes(Msg("Fuzz User", 2, 0, 0))}}, ""));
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
  std::mt19937 rng(20240305);
  for (long i = 0; i < runs; ++i) {
    std::string s = seeds[static_cast<size_t>(i) % seeds.size()];
    Mutate(s, rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  std::printf("%zu seeds and %ld mutations run\n", seeds.size(), runs);
  return 0;
}
