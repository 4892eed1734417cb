// The index of the list's areas by echo id and path (area_merge_index.h).

#include "app/config/area_merge_index.h"

#include <strings.h>

#include <cctype>
#include <utility>

#include "app/config/area_definition_target.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"

namespace {

// As strcasecmp folds: byte by byte, through the locale's tolower.
std::string folded(const char* text) {
  std::string out(text ? text : "");
  // tolower is defined only for unsigned char values and EOF, so a byte above 127 must not reach
  // it as a negative char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The merge target the slow way, each area compared in list order: what
// the index stands for, and the answer should the index fail to settle.
int find_by_walk(const AreaDefinitionTarget& list, const char* echoid, const char* path, uint32_t board,
                 uint32_t format) {
  for (uint32_t i = 0; i < list.area_count(); ++i) {
    const ymo_area& d = list.area_driver(i);
    if (d.format == kFormatSeparator) continue;
    if (echoid[0] && strcasecmp(d.echoid(), echoid) == 0) return static_cast<int>(i);
    if (strcasecmp(d.path(), path) == 0 && d.board == board && SameMsgBaseDriver(d.format, format))
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Compares only the address and the count, so areas reordered within the same list pass here;
// first() notices those when the driver at a position differs from the one recorded.
bool AreaMergeIndex::knows(const AreaDefinitionTarget& list) const {
  return list_ == &list && entries_.size() == list.area_count();
}

void AreaMergeIndex::rebuild(const AreaDefinitionTarget& list) {
  list_ = &list;
  // add() writes into an existing entry, so the vector gets its full size before the loop.
  entries_.assign(list.area_count(), Entry{});
  by_echoid_.clear();
  by_path_.clear();
  for (uint32_t i = 0; i < list.area_count(); ++i) add(i, list.area_driver(i));
}

void AreaMergeIndex::add(uint32_t position, const ymo_area& d) {
  Entry& e = entries_[position];
  e.driver = &d;
  e.separator = d.format == kFormatSeparator;
  // A separator keeps its entry, so that entries_ still lines up with the list, but enters neither
  // map; remove() relies on the flag to skip the maps.
  if (e.separator) return;
  e.echoid = folded(d.echoid());
  e.path = folded(d.path());
  // Positions stay in list order: an area replaced in place goes back
  // among the others where it stood.
  for (auto [map, key] : {std::pair{&by_echoid_, &e.echoid}, std::pair{&by_path_, &e.path}}) {
    std::vector<uint32_t>& at = (*map)[*key];
    // Keeps the positions ascending, which lets first() stop at the earliest match: putting 5 back
    // into {2, 9} gives {2, 5, 9}. During a rebuild positions arrive in rising order and land at
    // the end.
    auto it = at.begin();
    while (it != at.end() && *it < position) ++it;
    at.insert(it, position);
  }
}

// Works from the keys stored in the entry and never reads through driver, because the area
// recorded there may already have been replaced.
void AreaMergeIndex::remove(uint32_t position) {
  Entry& e = entries_[position];
  if (e.driver && !e.separator)
    for (auto [map, key] : {std::pair{&by_echoid_, &e.echoid}, std::pair{&by_path_, &e.path}}) {
      auto found = map->find(*key);
      if (found == map->end()) continue;
      std::vector<uint32_t>& at = found->second;
      for (auto it = at.begin(); it != at.end(); ++it)
        if (*it == position) {
          at.erase(it);
          break;
        }
      if (at.empty()) map->erase(found);
    }
  e = Entry{};
}

template <class Judge>
int AreaMergeIndex::first(const Positions& map, const std::string& key, const AreaDefinitionTarget& list,
                          Judge judge) const {
  const auto found = map.find(key);
  if (found == map.end()) return -1;
  for (uint32_t position : found->second) {
    if (position >= list.area_count() || &list.area_driver(position) != entries_[position].driver) return -2;
    const ymo_area& d = list.area_driver(position);
    if (d.format == kFormatSeparator) return -2;
    switch (judge(d)) {
      case Verdict::kTake: return static_cast<int>(position);
      case Verdict::kStale: return -2;
      case Verdict::kPass: break;
    }
  }
  return -1;
}

int AreaMergeIndex::find(const AreaDefinitionTarget& list, const char* echoid, const char* path, uint32_t board,
                         uint32_t format) {
  echoid = echoid ? echoid : "";
  path = path ? path : "";
  const std::string echo_key = folded(echoid);
  const std::string path_key = folded(path);
  // Each area found is compared again as the list holds it now.
  auto same_echoid = [&](const ymo_area& d) {
    return strcasecmp(d.echoid(), echoid) == 0 ? Verdict::kTake : Verdict::kStale;
  };
  auto same_base = [&](const ymo_area& d) {
    if (strcasecmp(d.path(), path) != 0) return Verdict::kStale;
    // Areas may share a path yet differ in board or driver, so a mismatch there moves on to the
    // next position instead of calling the index stale.
    return d.board == board && SameMsgBaseDriver(d.format, format) ? Verdict::kTake : Verdict::kPass;
  };
  // The first pass uses an index that knows() accepts as it is; if a position proves stale, the
  // second rebuilds unconditionally and searches again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0 || !knows(list)) rebuild(list);
    const int by_echo = echoid[0] ? first(by_echoid_, echo_key, list, same_echoid) : -1;
    const int by_path = first(by_path_, path_key, list, same_base);
    if (by_echo == -2 || by_path == -2) continue;
    if (by_echo < 0) return by_path;
    // The lower position wins, as in the walk: echo id at 7 and path at 3 give 3.
    return by_path < 0 || by_echo < by_path ? by_echo : by_path;
  }
  return find_by_walk(list, echoid, path, board, format);
}

void AreaMergeIndex::note(const AreaDefinitionTarget& list, uint32_t position) {
  const size_t known = entries_.size();
  // With 5 entries, position 5 and a list of 6 is an append; position 2 and a list still of 5 is a
  // replacement. Anything else rebuilds.
  const bool appended = position == known && list.area_count() == known + 1;
  const bool replaced = position < known && list.area_count() == known;
  if (list_ != &list || !(appended || replaced)) {
    rebuild(list);
    return;
  }
  if (appended)
    entries_.emplace_back();
  else
    remove(position);
  add(position, list.area_driver(position));
}
