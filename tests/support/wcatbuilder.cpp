/*
 * Builds message areas in memory as two strings, an index and a data file, and checks such a pair
 * by reading it back. Area::add takes the message number and the data offset, appends header and
 * text to the data, then the index entry, and updates the index head last. ReadArea follows the
 * same path backwards, from the head through each entry to the header and its text, and stops at
 * the first inconsistency.
 */
#include "support/wcatbuilder.h"

namespace wcatfixture {

std::string Le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16)); }
uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
uint32_t Get32(const std::string& s, size_t at) { return Get16(s, at) | static_cast<uint32_t>(Get16(s, at + 2)) << 16; }

std::string GetStr(const std::string& s, size_t at, size_t n) {
  size_t len = static_cast<uint8_t>(s[at]);
  // A stored length beyond the field is cut to n, so the neighbouring field is not read as text.
  if (len > n) len = n;
  return s.substr(at + 1, len);
}

namespace {

// The field takes n + 1 bytes with its length byte: from starts at 6 with n = 70 and ends at 76,
// so the next field starts at 77.
void Str(std::string& out, size_t at, size_t n, const std::string& text) {
  const size_t len = text.size() < n ? text.size() : n;
  out[at] = static_cast<char>(len);
  out.replace(at + 1, len, text.substr(0, len));
}

void Put(std::string& out, size_t at, const std::string& bytes) { out.replace(at, bytes.size(), bytes); }

}  // namespace

std::string HeaderBytes(const Header& h, size_t text_size) {
  std::string b(kHeader, '\0');
  Put(b, 0, Le32(h.magic));
  Put(b, 4, Le16(h.msgno));
  Str(b, 6, 70, h.from);
  Str(b, 77, 10, h.from_title);
  Put(b, 88, Le32(h.from_id));
  Str(b, 92, 70, h.to);
  Str(b, 163, 10, h.to_title);
  Put(b, 174, Le32(h.to_id));
  Str(b, 178, 70, h.subject);
  Str(b, 249, 8, h.network);
  Put(b, 258, Le16(h.written_date));
  Put(b, 260, Le32(h.written_time));
  Put(b, 264, Le16(h.read_date));
  Put(b, 266, Le32(h.read_time));
  Put(b, 270, Le16(h.flags));
  Put(b, 272, Le16(h.reference));
  for (int i = 0; i < 4; ++i) {
    Put(b, 274 + 2 * i, Le16(h.orig[i]));
    Put(b, 282 + 2 * i, Le16(h.dest[i]));
  }
  // A text_length of 0 or more is stored as given, even if it disagrees with the text, which lets
  // a test write a wrong length.
  Put(b, 290, Le16(static_cast<uint16_t>(h.text_length < 0 ? text_size : static_cast<size_t>(h.text_length))));
  Str(b, 292, 12, h.int_attach);
  Str(b, 305, 12, h.ext_attach);
  Put(b, 318, Le16(h.prev_unread));
  Put(b, 320, Le16(h.next_unread));
  Put(b, 322, Le16(h.fido_attr));
  Put(b, 324, Le32(h.cost));
  // Fewer than 20 bytes leave zeros behind them; more are cut, as the header ends at 348.
  Put(b, 328, h.reserved.substr(0, 20));
  return b;
}

uint16_t Area::count() const { return Get16(ix, 2); }

void Area::set_head(uint16_t count, uint16_t next) {
  Put(ix, 2, Le16(count));
  Put(ix, 4, Le16(next));
}

Area& Area::add(Header h, const std::string& text) {
  // A number of 0 takes the next one from the head. A given number, say 10, is used as it is and
  // makes the head name 11 next.
  const uint16_t number = h.msgno ? h.msgno : Get16(ix, 4);
  h.msgno = number;
  // Must be taken before the data grows, because the entry points at the start of the header.
  const uint32_t offset = static_cast<uint32_t>(dat.size());
  dat += HeaderBytes(h, text.size()) + text;
  ix += Le16(number) + Le32(offset);
  set_head(static_cast<uint16_t>(count() + 1), static_cast<uint16_t>(number + 1));
  return *this;
}

std::string ReadArea(const std::string& ix, const std::string& dat, std::map<uint32_t, ReadMessage>& out) {
  if (ix.size() < 6) return "no index head";
  const uint16_t count = Get16(ix, 2);
  // Surplus bytes after the counted entries are accepted.
  if (6 + size_t{count} * 6 > ix.size()) return "the head counts entries the index does not hold";
  uint32_t previous = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t msgno = Get16(ix, 6 + i * 6);
    const uint32_t at = Get32(ix, 8 + i * 6);
    const std::string where = "message " + std::to_string(msgno) + ": ";
    // Since previous starts at 0, a first message numbered 0 is refused here too.
    if (msgno <= previous) return where + "numbers do not rise";
    previous = msgno;
    if (size_t{at} + kHeader > dat.size()) return where + "header past the end of the data file";
    // A header marked with kMoved fails here, as just kMagic counts as live.
    if (Get32(dat, at) != kMagic) return where + "no live header at " + std::to_string(at);
    if (Get16(dat, at + 4) != msgno) return where + "header of another number";
    const uint16_t length = Get16(dat, at + 290);
    if (size_t{at} + kHeader + length > dat.size()) return where + "text past the end of the data file";
    // Messages read before a fault stay in out, and entries already there are not cleared.
    ReadMessage& m = out[msgno];
    m.subject = GetStr(dat, at + 178, 70);
    m.text = dat.substr(at + kHeader, length);
    m.flags = Get16(dat, at + 270);
  }
  return "";
}

}  // namespace wcatfixture
