#pragma once
// The growing lists of the configuration: an array of fixed-size entries in
// one tracked allocation and its count. Keyword handlers append one entry at
// a time; a new entry starts zero-filled, so that entries read twice from
// the same lines compare equal byte for byte.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "yall/tracked_alloc.h"

template <class T>
struct ConfigList {
  static_assert(std::is_trivially_copyable_v<T>, "entries are moved by reallocation");

  T* items = nullptr;
  int32_t count = 0;

  T* begin() const { return items; }
  T* end() const { return items + count; }
  T& operator[](int32_t i) const { return items[i]; }
  bool empty() const { return count == 0; }

  // Grows the array by one zero-filled entry and returns it. Out of memory
  // ends the program (the allocator reports it).
  T& append() {
    items = YREALLOC(T, items, count + 1);
    std::memset(static_cast<void*>(&items[count]), 0, sizeof(T));
    return items[count++];
  }
  // Frees the array; the list is empty afterwards.
  void release() {
    if (items) YFREE(items);
    items = nullptr;
    count = 0;
  }
};
