#pragma once
// The deterministic mutations of the fuzz targets' regression runs: byte
// flips, lying lengths and offsets, cuts and insertions, from a seeded
// generator, so that every run tries the same inputs.

#include <cstdint>
#include <random>
#include <string>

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
