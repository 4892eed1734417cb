// The builders of foreign_records.h.

#include "support/foreign_records.h"

namespace foreignfixture {

// IMailCf and IMailAr take their sizes and offsets from a row, and the values are matched by
// position, so they must follow the member order of IMailLayout.
const IMailLayout kIMail[3] = {
    {4, 6002, 33, 2371, 2771, 5310, "IMAIL.AR", 2194, 176, 177, 194, 195, 196, 276},
    {5, 12632, 33, 9001, 9401, 11940, "IMAIL.AR", 2228, 176, 177, 228, 229, 230, 310},
    {6, 12800, 39, 8997, 9557, 10357, "imail.ar", 4608, 190, 191, 242, 243, 244, 324},
};

std::string IMailCf(const IMailLayout& l, unsigned major, unsigned minor) {
  Bytes b(l.block);
  b.u8(0, major).u8(1, minor).u8(2, l.revision).u8(3, 0);
  // The first eight bytes at l.addresses stay zero; the two addresses follow them.
  b.address(l.addresses + 8, {2, 5020, 1, 0}).address(l.addresses + 16, {2, 5020, 1, 2});
  b.text(l.netmail, "C:\\IM\\NETMAIL", 80).text(l.hudson, "C:\\IM\\HMB", 80).text(l.jam, "C:\\IM\\JAM", 80);
  return b.str();
}

std::string IMailAr(const IMailLayout& l, const std::vector<IMailArea>& areas) {
  std::string out;
  for (const IMailArea& a : areas) {
    Bytes r(l.record);
    // These three texts lie at the same place in each layout and end at byte 176; the remaining
    // fields go where the row says.
    r.text(0, a.echoid, 51).text(51, a.desc, 61).text(112, a.origin, 64);
    r.u8(l.group, a.group).u8(l.address, a.address).u8(l.base, a.base_kind).u8(l.board, a.board);
    r.text(l.path, a.path, 80).u8(l.flags, a.flags);
    out += r.str();
  }
  return out;
}

std::string WgConfig(const std::string& dir, unsigned msg_style, const char* signature) {
  Bytes b(18053);
  b.ptext(0, signature).ptext(26, dir);
  // Gives 1:100/1 to 1:100/3 at 322, 356 and 390; the entry at 288 stays zero.
  for (unsigned n = 1; n <= 3; ++n) b.address(288 + 34 * n, {1, 100, static_cast<uint16_t>(n), 0});
  // Each path has a byte in front of it, and the pairs lie 81 bytes apart, which leaves room for
  // 79 characters.
  b.u8(5630, 1).ptext(5631, "C:\\WG\\NET").u8(5711, 3).ptext(5712, "C:\\WG\\BAD").u8(5792, 0).ptext(5793, "C:\\WG\\DUP");
  b.ptext(5964, "Origin one").ptext(6026, "Origin two").u8(18052, msg_style);
  return b.str();
}

std::string WgAreabase(const std::vector<WgArea>& areas, const char* signature) {
  Bytes head(26);
  // A signature of more than 25 characters would grow the head and shift all the records behind
  // it.
  head.ptext(0, signature);
  std::string out = head.str();
  for (const WgArea& a : areas) {
    Bytes r(501);
    r.u8(0, a.passed).u8(1, a.kind).ptext(63, a.echoid).ptext(124, a.desc).u8(203, a.address);
    r.u8(219, a.origin_choice).ptext(220, a.origin).u8(282, a.base).ptext(283, a.path);
    out += r.str();
  }
  return out;
}

std::string LoraConfig(bool personal) {
  Bytes b(7618);
  b.text(323, "C:\\LO\\NET", 40).text(363, "C:\\LO\\BAD", 40).text(403, "", 40).text(443, "C:\\LO\\MSGBASE", 40);
  b.address(3077, {2, 331, 1, 0}).address(3077 + 14, {2, 331, 1, 7});
  // The path is written whether or not the bit is set, so the two files differ in this bit alone
  // and a reader that ignores it shows up.
  b.u8(6001, personal ? 0x08 : 0).text(6002, "C:\\LO\\PERS", 40);
  return b.str();
}

std::string LoraSysmsg(const std::vector<LoraArea>& areas) {
  std::string out;
  for (const LoraArea& a : areas) {
    Bytes r(512);
    r.text(0, a.desc, 72).text(72, a.path, 40).text(112, a.origin, 56).u8(168, a.flags).text(171, a.echoid, 32);
    r.u16(203, a.at203).u8(205, a.hudson).u8(216, a.address).u8(463, a.at463).u16(483, a.yelvbase);
    out += r.str();
  }
  return out;
}

std::string WMailPrm(const std::string& dupes, const std::string& bad, const std::vector<std::string>& origins) {
  Bytes b(6098);
  // The addresses are 29 bytes apart, of which each fills the first eight.
  b.address(50, {2, 280, 1, 0}).address(50 + 29, {2, 280, 1, 1}).address(50 + 58, {2, 280, 1, 2});
  b.ptext(415, "C:\\WM\\NET");
  if (!dupes.empty()) b.ptext(720, dupes);
  if (!bad.empty()) b.ptext(781, bad);
  // Origins after the tenth are dropped; each has 66 bytes, its length byte included.
  for (size_t i = 0; i < origins.size() && i < 10; ++i) b.ptext(1086 + 66 * i, origins[i]);
  return b.str();
}

std::string WMailAreas(const std::vector<WMailArea>& areas) {
  std::string out;
  for (const WMailArea& a : areas) {
    Bytes r(361);
    r.ptext(0, a.desc).ptext(41, a.path).u8(122, a.kind).ptext(124, a.echoid).u8(165, a.flags);
    r.u8(349, a.address).u8(352, a.origin);
    out += r.str();
  }
  return out;
}

std::string PortalCfg(unsigned main, unsigned netmail_board, const std::string& netmail, const std::string& bad,
                      const std::string& dupes) {
  Bytes b(10240);
  b.u8(645, main);
  // Fills four consecutive entries with 1:200/10 to 1:200/13.
  for (uint16_t n = 0; n < 4; ++n) b.address(646 + 8 * n, {1, 200, static_cast<uint16_t>(10 + n), 0});
  // The three paths touch, ending at 6426, 6506 and 6586, so the widths must stay as they are.
  b.text(6265, netmail, 161).text(6426, bad, 80).text(6506, dupes, 80).u8(6836, netmail_board);
  return b.str();
}

std::string PortalAre(const std::vector<PortalArea>& areas) {
  std::string out;
  for (const PortalArea& a : areas) {
    Bytes r(1024);
    r.u8(0, a.in_use).ptext(80, a.echoid).ptext(179, a.origin).ptext(467, a.desc).u8(510, a.address);
    out += r.str();
  }
  return out;
}

std::string XmRecords(const std::vector<XmArea>& areas, size_t record) {
  std::string out;
  for (const XmArea& a : areas) {
    // The address reaches byte 237, so a record size below 238 yields 238-byte records; a larger
    // one adds zeros at the end.
    Bytes r(record);
    r.ptext(0, a.echoid).ptext(41, a.desc).u8(102, a.kind).u8(103, a.base);
    r.ptext(104, a.path).ptext(169, a.origin).address(230, a.aka);
    out += r.str();
  }
  return out;
}

std::string GEchoSetup::bytes() const {
  Bytes b(5764);
  const unsigned version = major * 100 + minor;
  // Version 1.10 counts as 110. From there on the addresses move and grow from 11 to 32, and most
  // board numbers become words at new offsets.
  const bool wide = version >= 110;
  b.u16(0, revision).u8(3860, major).u8(3861, minor).u8(4093, opus ? 0x80 : 0);
  b.text(612, hudson, 53).text(665, netmail, 80).text(3863, bad, 80).text(3701, received, 53);
  b.text(3754, sent, 80).text(4739, personal, 80).text(5499, jam, 80);
  // Ten names of 36 bytes end at 612, where the hudson path starts; an eleventh would overwrite
  // it.
  for (size_t k = 0; k < users.size() && k < 10; ++k) b.text(252 + 36 * k, users[k], 36);
  for (size_t n = 0; n < addresses.size() && n < (wide ? 32u : 11u); ++n)
    b.address((wide ? 5067 : 32) + 8 * n, addresses[n]);
  for (size_t n = 0; n < origins.size(); ++n) b.text(1160 + 61 * n, origins[n], 61);
  // Writes a board number at the place its version uses, so callers give both offsets. The narrow
  // form keeps the low eight bits: board 300 is stored as 44.
  auto board = [&](size_t narrow, size_t wide_at, unsigned value) {
    if (wide) b.u16(wide_at, value);
    else b.u8(narrow, value);
  };
  // These two stay single bytes in both forms.
  b.u8(9, netmail_board).u8(12, recovered_board);
  board(10, 5495, bad_board);
  board(11, 5497, dupe_board);
  board(4115, 5491, received_board);
  board(4116, 5493, sent_board);
  for (size_t k = 0; k < 10; ++k) {
    board(4099 + k, 5471 + 2 * k, pm_boards[k]);
    board(4128 + k, 5451 + 2 * k, user_boards[k]);
  }
  // The table fills its gap exactly: 11 bytes from 4117 end at 4128 and 32 words from 5387 end at
  // 5451, where the user boards begin.
  for (size_t n = 0; n < (wide ? 32u : 11u); ++n) board(4117 + n, 5387 + 2 * n, aka_boards[n]);
  return b.str();
}

std::string GEchoAreaFile(const std::vector<GEchoArea>& areas, unsigned size, unsigned exports, unsigned first) {
  Bytes head(first);
  head.u16(0, first).u16(2, size).u16(4, exports);
  std::string out = head.str();
  for (const GEchoArea& a : areas) {
    Bytes r(size);
    r.text(0, a.echoid, 51).text(51, a.desc, 61).text(112, a.path, 51).text(163, a.origin, 61);
    r.u16(224, a.board).u8(226, a.group).u8(227, a.flags).u8(228, a.msg_flag).u8(229, a.origin_number);
    r.u8(230, a.address).u8(241, a.kind).u8(242, a.base);
    // The record is cut to size because the fields reach byte 242. Nine bytes per export follow
    // each area, so size 243 with 2 exports puts the areas 261 bytes apart.
    out += r.str().substr(0, size) + std::string(9 * exports, '\xEE');
  }
  return out;
}

std::string OpusSysmsg(const std::vector<OpusArea>& areas) {
  std::string out;
  for (const OpusArea& a : areas) {
    Bytes r(142);
    r.text(0, a.echoid, 32).text(32, a.second_echoid, 32).u8(94, a.flags).address(110, a.aka);
    // These length bytes are the only way to find the texts, which follow the record without
    // terminators and in this same order. Each must be at most 255 bytes long, or its length
    // wraps.
    r.u8(118, static_cast<unsigned>(a.path.size())).u8(119, static_cast<unsigned>(a.desc.size()));
    r.u8(120, static_cast<unsigned>(a.third.size())).u8(121, static_cast<unsigned>(a.origin.size()));
    r.u8(122, static_cast<unsigned>(a.skipped.size())).u8(126, a.entries).u16(128, a.further);
    // entries counts units of four bytes, further single bytes. With texts of 13 bytes in all, 2
    // entries and further 5, the next area starts 142 + 13 + 8 + 5 = 168 bytes on.
    out += r.str() + a.path + a.desc + a.third + a.origin + a.skipped + std::string(4 * a.entries, 'e') +
           std::string(a.further, 'f');
  }
  return out;
}

std::string OpusSystemFile(unsigned flags, const std::string& desc, const std::string& path,
                           const std::string& echoid) {
  Bytes b(512);
  // The three texts lie back to back from 336 and end at 512, the size of the file.
  b.u8(4, flags).text(336, desc, 50).text(386, path, 94).text(480, echoid, 32);
  return b.str();
}

std::string QFrontOrigins(const std::vector<std::string>& origins) {
  Bytes b(2185);
  // The 35 entries take 2135 bytes; the last 50 stay zero.
  for (size_t n = 0; n < origins.size() && n < 35; ++n) b.ptext(61 * n, origins[n]);
  return b.str();
}

std::string QFrontEchos(const std::vector<QFrontEcho>& echos) {
  std::string out;
  for (const QFrontEcho& e : echos) {
    Bytes r(147);
    // An echoid has room for 90 characters before byte 96; a longer one would be partly
    // overwritten by the two bytes written after it.
    r.u16(1, e.board).ptext(5, e.echoid).u8(96, e.passed).u8(97, e.origin);
    out += r.str();
  }
  return out;
}

}  // namespace foreignfixture
