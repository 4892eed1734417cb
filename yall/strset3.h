#pragma once
// YStrSet3: exactly three strings in one block, one after another with their
// terminators. Every message-base driver keeps an area's echo id,
// description and path in one.
//
// The stream form, which the configuration cache stores (numbers unsigned
// 32-bit little-endian): total size, offset of the second text, offset of
// the third, then the block of total size bytes. ReadFrom returns false on a
// stream cut short or a form that is not valid (file status 38 or
// kStatusBadForm of yall/stream_read.h, unless the file failed on its own);
// the set is then empty.

class yfile;

class YStrSet3 {
 public:
  YStrSet3() = default;
  ~YStrSet3();
  YStrSet3(const YStrSet3&) = delete;
  YStrSet3& operator=(const YStrSet3&) = delete;

  // A null text counts as empty. The new block is built before the old one
  // is freed, so the texts may point into the old block; Build and Assign
  // do the same.
  void Build(const char* a, const char* b, const char* c);
  void Assign(const char* a, const char* b, const char* c);

  bool ReadFrom(yfile& file);
  // A set that was never built is written as three empty texts.
  bool WriteTo(yfile& file) const;

  // The three texts; "" while nothing is built.
  const char* First() const { return block_ ? block_ : ""; }
  const char* Second() const { return block_ ? block_ + offset2_ : ""; }
  const char* Third() const { return block_ ? block_ + offset3_ : ""; }

  int TotalSize() const { return total_; }
  int Offset2() const { return offset2_; }
  int Offset3() const { return offset3_; }

 private:
  void Release();

  char* block_ = nullptr;  // plain array allocation
  int total_ = 0;
  int offset2_ = 0;
  int offset3_ = 0;
};
