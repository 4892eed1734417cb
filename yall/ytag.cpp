// YTag: the sorted list of message numbers, its slot policy, the binary
// search that both the lookups and the sorted insert use, and the stream
// form of the last-read file.

#include "yall/ytag.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "yall/le_bytes.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

// The stream reader takes the numbers in blocks of this many, so a count
// that promises more than the file holds never becomes one huge allocation.
constexpr uint32_t kReadBlock = 1024;
constexpr uint32_t kFirstReadSlots = 4096;

}  // namespace

YTag::~YTag() { Clear(); }

void YTag::Clear() {
  if (numbers) YFREE(numbers);
  numbers = nullptr;
  count = 0;
  slots = 0;
}

// The tracked reallocation moves the entries; when it fails the program is
// on its fatal exit and the old array is gone, so the list becomes empty
// rather than pointing at freed memory.
bool YTag::Resize(int32_t new_slots) {
  numbers = YREALLOC(uint32_t, numbers, static_cast<size_t>(new_slots));
  if (!numbers) {
    count = count_mirror = slots = 0;
    return false;
  }
  slots = new_slots;
  return true;
}

uint32_t* YTag::SetCount(int32_t n) {
  if (n < 0) n = 0;
  if (n > INT32_MAX - growth_step) {
    report_allocation_failure(__FILE__, __LINE__, (static_cast<size_t>(n) + growth_step) * sizeof(uint32_t));
    return nullptr;
  }
  if (n >= slots || slots - n > growth_step) {
    if (!Resize(n + growth_step)) return nullptr;
  }
  count = count_mirror = n;
  return numbers;
}

void YTag::AppendNumber(uint32_t v) {
  if (SetCount(count + 1)) numbers[count - 1] = v;
}

void YTag::InsertSorted(uint32_t v) {
  int32_t p = Locate(v, true);
  if (p != 0 && numbers[p - 1] == v) return;
  int32_t old = count;
  if (!SetCount(count + 1)) return;
  if (p != 0 && v < numbers[p - 1]) --p;
  std::memmove(numbers + p + 1, numbers + p, static_cast<size_t>(old - p) * sizeof(uint32_t));
  numbers[p] = v;
}

int32_t YTag::RemoveNumber(uint32_t v) {
  int32_t p = PositionOf(v);
  if (p != 0) RemoveAt(p);
  return p;
}

int32_t YTag::RemoveAt(int32_t position) {
  if (position < 1 || position > count) return 0;
  std::memmove(numbers + position - 1, numbers + position, static_cast<size_t>(count - position) * sizeof(uint32_t));
  count_mirror = --count;
  return position;
}

int32_t YTag::RemoveAndShrink(uint32_t v) {
  int32_t p = RemoveNumber(v);
  SetCount(count);
  return p;
}

void YTag::SortNumbers() {
  if (numbers) std::sort(numbers, numbers + count);
}

void YTag::DropDuplicates() {
  if (!numbers || count < 2) return;
  int32_t kept = 1;
  for (int32_t i = 1; i < count; ++i)
    if (numbers[i] != numbers[kept - 1]) numbers[kept++] = numbers[i];
  if (kept != count) SetCount(kept);
}

int32_t YTag::Locate(uint32_t v, bool insertion) const {
  if (!numbers || v == 0 || count <= 0) return 0;
  if (v > numbers[count - 1]) return insertion ? count : 0;
  // Everything below lo is smaller than v and everything above hi greater,
  // so when the bounds meet the entry at lo is v or a neighbour of its
  // place. Because v is not above the last entry, lo never passes count - 1
  // even in an unsorted list.
  int32_t lo = 0;
  int32_t hi = count;
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (v < numbers[mid]) {
      hi = mid - 1;
    } else {
      if (numbers[mid] == v) return mid + 1;
      lo = mid + 1;
    }
  }
  if (numbers[lo] == v || insertion) return lo + 1;
  return 0;
}

bool YTag::WriteTo(yfile& file) const {
  // The mirror may outlive the array (Clear keeps it) or differ from the
  // entries a caller left; the count written must be what follows.
  int32_t n = numbers ? std::min(count_mirror, count) : 0;
  if (n < 0) n = 0;
  if (!file.write_dword(static_cast<uint32_t>(n))) return false;
  uint8_t block[kReadBlock * 4];
  for (int32_t done = 0; done < n;) {
    int32_t k = std::min<int32_t>(n - done, static_cast<int32_t>(kReadBlock));
    for (int32_t i = 0; i < k; ++i) put_le32(block + i * 4, numbers[done + i]);
    if (file.fwrite(block, 4, static_cast<size_t>(k)) != static_cast<size_t>(k)) return false;
    done += k;
  }
  return file.ok();
}

bool YTag::ReadFrom(yfile& file) {
  uint32_t n = file.read_dword();
  if (!file.ok()) return false;
  return ReadNumbers(file, n);
}

bool YTag::ReadNumbers(yfile& file, uint32_t n) {
  if (n == 0) {
    Clear();
    count_mirror = 0;
    return true;
  }
  if (n > static_cast<uint32_t>(INT32_MAX - growth_step)) {
    file.status = platform::kStatusEndOfFile;
    return false;
  }
  YTag fresh;
  fresh.growth_step = growth_step;
  uint8_t block[kReadBlock * 4];
  for (uint32_t done = 0; done < n;) {
    if (done == static_cast<uint32_t>(fresh.slots)) {
      uint32_t want = std::max(2 * done, kFirstReadSlots);
      if (!fresh.Resize(static_cast<int32_t>(std::min(want, n)))) return false;
    }
    uint32_t k = std::min({n - done, static_cast<uint32_t>(fresh.slots) - done, kReadBlock});
    if (file.fread(block, 4, k) != k) {
      if (file.ok()) file.status = platform::kStatusEndOfFile;
      return false;
    }
    for (uint32_t i = 0; i < k; ++i)
      fresh.numbers[done + i] = get_le32(block + i * 4);
    done += k;
  }
  // All numbers are there: the list takes the shape SetCount gives it.
  if (!fresh.Resize(static_cast<int32_t>(n) + growth_step)) return false;
  fresh.count = fresh.count_mirror = static_cast<int32_t>(n);
  Swap(fresh);
  return true;
}

void YTag::Swap(YTag& other) {
  std::swap(numbers, other.numbers);
  std::swap(count, other.count);
  std::swap(count_mirror, other.count_mirror);
  std::swap(slots, other.slots);
}
