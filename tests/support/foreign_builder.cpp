// The byte layouts behind the builders of other programs' binary files.

#include "support/foreign_builder.h"

#include <algorithm>

namespace foreignfixture {

// Only ever grows the buffer, so fields can be written in any order. A write past the size given
// to the constructor lengthens the record, which is why some builders cut their result afterwards.
void Bytes::fit(size_t end) {
  if (b_.size() < end) b_.resize(end, '\0');
}
// Keeps the low eight bits of v; packed values built by the callers lose whatever lies above them.
Bytes& Bytes::u8(size_t at, unsigned v) {
  fit(at + 1);
  b_[at] = static_cast<char>(v);
  return *this;
}
Bytes& Bytes::u16(size_t at, unsigned v) { return u8(at, v & 0xFF).u8(at + 1, (v >> 8) & 0xFF); }
Bytes& Bytes::u32(size_t at, uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
Bytes& Bytes::address(size_t at, const Address& a) {
  return u16(at, a.zone).u16(at + 2, a.net).u16(at + 4, a.node).u16(at + 6, a.point);
}
// width must be at least 1, or width - 1 wraps around. Bytes behind the terminator keep their
// earlier content, which is zero in a fresh record.
Bytes& Bytes::text(size_t at, const std::string& s, size_t width) {
  const size_t n = std::min(s.size(), width - 1);
  fit(at + width);
  b_.replace(at, n, s.substr(0, n));
  b_[at + n] = '\0';
  return *this;
}
// length changes only the length byte; all of s is written regardless, so a test can make the two
// disagree. There is no width here: a text too long for its field runs into the next one, and
// whatever is written later wins.
Bytes& Bytes::ptext(size_t at, const std::string& s, int length) {
  u8(at, length < 0 ? static_cast<unsigned>(s.size()) : static_cast<unsigned>(length));
  fit(at + 1 + s.size());
  b_.replace(at + 1, s.size(), s);
  return *this;
}
Bytes& Bytes::append(const std::string& s) {
  b_ += s;
  return *this;
}

// ---- FastEcho ----------------------------------------------------------------

namespace {

// The stored size counts the data without this 6-byte head.
std::string block(uint16_t type, const std::string& data) {
  Bytes b(6);
  b.u16(0, type).u32(2, static_cast<uint32_t>(data.size())).append(data);
  return b.str();
}

std::string fastecho_area(const FastEchoArea& a, unsigned revision) {
  if (revision == 6) {
    Bytes r(190);
    r.text(0, a.echoid, 41).u16(52, a.board).u8(60, a.address).u8(61, a.group);
    // Base and kind share byte 62: kind 2 with base 3 gives 0x23.
    r.u8(62, (a.base & 0x0F) | (a.kind << 4)).u8(63, a.origin).text(82, a.path, 56).text(138, a.desc, 52);
    return r.str();
  }
  Bytes r(revision == 4 ? 160 : 164);
  // Path and description keep their widths and move together by eight bytes, ending at 156 in
  // revision 4 and at 164, the record's end, in revision 5.
  const size_t path = revision == 4 ? 58 : 66;
  // Byte 46 packs origin below group: origin 2 and group 5 give 42. Byte 47 does the same with
  // base and address, where base 2 and address 3 give 0x32.
  r.text(0, a.echoid, 41).u8(41, a.kind).u16(42, a.board).u8(46, (a.origin & 7) | (a.group << 3));
  r.u8(47, (a.base & 7) | (a.address << 4)).text(path, a.path, 56).text(path + 56, a.desc, 42);
  return r.str();
}

}  // namespace

// The file is laid out as header, blocks, node records and areas. The blocks are collected first
// because the header holds their total size.
std::string FastEchoConfig::bytes() const {
  Bytes h(4644);
  h.u16(0, revision).u16(6, nodes).u16(8, static_cast<unsigned>(areas.size()));
  h.text(12, netmail, 56).text(68, hudson, 80);
  std::string blocks;
  if (revision == 6) {
    h.u8(3817, static_cast<unsigned>(origins.size())).u16(4638, node_size);
    if (!origins.empty()) {
      Bytes o;
      for (size_t i = 0; i < origins.size(); ++i) o.text(i * 62, origins[i], 62);
      blocks += block(8, o.str());
    }
  } else {
    // These revisions have fixed tables in the header, so origins past the eighth and addresses
    // past the eleventh are not written there.
    for (size_t i = 0; i < origins.size() && i < 8; ++i) h.text(348 + i * 56, origins[i], 56);
    for (size_t i = 0; i < addresses.size() && i < 11; ++i) h.address(2134 + i * 42, addresses[i]);
  }
  h.u16(3250, static_cast<unsigned>(addresses.size()));
  if (block_addresses && !addresses.empty()) {
    Bytes a;
    // The zero at byte 41 stretches each entry to its full 42 bytes; without it the last one would
    // end after the eight address bytes.
    for (size_t i = 0; i < addresses.size(); ++i) a.address(i * 42, addresses[i]).u8(i * 42 + 41, 0);
    blocks += block(7, a.str());
  }
  for (const auto& [type, data] : other_blocks) blocks += block(type, data);
  // This total includes the 6-byte heads, unlike the size inside each block.
  h.u32(4640, static_cast<uint32_t>(blocks.size()));
  std::string out = h.str() + blocks;
  // Node records have a fixed size in revisions 4 and 5, while revision 6 takes it from the
  // header. Their filler is 'N', so a reader that skips too little meets non-zero bytes.
  const size_t node = revision == 4 ? 282 : revision == 5 ? 306 : node_size;
  out += std::string(nodes * node, 'N');
  for (const FastEchoArea& a : areas) out += fastecho_area(a, revision);
  return out;
}

// ---- FMail -------------------------------------------------------------------

std::string FMailConfig::cfg_bytes() const {
  const bool v116 = layout == FMailLayout::v116;
  Bytes c(layout == FMailLayout::old ? 4096 : v116 ? 18432 : 8192);
  // The version bytes: below 94 (as byte 0 * 256 + byte 1) is the old layout.
  c.u8(0, layout == FMailLayout::old ? 0 : 1).u8(1, layout == FMailLayout::old ? 93 : 0);
  // Only these three tables move between layouts; the board words and paths written after them
  // have the same offsets in all three.
  const size_t addresses_at = v116 ? 17792 : 46, boards_at = v116 ? 17664 : 206, descs_at = v116 ? 12992 : 3535;
  // Entries are ten bytes apart although an address fills eight; the other two stay zero.
  for (size_t i = 0; i < addresses.size(); ++i) c.address(addresses_at + 10 * i, addresses[i]);
  for (size_t i = 0; i < netmail_boards.size(); ++i) c.u16(boards_at + 2 * i, netmail_boards[i]);
  for (size_t i = 0; i < board_descs.size(); ++i) c.text(descs_at + 51 * i, board_descs[i], 51);
  c.u16(474, recovery).u16(476, bad).u16(478, dupes);
  c.text(512, hudson, 48).text(560, netmail, 48).text(608, sent, 48).text(656, received, 48).text(992, personal, 48);
  return c.str();
}

std::string FMailConfig::ar_bytes(const std::vector<FMailArea>& areas, unsigned revision, unsigned record_size) const {
  std::string out;
  // The old layout has no file header: its 768-byte records start at once, and revision and
  // record_size are ignored.
  if (layout == FMailLayout::old) {
    for (const FMailArea& a : areas) {
      Bytes r(768);
      r.text(0, a.echoid, 25).text(25, a.desc, 55).u16(80, a.board).u16(82, a.address);
      r.u8(94, a.active ? 1 : 0).u8(95, a.local ? 1 : 0).u8(125, a.attribute_code);
      r.text(129, a.second_echoid, 68).text(197, a.origin, 63);
      out += r.str();
    }
    return out;
  }
  Bytes h(50);
  h.u16(32, revision ? revision : layout == FMailLayout::v100 ? 0x0100 : 0x0110).u16(36, 50).u16(48, record_size);
  out = h.str();
  for (const FMailArea& a : areas) {
    Bytes r(record_size);
    r.text(4, a.echoid, 51).text(55, a.desc, 51).u8(106, a.active ? 1 : 0).u8(107, a.local ? 1 : 0);
    r.text(111, a.jam_path, 61).u16(172, a.board).text(174, a.origin, 59).u16(233, a.address);
    r.u32(235, a.group_bits).u8(809, a.attribute_code);
    // Writing byte 809 grows a shorter record to 810 bytes. The cut restores the requested size,
    // so with record_size 700 the attribute code is dropped and the next record still starts in
    // the right place.
    out += r.str().substr(0, record_size);
  }
  return out;
}

// ---- the FrontDoor family ------------------------------------------------------

std::string FdFolder::bytes() const {
  Bytes r(122);
  r.text(0, path, 65).text(65, title, 41).u8(106, origin).u32(107, flags).u8(119, address).u16(120, board);
  return r.str();
}

std::string ImFolder::bytes() const {
  Bytes r(186);
  r.text(0, path, 65).u8(65, base).text(66, echoid, 39).u8(105, origin).text(106, desc, 41);
  r.u8(147, address).u16(148, board).u32(158, flags);
  return r.str();
}

std::string TosScanArea::bytes() const {
  Bytes r(650);
  r.text(0, echoid, 51).text(51, path, 51).u8(102, flags).u8(588, group).u8(589, board).u8(590, numbers);
  r.text(600, desc, 50);
  return r.str();
}

std::string FdSetupFile::bytes() const {
  Bytes s(intermail ? 14699 : 11543);
  // The order matters: the signature's terminator lands on byte 5, where the revision then goes.
  // Written the other way round, it would clear the revision's low byte.
  s.text(0, signature, 6).u16(5, revision).u16(6554, netmail_flags).u32(7795, netmail_readonly ? 0x20 : 0);
  for (size_t i = 0; i < origins.size(); ++i) s.text(6560 + 61 * i, origins[i], 61);
  s.text(8311, hudson, 80).text(9406, system_dir, 71).text(9477, netmail, 80);
  const size_t addresses_at = intermail ? 13829 : 9976;
  for (size_t i = 0; i < addresses.size(); ++i) s.address(addresses_at + 8 * i, addresses[i]);
  if (intermail) {
    const std::string a = embedded[0].bytes(), b = embedded[1].bytes();
    std::string out = s.str();
    // Each folder is 186 bytes and replaces as many, so nothing behind it shifts; the first ends
    // at 9084, where the second begins.
    out.replace(8898, a.size(), a);
    out.replace(9084, b.size(), b);
    return out;
  }
  return s.str();
}

std::string TosScanAreaFile(const std::vector<TosScanArea>& areas) {
  std::string out(4, '\0');
  for (const TosScanArea& a : areas) out += a.bytes();
  return out;
}

// ---- D'Bridge --------------------------------------------------------------------

std::string DbArea::adf(size_t record_size) const {
  const size_t d = record_size == 587 ? 0 : 1;  // the newer layouts lie one byte further
  Bytes r(record_size);
  r.u8(0, in_use ? 1 : 0).ptext(18 + d, echoid).ptext(75 + d, desc).u8(116 + d, group).u8(118 + d, base);
  // The cast stores a negative board as its 16-bit pattern: -1 becomes 0xFFFF.
  r.ptext(119 + d, path).u8(168 + d, kind).u16(169 + d, static_cast<uint16_t>(board)).u8(171 + d, priv ? 1 : 0);
  r.ptext(173 + d, origin).address(231 + d, aka);
  return r.str().substr(0, record_size);
}

std::string DbArea::aa1() const {
  // An echoid of up to 56 characters fits behind its length byte; a longer one grows the record
  // and is cut off again at 75.
  Bytes r(75);
  r.u8(0, in_use ? 1 : 0).ptext(18, echoid);
  return r.str().substr(0, 75);
}

std::string DbArea::aa2() const {
  Bytes r(512);
  // These are the offsets of the 587-byte record less 75. That record is thus the aa1 part
  // followed by this one, and a field moved here must move in adf too.
  r.ptext(0, desc).u8(41, group).u8(43, base).ptext(44, path).u8(93, kind).u16(94, static_cast<uint16_t>(board));
  r.u8(96, priv ? 1 : 0).ptext(98, origin).address(156, aka);
  return r.str();
}

}  // namespace foreignfixture
