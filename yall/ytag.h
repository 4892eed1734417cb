#pragma once
// YTag: the list of message numbers the whole program passes around (an
// area's numbers, its marked messages, its personal mail, its export queue).
// Numbers are unsigned 32-bit, normally sorted ascending without duplicates;
// positions are 1-based, so 0 always means "not there", and the value 0 is
// never found. The array comes from the tracked allocator and keeps up to
// `growth_step` spare slots, so appending while a base is scanned does not
// reallocate at every number.
//
// Callers read the fields directly; drivers fill the array that SetCount
// returns.

#include <cstdint>

class yfile;

class YTag {
 public:
  uint32_t* numbers = nullptr;  // null while the list never held anything
  int32_t count = 0;
  // Equal to count after every operation except Clear, which leaves it (the
  // area list shows it after a scan that stored counts only).
  int32_t count_mirror = 0;
  int32_t slots = 0;
  int32_t growth_step = 10;

  YTag() = default;
  ~YTag();
  // A list owns its array; copies would free it twice.
  YTag(const YTag&) = delete;
  YTag& operator=(const YTag&) = delete;

  // Frees the array; count and slots 0. count_mirror is not touched.
  void Clear();
  // Count and mirror n (a negative n counts as 0); the array grows to
  // n + growth_step slots when n reaches the slots, and shrinks to that when
  // more than growth_step would be spare. Entries are kept, new ones are
  // not set. Returns the array. A count the array cannot hold (above
  // INT32_MAX - growth_step, or memory exhausted) is the out-of-memory fatal
  // exit; should that return, the result is null and the list unchanged or,
  // after a failed reallocation, empty.
  uint32_t* SetCount(int32_t n);
  // Appends without regard to order (drivers scan in ascending order).
  void AppendNumber(uint32_t v);
  // Inserts v at its sorted place unless it is there already; a 0 always
  // goes in front.
  void InsertSorted(uint32_t v);
  // Removes v when present; its old position, or 0.
  int32_t RemoveNumber(uint32_t v);
  // Removes the entry at a position; returns the position, or 0 (nothing
  // removed) for a position outside 1..count.
  int32_t RemoveAt(int32_t position);
  // RemoveNumber, then the array is fitted to the new count.
  int32_t RemoveAndShrink(uint32_t v);
  void SortNumbers();
  // Removes adjacent equal entries (sort first for all duplicates).
  void DropDuplicates();

  // The number at a position; 0 for position 0, one above count, or no
  // array.
  uint32_t NumberAt(int32_t position) const {
    if (!numbers || position < 1 || position > count) return 0;
    return numbers[position - 1];
  }
  // The position of v, or 0. With insertion set, a missing v gives the
  // position of a neighbour of its sorted place instead (the entry before
  // or behind it; InsertSorted tells which by comparing), or count when v
  // is above the last entry.
  int32_t Locate(uint32_t v, bool insertion) const;
  int32_t PositionOf(uint32_t v) const { return Locate(v, false); }

  // Stream form: a 32-bit little-endian count, then that many 32-bit
  // numbers. The count written is the number of entries that follow it, so
  // a list without an array (after Clear) writes 0. Returns true when all
  // was written.
  bool WriteTo(yfile& file) const;
  // Reads the stream form; a count of 0 gives an empty list. A stream cut
  // short or a count that promises more numbers than follow is a failure:
  // false, the file's status says why (38 for missing data), and the list
  // is left as it was.
  bool ReadFrom(yfile& file);
  // ReadFrom after its count: the n numbers that follow a count the caller
  // has already read (and checked), so that it need not seek back.
  bool ReadNumbers(yfile& file, uint32_t n);

 private:
  bool Resize(int32_t new_slots);
  void Swap(YTag& other);
};
