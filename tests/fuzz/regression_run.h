#pragma once
// The body of every fuzz target's regression run, for builds without
// libFuzzer: given file names, each file is run through the target as it is
// (crashes found by the libFuzzer binary); else the seeds as they are and
// then a number of deterministic mutations of them (the argument, or the
// target's default), taken in turn from a generator started at the target's
// own number, so that every run tries the same inputs.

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

inline int RunFuzzRegression(int argc, char** argv, const std::vector<std::string>& seeds, long default_runs,
                             uint32_t generator_start) {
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
  std::mt19937 rng(generator_start);
  for (long i = 0; i < runs; ++i) {
    std::string s = seeds[static_cast<size_t>(i) % seeds.size()];
    Mutate(s, rng);
    run(s);
  }
  std::printf("%zu seeds and %ld mutations run\n", seeds.size(), runs);
  return 0;
}
