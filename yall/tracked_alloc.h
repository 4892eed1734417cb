#pragma once
// The tracked allocator. Every heap block that the program's own code asks
// for names the source position that asked; each block carries a header with
// that position and guard words at both ends, and sits in a list of live
// blocks, so that overruns, underruns, second frees, zero-size requests and
// failed requests are reported with the offending allocation, and every
// block still live at exit is listed. Reports go to the program log in the
// fatal-report style; the unrecoverable ones end the program through
// ErrorExit with the kind Memory or Pointer.
//
// Use the macros, which pass the caller's position:
//   char* p = YMALLOC(char, 100);  ...  YFREE(p);

#include <cstddef>
#include <cstdint>

class log_file;

// Block layout, for 64-bit pointers: the header below, the user bytes, and a
// 4-byte rear guard directly behind the last user byte.
struct alloc_header {
  alloc_header* next;  // next block in the live list (null at the end)
  alloc_header* prev;  // previous block; the first points to the list head
  const char* file;    // caller's source file (not copied)
  uint32_t line;
  int32_t slot;        // index in the pointer table
  uint64_t size;       // user size in bytes
  uint32_t reserved;
  uint32_t front_guard;  // 0x12345678
};
static_assert(sizeof(alloc_header) == 48, "the header keeps user bytes 16-aligned");

constexpr uint32_t kFrontGuard = 0x12345678u;
constexpr uint32_t kRearGuard = 0x87654321u;
constexpr size_t kAllocOverhead = sizeof(alloc_header) + 4;

void* tracked_calloc(size_t count, size_t size, const char* file, unsigned line);
void* tracked_malloc(size_t size, const char* file, unsigned line);
// Never resizes in place; size 0 frees and returns null.
void* tracked_realloc(void* old, size_t size, const char* file, unsigned line);
void tracked_free(void* p, const char* file, unsigned line);
char* tracked_strdup(const char* text, const char* file, unsigned line);
void* tracked_memdup(const void* bytes, size_t n, const char* file, unsigned line);
// Ends the program when the block's guards are damaged.
void tracked_check(const void* p, const char* file, unsigned line);
void tracked_check_all(const char* file, unsigned line);

// Once at start-up; registers the exit report. Later calls do nothing.
void tracked_init();
// The log the reports go to (null: reports are skipped, fatal exits still happen).
void tracked_set_log(log_file* log);
int tracked_live_count();
// Lists the live blocks; runs from the exit handlers.
void tracked_exit_report();

// The untracked family: a null result becomes the out-of-memory report.
void report_allocation_failure(const char* file, unsigned line, size_t size);
void require_nonzero_size(int flag, const char* file, unsigned line);
void* checked_malloc(size_t size, const char* file, unsigned line);
void* checked_calloc(size_t count, size_t size, const char* file, unsigned line);
void* checked_realloc(void* p, size_t size, const char* file, unsigned line);
char* checked_strdup(const char* text, const char* file, unsigned line);
void checked_free(void* p);
template <class T>
T* require_allocation(T* p, const char* file, unsigned line) {
  if (!p) report_allocation_failure(file, line, sizeof(T));
  return p;
}

// One line of up to 16 bytes as hex and characters. style 0: the caller's own
// format with 16 byte values and the character text; 1 paired; 2 spaced.
char* hex_dump_line(char* out, const void* bytes, int count, const char* own_format, int style);
class ystring;
void hex_dump_block(ystring& out, const void* bytes, int length, const char* line_end);

#define YMALLOC(T, n) static_cast<T*>(tracked_malloc(sizeof(T) * (n), __FILE__, __LINE__))
#define YCALLOC(T, n) static_cast<T*>(tracked_calloc((n), sizeof(T), __FILE__, __LINE__))
#define YREALLOC(T, p, n) static_cast<T*>(tracked_realloc((p), sizeof(T) * (n), __FILE__, __LINE__))
#define YFREE(p) tracked_free((p), __FILE__, __LINE__)
#define YSTRDUP(s) tracked_strdup((s), __FILE__, __LINE__)
#define YMEMDUP(p, n) tracked_memdup((p), (n), __FILE__, __LINE__)
#define YCHECK(p) tracked_check((p), __FILE__, __LINE__)
#define YREQUIRE(p) require_allocation((p), __FILE__, __LINE__)
