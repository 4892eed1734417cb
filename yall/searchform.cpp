// The search form's base: the terms' array (tracked allocation, the terms
// built in place) and the order in which the form lets go of its parts.

#include "yall/searchform.h"

#include <new>

#include "yall/tracked_alloc.h"

// The form's window object is a member, built after the form base: the base
// only keeps its address.
search_manager::search_manager() : ywinput2(&search_window) {}

search_manager::~search_manager() {
  if (search_window.is_open()) search_window.close();
  for (int32_t i = 0; i < item_count; ++i) items[i].~search_item();
  YFREE(items);
  items = items_end = nullptr;
  item_count = 0;
}

search_item* search_manager::add_item() {
  if (items + item_count == items_end) {
    const int32_t room = item_count ? item_count * 2 : 4;
    search_item* grown = YMALLOC(search_item, room);
    // Terms hold engines and texts of their own: copied, never moved bytewise.
    for (int32_t i = 0; i < item_count; ++i) {
      new (&grown[i]) search_item(items[i]);
      items[i].~search_item();
    }
    YFREE(items);
    items = grown;
    items_end = grown + room;
  }
  return new (&items[item_count++]) search_item();
}
