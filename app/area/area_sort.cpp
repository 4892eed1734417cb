// Sorting the area list by an order of letters. Each letter is one
// key; the first key that finds a difference decides. "-" reverses the keys
// that follow it (the two areas are compared the other way round), "+"
// restores the given order; case does not matter and other characters are
// ignored.
//
//   A own address    B board       D description   E echo id
//   F areas whose echo id holds the area list's search text first
//   G group (see group_order)      M areas in the current mark set first
//   O area number    P areas with personal mail first
//   T configured rank of the area type               U unread count
//   X format bit     Y areas with unread messages first   Z path

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/keywords_areas.h"
#include "app/core/run_values.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

constexpr int64_t kAfterAll = 0x7FFFFFFF;

int three_way(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// An area that has the property comes first.
int first_if(bool a, bool b) { return a == b ? 0 : a ? -1 : 1; }

// What the keys read of an area, gathered once per sort: the comparisons
// of a sort of thousands of areas then read neither the areas nor their
// drivers, each compared many times.
struct AreaView {
  Area* area;
  const ftn_node_address* aka = nullptr;
  const char* echoid = "";
  const char* description = "";
  const char* path = "";
  int64_t board = 0, number = 0, format = 0, group = 0, type_rank = 0;
  int32_t unread;
  bool separator, personal, marked, found = false;

  AreaView(Area* a, uint8_t markset)
      : area(a),
        unread(a->unread()),
        separator(a->is_separator()),
        personal(a->pmlist.count != 0),
        marked(AreaCatalog::InMarkSet(*a, markset)) {
    if (!a->driver) return;
    const ymo_area& d = *a->driver;
    aka = &d.aka;
    echoid = d.echoid();
    description = d.description();
    path = d.path();
    board = d.board;
    number = d.number;
    format = d.format;
    group = d.group;
    type_rank = g_config ? AreaTypeRank(d.type) : 0;
    found = arealist_search_text[0] && find_nocase(arealist_search_text, echoid) != nullptr;
  }
};

class AreaOrder {
 public:
  explicit AreaOrder(const std::string& spec) : spec_(spec) {
    for (char& c : spec_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }

  // <0 when a goes before b.
  int compare(const AreaView& a, const AreaView& b) const {
    bool reverse = false;
    for (size_t pos = 0; pos < spec_.size(); ++pos) {
      const char letter = spec_[pos];
      if (letter == '+' || letter == '-') {
        reverse = letter == '-';
        continue;
      }
      const AreaView& x = reverse ? b : a;
      const AreaView& y = reverse ? a : b;
      int r = letter == 'G' ? group_order(a, b, x, y, pos, reverse) : key(letter, x, y, reverse);
      if (r != 0) return r;
    }
    return 0;
  }

 private:
  static int key(char letter, const AreaView& x, const AreaView& y, bool reverse) {
    switch (letter) {
      case 'A': return x.aka && y.aka ? x.aka->compare(*y.aka) : first_if(x.aka != nullptr, y.aka != nullptr);
      case 'B': return three_way(x.board, y.board);
      case 'D': return strcasecmp(x.description, y.description);
      case 'E': return strcasecmp(x.echoid, y.echoid);
      case 'F': return first_if(x.found, y.found);
      case 'M': return first_if(x.marked, y.marked);
      case 'O': return three_way(x.number, y.number);
      case 'P': return first_if(x.personal, y.personal);
      case 'T': return three_way(x.type_rank, y.type_rank);
      case 'U':
        // In the given order areas without unread messages go last; reversed,
        // the plain descending order puts them last by itself.
        if (reverse) return three_way(x.unread, y.unread);
        return three_way(x.unread ? x.unread : kAfterAll, y.unread ? y.unread : kAfterAll);
      case 'X': return three_way(x.format, y.format);
      case 'Y': return first_if(x.unread != 0, y.unread != 0);
      case 'Z': return strcasecmp(x.path, y.path);
      default: return 0;
    }
  }

  bool t_before(size_t pos) const { return spec_.find('T') < pos; }
  bool t_after(size_t pos) const { return spec_.find('T', pos + 1) != std::string::npos; }

  // Areas without a group go behind every group, except that after a T the
  // separators without a group (given order), or the other areas without
  // one (reversed), stay in front. Between a separator and an area of the
  // same group value, a G before a T lets the type ranks decide first, and
  // then the separator goes first whatever the direction, so that it keeps
  // heading its block.
  int group_order(const AreaView& a, const AreaView& b, const AreaView& x, const AreaView& y, size_t pos,
                  bool reverse) const {
    const bool keep_zero_for_separator = t_before(pos);
    auto value = [&](const AreaView& area) -> int64_t {
      int64_t v = area.group;
      if (v == 0 && !(keep_zero_for_separator && area.separator != reverse)) v = kAfterAll;
      return v;
    };
    const int64_t vx = value(x);
    const int64_t vy = value(y);
    if ((x.separator || y.separator) && vx == vy) {
      if (t_after(pos)) {
        int r = three_way(x.type_rank, y.type_rank);
        if (r != 0) return r;
      }
      return first_if(a.separator, b.separator);
    }
    return three_way(vx, vy);
  }

  std::string spec_;
};

}  // namespace

void AreaCatalog::SortAreas(const char* spec, int first, int end) {
  YTRACK("SortAreas");
  std::string given = spec ? spec : (g_config ? g_config->arealist_sort : "");
  copy_bounded(sortspec, given.c_str(), sizeof sortspec);
  if (given.empty() || !areas) return;
  const int n = static_cast<int>(count);
  if (end < 0 || end > n) end = n;
  if (first < 0) first = 0;
  if (first >= end) return;
  AreaOrder order(given);
  std::vector<AreaView> views;
  views.reserve(static_cast<size_t>(end - first));
  for (int i = first; i < end; ++i) views.emplace_back(areas[i], curmarkset);
  std::vector<const AreaView*> sorted;
  sorted.reserve(views.size());
  for (const AreaView& v : views) sorted.push_back(&v);
  auto before = [&order](const AreaView* a, const AreaView* b) { return order.compare(*a, *b) < 0; };
  // The list is sorted again at several points of the start (and after each
  // rescan) where mostly nothing has moved: one pass that finds it in order
  // costs a tenth of the sort, and a stable sort would leave it as it is.
  if (std::is_sorted(sorted.begin(), sorted.end(), before)) return;
  std::stable_sort(sorted.begin(), sorted.end(), before);
  for (size_t i = 0; i < sorted.size(); ++i) areas[first + static_cast<int>(i)] = sorted[i]->area;
}
