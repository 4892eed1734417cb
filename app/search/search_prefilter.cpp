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
//  - quoted-printable and encoded words need "=", base64 the transfer
//    encoding "base64" (a text that mentions it is parsed);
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

bool plain_text(const char* text, size_t& length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* start = p;
  // Four bytes a round: the loop is the whole cost of the quick look.
  for (;;) {
    if (!kPlainBytes.plain[p[0]]) break;
    if (!kPlainBytes.plain[p[1]]) {
      p += 1;
      break;
    }
    if (!kPlainBytes.plain[p[2]]) {
      p += 2;
      break;
    }
    if (!kPlainBytes.plain[p[3]]) {
      p += 3;
      break;
    }
    p += 4;
  }
  length = static_cast<size_t>(p - start);
  return *p == 0;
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
    base64_.prepare("base64", 6);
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
  if (msg.txt && base64_.find(msg.txt, text_length)) return false;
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
