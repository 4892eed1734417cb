#pragma once
// A hash table keyed by pointers, with open addressing (linear probing and
// backward-shift deletion), for the tracked allocator's record of its live
// and freed blocks: an insert or erase makes no allocation of its own (the
// table grows by doubling), which a node-based map would for every block.
// Value may be an empty type (a set); its slots then hold the key alone.
// The slots come from the C library, never from the tracked allocator.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

template <typename Value>
class PointerTable {
 public:
  PointerTable() = default;
  ~PointerTable() { std::free(slots_); }
  PointerTable(const PointerTable&) = delete;
  PointerTable& operator=(const PointerTable&) = delete;

  size_t size() const { return size_; }

  Value* find(const void* key) const {
    if (!size_) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & mask_) {
      if (!slots_[i].key) return nullptr;
      if (slots_[i].key == key) return &slots_[i].value;
    }
  }
  bool contains(const void* key) const { return find(key) != nullptr; }

  // Inserts the key or replaces its value. False only when the table could
  // not grow (out of memory); the table is then unchanged.
  bool put(const void* key, const Value& value) {
    if (Value* v = find(key)) {
      *v = value;
      return true;
    }
    if ((size_ + 1) * 2 > capacity_ && !grow()) return false;
    place(key, value);
    ++size_;
    return true;
  }

  bool erase(const void* key) {
    if (!size_) return false;
    size_t i = home(key);
    while (slots_[i].key != key) {
      if (!slots_[i].key) return false;
      i = (i + 1) & mask_;
    }
    // Backward shift: later entries of the run move into the hole when
    // their home does not lie between the hole and themselves.
    size_t hole = i;
    for (size_t j = (i + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
      const size_t h = home(slots_[j].key);
      const bool stays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
      if (stays) continue;
      slots_[hole] = slots_[j];
      hole = j;
    }
    slots_[hole].key = nullptr;
    --size_;
    return true;
  }

  void clear() {
    for (size_t i = 0; i < capacity_; ++i) slots_[i].key = nullptr;
    size_ = 0;
  }

  // Calls f(key, value) for every entry, in no particular order.
  template <typename F>
  void for_each(F f) const {
    for (size_t i = 0; i < capacity_; ++i)
      if (slots_[i].key) f(slots_[i].key, slots_[i].value);
  }

 private:
  struct Slot {
    const void* key;
    [[no_unique_address]] Value value;
  };

  size_t home(const void* key) const {
    uint64_t x = reinterpret_cast<uintptr_t>(key);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return static_cast<size_t>(x) & mask_;
  }

  void place(const void* key, const Value& value) {
    size_t i = home(key);
    while (slots_[i].key) i = (i + 1) & mask_;
    slots_[i].key = key;
    slots_[i].value = value;
  }

  bool grow() {
    const size_t capacity = capacity_ ? capacity_ * 2 : 1024;
    auto* fresh = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
    if (!fresh) return false;
    Slot* old = slots_;
    const size_t old_capacity = capacity_;
    slots_ = fresh;
    capacity_ = capacity;
    mask_ = capacity - 1;
    for (size_t i = 0; i < old_capacity; ++i)
      if (old[i].key) place(old[i].key, old[i].value);
    std::free(old);
    return true;
  }

  Slot* slots_ = nullptr;
  size_t capacity_ = 0;
  size_t mask_ = 0;
  size_t size_ = 0;
};
