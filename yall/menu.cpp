// Menus: building the tree level by level, looking items up, enabling and
// disabling them, the hot-key search that ReadKey calls, and freeing trees.
// Running a menu is in menu_run.cpp, the bar's movements in menu_nav.cpp.

#include "yall/menu.h"

#include <cstring>

#include "yall/tracked_alloc.h"

// Menus are built through shared state in window_manager: the list of roots, the current menu, the
// number of open levels and the level that last received an item. A level is begun, given at least
// one item, and then either ended or given a submenu under its newest item. Items are added at the
// head of their list, so that newest item is simply the list's first. Lookups start at the newest
// root and descend through the child pointers, and freeing follows the same pointers.
MenuHelpHooks menu_help_hooks;

namespace {

int border_width(const MenuRecord* m) { return m->box == kNoFrameBox ? 0 : 1; }
// Both edges belong to the rectangle: c1 = 2 and c2 = 11 with a frame leave 11 - 2 + 1 - 2 = 8
// columns.
int interior_columns(const MenuRecord* m) { return m->c2 - m->c1 + 1 - 2 * border_width(m); }
int interior_rows(const MenuRecord* m) { return m->r2 - m->r1 + 1 - 2 * border_width(m); }

// A level that is being built and has received an item.
bool level_has_item() {
  // BeginMenu raises menu_levels but not menu_item_level, so the two differ until AddMenuItem
  // makes them equal. With a first level filled, both are 1; beginning a submenu gives 2 and 1,
  // and the submenu counts as empty.
  const WindowManagerState& wm = window_manager;
  return wm.menu_levels > 0 && wm.menu_item_level == wm.menu_levels && wm.current_menu && wm.current_menu->items;
}

// Works only on the root list. A menu that has no predecessor and is not the head leaves the head
// as it is.
void unlink_root(MenuRecord* m) {
  if (m->previous)
    m->previous->next = m->next;
  else if (window_manager.menu_root == m)
    window_manager.menu_root = m->next;
  if (m->next) m->next->previous = m->previous;
  m->next = m->previous = nullptr;
}

// With duplicate tags in one menu, the most recently added item is met first, unless an earlier
// item's submenu holds the tag.
MenuItemRecord* find_in_tree(MenuRecord* menu, int tag) {
  for (MenuItemRecord* item = menu->items; item; item = item->next) {
    if (item->tag == tag) return item;
    if (item->child)
      if (MenuItemRecord* found = find_in_tree(item->child, tag)) return found;
  }
  return nullptr;
}

KeyFunction find_hot_key(KeyCode key) {
  if (!window_manager.menu_root) return nullptr;
  MenuItemRecord* item = FindHotKeyItem(window_manager.menu_root, key);
  return item ? item->select : nullptr;
}

// Built before main: the keyboard layer's record is constant-initialised,
// so it is there to receive the hook.
struct InstallHooksAtStart {
  InstallHooksAtStart() { InstallMenuKeyboardHooks(); }
} install_hooks_at_start;

}  // namespace

void InstallMenuKeyboardHooks() { keyboard_hooks.find_hot_key = find_hot_key; }

// ---- building ----------------------------------------------------------------------

int BeginMenu(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, KeyFunction open_function,
              int type) {
  WindowManagerState& wm = window_manager;
  MenuItemRecord* parent_item = nullptr;
  if (wm.menu_levels > 0) {
    if (!level_has_item()) return WindowResult(kMenuOutOfOrder);
    // The head of the list is the item added last, the one the new level hangs under.
    parent_item = wm.current_menu->items;
    // A second submenu under one item would lose the first one's tree.
    if (parent_item->child) return WindowResult(kMenuOutOfOrder);
  }
  MenuRecord* m = YCALLOC(MenuRecord, 1);
  m->r1 = r1;
  m->c1 = c1;
  m->r2 = r2;
  m->c2 = c2;
  m->box = box;
  m->border_attr = m->border_attr2 = m->scroll_attr = border_attr;
  m->window_attr = window_attr;
  m->open_function = open_function;
  m->type = type;
  m->initial_tag = -1;
  // Empty rather than null, because AddMenuItem measures the title with strlen.
  m->title = "";
  m->title_pos = -1;
  m->title_attr = 0;
  m->shadow_attr = kNoShadow;
  if (parent_item) {
    m->parent = wm.current_menu;
    // Must be saved before the two changes below, or DiscardMenuLevel would put back the altered
    // flags.
    m->parent_item_flags = parent_item->flags;
    parent_item->child = m;
    if (type & kMenuPulldown) parent_item->flags |= kItemPulldown;
    parent_item->flags &= ~kItemReturn;
  } else {
    m->next = wm.menu_root;
    if (wm.menu_root) wm.menu_root->previous = m;
    wm.menu_root = m;
  }
  wm.current_menu = m;
  ++wm.menu_levels;
  return WindowResult(kWinOk);
}

int BeginMenuOverWindow() {
  const WindowRecord* w = window_manager.active;
  if (!w) return WindowResult(kWinNoWindow);
  const int code =
      BeginMenu(w->r1, w->c1, w->r2, w->c2, w->box, w->border_attr, w->window_attr, nullptr, kMenuVertical);
  // After success the current menu is the level just begun, so the mark lands on it.
  if (code == kWinOk) window_manager.current_menu->uses_existing_window = 1;
  return code;
}

int AddMenuItem(int row, int column, const char* text, int quick_key, int tag, int flags, KeyFunction select,
                KeyCode hot_key, int help_category) {
  WindowManagerState& wm = window_manager;
  if (wm.menu_levels == 0 || !wm.current_menu) return WindowResult(kMenuNotBuilding);
  MenuRecord* m = wm.current_menu;
  if (!text) text = "";
  MenuItemRecord* item = YCALLOC(MenuItemRecord, 1);
  item->text = text;
  item->select = select;
  item->hot_key = hot_key;
  item->tag = tag;
  item->help_category = help_category;
  item->row = row;
  item->column = column;
  item->quick_key = static_cast<uint8_t>(quick_key);
  item->flags = flags;
  item->description_window = -1;
  item->next = m->items;
  if (m->items) m->items->previous = item;
  m->items = item;
  ++m->item_count;

  // Grow to hold the item: a bar or menu begun with no size fits its items.
  const int b = border_width(m);
  // The menu only grows. With a frame, c1 = c2 = 5 and a four-character text at column 1, columns
  // is 5 and c2 becomes 5 - 1 + 2 + 5 = 11, which leaves an interior of exactly 5.
  int columns = column + static_cast<int>(strlen(text));
  const int title_length = static_cast<int>(strlen(m->title));
  if (title_length > columns) columns = title_length;
  if (interior_columns(m) < columns) m->c2 = m->c1 - 1 + 2 * b + columns;
  int rows = row + 1;
  // Three items all given row 0 still get three rows in a vertical menu, but one row in a bar.
  if ((m->type & (kMenuVertical | kMenuPulldown)) && m->item_count > rows) rows = m->item_count;
  if (interior_rows(m) < rows) m->r2 = m->r1 - 1 + 2 * b + rows;

  wm.menu_item_level = wm.menu_levels;
  return WindowResult(kWinOk);
}

// Both checks come before any change, so after a failure the caller can add the item it lacked,
// try another tag or discard the level. The initial tag must belong to an item of this level;
// those in submenus do not count.
int EndMenu(int initial_tag, int extra_type, int item_width, int text_offset, int text_attr, int quick_attr,
            int disabled_attr, int bar_attr) {
  WindowManagerState& wm = window_manager;
  if (!level_has_item()) return WindowResult(kMenuOutOfOrder);
  MenuRecord* m = wm.current_menu;
  bool found = false;
  for (const MenuItemRecord* item = m->items; item && !found; item = item->next) found = item->tag == initial_tag;
  if (!found) return WindowResult(kMenuBadInitialTag);
  const int interior = interior_columns(m);
  // The interior is measured here because each added item may have widened it. A negative width
  // becomes 0, which makes each item as wide as its text.
  if (item_width > interior) item_width = interior;
  if (item_width < 0) item_width = 0;
  m->item_width = item_width;
  m->text_offset = item_width && text_offset > 0 ? text_offset : 0;
  m->current = nullptr;
  m->type |= extra_type;
  m->initial_tag = initial_tag;
  m->text_attr = text_attr;
  m->quick_attr = quick_attr;
  m->disabled_attr = disabled_attr;
  m->bar_attr = bar_attr;
  wm.current_menu = m->parent ? m->parent : wm.menu_root;
  --wm.menu_levels;
  // The parent has an item, since this level could only be begun under one, so it can take further
  // items or be ended at once. After a root both counters are 0.
  wm.menu_item_level = wm.menu_levels;
  return WindowResult(kWinOk);
}

int DiscardMenuLevel() {
  WindowManagerState& wm = window_manager;
  if (wm.menu_levels == 0 || !wm.current_menu) return WindowResult(kMenuOutOfOrder);
  MenuRecord* m = wm.current_menu;
  MenuRecord* parent = m->parent;
  if (parent) {
    for (MenuItemRecord* item = parent->items; item; item = item->next)
      if (item->child == m) {
        // The item must let go of the level before it is freed below, or later searches would
        // follow a dangling pointer.
        item->child = nullptr;
        item->flags = m->parent_item_flags;
      }
  } else {
    unlink_root(m);
  }
  FreeMenuTree(m);
  wm.current_menu = parent ? parent : wm.menu_root;
  --wm.menu_levels;
  // The parent could only be begun under once it had an item.
  wm.menu_item_level = wm.menu_levels;
  return WindowResult(kWinOk);
}

// Applies to the newest item of the level being built. Once a submenu is begun it is refused until
// that submenu has an item, and then describes that one; after the submenu's EndMenu it reaches
// the parent item again.
int SetMenuItemDescription(int window, int row, int column, int attribute, const char* text) {
  if (!level_has_item()) return WindowResult(kMenuOutOfOrder);
  MenuItemRecord* item = window_manager.current_menu->items;
  item->description_window = window;
  item->description_row = row;
  item->description_column = column;
  item->description_attr = attribute;
  item->description = text;
  return WindowResult(kWinOk);
}

int SetMenuItemFunctions(KeyFunction enter, KeyFunction leave) {
  if (!level_has_item()) return WindowResult(kMenuOutOfOrder);
  MenuItemRecord* item = window_manager.current_menu->items;
  item->enter = enter;
  item->leave = leave;
  return WindowResult(kWinOk);
}

// ---- looking up and changing items ----------------------------------------------------

MenuItemRecord* FindMenuItem(int tag) {
  if (!window_manager.current_menu || !window_manager.menu_root) {
    WindowResult(kMenuNoCurrent);
    return nullptr;
  }
  MenuItemRecord* item = find_in_tree(window_manager.menu_root, tag);
  WindowResult(item ? kWinOk : kWinNotFound);
  return item;
}

namespace {

int set_disabled(int tag, bool disabled) {
  MenuItemRecord* item = FindMenuItem(tag);
  // FindMenuItem has already stored the reason, so it is passed on unchanged.
  if (!item) return window_manager.result;
  if (disabled)
    item->flags |= kItemDisabled;
  else
    item->flags &= ~kItemDisabled;
  item->redraw = 1;
  return WindowResult(kWinOk);
}

}  // namespace

int DisableMenuItem(int tag) { return set_disabled(tag, true); }
int EnableMenuItem(int tag) { return set_disabled(tag, false); }

int SetMenuInitialTag(int tag) {
  MenuRecord* m = window_manager.current_menu;
  if (!m) return WindowResult(kMenuNoCurrent);
  if (!FindMenuItem(tag)) return window_manager.result;
  m->initial_tag = tag;
  return WindowResult(kWinOk);
}

MenuItemRecord* FindHotKeyItem(MenuRecord* menu, KeyCode key) {
  // Key 0 marks an item without a hot key, so searching for it would match such items.
  if (!menu || key == 0) return nullptr;
  for (MenuItemRecord* item = menu->items; item; item = item->next) {
    if (item->hot_key == key && !(item->flags & kItemDisabled) && item->select) return item;
    // Reached for a disabled item too: the flag rules out the item itself, not the submenu below
    // it.
    if (item->child)
      if (MenuItemRecord* found = FindHotKeyItem(item->child, key)) return found;
  }
  return nullptr;
}

// Siblings in the root list are not touched, only what hangs below this menu. A null menu is
// accepted, so items without a submenu need no test.
void FreeMenuTree(MenuRecord* menu) {
  if (!menu) return;
  MenuItemRecord* item = menu->items;
  while (item) {
    // Read before the item is freed, as the link lies inside it.
    MenuItemRecord* next = item->next;
    FreeMenuTree(item->child);
    YFREE(item);
    item = next;
  }
  YFREE(menu);
}

// Used by the run when a root level is left.
void ReleaseMenuRoot(MenuRecord* root) {
  // Unlinking reads the root's own links, so it has to precede the freeing. The current menu is
  // reset last because it may still point into the freed tree; it becomes null when no root is
  // left.
  unlink_root(root);
  FreeMenuTree(root);
  window_manager.current_menu = window_manager.menu_root;
}
