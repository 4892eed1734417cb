// The fields of a block read from another program's binary file, each
// within the bytes that arrived.

#include "ycfg/foreign_block.h"

#include <algorithm>
#include <cstring>

#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

ForeignBlock::~ForeignBlock() {
  if (bytes_) YFREE(bytes_);
}

bool ForeignBlock::read(yfile& file, size_t size) {
  size_ = 0;
  if (size == 0) return true;
  if (size > room_) {
    bytes_ = YREALLOC(uint8_t, bytes_, size);
    room_ = size;
  }
  size_ = file.fread(bytes_, 1, size);
  return size_ == size;
}

void ForeignBlock::assign(const void* bytes, size_t size) {
  size_ = 0;
  if (size == 0) return;
  if (size > room_) {
    bytes_ = YREALLOC(uint8_t, bytes_, size);
    room_ = size;
  }
  std::memcpy(bytes_, bytes, size);
  size_ = size;
}

uint8_t ForeignBlock::u8(size_t offset) const { return holds(offset, 1) ? bytes_[offset] : 0; }

uint16_t ForeignBlock::u16(size_t offset) const {
  if (!holds(offset, 2)) return 0;
  return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

uint32_t ForeignBlock::u32(size_t offset) const { return holds(offset, 4) ? get_le32(bytes_ + offset) : 0; }

ftn_node_address ForeignBlock::address(size_t offset) const {
  return ftn_node_address(u16(offset), u16(offset + 2), u16(offset + 4), u16(offset + 6));
}

char* ForeignBlock::text(size_t offset, size_t width, char* dest, size_t dest_size) const {
  if (dest_size == 0) return dest;
  dest[0] = '\0';
  if (offset >= size_) return dest;
  const size_t field = std::min(width, size_ - offset);
  const void* zero = std::memchr(bytes_ + offset, 0, field);
  size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - (bytes_ + offset)) : field;
  n = std::min(n, dest_size - 1);
  std::memcpy(dest, bytes_ + offset, n);
  dest[n] = '\0';
  return dest;
}

char* ForeignBlock::ptext(size_t offset, size_t max, char* dest, size_t dest_size) const {
  if (dest_size == 0) return dest;
  dest[0] = '\0';
  if (offset >= size_) return dest;
  // The characters that arrived, and the room of dest, bound what the
  // length byte may claim.
  const size_t limit = std::min({max, size_ - offset - 1, dest_size - 1});
  return copy_pascal_to_c(dest, reinterpret_cast<const char*>(bytes_ + offset), limit);
}
