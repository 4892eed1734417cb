// The clipboard as the editor uses it: its text taken line by line, and a
// block put on it.

#include <cstdint>
#include <cstring>
#include <utility>

#include "yall/ossvc.h"
#include "yall/platform/clipboard.h"

namespace {
bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool is_trimmed(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u <= 32 || u == 127;
}
}  // namespace

bool clipboard_text::open() {
  close();
  std::string text;
  if (!platform::clipboard().get_text(text)) return false;
  // The text ends at a zero byte, as a terminated clipboard text does.
  if (size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  if (text.size() > static_cast<size_t>(INT32_MAX)) return false;
  data_ = std::move(text);
  text_ = data_.c_str();
  remaining_ = static_cast<int32_t>(data_.size());
  return true;
}

char* clipboard_text::next_line(char* dest, size_t size) {
  if (remaining_ <= 0 || size < 3) return nullptr;
  const size_t room = size - 2;  // characters, besides "\n" and the terminator
  const size_t left = static_cast<size_t>(remaining_);
  // A line end right behind a line that fills the room still belongs to it.
  const size_t window = left < room + 1 ? left : room + 1;
  size_t end = 0;
  while (end < window && !is_line_end(text_[end])) ++end;

  size_t copy, consume;
  bool whole_line = true;
  if (end < window) {
    copy = end;
    consume = end + 1;
    if (consume < left && is_line_end(text_[consume]) && text_[consume] != text_[end]) ++consume;
  } else if (left <= room) {
    copy = consume = left;  // the last line, without a line end
  } else {
    // A line longer than the room: this piece, the rest next time. Its
    // trailing blanks are inside the line and stay.
    copy = consume = room;
    whole_line = false;
  }
  std::memcpy(dest, text_, copy);
  if (whole_line)
    while (copy > 0 && is_trimmed(dest[copy - 1])) --copy;
  dest[copy] = '\n';
  dest[copy + 1] = 0;
  text_ += consume;
  remaining_ -= static_cast<int32_t>(consume);
  return dest;
}

void clipboard_text::close() {
  if (remaining_ < 0) return;
  data_.clear();
  data_.shrink_to_fit();
  text_ = nullptr;
  remaining_ = -1;
}

bool clipboard_text::put(const char* text) {
  if (!text || !*text) return false;
  return platform::clipboard().set_text(text);
}
