// ystring: construction, growth, in-place editing and the stream form.

#include "yall/ystring.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {
// Keeps a zero-terminated text, its room and its length in step through building, copying, editing
// and stream transfer. Operations that need more room take a fresh block one byte larger than that
// room, copy what must survive and then free the old block. Strings without a block share the
// static zero here, so writing methods either allocate first or return early when on_shared_empty
// is true. Where a helper may shorten the bytes in place, update_length then brings length_ back
// in line.
char g_shared_empty[1] = {0};

// The extra byte holds the terminator, so a request for 0 still yields one writable byte; callers
// record n, not n + 1, as the capacity.
char* new_text(int n) { return static_cast<char*>(require_allocation(static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1)), __FILE__, __LINE__)); }

// The bytes 'a', 'b', 0, 'c' with n = 4 give 2; without a zero among them the result is n. The
// search stops at n, so the bytes need no terminator.
int bounded_length(const void* bytes, int n) {
  const void* zero = std::memchr(bytes, 0, static_cast<size_t>(n));
  return zero ? static_cast<int>(static_cast<const char*>(zero) - static_cast<const char*>(bytes)) : n;
}
}  // namespace

bool ystring::on_shared_empty() const { return text_ == g_shared_empty; }

void ystring::release() {
  if (!on_shared_empty()) std::free(text_);
  text_ = g_shared_empty;
  capacity_ = 0;
  length_ = 0;
}

ystring::ystring() : text_(g_shared_empty), capacity_(0), length_(0) {}

ystring::ystring(const char* text) : ystring() {
  if (text && *text) assign(text);
}

ystring::ystring(const ystring& other) : ystring() {
  if (other.capacity_ > 0 || other.length_ > 0) {
    reserve(other.capacity_);
    std::memcpy(text_, other.text_, static_cast<size_t>(other.length_) + 1);
    length_ = other.length_;
  }
}

ystring::ystring(ystring&& other) noexcept : text_(other.text_), capacity_(other.capacity_), length_(other.length_) {
  // The source falls back to the shared text so that its destructor does not free the block now
  // owned here.
  other.text_ = g_shared_empty;
  other.capacity_ = 0;
  other.length_ = 0;
}

ystring::ystring(char c) : ystring() { *this = c; }

ystring::ystring(const void* bytes, int n) : ystring() {
  if (n < 0) n = 0;
  reserve(n);
  if (bytes && n) std::memcpy(text_, bytes, static_cast<size_t>(n));
  text_[n] = 0;
  // Null bytes leave an empty text with room for n characters.
  length_ = bytes ? bounded_length(text_, n) : 0;
}

ystring::ystring(int n, char c) : ystring() {
  if (n < 0) n = 0;
  reserve(n);
  std::memset(text_, c, static_cast<size_t>(n));
  text_[n] = 0;
  length_ = c ? n : 0;
}

ystring::~ystring() { release(); }

void ystring::reserve(int n) {
  if (n < 0) n = 0;
  // With enough room the text and length stay as they are, but n == 0 still takes a one-byte
  // block. That lets read_ystring store a terminator at index 0 without writing to the shared
  // text.
  if (capacity_ >= n && n != 0) return;
  char* fresh = new_text(n);
  fresh[0] = 0;
  if (!on_shared_empty()) std::free(text_);
  text_ = fresh;
  capacity_ = n;
  length_ = 0;
}

ystring& ystring::assign(const char* text) {
  if (!text) return *this;
  size_t n = std::strlen(text);
  // Capacity 0 takes the other branch even for an empty text, since text_ may then be the shared
  // one.
  if (static_cast<int>(n) <= capacity_ && capacity_ > 0) {
    std::memmove(text_, text, n + 1);
  } else {
    // The text may lie inside this string: copy it out before reserving.
    char* fresh = new_text(static_cast<int>(n));
    std::memcpy(fresh, text, n + 1);
    if (!on_shared_empty()) std::free(text_);
    text_ = fresh;
    capacity_ = static_cast<int>(n);
  }
  length_ = static_cast<int>(n);
  return *this;
}

ystring& ystring::assign_bytes(const void* bytes, int n) {
  if (!bytes) return *this;
  if (n < 0) n = 0;
  if (n <= capacity_ && capacity_ > 0) {
    std::memmove(text_, bytes, static_cast<size_t>(n));
  } else {
    char* fresh = new_text(n);
    std::memcpy(fresh, bytes, static_cast<size_t>(n));
    if (!on_shared_empty()) std::free(text_);
    text_ = fresh;
    capacity_ = n;
  }
  text_[n] = 0;
  length_ = bounded_length(text_, n);
  return *this;
}

ystring& ystring::operator=(const ystring& other) {
  if (this == &other) return *this;
  reserve(other.capacity_);
  std::memcpy(text_, other.text_, static_cast<size_t>(other.length_) + 1);
  length_ = other.length_;
  return *this;
}

ystring& ystring::operator=(ystring&& other) noexcept {
  if (this == &other) return *this;
  release();
  text_ = other.text_;
  capacity_ = other.capacity_;
  length_ = other.length_;
  other.text_ = g_shared_empty;
  other.capacity_ = 0;
  other.length_ = 0;
  return *this;
}

ystring& ystring::operator=(char c) {
  reserve(1);
  text_[0] = c;
  text_[1] = 0;
  length_ = c ? 1 : 0;
  return *this;
}

void ystring::resize(int n, char fill) {
  if (n < 0) n = 0;
  // n == 0 takes a new block too, so the terminator stored below never lands on the shared text.
  // Shrinking to a positive n keeps the block and its capacity.
  if (capacity_ < n || n == 0) {
    char* fresh = new_text(n);
    int keep = length_ < n ? length_ : n;
    std::memcpy(fresh, text_, static_cast<size_t>(keep));
    if (!on_shared_empty()) std::free(text_);
    text_ = fresh;
    capacity_ = n;
    if (length_ > keep) length_ = keep;
  }
  for (int i = length_; i < n; ++i) text_[i] = fill;
  text_[n] = 0;
  length_ = n;
}

void ystring::append_char(char c) { resize(length_ + 1, c); }

void ystring::append(const char* text) {
  if (!text || !*text) return;
  int n = static_cast<int>(std::strlen(text));
  int old = length_;
  // resize may free the block that text points into, so a text from inside this string is copied
  // first. With "abc", appending text() + 1 copies "bc" and gives "abcbc"; the copy lies outside,
  // so the inner call does not come back here.
  if (text >= text_ && text <= text_ + length_) {
    ystring copy(text);
    append(copy.text_);
    return;
  }
  resize(old + n, 0);
  std::memcpy(text_ + old, text, static_cast<size_t>(n) + 1);
}

void ystring::append(const ystring& other) {
  if (&other == this) {
    ystring copy(other);
    append(copy.text_);
  } else {
    append(other.text_);
  }
}

int ystring::format(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // Assigned only after formatting is complete, so the arguments may point into this string's own
  // text.
  assign(buf);
  return length_;
}

int ystring::find_char(char c, int from) const {
  if (from < 0) from = 0;
  for (int i = from; i < length_; ++i)
    if (text_[i] == c) return i;
  return -1;
}

void ystring::update_length() { length_ = static_cast<int>(std::strlen(text_)); }

void ystring::trim_end() {
  if (on_shared_empty()) return;
  trim_right(text_);
  update_length();
}

void ystring::trim() {
  if (on_shared_empty()) return;
  trim_right(text_);
  trim_left(text_);
  update_length();
}

void ystring::to_upper() {
  if (!on_shared_empty()) strupr_cp437(text_);
}

void ystring::to_lower() {
  if (!on_shared_empty()) strlwr_cp437(text_);
}

void ystring::strip_quotes() {
  if (on_shared_empty()) return;
  ::strip_quotes(text_);
  update_length();
}

bool ystring::is_blank() const { return is_blank_text(text_); }

void ystring::cut_at(int position) {
  if (position < 0 || position > length_ || on_shared_empty()) return;
  text_[position] = 0;
  length_ = position;
}

bool ystring::replace_all(const char* find, const char* replace) {
  if (length_ == 0 || !find || !*find || !replace) return false;
  size_t flen = std::strlen(find), rlen = std::strlen(replace);
  int hits = 0;
  for (const char* p = find_nocase(find, text_); p; p = find_nocase(find, p + flen)) ++hits;
  if (hits == 0) return false;
  if (rlen > flen) {
    // Each hit lengthens the text by rlen - flen: replacing "a" by "xyz" in "a-a" needs 3 + 2 * 2
    // = 7.
    int need = length_ + hits * static_cast<int>(rlen - flen);
    int old = length_;
    resize(need, 0);
    // resize moved the length to the grown size; the text still ends at its old place until the
    // replacement runs.
    length_ = old;
    text_[old] = 0;
  }
  bool changed = replace_all_nocase(text_, find, replace, static_cast<size_t>(capacity_) + 1) != nullptr;
  update_length();
  return changed;
}

void ystring::write_to(yfile& file) const { write_ystring(file, *this); }
void ystring::read_from(yfile& file) { read_ystring(file, *this); }

void write_ystring(yfile& file, const ystring& s) {
  file.write_dword(static_cast<uint32_t>(s.length()));
  file.fwrite(s.text(), 1, static_cast<size_t>(s.length()) + 1);
}

void read_ystring(yfile& file, ystring& s) {
  uint32_t n = file.read_dword();
  // A length that lies (a damaged cache) must not become a huge allocation.
  if (!file.ok() || n > 0x100000u) {
    if (file.ok()) file.status = platform::kStatusEndOfFile;
    s.assign("");
    return;
  }
  s.reserve(static_cast<int>(n));
  // A text cut short must not pass as read, nor leave unread bytes behind.
  if (file.fread(s.data(), 1, n + 1) != n + 1) {
    if (file.ok()) file.status = platform::kStatusEndOfFile;
    s.assign("");
    return;
  }
  // The terminator is set here whatever the last byte read was, and the recount ends the text at
  // an earlier zero if there is one.
  s.data()[n] = 0;
  s.update_length();
}
