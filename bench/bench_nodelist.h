#pragma once
// The benchmarks' Version 7 nodelist index (mkbench writes it into
// nodelist/ of the data directory; the lookup figure searches it): 50,000
// nodes of zone 2, 250 nets of 200 nodes, each with a sysop name of its
// own made from a first and a last name and the node's number.

#include <cstdint>
#include <string>

namespace bench {

constexpr int kNodelistNodes = 50000;
constexpr int kNodesPerNet = 200;

inline std::string NodelistSysop(int i) {
  static const char* const kFirst[] = {"Alex", "Boris", "Clara", "Dmitri", "Elena", "Frank", "Greta", "Hugo",
                                       "Irina", "Jan", "Karl", "Lena", "Marek", "Nina", "Oleg", "Petra"};
  static const char* const kLast[] = {"Ivanov", "Smith", "Novak", "Berg", "Kowalski", "Meyer", "Petrov", "Jensen",
                                      "Horvat", "Rossi", "Dubois", "Larsen", "Popescu", "Virtanen", "Silva", "Weber"};
  return std::string(kFirst[i % 16]) + " " + kLast[(i / 16) % 16] + std::to_string(i);
}

inline uint16_t NodelistNet(int i) { return static_cast<uint16_t>(5000 + i / kNodesPerNet); }
inline uint16_t NodelistNode(int i) { return static_cast<uint16_t>(1 + i % kNodesPerNet); }

}  // namespace bench
