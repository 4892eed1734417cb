// The tracked allocator: guarded blocks in a live list, a pointer table to
// find the neighbours of a damaged block, and the reports of Memory and
// Pointer faults. The untracked ("checked") family only turns a failed
// request into the same out-of-memory report.
//
// A pointer handed to tracked_free or tracked_check is looked up among the
// live blocks before its header is read: memory that went back to the system
// is never touched. Freed addresses are remembered (until reused) so that a
// second free is told from a pointer that was never allocated.
//
// The live list in the headers is kept as the block layout describes, but
// walks over the live blocks go through the allocator's own record of them,
// newest first: an underrun can overwrite a header's list links, and a walk
// must not follow them.

#include "yall/tracked_alloc.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/block_cache.h"
#include "yall/paths.h"
#include "yall/pointer_table.h"
#include "yall/services.h"
#include "yall/ystring.h"

namespace {

constexpr uint64_t kFreedSize = 0xFFFFFFFFFFFFFFFFull;
constexpr size_t kFreedSetLimit = 1u << 20;

// The list head: shaped like a block header followed by one user byte, so
// that every block's prev field points to a header-shaped record.
struct HeadRecord {
  alloc_header header;
  unsigned char user_byte;
};
HeadRecord g_head;
BlockCache g_block_cache;

struct AllocState {
  int live_count = 0;
  int init_count = 0;
  log_file* log = nullptr;
  alloc_header** table = nullptr;
  int slots = 0;
  int free_slots = 0;
  // The free slots of the table, the most recently freed on top, so that
  // finding one never walks the table.
  int* free_stack = nullptr;
  int free_top = 0;
  // Live headers with the size they were made with (the header itself may
  // be damaged) and their order of making, and recently freed headers.
  struct LiveBlock {
    uint64_t size;
    uint64_t seq;
  };
  struct Nothing {};
  PointerTable<LiveBlock>* live = nullptr;
  uint64_t seq = 0;
  PointerTable<Nothing>* freed = nullptr;
};
AllocState g;

void ensure_maps() {
  if (!g.live) g.live = new PointerTable<AllocState::LiveBlock>();
  if (!g.freed) g.freed = new PointerTable<AllocState::Nothing>();
}

void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report(const char* format, ...) {
  if (!g.log) return;
  va_list ap;
  va_start(ap, format);
  g.log->vwrite_line(format, ap);
  va_end(ap);
}

alloc_header* header_of(const void* p) {
  return reinterpret_cast<alloc_header*>(reinterpret_cast<uintptr_t>(p) - sizeof(alloc_header));
}
unsigned char* user_of(alloc_header* h) { return reinterpret_cast<unsigned char*>(h + 1); }

uint32_t read_rear_guard(alloc_header* h, uint64_t size) {
  uint32_t v;
  std::memcpy(&v, user_of(h) + size, 4);
  return v;
}
void write_rear_guard(alloc_header* h, uint64_t size) { std::memcpy(user_of(h) + size, &kRearGuard, 4); }

bool is_live(const alloc_header* h) { return g.live && g.live->contains(h); }
uint64_t live_size(const alloc_header* h) { return g.live->find(h)->size; }

// The live blocks, newest first.
std::vector<alloc_header*> live_blocks() {
  std::vector<std::pair<uint64_t, alloc_header*>> v;
  if (g.live)
    g.live->for_each([&v](const void* h, const AllocState::LiveBlock& b) {
      v.emplace_back(b.seq, static_cast<alloc_header*>(const_cast<void*>(h)));
    });
  std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<alloc_header*> out;
  for (auto& e : v) out.push_back(e.second);
  return out;
}

// The two report lines of a block. For a block that is not live (freed or
// unknown) the caller passes a stand-in header and no bytes to dump.
void report_block(const alloc_header* h, const void* user, const unsigned char* bytes, uint64_t size) {
  report(": Ptr (%08" PRIXPTR ",%" PRIu64 ") at [%s,%u].", reinterpret_cast<uintptr_t>(user), h->size,
         debug_basename(h->file), h->line);
  unsigned char dump[16] = {};
  int n = static_cast<int>(size < 16 ? size : 16);
  if (bytes) std::memcpy(dump, bytes, static_cast<size_t>(n));
  char line[100];
  report(": %s", hex_dump_line(line, dump, n, nullptr, 2));
}

void report_live_block(alloc_header* h) { report_block(h, user_of(h), user_of(h), live_size(h)); }

bool front_ok(const alloc_header* h) { return h->front_guard == kFrontGuard; }
bool rear_ok(alloc_header* h) { return read_rear_guard(h, live_size(h)) == kRearGuard; }

// The live block nearest above (direction > 0) or below the given header.
alloc_header* nearest_block(const alloc_header* h, int direction) {
  alloc_header* best = nullptr;
  for (int i = 0; i < g.slots; ++i) {
    alloc_header* c = g.table[i];
    if (!c || c == h) continue;
    if (direction > 0 ? c > h && (!best || c < best) : c < h && (!best || c > best)) best = c;
  }
  return best;
}

int slot_find(alloc_header* h) {
  if (g.free_top == 0) {
    int grow = g.slots == 0 ? 1000 : 100;
    const size_t total = static_cast<size_t>(g.slots + grow);
    auto* t = static_cast<alloc_header**>(std::realloc(g.table, sizeof(alloc_header*) * total));
    require_allocation(t, __FILE__, __LINE__);
    std::memset(t + g.slots, 0, sizeof(alloc_header*) * static_cast<size_t>(grow));
    g.table = t;
    auto* stack = static_cast<int*>(std::realloc(g.free_stack, sizeof(int) * total));
    require_allocation(stack, __FILE__, __LINE__);
    g.free_stack = stack;
    // The lowest new slot on top: the table fills from its start.
    for (int i = g.slots + grow - 1; i >= g.slots; --i) g.free_stack[g.free_top++] = i;
    g.slots += grow;
    g.free_slots += grow;
  }
  const int slot = g.free_stack[--g.free_top];
  g.table[slot] = h;
  --g.free_slots;
  return slot;
}

void slot_release(int slot) {
  if (slot < 0 || slot >= g.slots || !g.table[slot]) return;
  g.table[slot] = nullptr;
  g.free_stack[g.free_top++] = slot;
  ++g.free_slots;
}

void report_out_of_memory(uint64_t n, const char* file, unsigned line) {
  report("! %s", error_exit_text(kErrMemory, file, line));
  report("! A memory allocation failed (out of memory).");
  report(": Needed %" PRIu64 " (%" PRIX64 "h) bytes.", n, n);
  if (n == 0xFFFFFFFFull || n == kFreedSize) {
    report("+ Info: Value could be from free'd data.");
    report("+ Info: This indicates a serious bug.");
    report("+ Advice: Report to the Author immediately.");
  } else if (n == 0xEEEEEEEEull || n == 0xEEEEEEEEEEEEEEEEull) {
    report("+ Info: Value could be from uninitialized data");
    report("+ Info: This indicates a serious bug.");
    report("+ Advice: Report to the Author immediately.");
  } else {
    report("+ Advice: Restart.");
  }
  ErrorExit(kErrMemory);
}

// The lines shared by the free and the check of a damaged block; the block
// is reported from its (possibly damaged) header.
void report_damage(alloc_header* h, bool front_damaged, const char* detected) {
  alloc_header* below = nullptr;
  alloc_header* above = nullptr;
  alloc_header shown = *h;
  if (front_damaged) {
    report("! An allocated memory region was underrun.");
    // The header's texts cannot be trusted: the file prints as "<invalid>".
    shown.next = nullptr;
    shown.prev = nullptr;
    shown.file = nullptr;
    below = nearest_block(h, -1);
  } else {
    report("! An allocated memory region was overrun.");
    above = nearest_block(h, +1);
  }
  report_block(&shown, user_of(h), user_of(h), live_size(h));
  if (below) {
    report("! Possibly caused by overrun in this allocation:");
    report_live_block(below);
    if (!rear_ok(below)) report("! Overrun of previous allocation confirmed.");
  }
  if (above) {
    report("! Possibly cause - Underrun in this allocation:");
    report_live_block(above);
    if (!front_ok(above)) report("! Underrun of previous allocation confirmed.");
  }
  report(": Detected while %s the allocation.", detected);
  report("+ Info: This indicates a serious bug.");
  report("+ Advice: Report to the Author immediately.");
}

void report_not_live(const void* p, bool freed) {
  // What the header of such a pointer would show: the 0xFF fill of a freed
  // block, or nothing usable for a pointer that never was a block.
  alloc_header stand_in;
  std::memset(&stand_in, freed ? 0xFF : 0, sizeof stand_in);
  stand_in.file = nullptr;
  if (!freed) stand_in.size = 0;
  if (freed) {
    report("! A memory allocation was already free'd.");
  } else {
    report("! An allocated memory region was underrun.");
  }
  static const unsigned char ff[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  report_block(&stand_in, p, freed ? ff : nullptr, freed ? 16 : 0);
  if (!freed) {
    if (alloc_header* below = nearest_block(header_of(p), -1)) {
      report("! Possibly caused by overrun in this allocation:");
      report_live_block(below);
      if (!rear_ok(below)) report("! Overrun of previous allocation confirmed.");
    }
  }
}

void release_block(alloc_header* h) {
  uint64_t size = live_size(h);
  // Links are followed only to blocks known to be live: an overrun of the
  // block below can reach this header's links before its guard.
  bool prev_ok = h->prev == &g_head.header || is_live(h->prev);
  bool next_ok = !h->next || is_live(h->next);
  if (prev_ok) h->prev->next = next_ok ? h->next : nullptr;
  if (next_ok && h->next) h->next->prev = prev_ok ? h->prev : &g_head.header;
  slot_release(h->slot);
  g.live->erase(h);
  if (g.freed->size() >= kFreedSetLimit) g.freed->clear();
  g.freed->put(h, {});
  std::memset(h, 0xFF, static_cast<size_t>(size) + sizeof(alloc_header) + 1);
  --g.live_count;
  if (!g_block_cache.give(h, static_cast<size_t>(size) + kAllocOverhead)) std::free(h);
}

}  // namespace

void tracked_init() {
  if (g.init_count++ > 0) return;
  ensure_maps();
  std::memset(&g_head, 0, sizeof g_head);
  g_head.header.file = __FILE__;
  g_head.header.line = 706;
  g_head.header.front_guard = kFrontGuard;
  g_head.user_byte = 0xFF;
  std::atexit(tracked_exit_report);
}

void tracked_set_log(log_file* log) { g.log = log; }
int tracked_live_count() { return g.live_count; }

namespace {

// A new block whose user bytes are all fill. The block comes from malloc and
// is filled here: the C library's calloc bypasses its per-thread cache of
// small blocks, which made every allocation of a parse take its slow path.
void* new_block(size_t count, size_t size, unsigned char fill, const char* file, unsigned line) {
  ensure_maps();
  uint64_t n;
  if (__builtin_mul_overflow(static_cast<uint64_t>(count), static_cast<uint64_t>(size), &n)) n = kFreedSize;
  if (n == 0) {
    report("! %s", error_exit_text(kErrMemory, file, line));
    report("! Attempted to allocate zero bytes of memory.");
    report("+ Advice: This is a bug. Please report to the Author.");
    ErrorExit(kErrMemory);
    return nullptr;
  }
  void* raw = nullptr;
  if (n <= SIZE_MAX - kAllocOverhead) {
    const size_t total = static_cast<size_t>(n) + kAllocOverhead;
    raw = g_block_cache.take(total);
    if (!raw) raw = std::malloc(BlockCache::rounded(total));
  }
  if (!raw) {
    report_out_of_memory(n, file, line);
    return nullptr;
  }
  auto* h = static_cast<alloc_header*>(raw);
  std::memset(h, 0, sizeof *h);
  std::memset(user_of(h), fill, static_cast<size_t>(n));
  h->file = file;
  h->line = line;
  h->size = n;
  h->front_guard = kFrontGuard;
  write_rear_guard(h, n);
  // The record of live blocks can run out of memory too (it grows).
  if (!g.live->put(h, AllocState::LiveBlock{n, ++g.seq})) {
    std::free(raw);
    report_out_of_memory(n, file, line);
    return nullptr;
  }
  h->slot = slot_find(h);
  h->next = g_head.header.next;
  h->prev = &g_head.header;
  if (h->next) h->next->prev = h;
  g_head.header.next = h;
  g.freed->erase(h);
  ++g.live_count;
  return user_of(h);
}

}  // namespace

void* tracked_calloc(size_t count, size_t size, const char* file, unsigned line) {
  return new_block(count, size, 0, file, line);
}

void* tracked_malloc(size_t size, const char* file, unsigned line) { return new_block(size, 1, 0xEE, file, line); }

void* tracked_realloc(void* old, size_t size, const char* file, unsigned line) {
  if (!old) return tracked_malloc(size, file, line);
  if (size == 0) {
    tracked_free(old, file, line);
    return nullptr;
  }
  void* p = tracked_malloc(size, file, line);
  alloc_header* h = header_of(old);
  if (p && is_live(h)) {
    uint64_t old_size = live_size(h);
    std::memcpy(p, old, static_cast<size_t>(old_size < size ? old_size : size));
  }
  tracked_free(old, file, line);
  return p;
}

char* tracked_strdup(const char* text, const char* file, unsigned line) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto* p = static_cast<char*>(tracked_calloc(n, 1, file, line));
  if (p) std::memcpy(p, text, n);
  return p;
}

void* tracked_memdup(const void* bytes, size_t n, const char* file, unsigned line) {
  void* p = tracked_malloc(n, file, line);
  if (p) std::memcpy(p, bytes, n);
  return p;
}

void tracked_free(void* p, const char* file, unsigned line) {
  if (!p) return;
  ensure_maps();
  if (g.live_count <= 0) {
    report("! %s", error_exit_text(kErrMemory, file, line));
    report("! More free's than allocs.");
    report("+ Info: This indicates a potentially serious bug.");
    report("+ Advice: Report to the Author immediately.");
    return;
  }
  alloc_header* h = header_of(p);
  if (!is_live(h)) {
    report("! %s", error_exit_text(kErrPointer, file, line));
    report_not_live(p, g.freed->contains(h));
    report(": Detected while freeing the allocation.");
    report("+ Info: This indicates a serious bug.");
    report("+ Advice: Report to the Author immediately.");
    return;
  }
  if (h->size == kFreedSize) {
    report("! %s", error_exit_text(kErrPointer, file, line));
    report("! A memory allocation was already free'd.");
    report_live_block(h);
    report(": Detected while freeing the allocation.");
    report("+ Info: This indicates a serious bug.");
    report("+ Advice: Report to the Author immediately.");
    return;
  }
  bool front = front_ok(h);
  if (front && rear_ok(h)) {
    release_block(h);
    return;
  }
  report("! %s", error_exit_text(kErrPointer, file, line));
  report_damage(h, !front, "freeing");
}

void tracked_check(const void* p, const char* file, unsigned line) {
  ensure_maps();
  if (!p) {
    report("! %s", error_exit_text(kErrPointer, file, line));
    report("! Found NULL pointer instead of allocated memory.");
    ErrorExit(kErrPointer);
    return;
  }
  alloc_header* h = header_of(p);
  if (!is_live(h)) {
    report("! %s", error_exit_text(kErrPointer, file, line));
    report_not_live(p, g.freed->contains(h));
    report(": Detected while checking the allocation.");
    report("+ Info: This indicates a serious bug.");
    report("+ Advice: Report to the Author immediately.");
    ErrorExit(kErrPointer);
    return;
  }
  bool front = front_ok(h);
  if (front && rear_ok(h)) return;
  report("! %s", error_exit_text(kErrPointer, file, line));
  report_damage(h, !front, "checking");
  ErrorExit(kErrPointer);
}

void tracked_check_all(const char* file, unsigned line) {
  for (alloc_header* h : live_blocks()) tracked_check(user_of(h), file, line);
}

void tracked_exit_report() {
  if (g.init_count <= 0) return;
  int found = g.live_count;
  if (found > 0) report("! Detected %i unfree'd memory allocation%s.", found, found == 1 ? "" : "s");
  if (LastFatalKind() <= 0) {
    for (alloc_header* h : live_blocks()) {
      report_live_block(h);
      tracked_free(user_of(h), __FILE__, 679);
    }
    g.live_count = found;
    if (found != 0) {
      report("+ Info: The memory should have been free'd before exit.");
      report("+ Info: This indicates a potentially serious bug.");
      report("+ Advice: Report to the Author immediately.");
    }
  }
  std::free(g.table);
  g.table = nullptr;
  std::free(g.free_stack);
  g.free_stack = nullptr;
  g.slots = g.free_slots = g.free_top = 0;
  g.init_count = 0;
  g_block_cache.release();
}

// ---- the untracked family --------------------------------------------------

void report_allocation_failure(const char* file, unsigned line, size_t size) {
  report_out_of_memory(size, file, line);
}

void require_nonzero_size(int flag, const char* file, unsigned line) {
  if (flag) return;
  report("! %s", error_exit_text(kErrMemory, file, line));
  report("! Attempted to allocate zero bytes of memory.");
  report("+ Advice: This is a bug. Please report to the Author.");
  ErrorExit(kErrMemory);
}

void* checked_malloc(size_t size, const char* file, unsigned line) {
  void* p = std::malloc(size);
  if (!p) report_allocation_failure(file, line, size);
  return p;
}

// malloc and a fill rather than calloc, for the reason given at new_block.
void* checked_calloc(size_t count, size_t size, const char* file, unsigned line) {
  size_t n;
  void* p = nullptr;
  if (!__builtin_mul_overflow(count, size, &n)) p = std::malloc(n ? n : 1);
  if (p) std::memset(p, 0, n);
  if (!p) report_allocation_failure(file, line, count * size);
  return p;
}

void* checked_realloc(void* old, size_t size, const char* file, unsigned line) {
  void* p = std::realloc(old, size);
  if (!p && size) report_allocation_failure(file, line, size);
  return p;
}

char* checked_strdup(const char* text, const char* file, unsigned line) {
  char* p = ::strdup(text);
  if (!p) report_allocation_failure(file, line, std::strlen(text));
  return p;
}

void checked_free(void* p) { std::free(p); }

// ---- hex dumps ---------------------------------------------------------------

char* hex_dump_line(char* out, const void* bytes, int count, const char* own_format, int style) {
  if (count > 16) count = 16;
  if (count < 0) count = 0;
  unsigned b[16] = {};
  char chars[17];
  const auto* src = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < 16; ++i) {
    if (i < count) {
      b[i] = src[i];
      chars[i] = src[i] < 32 ? '.' : static_cast<char>(src[i]);
    } else {
      chars[i] = '.';
    }
  }
  chars[16] = 0;
  const char* format =
      style == 1   ? "%02X%02X %02X%02X %02X%02X %02X%02X  %02X%02X %02X%02X %02X%02X %02X%02X  %s"
      : style == 2 ? "%02X %02X %02X %02X  %02X %02X %02X %02X  %02X %02X %02X %02X  %02X %02X %02X %02X  %s"
                   : own_format;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::sprintf(out, format, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
               b[14], b[15], chars);
#pragma GCC diagnostic pop
  return out;
}

void hex_dump_block(ystring& out, const void* bytes, int length, const char* line_end) {
  const auto* src = static_cast<const unsigned char*>(bytes);
  char line[100];
  char head[16];
  for (int at = 0; at < length; at += 16) {
    std::snprintf(head, sizeof head, "%04X   ", static_cast<unsigned>(at));
    out.append(head);
    out.append(hex_dump_line(line, src + at, length - at, nullptr, 2));
    if (line_end) out.append(line_end);
  }
}
