// The pick-list class: its run loop, the key table of the bar's movements,
// the movements themselves and the drawing of a page. BrowseList, the same
// loop over a record and callbacks, is in winpick_browse.cpp.
//
// Every movement keeps current_row <= last_row and current_row <=
// current_index, so that the view's top never lies before item 0 and the bar
// never leaves the window, also where the list ends or begins with items that
// cannot be selected.

#include "yall/winpick.h"

#include <algorithm>

#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

PickListHelpHooks pick_list_help;

namespace {

struct MovementKey {
  KeyCode key;
  void (ywinpick::*movement)();
};

const MovementKey kMovementKeys[] = {
    {kKeyHome, &ywinpick::cursor_home},      {kKeyUp, &ywinpick::cursor_up},
    {kKeyPgUp, &ywinpick::page_up},          {kKeyEnd, &ywinpick::cursor_end},
    {kKeyDown, &ywinpick::cursor_down},      {kKeyPgDn, &ywinpick::page_down},
    {kKeyCtrlUp, &ywinpick::scroll_view_up}, {kKeyCtrlDown, &ywinpick::scroll_view_down},
};

}  // namespace

// ---- the run loop ------------------------------------------------------------------

int ywinpick::run() {
  ScreenLayout layout(
      [](void* list) {
        auto* self = static_cast<ywinpick*>(list);
        if (self->follows_resize) self->relayout();
      },
      this);
  layout_ = &layout;
  built_row_ = row;
  built_column_ = column;
  built_height_ = height;
  built_width_ = width;
  open_view();
  const bool pushed =
      help_category != 0 && pick_list_help.push && pick_list_help.push(static_cast<int32_t>(help_category)) == 0;
  if (!empty() && !selectable(current_index)) cursor_down();
  uint32_t laid_out = keyboard_state.screen_resizes;
  do {
    // A screen opened from the list (or a prompt over it) took the resize.
    if (follows_resize && laid_out != keyboard_state.screen_resizes) {
      laid_out = keyboard_state.screen_resizes;
      keyboard_state.resize_pending = 0;
      relayout();
    }
    update_status();
    KeyCode k;
    const int reading = 1 | (follows_resize ? kReadResize : 0);
    while ((k = ReadKey(reading)) == kKeyIdleTick || k == kKeyResize) {
      key = k;
      if (k == kKeyResize) {
        laid_out = keyboard_state.screen_resizes;
        relayout();
      } else {
        on_key();
      }
    }
    key = k;
  } while (handle_key());
  if (pushed && pick_list_help.pop) pick_list_help.pop();
  close_view();
  layout_ = nullptr;
  return 0;
}

void ywinpick::relayout_below() {
  if (layout_)
    layout_->relayout_below();
  else if (relayout_base_windows)
    relayout_base_windows();
}

void ywinpick::relayout() {
  close_view();
  relayout_below();
  const int frame = box == 5 ? 0 : 1;
  int r1 = built_row_, c1 = built_column_;
  int r2 = r1 + static_cast<int>(built_height_) + 2 * frame - 1;
  int c2 = c1 + static_cast<int>(built_width_) + 2 * frame - 1;
  FitRectToScreen(r1, c1, r2, c2);
  const VideoState& v = Video();
  row = r1;
  column = c1;
  height = static_cast<uint32_t>(std::max(std::min(r2, v.rows - 1) - r1 + 1 - 2 * frame, 1));
  width = static_cast<uint32_t>(std::max(std::min(c2, v.columns - 1) - c1 + 1 - 2 * frame, 1));
  fit_rows();
  open_view();
}

void ywinpick::fit_rows() {
  if (height < 1) height = 1;
  const uint32_t items = empty() ? 0 : last_index + 1;
  last_row = items ? std::min(height, items) - 1 : 0;
  current_row = std::min({current_row, last_row, current_index});
}

int ywinpick::handle_key() {
  for (const MovementKey& m : kMovementKeys) {
    if (m.key != key) continue;
    // A list without items has nothing to move and nothing to prepare.
    if (!empty()) {
      before_move();
      (this->*m.movement)();
    }
    keep_running = 1;
    return keep_running;
  }
  keep_running = on_key() ? 1 : 0;
  return keep_running;
}

void ywinpick::scroll_rows(int dir) { ScrollWindow(1, dir); }

// ---- selectable items --------------------------------------------------------------

bool ywinpick::selectable(uint32_t index) {
  return !empty() && index >= first_index && index <= last_index && can_select(index);
}

bool ywinpick::find_forward(uint32_t from, uint32_t to, uint32_t& found) {
  if (from > to) return false;
  for (uint32_t i = from;; ++i) {
    if (selectable(i)) {
      found = i;
      return true;
    }
    if (i == to) return false;
  }
}

bool ywinpick::find_backward(uint32_t from, uint32_t to, uint32_t& found) {
  if (from < to) return false;
  for (uint32_t i = from;; --i) {
    if (selectable(i)) {
      found = i;
      return true;
    }
    if (i == to) return false;
  }
}

void ywinpick::turn_back(void (ywinpick::*movement)()) {
  if (turning_back_) {
    // Nothing in the list can be selected: the bar stays where the walk
    // ended, and the row it left blank by scrolling is filled.
    display_line(0);
    return;
  }
  turning_back_ = true;
  (this->*movement)();
  turning_back_ = false;
}

// ---- line by line ----------------------------------------------------------------

void ywinpick::cursor_up() {
  if (!empty()) {
    bool stopped = false;
    while (current_index > first_index) {
      draw_row(current_index, current_row, 0);
      // scroll_rows still sees the old index.
      if (current_row > 0)
        --current_row;
      else
        scroll_rows(0);
      --current_index;
      if (selectable(current_index)) {
        show_bar();
        stopped = true;
        break;
      }
    }
    if (!stopped) {
      if (wrap)
        cursor_end();
      else if (!selectable(current_index))
        turn_back(&ywinpick::cursor_down);
    }
  }
  direction = -1;
}

void ywinpick::cursor_down() {
  if (!empty()) {
    bool stopped = false;
    while (current_index < last_index) {
      draw_row(current_index, current_row, 0);
      // scroll_rows already sees the new index.
      ++current_index;
      if (current_row < last_row)
        ++current_row;
      else
        scroll_rows(1);
      if (selectable(current_index)) {
        show_bar();
        stopped = true;
        break;
      }
    }
    if (!stopped) {
      if (wrap)
        cursor_home();
      else if (!selectable(current_index))
        turn_back(&ywinpick::cursor_up);
    }
  }
  direction = 1;
}

// ---- the ends ------------------------------------------------------------------------

void ywinpick::cursor_home() {
  uint32_t s;
  if (!empty() && current_index > first_index && find_forward(first_index, current_index - 1, s)) {
    if (current_index == current_row) {
      // The view starts at item 0: only the bar moves.
      draw_row(current_index, current_row, 0);
      current_index = current_row = s;
      show_bar();
    } else {
      // The view starts at item 0 again, unless the first selectable item
      // lies below the first page.
      current_index = s;
      current_row = std::min(s, last_row);
      display_page();
    }
  }
  direction = -1;
}

uint32_t ywinpick::row_ending_at(uint32_t s, uint32_t end_row) const {
  const uint32_t after = last_index - s;
  // When more items follow s than the view holds below the end row, s goes
  // to the end row itself: the view cannot reach the last index and show s.
  const uint32_t r = after <= end_row ? end_row - after : end_row;
  return std::min(r, s);
}

void ywinpick::cursor_end() {
  uint32_t s;
  if (!empty() && find_backward(last_index, first_index, s)) {
    if (s > current_index) {
      if (static_cast<uint64_t>(top_index()) + last_row >= last_index) {
        // The view reaches the last index: only the bar moves.
        draw_row(current_index, current_row, 0);
        current_row += s - current_index;
        current_index = s;
        show_bar();
      } else {
        // The view ends at the last index; when fewer than last_row items
        // follow the current one, it starts at the former current item.
        const uint32_t end_row = std::min(last_index - current_index, last_row);
        current_index = s;
        current_row = row_ending_at(s, end_row);
        display_page();
      }
    } else if (current_row != last_row && last_index > last_row) {
      current_index = s;
      current_row = row_ending_at(s, last_row);
      display_page();
    }
  }
  direction = 1;
}

// ---- page by page ----------------------------------------------------------------------

void ywinpick::page_up() {
  if (!empty()) {
    const uint32_t top = top_index();
    const uint32_t from = std::max(top, first_index);
    uint32_t s;
    if (current_index > from && find_forward(from, current_index - 1, s)) {
      draw_row(current_index, current_row, 0);
      current_row = s - top;
      current_index = s;
      show_bar();
    } else if (top != 0) {
      // With the bar on row 0, the former top item ends on the last row.
      const uint32_t new_top = current_index > last_row ? current_index - last_row : 0;
      current_index = new_top;
      current_row = 0;
      if (current_index < first_index) {
        current_row = std::min(first_index - new_top, last_row);
        current_index = first_index;
      }
      display_page();
      if (!selectable(current_index)) cursor_down();
    }
  }
  direction = -1;
}

void ywinpick::page_down() {
  if (!empty()) {
    const uint32_t top = top_index();
    const uint32_t bottom =
        static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(top) + last_row, last_index));
    uint32_t s;
    if (bottom > current_index && find_backward(bottom, current_index + 1, s)) {
      draw_row(current_index, current_row, 0);
      current_row = s - top;
      current_index = s;
      show_bar();
    } else if (current_index < last_index) {
      // With the bar on the last row, the former bottom item becomes the
      // view's top.
      const uint64_t target = static_cast<uint64_t>(current_index) + 2ull * last_row - current_row;
      if (target <= last_index) {
        current_index = static_cast<uint32_t>(target);
        current_row = last_row;
      } else {
        current_row = std::min(last_index - current_index, last_row);
        current_index = last_index;
      }
      display_page();
      if (!selectable(current_index)) cursor_up();
    }
  }
  direction = 1;
}

// ---- the view under a fixed bar --------------------------------------------------------

void ywinpick::scroll_view_up() {
  if (!empty() && current_index > current_row) {
    const uint32_t old = current_index;
    const uint32_t old_row = current_row;
    do {
      --current_index;
    } while (current_index > current_row && !selectable(current_index));
    if (!selectable(current_index)) {
      // The view reached item 0: the bar moves forward to the nearest
      // selectable item instead.
      uint32_t s;
      if (find_forward(current_index, old, s)) {
        current_index = s;
        current_row = std::min(s, last_row);
      } else {
        current_index = old;
      }
    }
    // The bar may come back to the same item on another row.
    if (current_index != old || current_row != old_row) display_page();
  }
  direction = -1;
}

void ywinpick::scroll_view_down() {
  if (!empty()) {
    const uint32_t old = current_index;
    const uint32_t old_row = current_row;
    for (;;) {
      if (current_index < last_index) {
        ++current_index;
        if (selectable(current_index)) break;
        continue;
      }
      // At the last index the bar goes back to the previous selectable
      // item, its row kept (or as far up as that item allows).
      uint32_t s;
      if (current_index > first_index && find_backward(current_index - 1, first_index, s)) {
        current_index = s;
        current_row = std::min(current_row, s);
      } else {
        current_index = old;
      }
      break;
    }
    if (current_index != old || current_row != old_row) display_page();
  }
  direction = 1;
}

// ---- drawing ----------------------------------------------------------------------------

void ywinpick::display_line(int selected) { draw_row(current_index, current_row, selected); }

void ywinpick::show_bar() {
  SetWindowCursor(static_cast<int>(current_row), 0);
  display_line(1);
}

// The row across the list's width, cut at the window's interior.
void ywinpick::fill_row(uint32_t r, uint32_t attribute, int character) {
  const WindowRecord* w = window_manager.active;
  if (!w || r >= static_cast<uint32_t>(WindowRows(w))) return;
  const uint32_t columns = std::min(width, static_cast<uint32_t>(WindowColumns(w)));
  if (columns) WindowFillRun(static_cast<int>(r), 0, static_cast<int>(attribute), character, static_cast<int>(columns));
}

void ywinpick::display_page() {
  const uint32_t top = top_index();
  uint32_t i = 0;
  if (!empty() && top <= last_index)
    for (; i <= last_row && i <= last_index - top; ++i) draw_row(top + i, i, i == current_row);
  if (i <= last_row) {
    const int set = box >= 0 && box < kBoxSetCount ? box : 0;
    fill_row(i, border_attr, BoxCharSets[set][kBoxTop]);
    // The window's height bounds the blank rows, whatever last_row says.
    const WindowRecord* w = window_manager.active;
    const uint32_t rows = w ? static_cast<uint32_t>(WindowRows(w)) : 0;
    for (++i; i <= last_row && i < rows; ++i) fill_row(i, window_attr, ' ');
  }
  SetWindowCursor(static_cast<int>(current_row), 0);
}

void ywinpick::place_cursor(int mode) {
  if (empty()) {
    current_index = current_row = 0;
  } else if (last_row < last_index) {
    const uint32_t lr = last_row;
    const uint32_t cur = current_index;
    const uint32_t q = lr / 4;
    const uint32_t rest = cur <= last_index ? last_index - cur : 0;
    uint32_t r = current_row;
    switch (mode) {
      case 0:
      case 1:
      case -1: {
        const uint32_t target = mode == 0 ? lr / 2 : mode == 1 ? q : 3 * q;
        r = cur > target ? target : cur;
        // Lower when too few items follow to fill the view below the bar.
        if (rest <= r || static_cast<uint64_t>(r) + rest < lr) r = lr - rest;
        break;
      }
      case 2:
        r = rest > lr ? 0 : lr - rest;
        break;
      case -2:
        r = lr;
        break;
      default:
        break;
    }
    current_row = std::min({r, cur, lr});
  } else {
    current_row = current_index;
  }
  display_page();
}
