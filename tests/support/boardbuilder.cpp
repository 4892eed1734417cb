// The Hudson and Yelvbase record layouts, offset by offset.

#include "support/boardbuilder.h"

#include <fstream>

namespace boardfixture {

namespace {

// Stores the low-order byte first and overwrites in place, so the string must already reach at +
// width. Bits beyond width bytes are dropped: 0x1234 with width 1 leaves only 0x34.
void put(std::string& s, size_t at, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Replaces chars + 1 bytes with exactly as many, so later offsets do not shift: a time of 5
// characters at 27 fills bytes 27 to 32, and the date follows at 33.
void put_text(std::string& s, size_t at, const std::string& text, size_t chars) {
  std::string p = pascal(text, chars);
  s.replace(at, p.size(), p);
}

}  // namespace

// The sizes depend on each other and must change together. The info size is three numbers of width
// bytes plus a 2-byte count per board (3 * 2 + 200 * 2 = 406, 3 * 4 + 500 * 2 = 1012); lastread is
// one number per board (200 * 2 = 400, 500 * 4 = 2000).
Sizes sizes(Format f) {
  if (f == Format::hudson) return {187, 3, 406, 400, 2, 200};
  return {198, 6, 1012, 2000, 4, 500};
}

std::string ext(Format f) { return f == Format::hudson ? ".bbs" : ".dat"; }

// Bytes past the end count as zero, so short input gives a value instead of an error. The step
// through uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher bits.
uint32_t get(const std::string& bytes, size_t at, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width && at + i < bytes.size(); ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

// The length byte counts the text after the cut, and zeros pad the rest: "Hi" with chars 5 becomes
// 2, 'H', 'i' and three zeros.
std::string pascal(const std::string& text, size_t chars) {
  std::string cut = text.substr(0, chars);
  std::string out(chars + 1, '\0');
  out[0] = static_cast<char>(cut.size());
  out.replace(1, cut.size(), cut);
  return out;
}

// The last field must end the record exactly: 114 + 73 = 187 for Hudson and 125 + 73 = 198 for
// Yelvbase.
std::string Base::header(Format f, const Message& m, uint32_t startrec, uint32_t numrecs) {
  std::string h(sizes(f).header, '\0');
  if (f == Format::hudson) {
    put(h, 0, m.msgno, 2);
    put(h, 2, m.reply, 2);
    put(h, 4, m.see, 2);
    put(h, 6, m.timesread, 2);
    put(h, 8, startrec, 2);
    put(h, 10, numrecs, 2);
    put(h, 12, m.dest_net, 2);
    put(h, 14, m.dest_node, 2);
    put(h, 16, m.orig_net, 2);
    put(h, 18, m.orig_node, 2);
    put(h, 20, m.dest_zone, 1);
    put(h, 21, m.orig_zone, 1);
    put(h, 22, m.cost, 2);
    put(h, 24, m.msgattr, 1);
    put(h, 25, m.netattr, 1);
    put(h, 26, m.board, 1);
    put_text(h, 27, m.time, 5);
    put_text(h, 33, m.date, 8);
    put_text(h, 42, m.to, 35);
    put_text(h, 78, m.by, 35);
    put_text(h, 114, m.subject, 72);
  } else {
    put(h, 0, m.msgno, 4);
    put(h, 4, m.reply, 4);
    put(h, 8, m.see, 4);
    put(h, 12, m.timesread, 2);
    put(h, 14, startrec, 4);
    put(h, 18, numrecs, 2);
    put(h, 20, m.dest_net, 2);
    put(h, 22, m.dest_node, 2);
    put(h, 24, m.orig_net, 2);
    put(h, 26, m.orig_node, 2);
    put(h, 28, m.dest_zone, 1);
    put(h, 29, m.orig_zone, 1);
    put(h, 30, m.cost, 2);
    put(h, 32, m.msgattr, 2);
    put(h, 34, m.netattr, 2);
    put(h, 36, m.board, 2);
    put_text(h, 38, m.time, 5);
    put_text(h, 44, m.date, 8);
    put_text(h, 53, m.to, 35);
    put_text(h, 89, m.by, 35);
    put_text(h, 125, m.subject, 72);
  }
  return h;
}

Base& Base::add(const Message& m) {
  msgs_.push_back(m);
  return *this;
}

Base& Base::lastread(uint32_t user, uint32_t board, uint32_t number) {
  lastread_[user][board] = number;
  return *this;
}

Base& Base::active(uint32_t board, uint32_t count) {
  active_[board] = count;
  return *this;
}

Base& Base::low_high(uint32_t low, uint32_t high) {
  low_high_set_ = true;
  low_ = low;
  high_ = high;
  return *this;
}

std::string Base::txt() const {
  std::string out;
  for (const Message& m : msgs_) {
    if (m.startrec >= 0) continue;
    // A text of 300 characters makes two blocks, with length bytes 255 and 45; an empty text makes
    // none.
    for (size_t at = 0; at < m.text.size(); at += 255) {
      std::string block(256, '\0');
      std::string part = m.text.substr(at, 255);
      block[0] = static_cast<char>(part.size());
      block.replace(1, part.size(), part);
      out += block;
    }
  }
  return out;
}

// Follows the block arithmetic of txt without sharing it, so the order of messages and the rule
// for skipping them must stay the same in both. Texts of 300 and 10 characters get start 0 with 2
// blocks and start 2 with 1 block.
std::string Base::hdr() const {
  std::string out;
  uint32_t block = 0;
  for (const Message& m : msgs_) {
    uint32_t blocks = static_cast<uint32_t>((m.text.size() + 254) / 255);
    // A message with its own placement adds nothing in txt, so the running block number must not
    // move here.
    if (m.startrec >= 0) {
      out += header(f_, m, static_cast<uint32_t>(m.startrec), static_cast<uint32_t>(m.numrecs));
      continue;
    }
    out += header(f_, m, block, blocks);
    block += blocks;
  }
  return out;
}

std::string Base::idx() const {
  const Sizes s = sizes(f_);
  std::string out;
  for (const Message& m : msgs_) {
    std::string rec(s.index, '\0');
    // All ones in the number field mark a deletion. The record itself stays, which keeps idx in
    // step with hdr and toidx.
    put(rec, 0, m.deleted ? (s.width == 2 ? 0xFFFFu : 0xFFFFFFFFu) : m.msgno, static_cast<int>(s.width));
    put(rec, s.width, m.board, static_cast<int>(s.index - s.width));
    out += rec;
  }
  return out;
}

std::string Base::toidx() const {
  std::string out;
  for (const Message& m : msgs_) out += pascal(m.toidx.empty() ? m.to : m.toidx, 35);
  return out;
}

std::string Base::info() const {
  const Sizes s = sizes(f_);
  const int w = static_cast<int>(s.width);
  std::string out(s.info, '\0');
  uint32_t low = 0, high = 0, total = 0;
  std::map<uint32_t, uint32_t> active;
  for (const Message& m : msgs_) {
    if (m.deleted) continue;
    ++total;
    ++active[m.board];
    if (low == 0 || m.msgno < low) low = m.msgno;
    if (m.msgno > high) high = m.msgno;
  }
  // An override replaces or adds one board's count; total stays as counted from the messages.
  for (const auto& [board, count] : active_) active[board] = count;
  if (low_high_set_) {
    low = low_;
    high = high_;
  }
  put(out, 0, low, w);
  put(out, s.width, high, w);
  put(out, 2 * s.width, total, w);
  // Board 3 of a Hudson base lands at 3 * 2 + 2 * 2 = 10. Board 0 and boards above the limit have
  // no slot and are left out.
  for (const auto& [board, count] : active)
    if (board >= 1 && board <= s.boards) put(out, 3 * s.width + 2 * (board - 1), count, 2);
  return out;
}

// The result reaches up to the highest user set, with zeros in the gaps, and holds one record even
// when no user was set. Boards count from 1: Hudson user 2, board 3 goes to 2 * 400 + 2 * 2 = 804.
std::string Base::lastreads() const {
  const Sizes s = sizes(f_);
  uint32_t users = 1;
  for (const auto& [user, boards] : lastread_) users = user + 1 > users ? user + 1 : users;
  std::string out(static_cast<size_t>(users) * s.lastread, '\0');
  for (const auto& [user, boards] : lastread_)
    for (const auto& [board, number] : boards)
      put(out, user * s.lastread + s.width * (board - 1), number, static_cast<int>(s.width));
  return out;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Base::write(const std::string& dir) const {
  const std::string e = ext(f_);
  write_file(dir + "/msghdr" + e, hdr());
  write_file(dir + "/msgtxt" + e, txt());
  write_file(dir + "/msgidx" + e, idx());
  write_file(dir + "/msgtoidx" + e, toidx());
  write_file(dir + "/msginfo" + e, info());
  write_file(dir + "/lastread" + e, lastreads());
}

}  // namespace boardfixture
