// YUser: the record walk, search, append and field access shared by every
// user-file format; the formats themselves are in yuser_<format>.cpp.

#include "yall/yuser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "yall/le_bytes.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ysearch.h"

// Walks a lent file of fixed-size records through one buffer, with name pointing at a terminated
// copy of the buffered record's name. Positioning goes through seek, which recounts the records
// from the file length, so read, write and the field helpers work on the record at current. find
// instead seeks once and lets consecutive read_next calls advance the file position. The buffer
// holds at least record_size bytes, and the name limit is capped at kUserNameChars so that the
// copy fits.
YUser::YUser(int32_t record_size, name_form form, size_t name_chars, size_t capacity)
    : name(name_text_), recsize(record_size), form_(form), name_chars_(std::min(name_chars, kUserNameChars)) {
  record = YCALLOC(uint8_t, std::max(capacity, static_cast<size_t>(record_size)));
}

// Frees the buffer only; the lent descriptor stays open for the driver to close.
YUser::~YUser() {
  if (record) YFREE(record);
}

// ---- raw transfers ----------------------------------------------------------

bool YUser::read_fully(int fd, void* buf, size_t n) {
  auto* p = static_cast<uint8_t*>(buf);
  while (n > 0) {
    // One call may deliver fewer bytes than asked, so the loop goes on until n is used up. On
    // failure the buffer may already be partly overwritten.
    long got = platform::read_file(fd, p, n);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool YUser::write_fully(int fd, const void* buf, size_t n) {
  const auto* p = static_cast<const uint8_t*>(buf);
  while (n > 0) {
    long done = platform::write_file(fd, p, n);
    if (done <= 0) return false;
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

bool YUser::read_at(int fd, int64_t pos, void* buf, size_t n) {
  return fd != -1 && pos >= 0 && platform::seek_file(fd, pos, SEEK_SET) == pos && read_fully(fd, buf, n);
}

bool YUser::write_at(int fd, int64_t pos, const void* buf, size_t n) {
  return fd != -1 && pos >= 0 && platform::seek_file(fd, pos, SEEK_SET) == pos && write_fully(fd, buf, n);
}

// ---- records ------------------------------------------------------------------

bool YUser::count_records() {
  if (handle == -1) return false;
  // Must come before the division, since a subclass may change recsize here.
  settle_recsize();
  int64_t length = platform::file_length(handle);
  if (length < 0) return false;
  // A partial tail is dropped: 400 bytes of 158-byte records count as 2, and a new user goes to
  // offset 316. The cap keeps records + 1 within 32 bits.
  records = static_cast<int32_t>(std::min<int64_t>(length / recsize, INT32_MAX - 1));
  return true;
}

bool YUser::load_record() {
  return handle != -1 && read_fully(handle, record, static_cast<size_t>(recsize));
}

void YUser::take_name() {
  const auto* field = reinterpret_cast<const char*>(record);
  size_t n = 0;
  switch (form_) {
    case name_form::length_prefixed:
      n = std::min<size_t>(record[0], name_chars_);
      memcpy(name_text_, field + 1, n);
      break;
    case name_form::terminated:
      while (n < name_chars_ && field[n]) ++n;
      memcpy(name_text_, field, n);
      break;
    // The field ends at a zero or at name_chars_, then trailing blanks are dropped: "ANN  " gives
    // n = 3, and a field of blanks gives an empty name.
    case name_form::blank_padded:
      while (n < name_chars_ && field[n]) ++n;
      while (n > 0 && field[n - 1] == ' ') --n;
      memcpy(name_text_, field, n);
      break;
  }
  name_text_[n] = '\0';
}

// n == records is accepted so that write can append there; a read at that position fails because
// no bytes follow.
bool YUser::seek(int32_t n) {
  if (!count_records() || n < 0 || n > records ||
      platform::seek_file(handle, static_cast<int64_t>(n) * recsize, SEEK_SET) < 0) {
    current = records;
    return false;
  }
  current = n;
  return true;
}

bool YUser::read() {
  if (!seek(current) || !load_record()) return false;
  take_name();
  return true;
}

bool YUser::write() { return seek(current) && write_fully(handle, record, static_cast<size_t>(recsize)); }

// ---- the contract's default behaviour --------------------------------------------

bool YUser::read_next() {
  if (!load_record()) {
    // Keeps the previous record's name from standing in for one that could not be read. A record
    // that is whole but not in use still refreshes the name.
    clear_name();
    return false;
  }
  take_name();
  return is_valid();
}

void YUser::set_found() {
  found_index = static_cast<uint32_t>(current);
  found = true;
}

bool YUser::add_posted(uint32_t) { return false; }
uint32_t YUser::lastread() { return 0; }
bool YUser::set_lastread(uint32_t) { return false; }
void YUser::recinit(const char* new_name) { recinit_base(new_name); }

void YUser::recinit_base(const char* new_name) {
  memset(record, 0, static_cast<size_t>(recsize));
  // The size includes the terminator, so text and zero take name_chars_ + 1 bytes, the same span
  // as a length byte with its characters.
  if (new_name) copy_bounded(reinterpret_cast<char*>(record), new_name, name_chars_ + 1);
}

void YUser::recinit_length_prefixed(const char* new_name) {
  recinit_base(new_name);
  c_to_pascal(reinterpret_cast<char*>(record));
}

bool YUser::add_to_u16(size_t offset, uint32_t n) {
  if (!read()) return false;
  put_le16(record + offset, static_cast<uint16_t>(get_le16(record + offset) + n));
  // read left the file position behind the record; write seeks back to current, so the same record
  // is replaced.
  return write();
}

uint32_t YUser::read_field(size_t offset, int width) {
  if (!read()) return 0;
  return width == 2 ? get_le16(record + offset) : get_le32(record + offset);
}

bool YUser::store_field(size_t offset, int width, uint32_t v) {
  if (!read()) return false;
  if (width == 2)
    put_le16(record + offset, static_cast<uint16_t>(v));
  else
    put_le32(record + offset, v);
  return write();
}

// ---- search and append ---------------------------------------------------------------

bool YUser::find(const char* user, char* out, bool wild) {
  found = false;
  found_index = 0;
  current = 0;
  if (handle == -1 || !user) return false;
  if (!seek(0)) return false;
  for (; current < records; ++current) {
    // A record not in use is skipped, yet reading it has moved the file on, which keeps the
    // position in step with current.
    if (!read_next()) continue;
    bool match = wild ? simple_wildcard_match(name, user) : compare_texts_nocase(&name, &user) == 0;
    if (!match) continue;
    // This may overwrite the pattern when out is its buffer; the loop ends here, so user is not
    // compared again.
    if (wild && out) memmove(out, name, strlen(name) + 1);
    set_found();
    break;
  }
  return found;
}

bool YUser::add(const char* new_name) {
  found = false;
  if (!count_records()) return false;
  // Follows count_records because clearing the record relies on the settled recsize.
  recinit(new_name);
  current = records;
  if (!write()) return false;
  // write left the position at the end, so seek returns to the new record. If it does not read
  // back as in use, found stays false although the record was written.
  if (seek(current) && read_next()) set_found();
  return found;
}
