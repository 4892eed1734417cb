// The regression run of a nodelist-index fuzz target, for builds without
// libFuzzer: the target's seeds as they are and under a fixed number of
// deterministic random mutations. Given file names instead of a count, it
// runs those inputs (crashes found by the libFuzzer binary).

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mutate.h"
#include "nodelist_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc > 1 && !std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      const std::string bytes = s.str();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    return 0;
  }
  const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  const std::vector<std::string> seeds = NodelistFuzzSeeds();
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
