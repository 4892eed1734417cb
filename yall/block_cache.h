#pragma once
// Freed small blocks of the tracked allocator, kept for the next request of
// the same size class instead of going back to the C library at once. A
// parse frees and makes a few dozen blocks of one size class per message,
// more than the C library's own per-thread cache holds (seven per class),
// and the rest took its slow path every time (a freed text of a few KiB
// also made it consolidate its small free blocks). The cache holds at most
// 32 blocks of each of 256 classes of 16 bytes (requests up to 4 KiB), and
// at most 1 MiB in all; a block in it stays filled as the allocator left it.
// Under the address sanitizer nothing is cached, so that every free reaches
// the sanitizer.

#include <cstddef>
#include <cstdlib>

class BlockCache {
 public:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = 256;  // requests up to 4 KiB
  static constexpr int kDepth = 32;
  static constexpr size_t kBudget = 1u << 20;

  // The size a block of total bytes is made with: rounded up to its class,
  // so that any block of the class can serve any request of it.
  static size_t rounded(size_t total) {
    return total <= kGranule * kClasses ? (total + kGranule - 1) / kGranule * kGranule : total;
  }

  // A cached block for a request of total bytes, or null.
  void* take(size_t total) {
    const size_t c = klass(total);
    if (c >= kClasses || counts_[c] == 0) return nullptr;
    bytes_ -= (c + 1) * kGranule;
    return blocks_[c][--counts_[c]];
  }

  // Keeps a block made with rounded(total) bytes; false when it is not
  // kept (too large, or its class full) and must be freed by the caller.
  bool give(void* block, size_t total) {
#if defined(__SANITIZE_ADDRESS__)
    (void)block;
    (void)total;
    return false;
#else
    const size_t c = klass(total);
    if (c >= kClasses || counts_[c] == kDepth || bytes_ + (c + 1) * kGranule > kBudget) return false;
    bytes_ += (c + 1) * kGranule;
    blocks_[c][counts_[c]++] = block;
    return true;
#endif
  }

  // Frees every cached block.
  void release() {
    for (size_t c = 0; c < kClasses; ++c)
      while (counts_[c] > 0) std::free(blocks_[c][--counts_[c]]);
    bytes_ = 0;
  }

 private:
  static size_t klass(size_t total) { return total == 0 ? 0 : (total - 1) / kGranule; }

  void* blocks_[kClasses][kDepth] = {};
  int counts_[kClasses] = {};
  size_t bytes_ = 0;
};
