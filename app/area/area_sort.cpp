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

int64_t type_rank(const Area& a) { return g_config ? AreaTypeRank(a.driver->type) : 0; }

class AreaOrder {
 public:
  AreaOrder(const std::string& spec, uint8_t markset) : spec_(spec), markset_(markset) {
    for (char& c : spec_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }

  // <0 when a goes before b.
  int compare(const Area& a, const Area& b) const {
    bool reverse = false;
    for (size_t pos = 0; pos < spec_.size(); ++pos) {
      const char letter = spec_[pos];
      if (letter == '+' || letter == '-') {
        reverse = letter == '-';
        continue;
      }
      const Area& x = reverse ? b : a;
      const Area& y = reverse ? a : b;
      int r = letter == 'G' ? group_order(a, b, x, y, pos, reverse) : key(letter, x, y, reverse);
      if (r != 0) return r;
    }
    return 0;
  }

 private:
  int key(char letter, const Area& x, const Area& y, bool reverse) const {
    const ymo_area& dx = *x.driver;
    const ymo_area& dy = *y.driver;
    switch (letter) {
      case 'A': return dx.aka.compare(dy.aka);
      case 'B': return three_way(dx.board, dy.board);
      case 'D': return strcasecmp(dx.description(), dy.description());
      case 'E': return strcasecmp(dx.echoid(), dy.echoid());
      case 'F':
        if (!arealist_search_text[0]) return 0;
        return first_if(find_nocase(arealist_search_text, dx.echoid()) != nullptr,
                        find_nocase(arealist_search_text, dy.echoid()) != nullptr);
      case 'M': return first_if(AreaCatalog::InMarkSet(x, markset_), AreaCatalog::InMarkSet(y, markset_));
      case 'O': return three_way(dx.number, dy.number);
      case 'P': return first_if(x.pmlist.count != 0, y.pmlist.count != 0);
      case 'T': return three_way(type_rank(x), type_rank(y));
      case 'U':
        // In the given order areas without unread messages go last; reversed,
        // the plain descending order puts them last by itself.
        if (reverse) return three_way(x.unread(), y.unread());
        return three_way(x.unread() ? x.unread() : kAfterAll, y.unread() ? y.unread() : kAfterAll);
      case 'X': return three_way(dx.format, dy.format);
      case 'Y': return first_if(x.unread() != 0, y.unread() != 0);
      case 'Z': return strcasecmp(dx.path(), dy.path());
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
  int group_order(const Area& a, const Area& b, const Area& x, const Area& y, size_t pos, bool reverse) const {
    const bool keep_zero_for_separator = t_before(pos);
    auto value = [&](const Area& area) -> int64_t {
      int64_t v = area.driver->group;
      if (v == 0 && !(keep_zero_for_separator && area.is_separator() != reverse)) v = kAfterAll;
      return v;
    };
    const int64_t vx = value(x);
    const int64_t vy = value(y);
    if ((x.is_separator() || y.is_separator()) && vx == vy) {
      if (t_after(pos)) {
        int r = three_way(type_rank(x), type_rank(y));
        if (r != 0) return r;
      }
      return first_if(a.is_separator(), b.is_separator());
    }
    return three_way(vx, vy);
  }

  std::string spec_;
  uint8_t markset_;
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
  AreaOrder order(given, curmarkset);
  auto before = [&order](const Area* a, const Area* b) { return order.compare(*a, *b) < 0; };
  // The list is sorted again at several points of the start (and after each
  // rescan) where mostly nothing has moved: one pass that finds it in order
  // costs a tenth of the sort, and a stable sort would leave it as it is.
  if (std::is_sorted(areas + first, areas + end, before)) return;
  std::stable_sort(areas + first, areas + end, before);
}
