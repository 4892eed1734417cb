#pragma once
// The area a new definition merges with, found through an index of the
// list's areas by echo id and by path rather than by comparing the
// definition with every area before it (a configuration of 10,000 areas
// made 50 million comparisons). The index follows the areas that
// AddAreaDefinition adds and replaces; a list it does not know (another
// list, another count of areas, an area moved by a sort) is indexed anew,
// and every area it names is checked against the list before it is taken.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class AreaDefinitionTarget;
class ymo_area;

class AreaMergeIndex {
 public:
  // The first area of the list, in list order, that is not a separator and
  // has the echo id (when one is given) or the path, board and driver of
  // the definition, names compared ignoring case as strcasecmp compares
  // them; -1 for none.
  int find(const AreaDefinitionTarget& list, const char* echoid, const char* path, uint32_t board, uint32_t format);
  // The area at position has been added or replaced and its driver filled.
  void note(const AreaDefinitionTarget& list, uint32_t position);

 private:
  struct Entry {
    const ymo_area* driver = nullptr;  // only compared: a replaced driver is gone
    bool separator = false;
    std::string echoid, path;  // folded
  };
  // What a position found under a key is to the search.
  enum class Verdict { kTake, kPass, kStale };
  using Positions = std::unordered_map<std::string, std::vector<uint32_t>>;

  bool knows(const AreaDefinitionTarget& list) const;
  void rebuild(const AreaDefinitionTarget& list);
  void add(uint32_t position, const ymo_area& d);
  void remove(uint32_t position);
  // The first position of a key that judge takes; -2 when a position no
  // longer holds the area indexed there, or holds it under another name.
  template <class Judge>
  int first(const Positions& map, const std::string& key, const AreaDefinitionTarget& list, Judge judge) const;

  const AreaDefinitionTarget* list_ = nullptr;
  std::vector<Entry> entries_;  // by list position
  Positions by_echoid_, by_path_;
};
