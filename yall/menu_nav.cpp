// The movements of a menu's selection bar. They look at enabled items only,
// which is what skipping a disabled item by moving on in the same direction
// comes to. Positions are the items' window-relative rows and columns.

#include <cstdlib>
#include <cstring>

#include "yall/menu.h"

namespace {

bool usable(const MenuItemRecord* item) { return !(item->flags & kItemDisabled); }

// Reading order: row by row, left to right within a row.
long reading_key(const MenuRecord* m, const MenuItemRecord* item) {
  return static_cast<long>(item->row) * (m->c2 - m->c1 + 1) + item->column;
}

int centre(const MenuItemRecord* item) { return item->column + static_cast<int>(strlen(item->text)) / 2; }

// The item of `row` whose centre is closest to `centre_column`; on a tie
// the first in list order (the most recently added) wins.
MenuItemRecord* closest_in_row(const MenuRecord* m, int row, int centre_column) {
  MenuItemRecord* best = nullptr;
  int best_distance = 0;
  for (MenuItemRecord* item = m->items; item; item = item->next) {
    if (!usable(item) || item->row != row) continue;
    const int distance = std::abs(centre(item) - centre_column);
    if (!best || distance < best_distance) {
      best = item;
      best_distance = distance;
    }
  }
  return best;
}

// The nearest row with an item above (up) or below from_row; false when
// there is none.
bool nearest_row(const MenuRecord* m, int from_row, bool up, int& row) {
  bool found = false;
  for (const MenuItemRecord* item = m->items; item; item = item->next) {
    if (!usable(item)) continue;
    const bool beyond = up ? item->row < from_row : item->row > from_row;
    if (!beyond) continue;
    if (!found || (up ? item->row > row : item->row < row)) row = item->row;
    found = true;
  }
  return found;
}

MenuItemRecord* vertical_neighbour(const MenuRecord* m, const MenuItemRecord* from, bool up) {
  if (!from) return nullptr;
  int row = 0;
  if (!nearest_row(m, from->row, up, row)) {
    // Wrap: as if the item stood one row past the far edge.
    const MenuItemRecord* edge = up ? MenuLastItem(m) : MenuFirstItem(m);
    if (!edge) return nullptr;
    if (!nearest_row(m, up ? edge->row + 1 : edge->row - 1, up, row)) return nullptr;
  }
  return closest_in_row(m, row, centre(from));
}

}  // namespace

MenuItemRecord* MenuFirstItem(const MenuRecord* m) {
  MenuItemRecord* best = nullptr;
  for (MenuItemRecord* item = m->items; item; item = item->next)
    if (usable(item) &&
        (!best || item->row < best->row || (item->row == best->row && item->column < best->column)))
      best = item;
  return best;
}

MenuItemRecord* MenuLastItem(const MenuRecord* m) {
  MenuItemRecord* best = nullptr;
  for (MenuItemRecord* item = m->items; item; item = item->next)
    if (usable(item) &&
        (!best || item->row > best->row || (item->row == best->row && item->column > best->column)))
      best = item;
  return best;
}

MenuItemRecord* MenuItemBefore(const MenuRecord* m, const MenuItemRecord* from) {
  if (!from) return MenuLastItem(m);
  const long key = reading_key(m, from);
  MenuItemRecord* best = nullptr;
  for (MenuItemRecord* item = m->items; item; item = item->next) {
    if (!usable(item)) continue;
    const long k = reading_key(m, item);
    if (k < key && (!best || k > reading_key(m, best))) best = item;
  }
  return best ? best : MenuLastItem(m);
}

MenuItemRecord* MenuItemAfter(const MenuRecord* m, const MenuItemRecord* from) {
  if (!from) return MenuFirstItem(m);
  const long key = reading_key(m, from);
  MenuItemRecord* best = nullptr;
  for (MenuItemRecord* item = m->items; item; item = item->next) {
    if (!usable(item)) continue;
    const long k = reading_key(m, item);
    if (k > key && (!best || k < reading_key(m, best))) best = item;
  }
  return best ? best : MenuFirstItem(m);
}

MenuItemRecord* MenuItemAbove(const MenuRecord* m, const MenuItemRecord* from) {
  return vertical_neighbour(m, from, true);
}

MenuItemRecord* MenuItemBelow(const MenuRecord* m, const MenuItemRecord* from) {
  return vertical_neighbour(m, from, false);
}

MenuItemRecord* MoveMenuBar(MenuRecord* menu, MenuItemRecord* item, int movement) {
  MenuItemRecord* to = nullptr;
  switch (movement) {
    case kMoveBefore: to = MenuItemBefore(menu, item); break;
    case kMoveAfter: to = MenuItemAfter(menu, item); break;
    case kMoveAbove: to = MenuItemAbove(menu, item); break;
    case kMoveBelow: to = MenuItemBelow(menu, item); break;
    case kMoveFirst: to = MenuFirstItem(menu); break;
    case kMoveLast: to = MenuLastItem(menu); break;
    default: break;
  }
  if (!to) return item;
  if (to != item) {
    if (item) UnhighlightMenuItem(menu, item);
    HighlightMenuItem(menu, to);
  }
  return to;
}
