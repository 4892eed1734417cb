#pragma once
// Stand-in for the message attribute set until the message record's header
// is in: the same type and names, reduced to what the configuration uses.

#include <cstdint>

enum msg_attr : int { kAttrLoc = 8 };

struct msg_attribute_set {
  uint32_t word[2];

  bool has(msg_attr a) const { return (word[a >> 5] >> (a & 31)) & 1u; }
  void set(msg_attr a) { word[a >> 5] |= 1u << (a & 31); }
  void clear(msg_attr a) { word[a >> 5] &= ~(1u << (a & 31)); }
};

inline bool AttrEqual(const msg_attribute_set& a, const msg_attribute_set& b) {
  return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}
