// The area selection screen's type-ahead: every printable key the command
// table does not take goes into the typed text (shown behind the title), and
// the bar goes to the area it names: by row number, by board number while
// the board numbers are shown, else by echo id (beginning with the text, or
// holding it). A text search sorts the list again, so that a sort
// order with "F" puts the matching areas first. Also the two jumps
// that search forward from the bar: to the next area of the current mark set
// and to the next area holding the typed text.

#include <cstdlib>
#include <string>

#include "app/area/area_list.h"
#include "app/core/run_values.h"
#include "app/screens/arealist.h"
#include "app/ui/ui_colours.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

bool begins_with(const char* text, const char* start) { return find_nocase(start, text) == text; }
bool holds(const char* text, const char* part) { return find_nocase(part, text) != nullptr; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(const char* text) {
  for (const char* p = text; *p; ++p)
    if (!is_digit(*p)) return false;
  return true;
}

// The first index from..to (inclusive) that is no separator and passes test.
template <class Test>
bool find_area(uint32_t from, uint32_t to, Test test, uint32_t& found) {
  for (uint32_t i = from; i <= to && i < g_area_catalog->count; ++i) {
    const Area& a = *g_area_catalog->areas[i];
    if (!a.is_separator() && test(a)) {
      found = i;
      return true;
    }
  }
  return false;
}

// The first index in list order whose area passes test, or -1.
template <class Test>
int32_t first_area(Test test) {
  for (uint32_t i = 0; i < g_area_catalog->count; ++i)
    if (test(*g_area_catalog->areas[i])) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

// ---- the jumps ---------------------------------------------------------------------------

void YPickArealist::next_marked() {
  if (empty()) return;
  const int set = g_area_catalog->curmarkset;
  auto in_set = [set](const Area& a) { return AreaCatalog::InMarkSet(a, set); };
  uint32_t found = current_index;
  if (!find_area(current_index + 1, last_index, in_set, found)) find_area(0, current_index, in_set, found);
  current_index = skip_separators(found);
  center_bar();
}

void YPickArealist::next_match() {
  if (empty()) return;
  auto matches = [](const Area& a) { return holds(a.echoid(), arealist_search_text); };
  uint32_t found = current_index;
  if (!find_area(current_index + 1, last_index, matches, found)) find_area(0, current_index, matches, found);
  current_index = skip_separators(found);
  center_bar();
}

// ---- the typed search ----------------------------------------------------------------------

uint32_t YPickArealist::sort_keeping(const char* echoid) {
  const std::string spec = g_area_catalog->sortspec;
  const std::string echo = echoid;
  SortAreas(spec.c_str());
  NumberAreaRows();
  const int index = AreaIndexByEcho(echo.c_str());
  return index >= 0 ? static_cast<uint32_t>(index) : current_index;
}

void YPickArealist::move_bar_to(uint32_t target) {
  if (target != current_index) draw_row(current_index, current_row, 0);
  const uint32_t top = top_index();
  if (target >= top && target - top <= last_row) {
    current_row = target - top;
    current_index = target;
    display_page();
  } else {
    current_index = target;
    center_bar();
  }
}

int YPickArealist::typed_search(KeyCode k) {
  const bool backspace = k == kKeyBackspace;
  const char ch = static_cast<char>(k & 0xFF);
  if (empty() || k >= 0xFE00 || (!backspace && (static_cast<uint8_t>(ch) < 32 || typed_length >= typed_max))) {
    macro_or_sound();
    return 1;
  }

  char* text = arealist_search_text;
  if (backspace) {
    if (typed_length > 0) text[--typed_length] = '\0';
  } else {
    text[typed_length++] = ch == ' ' ? '_' : to_upper_cp437(ch);
    text[typed_length] = '\0';
  }
  print_title();

  uint32_t target = current_index;
  if (typed_length == 0) {
    const std::string under_bar = g_area_catalog->areas[current_index]->echoid();
    target = sort_keeping(under_bar.c_str());
    move_bar_to(skip_separators(target));
    return 1;
  }

  const unsigned long value = std::strtoul(text, nullptr, 10);
  const bool by_board = UiSwitch(kSwitchAreaList) && (text[1] == '\0' || is_digit(text[1]));
  if (value != 0 && (by_board || all_digits(text))) {
    int32_t found = -1;
    if (by_board) {
      found = first_area([value](const Area& a) { return a.driver->board == value; });
    } else if (value <= g_area_catalog->count) {
      found = AreaIndexOfRowNumber(static_cast<uint32_t>(value));
      if (found < 0) return 1;
    }
    if (found >= 0) {
      move_bar_to(skip_separators(static_cast<uint32_t>(found)));
      return 1;
    }
  }

  int32_t found = first_area([text](const Area& a) { return begins_with(a.echoid(), text); });
  if (found < 0) found = first_area([text](const Area& a) { return holds(a.echoid(), text); });
  if (found < 0) return 1;
  const std::string echoid = g_area_catalog->areas[found]->echoid();
  target = sort_keeping(echoid.c_str());
  move_bar_to(skip_separators(target));
  return 1;
}
