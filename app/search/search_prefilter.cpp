// The quick rejection of a message from its raw form. A long search reads
// every message of an area; parsing each into lines costs far more than
// looking for the terms' patterns in the raw bytes. When no pattern occurs
// in the raw header fields or text, and nothing the text engine does to
// the text can make one appear, every term has no hit and the decisive
// pass is known without the parse.
//
// What the engine does and why it cannot make a pattern of printable
// ASCII without blanks appear in a text of printable ASCII and line
// controls without "=":
//  - character-set translation and the escape sequences work on bytes
//    above 127 and on the escape controls 0x02 and 0x1D, which the text
//    lacks; the soft CR is 0x8D;
//  - quoted-printable and encoded words need "=", and any transfer
//    encoding a "Content-Transfer-Encoding" line (a text that holds
//    "transfer-encoding" anywhere is parsed);
//  - tabs become blanks and lines are wrapped at blanks or split: a
//    pattern without blanks found in a line is found in the raw text;
//  - the parser's other roles only type lines, which may look at fewer
//    lines than the raw text holds, never more.

#include <cstring>

#include "app/search/search_spec.h"
#include "ymb3/msgrecord.h"

namespace {

// The bytes a text may hold for the quick look to be sure of it.
struct ByteClass {
  bool plain[256] = {};
  constexpr ByteClass() {
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '=';
    plain[0x01] = plain['\t'] = plain['\n'] = plain['\r'] = true;
  }
};
constexpr ByteClass kPlainBytes;

// Sixteen bytes at a time through the compiler's vector types: the quick
// look runs over every byte of the area, and its two loops are most of
// the search's time.
typedef unsigned char u8x16 __attribute__((vector_size(16)));

inline u8x16 load16(const char* p) {
  u8x16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline bool any_lane(u8x16 m) {
  uint64_t a, b;
  std::memcpy(&a, &m, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&m) + 8, 8);
  return (a | b) != 0;
}
// An ASCII letter to lower case (the quick look's texts hold ASCII only).
inline unsigned char fold1(unsigned char c) {
  const unsigned char l = c | 0x20;
  return l >= 'a' && l <= 'z' ? l : c;
}

// The lanes that are not plain: above 127, DEL, "=", and controls other
// than the line controls.
inline u8x16 not_plain16(u8x16 v) {
  const u8x16 low = reinterpret_cast<u8x16>(v < 0x20);
  const u8x16 line = reinterpret_cast<u8x16>((v == 0x01) | (v == '\t') | (v == '\n') | (v == '\r'));
  return reinterpret_cast<u8x16>((v >= 0x7F) | (v == '=')) | (low & ~line);
}

// The lanes that may not be plain, in fewer steps: all but printable
// bytes other than "=", and the CR that ends every line. A block with one
// is looked at again with not_plain16.
inline u8x16 maybe_not_plain16(u8x16 v) {
  const u8x16 outside = reinterpret_cast<u8x16>(static_cast<u8x16>(v - 0x20) >= 0x5F);
  return reinterpret_cast<u8x16>(v == '=') | (outside & reinterpret_cast<u8x16>(v != '\r'));
}

inline bool block_not_plain(const char* p) {
  const u8x16 v = load16(p);
  return any_lane(maybe_not_plain16(v)) && any_lane(not_plain16(v));
}

// The text is plain: only printable bytes but "=", and the line controls.
// length: the text's length.
bool plain_text(const char* text, size_t& length) {
  length = std::strlen(text);
  const char* p = text;
  const char* end = text + length;
  for (; end - p >= 32; p += 32)
    if (any_lane(maybe_not_plain16(load16(p)) | maybe_not_plain16(load16(p + 16))) &&
        (block_not_plain(p) || block_not_plain(p + 16)))
      return false;
  for (; end - p >= 16; p += 16)
    if (block_not_plain(p)) return false;
  for (; p < end; ++p)
    if (!kPlainBytes.plain[static_cast<unsigned char>(*p)]) return false;
  return true;
}

}  // namespace

void ascii_finder::prepare(const char* pattern, size_t length) {
  pattern_.assign(pattern, length);
  for (char& c : pattern_) c = static_cast<char>(fold1(static_cast<unsigned char>(c)));
  if (pattern_.empty()) return;
  auto letter = [](unsigned char c) { return c >= 'a' && c <= 'z'; };
  first_ = static_cast<unsigned char>(pattern_.front());
  last_ = static_cast<unsigned char>(pattern_.back());
  first_case_ = letter(first_) ? 0x20 : 0;
  last_case_ = letter(last_) ? 0x20 : 0;
}

// The first and the last character of the pattern compared at thirty-two
// places at once; the places where both agree are compared whole.
bool ascii_finder::find(const char* text, size_t length) const {
  const size_t m = pattern_.size();
  if (m == 0) return true;
  if (!text || length < m) return false;
  auto whole = [&](size_t at) {
    for (size_t j = 1; j + 1 < m; ++j)
      if (fold1(static_cast<unsigned char>(text[at + j])) != static_cast<unsigned char>(pattern_[j])) return false;
    return true;
  };
  auto hits = [&](size_t at) {
    return reinterpret_cast<u8x16>(((load16(text + at) | first_case_) == first_) &
                                   ((load16(text + at + m - 1) | last_case_) == last_));
  };
  auto check = [&](size_t at, u8x16 hit) {
    for (size_t j = 0; j < 16; ++j)
      if (hit[j] && whole(at + j)) return true;
    return false;
  };
  size_t at = 0;
  for (; at + m - 1 + 32 <= length; at += 32) {
    const u8x16 low = hits(at);
    const u8x16 high = hits(at + 16);
    if (!any_lane(low | high)) continue;
    if (check(at, low) || check(at + 16, high)) return true;
  }
  for (; at + m - 1 + 16 <= length; at += 16) {
    const u8x16 hit = hits(at);
    if (any_lane(hit) && check(at, hit)) return true;
  }
  for (; at + m <= length; ++at)
    if (fold1(static_cast<unsigned char>(text[at])) == first_ &&
        fold1(static_cast<unsigned char>(text[at + m - 1])) == last_ && whole(at))
      return true;
  return false;
}

bool ascii_finder::find(const char* text) const { return find(text, text ? std::strlen(text) : 0); }

namespace {

bool printable_pattern(const char* pattern) {
  if (!*pattern) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern); *p; ++p)
    if (*p <= 0x20 || *p >= 0x7F) return false;
  return true;
}

}  // namespace

bool yelvar_search_manager::raw_prefilter_usable() {
  if (raw_usable_ >= 0) return raw_usable_ != 0;
  raw_usable_ = item_count > 0;
  for (int32_t i = 0; i < item_count && raw_usable_; ++i)
    if (items[i].method() != kSearchPlain || !printable_pattern(items[i].pattern().text())) raw_usable_ = 0;
  if (raw_usable_) {
    raw_finders_.assign(static_cast<size_t>(item_count), ascii_finder());
    for (int32_t i = 0; i < item_count; ++i) {
      const char* pattern = items[i].pattern().text();
      raw_finders_[static_cast<size_t>(i)].prepare(pattern, std::strlen(pattern));
    }
    encoding_.prepare("transfer-encoding", 17);
  }
  return raw_usable_ != 0;
}

bool yelvar_search_manager::rejects_raw(const MsgRecord& msg) {
  if (!raw_prefilter_usable()) return false;
  size_t length = 0;
  for (const char* field : {msg.by, msg.to, msg.subject})
    if (!plain_text(field, length)) return false;
  size_t text_length = 0;
  if (msg.txt && !plain_text(msg.txt, text_length)) return false;
  // A declared transfer encoding ("Content-Transfer-Encoding", with or
  // without the "RFC" prefix of a control line): the body may be decoded.
  if (msg.txt && encoding_.find(msg.txt, text_length)) return false;
  // Every term without a hit: a negated term holds, any other does not.
  for (int32_t i = 0; i < item_count; ++i) {
    const ascii_finder& f = raw_finders_[static_cast<size_t>(i)];
    if (f.find(msg.by) || f.find(msg.to) || f.find(msg.subject) || (msg.txt && f.find(msg.txt, text_length)))
      return false;
  }
  for (int32_t i = 0; i < item_count; ++i) {
    const int step = decide_step(items[i].reverse(), i + 1 == item_count, items[i].logic);
    if (step >= 0) return step == 0;
  }
  return true;
}
