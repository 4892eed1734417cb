#pragma once
// ystring: the library's growable text. A pointer to a terminated text, the
// room reserved for it and its length. Every empty string that never
// reserved room points at one shared static empty text, which is never
// written or freed. Text memory comes from the plain allocator, each request
// checked (a failed one is the out-of-memory fatal exit).
//
// Invariant: text()[length()] is the terminator and length() <= capacity(),
// except that a string on the shared empty text has capacity 0.

#include <cstddef>
#include <cstdint>

class yfile;

class ystring {
 public:
  ystring();
  ystring(const char* text);  // NOLINT: converts like a C text; null gives ""
  ystring(const ystring& other);
  ystring(ystring&& other) noexcept;
  explicit ystring(char c);
  ystring(const void* bytes, int n);  // length = up to the first zero byte
  ystring(int n, char c);             // n copies of c
  ~ystring();

  // Null leaves the string unchanged; the text may lie inside this string.
  ystring& assign(const char* text);
  ystring& assign_bytes(const void* bytes, int n);
  ystring& operator=(const ystring& other);
  ystring& operator=(ystring&& other) noexcept;
  ystring& operator=(const char* text) { return assign(text); }
  ystring& operator=(char c);

  // Room for n characters; the contents are not kept unless nothing changes.
  void reserve(int n);
  // Length n, keeping the contents; new positions get the fill character.
  void resize(int n, char fill);
  void append_char(char c);
  void append(const char* text);
  void append(const ystring& other);
  // Formats into a 2048-byte work buffer (at most 2047 characters kept) and
  // assigns the result; returns the new length.
  int format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  int find_char(char c, int from = 0) const;
  void trim_end();
  void trim();
  void to_upper();
  void to_lower();
  void strip_quotes();
  bool is_blank() const;
  // Ends the text at a position inside it (0 <= position <= length).
  void cut_at(int position);
  // Every occurrence of find, ignoring case, replaced; true when any was.
  bool replace_all(const char* find, const char* replace);

  const char* text() const { return text_; }
  char* data() { return text_; }
  const char* c_str() const { return text_; }
  int length() const { return length_; }
  int capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  char operator[](int i) const { return text_[i]; }
  operator const char*() const { return text_; }  // NOLINT: used where C texts are expected
  // Recounts the length after the text was written through data().
  void update_length();

  // Stream form: 32-bit little-endian length, then the text and its zero.
  // A read cut short, or a length above 1 MiB, gives the empty text and
  // status 38 (unless the file reported a failure of its own).
  void write_to(yfile& file) const;
  void read_from(yfile& file);

 private:
  bool on_shared_empty() const;
  void release();

  char* text_;
  int capacity_;
  int length_;
};

void write_ystring(yfile& file, const ystring& s);
void read_ystring(yfile& file, ystring& s);
