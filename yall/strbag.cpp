// YStrBag and the pair bags: the packed buffer, its growth in whole blocks,
// and the stream form.

#include "yall/strbag.h"

#include <cstdint>
#include <cstring>

#include "yall/stream_read.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {
// Sizes are signed 32-bit; the whole blocks around the used bytes must fit too.
constexpr int kMaxUsed = INT32_MAX - 2 * 4096;
}  // namespace

YStrBag::YStrBag() = default;

YStrBag::~YStrBag() { FreeStorage(); }

void YStrBag::FreeStorage() {
  if (buffer_) YFREE(buffer_);
  buffer_ = nullptr;
  // A bag without a buffer holds nothing; keeping the counts would leave
  // EntryAt pointing into freed memory.
  data_size_ = 0;
  count_ = 0;
}

int YStrBag::BufferSize() const {
  if (!buffer_) return 0;
  return ((data_size_ + 4 * count_) / block_size_ + 1) * block_size_;
}

uint32_t YStrBag::EntryOffset(int i) const {
  if (i < 0 || i >= count_) return 0;
  return get_le32(OffsetSlot(i));
}

// The buffer becomes the whole number of blocks that holds `bytes`. A failed
// request has already freed the old buffer, so the bag is then empty.
bool YStrBag::Resize(int bytes) {
  buffer_ = YREALLOC(uint8_t, buffer_, static_cast<size_t>(bytes / block_size_ + 1) * block_size_);
  if (buffer_) return true;
  data_size_ = 0;
  count_ = 0;
  return false;
}

int YStrBag::AddString(const char* text) {
  if (!text) text = "";
  return AddBytes(text, static_cast<int>(std::strlen(text)) + 1);
}

int YStrBag::AddBytes(const void* bytes, int n) {
  if (n < 0 || n > kMaxUsed - 4 - (data_size_ + 4 * count_)) return -1;
  // An empty bag that still holds its buffer (after reading an empty bag)
  // reuses it: it spans at least one block.
  if (!buffer_) {
    buffer_ = YMALLOC(uint8_t, block_size_);
    if (!buffer_) return -1;
    data_size_ = 0;
  }
  int used = data_size_ + 4 * count_;
  if (used / block_size_ != (used + n + 4) / block_size_ && !Resize(used + n + 4)) return -1;
  std::memmove(buffer_ + data_size_ + n, buffer_ + data_size_, 4 * static_cast<size_t>(count_));
  if (n > 0) std::memcpy(buffer_ + data_size_, bytes, static_cast<size_t>(n));
  int offset = data_size_;
  data_size_ += n;
  put_le32(OffsetSlot(count_), static_cast<uint32_t>(offset));
  return count_++;
}

void YStrBag::ReplaceString(int i, const char* text) {
  if (!text) text = "";
  ReplaceBytes(i, text, static_cast<int>(std::strlen(text)) + 1);
}

void YStrBag::ReplaceBytes(int i, const void* bytes, int n) {
  if (i < 0 || i >= count_ || n < 0 || n > kMaxUsed - (data_size_ + 4 * count_)) return;
  int offset = static_cast<int>(EntryOffset(i));
  int span = (i + 1 < count_ ? static_cast<int>(EntryOffset(i + 1)) : data_size_) - offset;
  // The entry is taken as a string; one without a terminator in its own
  // bytes is replaced whole, so the move never reaches into the next entry.
  const void* zero = std::memchr(buffer_ + offset, 0, static_cast<size_t>(span));
  int old_size = zero ? static_cast<int>(static_cast<const uint8_t*>(zero) - (buffer_ + offset)) + 1 : span;

  int d = n - old_size;
  int used = data_size_ + 4 * count_;
  bool other_blocks = (used + d) / block_size_ != used / block_size_;
  if (d > 0 && other_blocks && !Resize(used + d)) return;
  std::memmove(buffer_ + offset + n, buffer_ + offset + old_size, static_cast<size_t>(used - offset - old_size));
  if (n > 0) std::memcpy(buffer_ + offset, bytes, static_cast<size_t>(n));
  data_size_ += d;
  if (d < 0 && other_blocks && !Resize(used + d)) return;
  for (int j = i + 1; j < count_; ++j)
    put_le32(OffsetSlot(j), static_cast<uint32_t>(static_cast<int>(EntryOffset(j)) + d));
}

const char* YStrBag::EntryAt(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return reinterpret_cast<const char*>(buffer_ + EntryOffset(i));
}

int YStrBag::EntryCount() const { return count_; }

bool YStrBag::WriteTo(yfile& file) const {
  bool ok = file.write_dword(static_cast<uint32_t>(data_size_)) && file.write_dword(static_cast<uint32_t>(count_));
  size_t used = static_cast<size_t>(data_size_) + 4 * static_cast<size_t>(count_);
  if (ok && used > 0) ok = file.fwrite(buffer_, 1, used) == used;
  return ok;
}

bool YStrBag::ReadFrom(yfile& file) {
  FreeStorage();
  uint32_t data_size = file.read_dword();
  uint32_t count = file.read_dword();
  if (!file.ok()) return false;
  uint64_t used = data_size + 4 * static_cast<uint64_t>(count);
  // Data without entries is never written.
  if (used > static_cast<uint64_t>(kMaxUsed) || (count == 0 && data_size != 0)) {
    fail_stream_form(file, kStatusBadForm);
    return false;
  }
  bool ok = read_growing(file, static_cast<size_t>(used), [this](size_t size) {
    buffer_ = YREALLOC(uint8_t, buffer_, size);
    return buffer_;
  });
  if (ok) ok = Resize(static_cast<int>(used));
  if (!ok) {
    FreeStorage();
    return false;
  }
  data_size_ = static_cast<int>(data_size);
  count_ = static_cast<int>(count);
  // Entries lie in order from offset 0, each inside the data.
  uint32_t previous = 0;
  for (int i = 0; i < count_ && ok; ++i) {
    uint32_t offset = EntryOffset(i);
    ok = offset >= previous && offset <= data_size && (i > 0 || offset == 0);
    previous = offset;
  }
  if (!ok) {
    FreeStorage();
    fail_stream_form(file, kStatusBadForm);
  }
  return ok;
}

int YStrBag2::EntryCount() const { return StoredCount() / 2; }

YAreaListScan::~YAreaListScan() = default;
YSaveUtil::~YSaveUtil() = default;
YEditTrigger::~YEditTrigger() = default;
