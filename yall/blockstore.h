#pragma once
// block_store: a store of variable-length records read by row number, such
// as the string lists of the search form and the message tools. The records
// lie packed in one data buffer in row order; a row table gives each row's
// offset and length and a fixed number of extra bytes that the caller may
// use. Range markers ({first row, last row} pairs) follow the rows through
// insertions and removals.
//
// Buffers come from the plain allocator, each request checked (a failed one
// is the out-of-memory fatal exit).
//
// The stream form (numbers unsigned 32-bit little-endian): data bytes used,
// row count, marker count; the data bytes; each row as offset, length and
// its extra bytes; each marker as first and last. read_from returns false on
// a stream cut short or a form that is not valid (file status 38 or
// kStatusBadForm of yall/stream_read.h, unless the file failed on its own);
// the store is then empty.

#include <cstdint>

class yfile;
class ystring;

struct block_marker {
  uint32_t first;
  uint32_t last;
};

class block_store {
 public:
  // The data buffer grows in multiples of data_block_size bytes, the row
  // table in multiples of row_step bytes.
  block_store(int data_block_size = 8192, int row_step = 4096, int extra_bytes = 0);
  ~block_store();
  block_store(const block_store&) = delete;
  block_store& operator=(const block_store&) = delete;

  // Returns the new row's number (-1 for a negative size).
  int add(const void* bytes, int n);
  // A row at or past the end appends.
  void insert(int row, const void* bytes, int n);
  // A row out of range changes nothing.
  void replace(int row, const void* bytes, int n);
  // Removes rows first to end - 1 (end is held at the row count).
  void remove_rows(int first, int end);
  // Copy a record out; the second form copies at most length bytes. Each
  // returns the bytes copied, -1 for a row out of range.
  int get(int row, void* destination) const;
  int get(int row, void* destination, int length) const;

  // Strings are stored with their terminator; a null text counts as empty.
  int add_string(const char* text);
  int add_string(const ystring& text);
  void insert_string(int row, const char* text);
  void insert_string(int row, const ystring& text);
  void replace_string(int row, const char* text);
  void replace_string(int row, const ystring& text);
  // Splits the text at any of the delimiter characters and adds each
  // non-empty piece as a string; returns the number of pieces added.
  int add_words(const char* text, const char* delimiters = ", \t");

  block_marker* add_marker(uint32_t first, uint32_t last);
  // Deletes the marker (which must be one of this store's) and closes the gap.
  void remove_marker(block_marker* marker);

  // Makes this store a copy of the other one, markers included.
  void copy_from(const block_store& other);
  bool write_to(yfile& file) const;
  bool read_from(yfile& file);

  int row_count() const { return row_count_; }
  int data_used() const { return used_; }
  // Null or 0 for a row out of range. A record's bytes stay valid until the
  // next change.
  const uint8_t* row_data(int row) const;
  const char* row_text(int row) const { return reinterpret_cast<const char*>(row_data(row)); }
  int row_length(int row) const;
  uint8_t* row_extra(int row);
  const uint8_t* row_extra(int row) const;
  int marker_count() const { return marker_count_; }
  block_marker* marker(int i) const { return i >= 0 && i < marker_count_ ? markers_[i] : nullptr; }
  int extra_bytes() const { return extra_; }

 private:
  void clear();
  void reserve_data(int64_t bytes);
  void reserve_rows(int64_t rows);
  uint8_t* row_at(int row) const { return rows_ + static_cast<int64_t>(row) * row_size_; }
  uint32_t offset_of(int row) const;
  uint32_t length_of(int row) const;
  void set_row(int row, uint32_t offset, uint32_t length);
  void shift_offsets(int from, int64_t delta);
  bool read_body(yfile& file, uint32_t used, uint32_t rows, uint32_t markers);

  uint8_t* data_ = nullptr;
  uint8_t* rows_ = nullptr;
  int used_ = 0;
  int row_count_ = 0;
  int data_block_;
  int data_capacity_ = 0;
  int row_capacity_ = 0;
  int extra_;
  int row_step_;
  int row_size_;
  block_marker** markers_ = nullptr;
  int marker_count_ = 0;
};
