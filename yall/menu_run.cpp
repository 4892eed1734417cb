// Running a menu: ProcessMenu's key loop and the choice of an item with its
// descent into submenus, drawing items and their descriptions, and the
// wrapper that keeps the menu on top around the functions items carry.

#include <cstdio>
#include <cstring>

#include "yall/menu.h"
#include "yall/platform/console.h"
#include "yall/relayout.h"
#include "yall/strutil.h"
#include "yall/winout.h"

// Runs the menu that window_manager.current_menu points to until a key or a choice ends it.
// ProcessMenu makes a MenuRun for one level; its run opens the window, draws the items and hands
// keys to on_key, which moves the bar or calls choose. choose enters a submenu by making it
// current and calling ProcessMenu again, so the levels nest on the call stack. A level reports to
// the one above through its return value together with window_manager.result, while the tag picked
// travels separately in chosen_tag. Leaving the root level releases the tree.
int32_t MenuExitOnExtendedKey = 0;

namespace {

int chosen_tag = -1;
int nesting_depth = 0;
// Off while a menu draws all its items at once, so that the description
// window shows the item the bar starts on, not the last one drawn.
int descriptions_on = 0;

constexpr int kMaxItemCells = 128;
constexpr int kMaxDescription = 255;
constexpr int kNoChild = -2;  // the choice did not run a submenu

bool push_help() { return menu_help_hooks.push_current_category && menu_help_hooks.push_current_category() == 0; }
void pop_help() {
  if (menu_help_hooks.pop_category) menu_help_hooks.pop_category();
}

bool enabled(const MenuItemRecord* item) { return item && !(item->flags & kItemDisabled); }

MenuItemRecord* item_with_tag(const MenuRecord* m, int tag) {
  for (MenuItemRecord* item = m->items; item; item = item->next)
    if (item->tag == tag) return item;
  return nullptr;
}

bool among_items(const MenuRecord* m, const MenuItemRecord* wanted) {
  for (const MenuItemRecord* item = m->items; item; item = item->next)
    if (item == wanted) return true;
  return false;
}

MenuItemRecord* first_added(const MenuRecord* m) {
  MenuItemRecord* item = m->items;
  while (item && item->next) item = item->next;
  return item;
}

// The item added after this one, wrapping to the first added.
MenuItemRecord* next_added(const MenuRecord* m, MenuItemRecord* item) {
  return item->previous ? item->previous : first_added(m);
}

// A submenu's record stays for the next visit; only a level without a parent releases the tree.
// After that the root's record must not be touched.
void leave_level(MenuRecord* m) {
  if (!m->uses_existing_window) CloseMenuWindow(m);
  if (!m->parent) ReleaseMenuRoot(m);
}

// The code is recorded last, so that nothing recorded while closing or releasing can replace it.
int leave_with(MenuRecord* m, int code, int result) {
  leave_level(m);
  WindowResult(code);
  return result;
}

struct DepthCount {
  DepthCount() { ++nesting_depth; }
  ~DepthCount() { --nesting_depth; }
  DepthCount(const DepthCount&) = delete;
  DepthCount& operator=(const DepthCount&) = delete;
};

// One run of one menu level.
class MenuRun {
 public:
  explicit MenuRun(MenuRecord* m) : m_(m) {}
  int run();

 private:
  // True when ProcessMenu ends with result.
  bool choose(MenuItemRecord* item, int& result);
  bool on_key(KeyCode key, int& result);
  bool on_left_right(bool left, int& result);
  bool on_other_key(KeyCode key, int& result);
  void move(int movement) {
    if (MenuItemRecord* to = MoveMenuBar(m_, item_, movement)) item_ = to;
  }
  // Unhighlighting comes first: it runs the old item's leave function before the new one's enter,
  // and it prints the old description, which the new one then covers. If the bar is already there,
  // neither function runs.
  void move_to(MenuItemRecord* to) {
    if (to != item_) {
      UnhighlightMenuItem(m_, item_);
      HighlightMenuItem(m_, to);
    }
    item_ = to;
  }

  MenuRecord* m_;
  MenuItemRecord* item_ = nullptr;
};

// The level's window, moved onto the screen where the screen is smaller
// than the place it was built for.
bool open_menu_window(MenuRecord* m) {
  WindowManagerState& wm = window_manager;
  m->window_before = wm.active ? wm.active->handle : 0;
  // Only copies are fitted. The record keeps the place it was built for, and a later relayout
  // starts from that again.
  int r1 = m->r1, c1 = m->c1, r2 = m->r2, c2 = m->c2;
  FitRectToScreen(r1, c1, r2, c2);
  const int handle =
      OpenWindow(r1, c1, r2, c2, m->box, m->border_attr, m->window_attr, m->scroll_attr, m->border_attr2);
  if (!handle) return false;
  m->window = handle;
  if (m->shadow_attr != kNoShadow) AddShadow(m->shadow_attr);
  if (m->title && *m->title) SetWindowTitle(m->title, m->title_pos, m->title_attr);
  RunMenuFunction(m->open_function);
  return true;
}

void draw_menu_items(MenuRecord* m) {
  descriptions_on = 0;
  for (MenuItemRecord* item = first_added(m); item; item = item->previous) DrawMenuItem(m, item, false);
  descriptions_on = 1;
}

// The terminal changed size under an open menu: every level of its tree
// with a window of its own closes it, the screens below lay themselves out
// again, and the levels open again from the root down, the bar where it
// stood.
void relayout_tree(MenuRecord* m) {
  constexpr int kMaxDepth = 64;
  MenuRecord* path[kMaxDepth];
  bool had_window[kMaxDepth];
  int depth = 0;
  for (MenuRecord* level = m; level && depth < kMaxDepth; level = level->parent, ++depth) {
    path[depth] = level;
    had_window[depth] = level->uses_existing_window || level->window != 0;
    if (!level->uses_existing_window) CloseMenuWindow(level);
  }
  RelayoutScreens();
  while (depth-- > 0) {
    MenuRecord* level = path[depth];
    if (!had_window[depth] || (!level->uses_existing_window && !open_menu_window(level))) continue;
    draw_menu_items(level);
    if (level->current) HighlightMenuItem(level, level->current);
  }
}

int MenuRun::run() {
  if (!m_->uses_existing_window && !open_menu_window(m_)) {
    // A tree whose root cannot be shown goes like any other: its hot keys
    // must not outlive it.
    const int code = window_manager.result;
    if (!m_->parent) ReleaseMenuRoot(m_);
    WindowResult(code);
    return -1;
  }
  m_->pulldown_opened = 0;
  draw_menu_items(m_);
  // Past this point the menu has an enabled item, so item_ is never null in the key loop.
  if (!MenuFirstItem(m_)) return leave_with(m_, kMenuNoEnabledItem, -1);

  // The order of the tests matters: current is looked for in the list before its flags are read,
  // as it may point to an item no longer there.
  if ((m_->type & kMenuStartOnCurrent) && among_items(m_, m_->current) && enabled(m_->current)) {
    item_ = m_->current;
  } else {
    MenuItemRecord* initial = item_with_tag(m_, m_->initial_tag);
    item_ = enabled(initial) ? initial : MenuFirstItem(m_);
  }
  HighlightMenuItem(m_, item_);

  for (;;) {
    // Set anew on each pass: relayout_tree puts the bar back on current, and a submenu or an
    // item's function may have changed the help category.
    m_->current = item_;
    window_manager.help_category = item_->help_category;
    keyboard_state.waiting_in_menu = 1;
    const KeyCode key = ReadKey(kReadResize);
    keyboard_state.waiting_in_menu = 0;
    if (key == kKeyResize) {
      relayout_tree(m_);
      continue;
    }
    int result = -1;
    if (on_key(key, result)) return result;
  }
}

bool MenuRun::on_key(KeyCode key, int& result) {
  const bool vertical = (m_->type & (kMenuVertical | kMenuPulldown)) != 0;
  switch (key) {
    case kKeyEsc:
      // Once the program is told to end, every key wait answers Esc: then
      // even a menu that may not be left gives way, or the exit would hang.
      if (!window_manager.esc_allowed && !m_->parent && !platform::termination_requested()) return false;
      UnhighlightMenuItem(m_, item_);
      result = leave_with(m_, kWinEscape, -1);
      return true;
    case kKeyEnter:
      // A select function may have disabled the item under the bar.
      return enabled(item_) && choose(item_, result);
    case kKeyHome:
      move(kMoveFirst);
      return false;
    case kKeyEnd:
      move(kMoveLast);
      return false;
    case kKeyUp:
      if (vertical) move(kMoveAbove);
      return false;
    case kKeyDown:
      if ((item_->flags & kItemPulldown) && item_->child) return enabled(item_) && choose(item_, result);
      if (vertical) move(kMoveBelow);
      return false;
    case kKeyLeft:
    case kKeyRight:
      return on_left_right(key == kKeyLeft, result);
    default:
      return on_other_key(key, result);
  }
}

// A pulldown closes itself and only reports the direction; choose in the level above moves the bar
// and opens the neighbour. In a bar, pulldown_opened is still 1 after Esc closed a pulldown, so
// the next Left or Right opens a menu at once.
bool MenuRun::on_left_right(bool left, int& result) {
  if (m_->type & kMenuPulldown) {
    UnhighlightMenuItem(m_, item_);
    result = leave_with(m_, kWinOk, left ? kMenuLeftOut : kMenuRightOut);
    return true;
  }
  if (m_->type & kMenuBar) {
    move(left ? kMoveBefore : kMoveAfter);
    if (m_->pulldown_opened && item_->child) return choose(item_, result);
  }
  return false;
}

bool MenuRun::on_other_key(KeyCode key, int& result) {
  const uint8_t ch = key & 0xFF;
  // A zero low byte means the key carries no character. With MenuExitOnExtendedKey set, such a key
  // ends the menu with the Esc result and is put back for the next reader, unless it is PgUp or
  // PgDn.
  if (MenuExitOnExtendedKey && ch == 0) {
    if (key != kKeyPgUp && key != kKeyPgDn) StuffKey(key);
    UnhighlightMenuItem(m_, item_);
    result = leave_with(m_, kWinEscape, -1);
    return true;
  }
  if (ch == 0) return false;
  const char wanted = to_upper_cp437(static_cast<char>(ch));
  MenuItemRecord* found = nullptr;
  // The search begins after the bar and tests the bar's own item last, so that repeated presses
  // step through items sharing a key. With A and B under one key and the bar on A, the first press
  // finds B and the next finds A.
  for (MenuItemRecord* item = next_added(m_, item_);; item = next_added(m_, item)) {
    if (enabled(item) && item->quick_key && to_upper_cp437(static_cast<char>(item->quick_key)) == wanted) {
      found = item;
      break;
    }
    if (item == item_) break;
  }
  if (!found) return false;
  move_to(found);
  if (m_->type & kMenuQuickKeysMove) return false;
  return choose(item_, result);
}

// Carries out an item: its submenu first, then its select function, then the decision to stay or
// leave. The loop repeats only when Left or Right in a pulldown leads to another pulldown item.
bool MenuRun::choose(MenuItemRecord* item, int& result) {
  WindowManagerState& wm = window_manager;
  for (;;) {
    m_->pulldown_opened = (item->flags & kItemPulldown) ? 1 : 0;
    DrawMenuItem(m_, item, true);

    int child_result = kNoChild;
    if (item->child) {
      wm.current_menu = item->child;
      const bool pushed = push_help();
      child_result = ProcessMenu();
      const int code = wm.result;
      if (pushed) pop_help();
      wm.current_menu = m_;
      WindowResult(code);
      // Esc in the submenu only comes back to this level. Any other code with -1 ends this level
      // too, with the same code.
      if (child_result == -1 && code != kWinEscape) {
        RunMenuFunction(item->leave);
        result = leave_with(m_, code, -1);
        return true;
      }
    }

    if (item->flags & kItemCloseFirst) CloseMenuWindow(m_);
    // Cleared so that any other value after the call shows that the function wants the bar on
    // another item.
    m_->initial_tag = -1;
    RunMenuFunction(item->select);
    if (item->flags & kItemCloseFirst) {
      RunMenuFunction(item->leave);
      chosen_tag = item->tag;
      result = leave_with(m_, kWinOk, item->tag);
      return true;
    }

    for (MenuItemRecord* x = m_->items; x; x = x->next)
      if (x->redraw) {
        DrawMenuItem(m_, x, x == item);
        x->redraw = 0;
      }

    // Tested ahead of the flags that end the menu, so such a request keeps it open even for a
    // kItemReturn or kItemEndTree item.
    if (m_->initial_tag != -1) {
      MenuItemRecord* to = item_with_tag(m_, m_->initial_tag);
      if (enabled(to)) {
        move_to(to);
        return false;
      }
    }

    if ((item->flags & kItemPulldown) && (child_result == kMenuLeftOut || child_result == kMenuRightOut)) {
      move(child_result == kMenuLeftOut ? kMoveBefore : kMoveAfter);
      // Example: in a bar with pulldowns A and B and a plain item C, Right in A's menu opens B's,
      // and Right there leaves the bar on C with nothing opened.
      if (!(item_->flags & kItemPulldown)) return false;
      item = item_;
      continue;
    }

    if (child_result == kMenuTreeEnded || (item->flags & kItemEndTree)) {
      DrawMenuItem(m_, item, true);
      RunMenuFunction(item->leave);
      // The deepest item records its tag first. If that is 12, the levels above receive
      // kMenuTreeEnded, find 12 in chosen_tag and leave it.
      if ((item->flags & kItemEndTree) && chosen_tag == -1) chosen_tag = item->tag;
      result = leave_with(m_, kWinOk, kMenuTreeEnded);
      return true;
    }

    // An item that has something to run keeps the menu up, unless it is flagged kItemReturn or its
    // submenu returned kMenuParentTag. An item with neither child nor select goes on to end the
    // menu with its tag.
    if ((item->child || item->select) && child_result != kMenuParentTag && !(item->flags & kItemReturn)) return false;

    RunMenuFunction(item->leave);
    chosen_tag = item->tag;
    result = leave_with(m_, kWinOk, item->tag);
    return true;
  }
}

}  // namespace

int MenuChosenTag() { return chosen_tag; }
void SetMenuChosenTag(int tag) { chosen_tag = tag; }

int ProcessMenu() {
  // Only an outermost run clears the tag; submenus and menus started from an item's function leave
  // it alone.
  if (nesting_depth == 0) chosen_tag = -1;
  MenuRecord* m = window_manager.current_menu;
  if (!m) {
    WindowResult(kMenuNoCurrent);
    return -1;
  }
  if (window_manager.menu_levels != 0) {
    WindowResult(kMenuStillBuilding);
    return -1;
  }
  DepthCount depth;
  MenuRun run(m);
  return run.run();
}

// ---- drawing ------------------------------------------------------------------------

void DrawMenuItem(const MenuRecord* m, MenuItemRecord* item, bool selected) {
  const int length = static_cast<int>(strlen(item->text));
  // With item_width 10, text_offset 1 and the text "Open", cell 0 is blank, cells 1 to 4 hold the
  // text and 5 to 9 are blank. With item_width 0 the item is just the 4 cells of its text.
  int width = m->item_width ? m->item_width : length;
  if (width > kMaxItemCells) width = kMaxItemCells;
  const int offset = m->item_width ? m->text_offset : 0;
  uint8_t cells[2 * kMaxItemCells];
  bool quick_marked = false;
  for (int i = 0; i < width; ++i) {
    const int k = i - offset;
    const uint8_t ch = k >= 0 && k < length ? static_cast<uint8_t>(item->text[k]) : ' ';
    int attr = m->text_attr;
    if (selected) {
      attr = m->bar_attr;
    } else if (item->flags & kItemDisabled) {
      attr = m->disabled_attr;
    } else if (!quick_marked && item->quick_key && ch == item->quick_key) {
      attr = m->quick_attr;
      quick_marked = true;
    }
    cells[2 * i] = ch;
    cells[2 * i + 1] = static_cast<uint8_t>(attr);
  }
  if (width > 0) WindowPrintCells(item->row, item->column, cells, width);

  if (!item->description || !descriptions_on) return;
  const WindowRecord* w = FindWindow(item->description_window);
  if (!w) return;
  int columns = WindowColumns(w);
  if (columns > kMaxDescription) columns = kMaxDescription;
  if (columns < 0) columns = 0;
  char text[kMaxDescription + 1];
  // Pads and cuts to the same number, so a short text wipes a longer one before it: "Save" in 10
  // columns is followed by 6 blanks.
  snprintf(text, sizeof text, "%-*.*s", columns, columns, item->description);
  PrintInCoveredWindow(item->description_window, item->description_row, item->description_column,
                       item->description_attr, text);
}

void HighlightMenuItem(MenuRecord* menu, MenuItemRecord* item) {
  menu->current = item;
  window_manager.help_category = item->help_category;
  DrawMenuItem(menu, item, true);
  RunMenuFunction(item->enter);
}

void UnhighlightMenuItem(MenuRecord* menu, MenuItemRecord* item) {
  DrawMenuItem(menu, item, false);
  RunMenuFunction(item->leave);
}

// The function may open windows or run another menu. The active window, remembered by its handle,
// and the current menu are put back afterwards, so callers can go on where they were.
void RunMenuFunction(KeyFunction function) {
  if (!function) return;
  WindowManagerState& wm = window_manager;
  MenuRecord* menu = wm.current_menu;
  const int handle = wm.active ? wm.active->handle : 0;
  const bool pushed = push_help();
  function();
  if (handle) ActivateWindow(handle);
  if (pushed) pop_help();
  wm.current_menu = menu;
}

void CloseMenuWindow(MenuRecord* menu) {
  if (!menu->window) return;
  const int handle = menu->window;
  // Zeroed before the closing, so that a repeated call returns at once.
  menu->window = 0;
  // A function may have left a window of its own above the menu: the
  // menu's window is raised first, so that closing never takes another.
  if (!window_manager.active || window_manager.active->handle != handle)
    if (ActivateWindow(handle) != kWinOk) return;
  CloseWindow();
  if (menu->window_before) ActivateWindow(menu->window_before);
}
