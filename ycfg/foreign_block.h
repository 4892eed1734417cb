#pragma once
// A block of bytes read from another program's binary file (a setup block,
// one area record, a whole small file), and its fields by offset:
// little-endian numbers, zero-terminated texts in fixed fields,
// length-prefixed texts and node addresses. The other programs' files are
// outside data: a file may be shorter than its layout, and a length byte
// may claim more than its field holds. So every field is read within the
// bytes that actually arrived: a number that reaches past them reads as 0,
// a text as far as it lies inside them (empty when it starts beyond),
// never past the block.
//
// ForeignBytes is the view (bytes owned elsewhere), ForeignBlock the block
// that owns its bytes; slice() gives the view of one record inside either,
// so that a record's fields never reach into the next record.

#include <cstddef>
#include <cstdint>

#include "yall/ftnaddr.h"

class yfile;

class ForeignBytes {
 public:
  ForeignBytes() = default;
  ForeignBytes(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  size_t size() const { return size_; }
  const uint8_t* data() const { return bytes_; }
  // Whether the n bytes at offset all arrived.
  bool holds(size_t offset, size_t n) const { return offset <= size_ && n <= size_ - offset; }
  // The n bytes at offset, cut to those that arrived.
  ForeignBytes slice(size_t offset, size_t n) const;

  uint8_t u8(size_t offset) const;
  uint16_t u16(size_t offset) const;
  uint32_t u32(size_t offset) const;
  int16_t s16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
  int32_t s32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }
  // Zone, net, node and point, 16 bits each.
  ftn_node_address address(size_t offset) const;

  // The zero-terminated text of the field of width bytes at offset (a field
  // filled to its end has no terminator), copied into dest of dest_size
  // bytes, cut to fit. Returns dest.
  char* text(size_t offset, size_t width, char* dest, size_t dest_size) const;
  template <size_t N>
  char* text(size_t offset, size_t width, char (&dest)[N]) const {
    return text(offset, width, dest, N);
  }
  // The length-prefixed text at offset: its length byte, then at most max
  // characters of it (pascal_to_c_max), copied into dest. Returns dest.
  char* ptext(size_t offset, size_t max, char* dest, size_t dest_size) const;
  template <size_t N>
  char* ptext(size_t offset, size_t max, char (&dest)[N]) const {
    return ptext(offset, max, dest, N);
  }

 protected:
  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

class ForeignBlock : public ForeignBytes {
 public:
  ForeignBlock() = default;
  ~ForeignBlock();
  ForeignBlock(const ForeignBlock&) = delete;
  ForeignBlock& operator=(const ForeignBlock&) = delete;

  // Reads up to size bytes from the file's position (tracked allocation);
  // true when all of them arrived. size() tells how many did.
  bool read(yfile& file, size_t size);
  // A copy of bytes (tests, and records cut from a larger block).
  void assign(const void* bytes, size_t size);

 private:
  uint8_t* reserve(size_t size);

  uint8_t* owned_ = nullptr;
  size_t room_ = 0;
};
