#pragma once
// Lines of a configuration-style text file in a buffer of fixed size. A
// line longer than the buffer is cut there: the part that fits is the line
// and the rest up to the line end is dropped, so that the tail of a long
// line never runs as a line of its own. Bytes after a zero byte are not
// part of the line; CR and LF stay at the end of a line (they are blanks to
// the keyword splitter).

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "yall/yfile.h"

class ConfigLineReader {
 public:
  static constexpr size_t kMaxSize = 1024;

  // size: the buffer's size, the terminator included (2 to kMaxSize).
  ConfigLineReader(yfile& file, size_t size)
      : file_(file), size_(size < 2 ? 2 : size > kMaxSize ? kMaxSize : size) {}
  ConfigLineReader(const ConfigLineReader&) = delete;
  ConfigLineReader& operator=(const ConfigLineReader&) = delete;

  // The next line (in the reader's buffer, writable), or null at the end.
  char* next() {
    if (!read_piece()) return nullptr;
    ++line_;
    bool ended = ended_;
    while (!ended) {
      // Drop the rest of an overlong line; its pieces are not lines.
      if (!read_piece_into(skip_, sizeof skip_)) break;
      ended = ended_;
    }
    return buffer_;
  }
  // The number of the line last returned (the first is 1).
  unsigned line_number() const { return line_; }

 private:
  bool read_piece() { return read_piece_into(buffer_, size_); }
  // The buffer is cleared first, so that a line end found in it was read by
  // this call even when the line holds zero bytes.
  bool read_piece_into(char* buf, size_t size) {
    std::memset(buf, 0, size);
    if (!file_.fgets(buf, static_cast<int>(size))) return false;
    ended_ = std::memchr(buf, '\n', size - 1) != nullptr || std::feof(file_.stream);
    return true;
  }

  yfile& file_;
  size_t size_;
  char buffer_[kMaxSize];
  char skip_[256];
  unsigned line_ = 0;
  bool ended_ = true;
};
