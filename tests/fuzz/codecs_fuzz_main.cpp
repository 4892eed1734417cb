// The regression run of the codecs fuzz target, for builds without
// libFuzzer: a few texts (uuencoded files with and without a "table" block,
// encoded words, escapes), each as it is and then under a fixed number of
// deterministic random mutations, run through the target. A crash, a
// sanitizer report, a broken promise or a leak fails the run. Given file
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> Seeds() {
  std::string table = "table\n`!\"#$%&'()*+,-./0123456789:;<=>?\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\n";
  std::string body =
      "M2&]W(&YO=R!B<F]W;B!C;W<N(%1H92!Q=6EC:R!B<F]W;B!F;W@@:G5M<\',@\n"
      "2;W9E<B!T:&4@;&%Z>2!D;V<N\n"
      "`\n"
      "end\n";
  return {
      "Hello\nbegin 644 seed.txt\n" + body,
      table + "begin 600 ../up/seed.bin\r\n" + body,
      "begin 644 short\n#86)C\nend",
      "SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=",
      "Keld_J=F8rn_Simonsen =C3=A9 =4 =",
  };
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
  long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
  std::vector<std::string> seeds = Seeds();
  for (const std::string& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  std::mt19937 rng(20240106);
  for (long i = 0; i < runs; ++i) {
    std::string s = seeds[static_cast<size_t>(i) % seeds.size()];
    Mutate(s, rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  std::printf("%zu seeds and %ld mutations run\n", seeds.size(), runs);
  return 0;
}
