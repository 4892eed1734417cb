// BrowseList: the pick list's loop for callers without a class, over the
// caller's record and a table of callbacks. Every item counts as selectable;
// the caller draws (display_line, redraw_page) and scrolls.
//
// Moves never take the bar above the first index: Up and PgUp stop there,
// and Home with the first index inside the view puts the bar on that item's
// row, so the bar always stands where the view shows its item.

#include <algorithm>

#include "yall/winmgr.h"
#include "yall/winpick.h"

namespace {

struct Browse {
  BrowseListRecord& r;
  const BrowseListCallbacks& cb;

  bool empty() const { return r.last_index == kPickNoItems; }
  uint32_t top() const { return r.current_index >= r.current_row ? r.current_index - r.current_row : 0; }
  void line() {
    if (cb.display_line) cb.display_line(&r);
  }
  void page() {
    if (cb.redraw_page) cb.redraw_page(&r);
  }
  void scroll(int direction) {
    if (cb.scroll) cb.scroll(&r, direction);
  }
  void before() {
    if (cb.before_move) cb.before_move(&r);
  }

  // Each movement answers the key to carry out next: 0, or the key that
  // a wrap at either end turns it into.
  KeyCode home();
  KeyCode up();
  KeyCode page_up();
  KeyCode end();
  KeyCode down();
  KeyCode page_down();
  KeyCode ctrl_up();
  KeyCode ctrl_down();
};

KeyCode Browse::home() {
  r.direction = -1;
  const uint32_t t = top();
  if (r.first_index < t || r.first_index - t > r.last_row) {
    r.current_row = 0;
    r.current_index = r.first_index;
    page();
  } else {
    line();
    r.current_row = r.first_index - t;
    r.current_index = r.first_index;
  }
  return 0;
}

KeyCode Browse::up() {
  r.direction = -1;
  if (r.current_index > r.first_index) {
    line();
    --r.current_index;
    if (r.current_row > 0)
      --r.current_row;
    else
      scroll(0);
  } else if (r.wrap) {
    return kKeyEnd;
  }
  return 0;
}

KeyCode Browse::page_up() {
  r.direction = -1;
  if (r.current_index <= r.first_index) return 0;
  if (r.current_row > 0) {
    line();
    const uint32_t target = std::max(top(), r.first_index);
    r.current_row -= r.current_index - target;
    r.current_index = target;
  } else {
    r.current_index -= std::min(r.last_row, r.current_index - r.first_index);
    page();
  }
  return 0;
}

KeyCode Browse::end() {
  r.direction = 1;
  const uint32_t cur = r.current_index;
  const uint32_t last = r.last_index;
  if (cur >= last) {
    if (r.current_row < r.last_row && last > r.last_row) {
      r.current_row = r.last_row;
      page();
    }
  } else if (last - top() > r.last_row) {
    // The last index lies below the view.
    r.current_row = std::min(last - cur, r.last_row);
    r.current_index = last;
    page();
  } else {
    line();
    r.current_row += last - cur;
    r.current_index = last;
  }
  return 0;
}

KeyCode Browse::down() {
  r.direction = 1;
  if (r.current_index < r.last_index) {
    line();
    ++r.current_index;
    if (r.current_row < r.last_row)
      ++r.current_row;
    else
      scroll(1);
  } else if (r.wrap) {
    return kKeyHome;
  }
  return 0;
}

KeyCode Browse::page_down() {
  r.direction = 1;
  const uint32_t cur = r.current_index;
  const uint32_t last = r.last_index;
  if (r.current_row < r.last_row) {
    if (last - top() > r.last_row) {
      // More items follow the view: the bar goes to its bottom row.
      line();
      r.current_index += r.last_row - r.current_row;
      r.current_row = r.last_row;
    } else if (cur < last) {
      line();
      r.current_row += last - cur;
      r.current_index = last;
    } else if (last > r.last_row) {
      r.current_row = r.last_row;
      page();
    }
  } else if (cur < last) {
    // A page forward, or to the last index with the former current item on
    // top when fewer remain.
    if (last - cur >= r.last_row) {
      r.current_index += r.last_row;
    } else {
      r.current_row = last - cur;
      r.current_index = last;
    }
    page();
  }
  return 0;
}

KeyCode Browse::ctrl_up() {
  r.direction = -1;
  if (top() > 0 && r.current_index > r.first_index) {
    --r.current_index;
    page();
  }
  return 0;
}

KeyCode Browse::ctrl_down() {
  r.direction = 1;
  if (r.current_index < r.last_index) {
    ++r.current_index;
    page();
  }
  return 0;
}

struct BrowseKey {
  KeyCode key;
  KeyCode (Browse::*movement)();
  bool before_move;
};

const BrowseKey kBrowseKeys[] = {
    {kKeyHome, &Browse::home, true},       {kKeyUp, &Browse::up, true},
    {kKeyPgUp, &Browse::page_up, true},    {kKeyEnd, &Browse::end, true},
    {kKeyDown, &Browse::down, true},       {kKeyPgDn, &Browse::page_down, true},
    {kKeyCtrlUp, &Browse::ctrl_up, false}, {kKeyCtrlDown, &Browse::ctrl_down, false},
};

const BrowseKey* movement_of(KeyCode key) {
  for (const BrowseKey& k : kBrowseKeys)
    if (k.key == key) return &k;
  return nullptr;
}

}  // namespace

int BrowseList(BrowseListRecord* list, const BrowseListCallbacks* callbacks) {
  static const BrowseListCallbacks kNone;
  Browse b{*list, callbacks ? *callbacks : kNone};
  const BrowseListCallbacks& cb = b.cb;
  if (cb.open) cb.open(list);
  const bool pushed = list->help_category != 0 && pick_list_help.push && pick_list_help.push(list->help_category) == 0;

  const bool resizes = list->follows_resize && cb.relayout;
  uint32_t laid_out = keyboard_state.screen_resizes;
  auto show_bar = [&] {
    if (!b.empty()) {
      SetWindowCursor(static_cast<int>(list->current_row), 0);
      list->bar = 1;
      b.line();
      list->bar = 0;
    }
    if (cb.after_display) cb.after_display(list);
  };
  bool running = true;
  while (running) {
    // A screen opened from the list (or a prompt over it) took the resize.
    if (resizes && laid_out != keyboard_state.screen_resizes) {
      laid_out = keyboard_state.screen_resizes;
      keyboard_state.resize_pending = 0;
      cb.relayout(list);
    }
    show_bar();
    KeyCode key;
    const int reading = 1 | (resizes ? kReadResize : 0);
    while ((key = ReadKey(reading)) == kKeyIdleTick || key == kKeyResize) {
      if (key == kKeyResize) {
        laid_out = keyboard_state.screen_resizes;
        cb.relayout(list);
        show_bar();
        continue;
      }
      KeyCode tick = key;
      if (cb.other_key) cb.other_key(list, &tick);
    }
    while (key != 0) {
      if (const BrowseKey* m = movement_of(key)) {
        if (b.empty()) break;
        if (m->before_move) b.before();
        key = (b.*(m->movement))();
        continue;
      }
      if (!cb.other_key) {
        running = false;
        break;
      }
      const KeyCode given = key;
      if (!cb.other_key(list, &key)) {
        running = false;
        break;
      }
      if (key == given && !movement_of(key)) break;
    }
  }

  if (pushed && pick_list_help.pop) pick_list_help.pop();
  if (cb.close) cb.close(list);
  return list->result;
}
