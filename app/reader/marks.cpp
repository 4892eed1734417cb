// The marking menu and the actions that mark by position: newer, older,
// all, none, a range, the toggle, and one message or the bookmark.
//
// Each action builds the new marked list in one allocation: an area may
// hold a million messages, and appending them one by one would grow the
// array a few slots at a time.

#include "app/reader/marks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/ui/menus.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/ytag.h"

namespace {

uint32_t message_count(const Area& area) { return area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0; }

uint32_t reading_position(const Area& area) {
  return area.driver ? std::min(area.driver->lastread_index, message_count(area)) : 0;
}

// Appends the numbers at positions first..last of the message list (both
// included, kept inside 1..count), then sorts and drops duplicates.
void mark_positions(Area& area, uint32_t first, uint32_t last) {
  first = std::max(first, 1u);
  last = std::min(last, message_count(area));
  if (first > last) return;
  const int32_t added = static_cast<int32_t>(last - first + 1);
  const int32_t had = area.marked.count;
  uint32_t* numbers = area.marked.SetCount(had + added);
  if (!numbers) return;
  std::memcpy(numbers + had, area.msgnos.numbers + (first - 1), sizeof(uint32_t) * static_cast<size_t>(added));
  area.marked.SortNumbers();
  area.marked.DropDuplicates();
}

void empty_marks(Area& area) {
  area.marked.Clear();
  area.marked.count_mirror = 0;
}

}  // namespace

char* MarkingString() {
  static char text[128];
  return text;
}

void MarkNewer(Area& area) { mark_positions(area, reading_position(area) + 1, message_count(area)); }

void MarkOlder(Area& area) {
  const uint32_t position = reading_position(area);
  if (position > 1) mark_positions(area, 1, position - 1);
}

void MarkAll(Area& area) {
  empty_marks(area);
  mark_positions(area, 1, message_count(area));
}

void UnmarkAll(Area& area) {
  empty_marks(area);
  area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
}

void MarkRange(Area& area) {
  const uint32_t p = static_cast<uint32_t>(area.msgnos.PositionOf(area.bookmark));
  const uint32_t q = reading_position(area);
  // Without a bookmark in the area the range starts at the first message.
  if (p == 0) return mark_positions(area, 1, q);
  mark_positions(area, std::min(p, q), std::max(p, q));
}

void ToggleAllMarks(Area& area) {
  area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
  if (area.marked.count <= 0) {
    empty_marks(area);
    return;
  }
  // The old list is sorted: each number is looked up in it.
  const uint32_t* old_begin = area.marked.numbers;
  const uint32_t* old_end = old_begin + area.marked.count;
  const uint32_t count = message_count(area);
  uint32_t unmarked = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (!std::binary_search(old_begin, old_end, area.msgnos.numbers[i])) ++unmarked;
  YTag fresh;
  if (unmarked) {
    uint32_t* out = fresh.SetCount(static_cast<int32_t>(unmarked));
    if (!out) return;
    for (uint32_t i = 0; i < count; ++i)
      if (!std::binary_search(old_begin, old_end, area.msgnos.numbers[i])) *out++ = area.msgnos.numbers[i];
  }
  empty_marks(area);
  if (unmarked) {
    uint32_t* numbers = area.marked.SetCount(fresh.count);
    if (numbers) std::memcpy(numbers, fresh.numbers, sizeof(uint32_t) * static_cast<size_t>(fresh.count));
  }
}

bool FlipMark(Area& area, uint32_t number) {
  if (number == 0) return false;
  if (area.marked.RemoveNumber(number)) {
    area.marked.count_mirror = area.marked.count;
    return false;
  }
  area.marked.InsertSorted(number);
  return true;
}

void FlipBookmark(Area& area, uint32_t number) { area.bookmark = area.bookmark == number ? 0 : number; }

void MarkMsgs(Area& area, const MsgRecord& msg) {
  YTRACK("MarkMsgs");
  MenuBuilder menu;
  switch (MarkMenu(menu)) {
    case kMarkPersonal:
      std::snprintf(MarkingString(), 128, "\"%s\"", area.context ? area.context->username : "");
      MarkBySearch(area, kMarkSearchPersonal, MarkingString());
      break;
    case kMarkHeader:
      MarkBySearch(area, kMarkSearchHeader, MarkingString());
      break;
    case kMarkText:
      MarkBySearch(area, kMarkSearchText, MarkingString());
      break;
    case kMarkThread:
      MarkThread(area, msg);
      break;
    case kMarkNewer:
      MarkNewer(area);
      break;
    case kMarkOlder:
      MarkOlder(area);
      break;
    case kMarkAll:
      MarkAll(area);
      break;
    case kMarkUnmarkAll:
      UnmarkAll(area);
      break;
    case kMarkRange:
      MarkRange(area);
      break;
    case kMarkToggle:
      ToggleAllMarks(area);
      break;
    default:  // Quit, Esc
      break;
  }
}
