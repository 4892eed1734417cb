#pragma once
// The deterministic mutations of the fuzz targets' regression runs: byte
// flips, lying lengths and offsets, cuts and insertions, from a seeded
// generator, so that every run tries the same inputs; and the regression
// run's main, which feeds them to the target.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline void Mutate(std::string& s, std::mt19937& rng) {
  static const uint32_t kInteresting[] = {0, 1, 7, 8, 76, 1024, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
  int edits = 1 + static_cast<int>(rng() % 8);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    size_t at = rng() % s.size();
    switch (rng() % 6) {
      case 0: s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8))); break;
      case 1: s[at] = static_cast<char>(rng()); break;
      case 2: {
        uint32_t v = kInteresting[rng() % (sizeof kInteresting / sizeof kInteresting[0])];
        for (int i = 0; i < 4 && at + i < s.size(); ++i) s[at + i] = static_cast<char>(v >> (8 * i));
        break;
      }
      case 3: s.resize(at); break;
      case 4: s.insert(at, std::string(1 + rng() % 16, static_cast<char>(rng()))); break;
      default: s.erase(at, 1 + rng() % 16); break;
    }
  }
}

// The regression run: given file names (inputs the libFuzzer binary found),
// those inputs as they are; otherwise every seed, then a count of mutations
// of them (the first argument, else default_runs) from a generator seeded
// with rng_seed, and a closing line with both counts.
inline int RunFuzzRegression(int argc, char** argv, const std::vector<std::string>& seeds, long default_runs,
                             uint32_t rng_seed) {
  auto run = [](const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
  if (argc > 1 && !std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      run(bytes.str());
    }
    return 0;
  }
  const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : default_runs;
  for (const std::string& s : seeds) run(s);
  std::mt19937 rng(rng_seed);
  for (long i = 0; i < runs; ++i) {
    std::string s = seeds[static_cast<size_t>(i) % seeds.size()];
    Mutate(s, rng);
    run(s);
  }
  std::printf("%zu seeds and %ld mutations run\n", seeds.size(), runs);
  return 0;
}
