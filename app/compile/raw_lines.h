#pragma once
// Lines of a file as bytes, for the compilers that copy or count a text
// exactly (the help compiler copies topics byte for byte, the random-text
// index counts byte positions). A line longer than the buffer arrives in
// pieces, none of them lost; each piece says whether it begins a line, so
// that the tail of a long line is never taken for a line of its own (a
// marker or a blank line). Zero bytes count like any other byte; the piece
// is terminated behind its bytes for the text functions, which then see it
// up to its first zero byte.

#include <cstddef>
#include <cstdio>

#include "yall/yfile.h"

class RawLineReader {
 public:
  static constexpr size_t kMaxSize = 1024;

  // size: the buffer's size, the terminator included (2 to kMaxSize); a
  // piece holds at most size - 1 bytes.
  RawLineReader(yfile& file, size_t size) : file_(file), size_(size < 2 ? 2 : size > kMaxSize ? kMaxSize : size) {}
  RawLineReader(const RawLineReader&) = delete;
  RawLineReader& operator=(const RawLineReader&) = delete;

  // The next piece, or null at the end of the file.
  const char* next() {
    starts_line_ = ended_;
    length_ = 0;
    int c = 0;
    while (length_ < size_ - 1 && (c = file_.fgetc()) != EOF) {
      buffer_[length_++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    buffer_[length_] = '\0';
    if (length_ == 0) return nullptr;
    ended_ = c == '\n' || c == EOF;
    if (starts_line_) ++line_;
    return buffer_;
  }
  size_t length() const { return length_; }
  // The piece begins a line (it is the whole line when it also ends one).
  bool starts_line() const { return starts_line_; }
  // The piece ends with its line's LF (or the last line of the file was
  // read through).
  bool ends_line() const { return ended_; }
  // The number of the line the piece belongs to (the first is 1).
  unsigned line_number() const { return line_; }

 private:
  yfile& file_;
  size_t size_;
  char buffer_[kMaxSize];
  size_t length_ = 0;
  unsigned line_ = 0;
  bool starts_line_ = true;
  bool ended_ = true;
};
