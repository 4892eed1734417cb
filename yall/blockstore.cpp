// block_store: growth of the data buffer and row table, editing rows while
// keeping the records packed in row order, the range markers and the stream
// form. Row fields are kept little-endian in memory, so the row table reads
// and writes as it stands.

#include "yall/blockstore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "yall/stream_read.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"
#include "yall/ystring.h"

namespace {
// Sizes are signed 32-bit; the rounding up to whole blocks must fit too.
constexpr int64_t kMaxBytes = INT32_MAX / 2;

// Rounds n up to a multiple of unit, which must be at least 1. With a unit of 8192, 8192 stays
// 8192 and 8193 gives 16384.
int64_t round_up(int64_t n, int64_t unit) { return (n + unit - 1) / unit * unit; }

int string_size(const char* text) { return static_cast<int>(std::strlen(text)) + 1; }
}  // namespace

// Nothing is allocated here; the first reserve does that. Both growth steps are held to at least 1
// because round_up divides by them. A row is 8 bytes of offset and length plus the extra bytes, so
// extra_ must stay declared before row_size_, which is computed from it.
block_store::block_store(int data_block_size, int row_step, int extra_bytes)
    : data_block_(data_block_size > 0 ? data_block_size : 1),
      extra_(extra_bytes > 0 ? extra_bytes : 0),
      row_step_(row_step > 0 ? row_step : 1),
      row_size_(8 + extra_) {}

block_store::~block_store() { clear(); }

// Drops rows and markers but keeps the layout (growth steps, extra bytes), so the store can be
// filled again. Every block_marker pointer handed out earlier is dead afterwards.
void block_store::clear() {
  std::free(data_);
  std::free(rows_);
  for (int i = 0; i < marker_count_; ++i) std::free(markers_[i]);
  std::free(markers_);
  data_ = rows_ = nullptr;
  markers_ = nullptr;
  used_ = row_count_ = data_capacity_ = row_capacity_ = marker_count_ = 0;
}

// Both buffers exist once anything was reserved, even for empty records, so
// row pointers never come from a null buffer.
void block_store::reserve_data(int64_t bytes) {
  // The null test makes even a request for 0 bytes allocate one block. Only capacity changes here;
  // the callers move used_ once the bytes are in place.
  if (data_ && bytes <= data_capacity_) return;
  int64_t capacity = bytes > 0 ? round_up(bytes, data_block_) : data_block_;
  data_ = YREQUIRE(static_cast<uint8_t*>(std::realloc(data_, static_cast<size_t>(capacity))));
  data_capacity_ = static_cast<int>(capacity);
}

void block_store::reserve_rows(int64_t rows) {
  if (rows_ && rows <= row_capacity_) return;
  int64_t size = round_up(rows > 0 ? rows * row_size_ : row_size_, row_step_);
  rows_ = YREQUIRE(static_cast<uint8_t*>(std::realloc(rows_, static_cast<size_t>(size))));
  // The division drops a remainder too small for a whole row: with a step of 4096 and 12-byte rows
  // the first allocation holds 341 rows, with 4 bytes left over.
  row_capacity_ = static_cast<int>(size / row_size_);
}

uint32_t block_store::offset_of(int row) const { return get_le32(row_at(row)); }
uint32_t block_store::length_of(int row) const { return get_le32(row_at(row) + 4); }

// Touches only the first 8 bytes of the row. replace relies on this to keep a row's extra bytes,
// while add and insert have to zero them for a new row.
void block_store::set_row(int row, uint32_t offset, uint32_t length) {
  put_le32(row_at(row), offset);
  put_le32(row_at(row) + 4, length);
}

// Runs to row_count_, so callers update the count before calling. The sum is made in 64 bits,
// which lets a negative delta move offsets down.
void block_store::shift_offsets(int from, int64_t delta) {
  for (int r = from; r < row_count_; ++r) put_le32(row_at(r), static_cast<uint32_t>(offset_of(r) + delta));
}

// ---- editing -----------------------------------------------------------------

int block_store::add(const void* bytes, int n) {
  // The sum is widened before the comparison so that it can't overflow an int. The row limit keeps
  // the row table's byte size under kMaxBytes as well.
  if (n < 0 || used_ + static_cast<int64_t>(n) > kMaxBytes || row_count_ >= kMaxBytes / row_size_) return -1;
  // May move the buffer, so bytes must not point into this store's own data.
  reserve_data(used_ + static_cast<int64_t>(n));
  reserve_rows(row_count_ + 1);
  if (n > 0) std::memcpy(data_ + used_, bytes, static_cast<size_t>(n));
  set_row(row_count_, static_cast<uint32_t>(used_), static_cast<uint32_t>(n));
  if (extra_) std::memset(row_at(row_count_) + 8, 0, static_cast<size_t>(extra_));
  used_ += n;
  return row_count_++;
}

// Opens a gap in the data and another in the row table, then fills both. A request over the size
// limits changes nothing, and the caller gets no sign of it.
void block_store::insert(int row, const void* bytes, int n) {
  if (row < 0 || n < 0) return;
  if (row >= row_count_) {
    add(bytes, n);
    return;
  }
  if (used_ + static_cast<int64_t>(n) > kMaxBytes || row_count_ >= kMaxBytes / row_size_) return;
  reserve_data(used_ + static_cast<int64_t>(n));
  reserve_rows(row_count_ + 1);
  uint32_t offset = offset_of(row);
  // When only empty records lie from this row on, its offset equals used_ and there is nothing to
  // move.
  if (static_cast<uint32_t>(used_) > offset)
    std::memmove(data_ + offset + n, data_ + offset, static_cast<size_t>(used_) - offset);
  if (n > 0) std::memcpy(data_ + offset, bytes, static_cast<size_t>(n));
  used_ += n;
  std::memmove(row_at(row + 1), row_at(row), static_cast<size_t>(row_count_ - row) * row_size_);
  ++row_count_;
  // The new record takes over the offset of the row it pushed down. With lengths 3, 5, 2,
  // inserting 4 bytes at row 1 puts it at offset 3, and the shift below moves the later rows from
  // 3 and 8 to 7 and 12.
  set_row(row, offset, static_cast<uint32_t>(n));
  if (extra_) std::memset(row_at(row) + 8, 0, static_cast<size_t>(extra_));
  shift_offsets(row + 1, n);
  uint32_t r = static_cast<uint32_t>(row);
  // A marker value equal to the row stays where it is; only greater ones move. Inserting at row 2
  // turns {2, 5} into {2, 6}, inserting at row 5 leaves it alone.
  for (int i = 0; i < marker_count_; ++i) {
    if (markers_[i]->first > r) ++markers_[i]->first;
    if (markers_[i]->last > r) ++markers_[i]->last;
  }
}

void block_store::replace(int row, const void* bytes, int n) {
  if (row < 0 || row >= row_count_ || n < 0) return;
  uint32_t offset = offset_of(row);
  int64_t old_length = length_of(row);
  // The change in size, negative when the record shrinks. At 0 the bytes are overwritten in place
  // and no other row is touched. With lengths 3, 5, 2, replacing row 1 by 7 bytes gives 2: the
  // tail moves from 8 to 10 and row 2's offset follows.
  int64_t d = n - old_length;
  if (used_ + d > kMaxBytes) return;
  if (d != 0) {
    reserve_data(used_ + d);
    if (used_ > offset + old_length)
      std::memmove(data_ + offset + n, data_ + offset + old_length, static_cast<size_t>(used_ - offset - old_length));
    used_ += static_cast<int>(d);
    set_row(row, offset, static_cast<uint32_t>(n));
  }
  if (n > 0) std::memcpy(data_ + offset, bytes, static_cast<size_t>(n));
  if (d != 0) shift_offsets(row + 1, d);
}

void block_store::remove_rows(int first, int end) {
  if (first < 0) first = 0;
  if (end > row_count_) end = row_count_;
  if (first >= end) return;
  uint32_t start = offset_of(first);
  // Packing makes the start of row end also the end of the removed bytes; when the last row goes
  // too, used_ takes that part.
  uint32_t behind = end < row_count_ ? offset_of(end) : static_cast<uint32_t>(used_);
  uint32_t removed = behind - start;
  if (static_cast<uint32_t>(used_) > behind)
    std::memmove(data_ + start, data_ + behind, static_cast<size_t>(used_) - behind);
  used_ -= static_cast<int>(removed);
  if (end < row_count_) std::memmove(row_at(first), row_at(end), static_cast<size_t>(row_count_ - end) * row_size_);
  row_count_ -= end - first;
  // Row first is now the first survivor behind the gap. With lengths 3, 5, 2, removing rows 0 and
  // 1 takes out 8 bytes, and the remaining row goes from offset 8 to 0.
  shift_offsets(first, -static_cast<int64_t>(removed));

  uint32_t f = static_cast<uint32_t>(first), e = static_cast<uint32_t>(end), k = e - f;
  // Values behind the removed rows drop by k, values inside them land on f. Removing rows 2 to 4
  // (f 2, e 5, k 3) turns {1, 7} into {1, 4}, {1, 3} into {1, 2}, {3, 8} into {2, 5} and {6, 9}
  // into {3, 6}. A marker wholly inside becomes {2, 2} and is kept.
  for (int i = 0; i < marker_count_; ++i) {
    block_marker& m = *markers_[i];
    if (m.first < f) {
      if (m.last >= e) m.last -= k;
      else if (m.last >= f) m.last = f;
    } else if (m.first < e) {
      m.last = m.last < e ? f : m.last - k;
      m.first = f;
    } else {
      m.first -= k;
      m.last -= k;
    }
  }
}

int block_store::get(int row, void* destination) const {
  // Tested here as well, because length_of reads the row table before the other form can check the
  // row.
  if (row < 0 || row >= row_count_) return -1;
  return get(row, destination, static_cast<int>(length_of(row)));
}

int block_store::get(int row, void* destination, int length) const {
  if (row < 0 || row >= row_count_) return -1;
  int n = static_cast<int>(length_of(row));
  // A negative length copies nothing and returns 0. A record cut short gets no terminator, even if
  // it is a string.
  if (length < n) n = length < 0 ? 0 : length;
  if (n > 0) std::memcpy(destination, data_ + offset_of(row), static_cast<size_t>(n));
  return n;
}

const uint8_t* block_store::row_data(int row) const {
  return row >= 0 && row < row_count_ ? data_ + offset_of(row) : nullptr;
}

int block_store::row_length(int row) const {
  return row >= 0 && row < row_count_ ? static_cast<int>(length_of(row)) : 0;
}

const uint8_t* block_store::row_extra(int row) const {
  return row >= 0 && row < row_count_ && extra_ ? row_at(row) + 8 : nullptr;
}
// as_const selects the const overload; without it this method would call itself forever.
uint8_t* block_store::row_extra(int row) { return const_cast<uint8_t*>(std::as_const(*this).row_extra(row)); }

// ---- strings -----------------------------------------------------------------

int block_store::add_string(const char* text) {
  if (!text) text = "";
  return add(text, string_size(text));
}
int block_store::add_string(const ystring& text) { return add(text.text(), text.length() + 1); }

void block_store::insert_string(int row, const char* text) {
  if (!text) text = "";
  insert(row, text, string_size(text));
}
void block_store::insert_string(int row, const ystring& text) { insert(row, text.text(), text.length() + 1); }

void block_store::replace_string(int row, const char* text) {
  if (!text) text = "";
  replace(row, text, string_size(text));
}
void block_store::replace_string(int row, const ystring& text) { replace(row, text.text(), text.length() + 1); }

int block_store::add_words(const char* text, const char* delimiters) {
  if (!text) return 0;
  if (!delimiters) delimiters = ", \t";
  // The pieces are terminated in place, so the work is done on a copy.
  char* copy = checked_strdup(text, __FILE__, __LINE__);
  if (!copy) return 0;
  int added = 0;
  char* p = copy;
  while (*p) {
    p += std::strspn(p, delimiters);
    if (!*p) break;
    size_t n = std::strcspn(p, delimiters);
    char* next = p + n;
    // Steps past the delimiter only if there is one. At the end of the text next stays on the
    // terminator, which ends the loop. The text "a,,b" gives "a" and "b", the second comma being
    // skipped by strspn.
    if (*next) *next++ = 0;
    if (add_string(p) >= 0) ++added;
    p = next;
  }
  checked_free(copy);
  return added;
}

// ---- markers -----------------------------------------------------------------

block_marker* block_store::add_marker(uint32_t first, uint32_t last) {
  // Each marker is its own allocation and the table holds only pointers, so a returned marker
  // keeps its address when the table grows or other markers are removed.
  auto* m = YREQUIRE(static_cast<block_marker*>(std::malloc(sizeof(block_marker))));
  if (!m) return nullptr;
  size_t table_size = sizeof(block_marker*) * (static_cast<size_t>(marker_count_) + 1);
  auto** table = YREQUIRE(static_cast<block_marker**>(std::realloc(markers_, table_size)));
  if (!table) {
    std::free(m);
    return nullptr;
  }
  markers_ = table;
  m->first = first;
  m->last = last;
  markers_[marker_count_++] = m;
  return m;
}

void block_store::remove_marker(block_marker* marker) {
  for (int i = 0; i < marker_count_; ++i) {
    // Matched by address, not by value, since two markers may hold the same pair.
    if (markers_[i] != marker) continue;
    std::free(marker);
    std::memmove(markers_ + i, markers_ + i + 1, sizeof(block_marker*) * static_cast<size_t>(marker_count_ - i - 1));
    --marker_count_;
    return;
  }
}

// ---- copies and the stream form ----------------------------------------------

void block_store::copy_from(const block_store& other) {
  if (&other == this) return;
  // The layout fields must be taken over before the reserves below, which size the row table by
  // them.
  clear();
  data_block_ = other.data_block_;
  row_step_ = other.row_step_;
  extra_ = other.extra_;
  row_size_ = other.row_size_;
  reserve_data(other.used_);
  reserve_rows(other.row_count_);
  if (other.used_ > 0) std::memcpy(data_, other.data_, static_cast<size_t>(other.used_));
  if (other.row_count_ > 0) std::memcpy(rows_, other.rows_, static_cast<size_t>(other.row_count_) * row_size_);
  used_ = other.used_;
  row_count_ = other.row_count_;
  for (int i = 0; i < other.marker_count_; ++i) add_marker(other.markers_[i]->first, other.markers_[i]->last);
}

// The number of extra bytes per row is not written, so the reading store must be made with the
// same one: three rows take 24 bytes without extra bytes but 36 with 4.
bool block_store::write_to(yfile& file) const {
  bool ok = file.write_dword(static_cast<uint32_t>(used_)) && file.write_dword(static_cast<uint32_t>(row_count_)) &&
            file.write_dword(static_cast<uint32_t>(marker_count_));
  if (ok && used_ > 0) ok = file.fwrite(data_, 1, static_cast<size_t>(used_)) == static_cast<size_t>(used_);
  size_t row_bytes = static_cast<size_t>(row_count_) * row_size_;
  if (ok && row_bytes > 0) ok = file.fwrite(rows_, 1, row_bytes) == row_bytes;
  for (int i = 0; ok && i < marker_count_; ++i)
    ok = file.write_dword(markers_[i]->first) && file.write_dword(markers_[i]->last);
  return ok;
}

bool block_store::read_from(yfile& file) {
  clear();
  uint32_t used = file.read_dword();
  uint32_t rows = file.read_dword();
  uint32_t markers = file.read_dword();
  if (!file.ok()) return false;
  if (read_body(file, used, rows, markers)) return true;
  // read_body may stop with rows or markers partly loaded; this drops them.
  clear();
  return false;
}

bool block_store::read_body(yfile& file, uint32_t used, uint32_t rows, uint32_t markers) {
  // The same limits as in add, tested before the conversions to int.
  if (used > kMaxBytes || rows > kMaxBytes / row_size_) {
    fail_stream_form(file, kStatusBadForm);
    return false;
  }
  if (!read_growing(file, used, [this](size_t size) {
        reserve_data(static_cast<int64_t>(size));
        return data_;
      }))
    return false;
  // Makes sure the buffer exists even when the stream holds no data bytes.
  reserve_data(used);
  used_ = static_cast<int>(used);
  if (!read_growing(file, static_cast<size_t>(rows) * row_size_, [this](size_t size) {
        // A size may end inside a row, so it is rounded up to whole rows: 20 bytes with 8-byte
        // rows reserve 3.
        reserve_rows((static_cast<int64_t>(size) + row_size_ - 1) / row_size_);
        return rows_;
      }))
    return false;
  reserve_rows(rows);
  row_count_ = static_cast<int>(rows);
  // The records must lie packed in row order, as every edit keeps them.
  uint64_t expected = 0;
  bool packed = true;
  // The sum is 64-bit, so huge lengths can't wrap round to a matching offset. Lengths 3, 5, 2 need
  // offsets 0, 3, 8 and a used of 10; a matching total also keeps each record inside the data.
  for (int r = 0; r < row_count_ && packed; ++r) {
    packed = offset_of(r) == expected;
    expected += length_of(r);
  }
  if (!packed || expected != used) {
    fail_stream_form(file, kStatusBadForm);
    return false;
  }
  for (uint32_t i = 0; i < markers; ++i) {
    uint32_t first = file.read_dword();
    uint32_t last = file.read_dword();
    // Checked after each pair, so a marker count larger than the stream holds stops at the first
    // missing pair.
    if (!file.ok() || !add_marker(first, last)) return false;
  }
  return true;
}
