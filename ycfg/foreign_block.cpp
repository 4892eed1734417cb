// The fields of a block read from another program's binary file, each
// within the bytes that arrived.

#include "ycfg/foreign_block.h"

#include <algorithm>
#include <cstring>

#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

// Gives bounds-checked access to raw bytes, and storage that can be filled again. Accessors
// compare offsets with size_, which read() and assign() set to what is really present. Views and
// slices point into the block's storage, so they must not be used after it is refilled or
// destroyed.
ForeignBytes ForeignBytes::slice(size_t offset, size_t n) const {
  if (offset >= size_) return ForeignBytes();
  return ForeignBytes(bytes_ + offset, std::min(n, size_ - offset));
}

uint8_t ForeignBytes::u8(size_t offset) const { return holds(offset, 1) ? bytes_[offset] : 0; }

uint16_t ForeignBytes::u16(size_t offset) const {
  if (!holds(offset, 2)) return 0;
  return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

uint32_t ForeignBytes::u32(size_t offset) const { return holds(offset, 4) ? get_le32(bytes_ + offset) : 0; }

// Each part is checked on its own, so an address cut short keeps its leading numbers and has 0 for
// the rest.
ftn_node_address ForeignBytes::address(size_t offset) const {
  return ftn_node_address(u16(offset), u16(offset + 2), u16(offset + 4), u16(offset + 6));
}

char* ForeignBytes::text(size_t offset, size_t width, char* dest, size_t dest_size) const {
  if (dest_size == 0) return dest;
  dest[0] = '\0';
  if (offset >= size_) return dest;
  const size_t field = std::min(width, size_ - offset);
  const void* zero = std::memchr(bytes_ + offset, 0, field);
  size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - (bytes_ + offset)) : field;
  // Leaves room for the terminator: 80 characters for a 64-byte dest become 63.
  n = std::min(n, dest_size - 1);
  std::memcpy(dest, bytes_ + offset, n);
  dest[n] = '\0';
  return dest;
}

char* ForeignBytes::ptext(size_t offset, size_t max, char* dest, size_t dest_size) const {
  if (dest_size == 0) return dest;
  dest[0] = '\0';
  if (offset >= size_) return dest;
  // The characters that arrived, and the room of dest, bound what the
  // length byte may claim.
  const size_t limit = std::min({max, size_ - offset - 1, dest_size - 1});
  // With max 60, 11 bytes left and a dest of 64, limit is 10.
  return copy_pascal_to_c(dest, reinterpret_cast<const char*>(bytes_ + offset), limit);
}

ForeignBlock::~ForeignBlock() {
  if (owned_) YFREE(owned_);
}

// Storage only grows, and growing may move it, so bytes_ is set again each time.
uint8_t* ForeignBlock::reserve(size_t size) {
  if (size > room_) {
    owned_ = YREALLOC(uint8_t, owned_, size);
    room_ = size;
  }
  bytes_ = owned_;
  return owned_;
}

bool ForeignBlock::read(yfile& file, size_t size) {
  size_ = 0;
  // Asking for nothing succeeds without touching the file.
  if (size == 0) return true;
  size_ = file.fread(reserve(size), 1, size);
  return size_ == size;
}

void ForeignBlock::assign(const void* bytes, size_t size) {
  size_ = 0;
  if (size == 0) return;
  std::memcpy(reserve(size), bytes, size);
  size_ = size;
}
