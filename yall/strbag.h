#pragma once
// String bags: many small texts kept in few allocations.
//
// YStrBag packs a list of entries (strings with their terminators, or byte
// strings) into one growing buffer: the entries' bytes from offset 0, then
// immediately the table of their 32-bit offsets. YStrBag2 is the same bag
// read as a list of pairs (entries 2k and 2k + 1 form pair k); the area
// list's scan patterns and the editor's save utilities and edit triggers are
// pair bags of their own names.
//
// The stream form, which the configuration cache stores (numbers unsigned
// 32-bit little-endian): data size, count, then the entry data followed by
// the offset table, data size + 4 x count bytes, exactly as in memory.
// ReadFrom returns false on a stream cut short or a form that is not valid
// (file status 38 or kStatusBadForm of yall/stream_read.h, unless the file
// failed on its own); the bag is then empty.

#include <cstdint>

class yfile;

class YStrBag {
 public:
  YStrBag();
  virtual ~YStrBag();
  YStrBag(const YStrBag&) = delete;
  YStrBag& operator=(const YStrBag&) = delete;

  // Each returns the new entry's index, or -1 when nothing was added (a
  // negative size or a failed allocation).
  int AddString(const char* text);
  int AddBytes(const void* bytes, int n);
  // Replaces an entry that holds a string (its old size is its text's length
  // + 1, never more than the entry's own bytes). An index out of range
  // changes nothing.
  void ReplaceString(int i, const char* text);
  void ReplaceBytes(int i, const void* bytes, int n);
  // A pointer into the buffer, valid until the next change; null when i is
  // out of range.
  const char* EntryAt(int i) const;
  // The number of entries the bag is read as (pairs in a pair bag).
  virtual int EntryCount() const;

  bool ReadFrom(yfile& file);
  bool WriteTo(yfile& file) const;
  // Frees the buffer; the bag is empty afterwards.
  void FreeStorage();

  // The stored entries, counted one by one whatever EntryCount says.
  int StoredCount() const { return count_; }
  int DataSize() const { return data_size_; }
  // Bytes held by the buffer: always whole blocks.
  int BufferSize() const;
  uint32_t EntryOffset(int i) const;

 private:
  bool Resize(int bytes);
  uint8_t* OffsetSlot(int i) const { return buffer_ + data_size_ + 4 * i; }

  uint8_t* buffer_ = nullptr;  // tracked allocation; offsets stored little-endian
  int data_size_ = 0;
  int count_ = 0;
  int block_size_ = 4096;
};

class YStrBag2 : public YStrBag {
 public:
  int EntryCount() const override;
};

// Area-scan patterns of the area list.
class YAreaListScan : public YStrBag2 {
 public:
  ~YAreaListScan() override;
};

// The editor's save utilities.
class YSaveUtil : public YStrBag2 {
 public:
  ~YSaveUtil() override;
};

// The editor's edit triggers.
class YEditTrigger : public YStrBag2 {
 public:
  ~YEditTrigger() override;
};
