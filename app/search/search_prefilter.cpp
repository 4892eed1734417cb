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
//    encoding a "Content-Transfer-Encoding" line (a text with one is
//    parsed);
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

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Whether any byte of the word is zero.
constexpr uint64_t has_zero(uint64_t x) { return (x - kOnes) & ~x & kHighs; }

// Whether all eight bytes are printable and not "=": none has its high
// bit, none is below a blank, none is "=" or DEL.
inline bool word_plain(uint64_t x) {
  const uint64_t low = (x - 0x20 * kOnes) & ~x & kHighs;
  return ((x & kHighs) | low | has_zero(x ^ ('=' * kOnes)) | has_zero(x ^ (0x7F * kOnes))) == 0;
}

bool begins_nocase(const char* text, const char* start) {
  for (; *start; ++text, ++start)
    if ((*text | 0x20) != *start) return false;
  return true;
}

// Whether the text from p on declares a transfer encoding: a line of
// "Content-Transfer-Encoding", as a control line too, with or without the
// "RFC" prefix, whose decoding could make a pattern appear.
bool declares_encoding(const char* p) {
  if (*p == 0x01) ++p;
  if ((p[0] | 0x20) == 'r' && (p[1] | 0x20) == 'f' && (p[2] | 0x20) == 'c') {
    p += 3;
    if (*p && ((*p | 0x20) < 'a' || (*p | 0x20) > 'z')) ++p;
  }
  return (p[0] | 0x20) == 'c' && begins_nocase(p, "content-transfer-encoding");
}

// The text is plain: only printable bytes but "=", and the line controls;
// no line declares a transfer encoding. length: the text's length.
bool plain_text(const char* text, size_t& length) {
  length = std::strlen(text);
  if (declares_encoding(text)) return false;
  const char* p = text;
  const char* end = text + length;
  while (p < end) {
    if (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (word_plain(word)) {
        p += 8;
        continue;
      }
    }
    const char* stop = end - p >= 8 ? p + 8 : end;
    for (; p < stop; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (!kPlainBytes.plain[c]) return false;
      if ((c == '\r' || c == '\n') && declares_encoding(p + 1)) return false;
    }
  }
  return true;
}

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
    raw_finders_.assign(static_cast<size_t>(item_count), folded_finder());
    for (int32_t i = 0; i < item_count; ++i) {
      const char* pattern = items[i].pattern().text();
      raw_finders_[static_cast<size_t>(i)].prepare(pattern, std::strlen(pattern));
    }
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
  // Every term without a hit: a negated term holds, any other does not.
  for (int32_t i = 0; i < item_count; ++i) {
    const folded_finder& f = raw_finders_[static_cast<size_t>(i)];
    if (f.find(msg.by) || f.find(msg.to) || f.find(msg.subject) || (msg.txt && f.find(msg.txt, text_length)))
      return false;
  }
  for (int32_t i = 0; i < item_count; ++i) {
    const int step = decide_step(items[i].reverse(), i + 1 == item_count, items[i].logic);
    if (step >= 0) return step == 0;
  }
  return true;
}
