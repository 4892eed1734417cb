// The builders of bbs_records.h.

#include "support/bbs_records.h"

namespace foreignfixture {

// ---- Ezycom ----------------------------------------------------------------------

std::string EzycomSetup::config() const {
  Bytes b(6144);
  b.ptext(0, version).ptext(330, netmail).ptext(452, msgbase).ptext(757, userbase).ptext(4784, origin);
  return b.str();
}

std::string EzycomSetup::constant() const {
  Bytes b(layout110 ? 1600 : 512);
  // Left at 0, in_use falls back to the number of areas: three areas write 3, while in_use = 5
  // writes 5 although area_file() still yields three records.
  b.u16(159, in_use ? in_use : static_cast<unsigned>(areas.size()));
  b.u16(163, watchdog).u16(165, paging).u16(167, badlogon).u16(198, badqwk).u16(421, bad);
  // The board numbers start where the address table ends: (679 - 423) / 8 = 32 slots in the 1.10
  // layout, (328 - 200) / 8 = 16 in the other. Callers must keep the address list within that.
  const size_t table = layout110 ? 423 : 200, boards = layout110 ? 679 : 328;
  for (size_t i = 0; i < addresses.size(); ++i) b.address(table + 8 * i, addresses[i]);
  for (size_t i = 0; i < netmail_boards.size(); ++i) b.u16(boards + 2 * i, netmail_boards[i]);
  return b.str();
}

std::string EzycomSetup::area_file() const {
  const size_t size = layout110 ? 272 : 177;
  std::string out;
  for (const EzycomArea& a : areas) {
    Bytes r(size);
    // No field holds the board number, so reordering the areas renumbers the boards.
    r.ptext(0, a.name).ptext(31, a.echoid);
    r.u8(layout110 ? 120 : 75, a.type).u8(layout110 ? 121 : 76, a.kind).ptext(layout110 ? 162 : 104, a.origin);
    r.u8(layout110 ? 213 : 155, a.address).u8(layout110 ? 218 : 158, a.group);
    out += r.str();
  }
  return out;
}

// ---- Maximus -----------------------------------------------------------------------

std::string Max2Prm(const std::vector<Address>& addresses) {
  Bytes b(793);
  for (size_t i = 0; i < addresses.size(); ++i) b.address(137 + 8 * i, addresses[i]);
  return b.str();
}

std::string Max2Areas(const std::vector<Max2Area>& areas, unsigned size) {
  std::string out;
  for (const Max2Area& a : areas) {
    // out is empty only for the first record. With size 900 and two areas the file is 1120 + 900
    // bytes, yet both records state 900 at offset 4. A size below 830 leaves later records no room
    // for the bits at 828.
    Bytes r(out.empty() && size < 1120 ? 1120 : size);
    r.u16(4, size).u16(48, a.base).text(50, a.path, 80).text(130, a.echoid, 40).text(170, a.desc, 160);
    r.text(330, a.origin, 66).u16(396, static_cast<unsigned>(a.address)).u16(828, a.bits);
    out += r.str();
  }
  return out;
}

std::string Max3Prm(const std::string& area_base) {
  Bytes b(829);
  b.u16(2, 829).u16(823, 4);
  // The 4 stored at 823 is the length of "junk", the offset of the name within the heap that
  // starts at byte 829; change both together.
  b.append(std::string("junk") + area_base + std::string(1, '\0'));
  return b.str();
}

std::string Max3Areas(const std::vector<Max3Area>& areas, uint32_t magic) {
  Bytes head(4);
  head.u32(0, magic);
  std::string out = head.str();
  for (const Max3Area& a : areas) {
    std::string heap(1, '\0');  // offset 0: the empty text
    // Returns the offset the text gets, taken before it is appended. In a fresh heap "Main" goes
    // to 1 and a following "msg" to 6, after the closing zero. An empty text adds nothing and
    // shares offset 0.
    auto put = [&heap](const std::string& s) {
      if (s.empty()) return 0u;
      const unsigned at = static_cast<unsigned>(heap.size());
      heap += s + std::string(1, '\0');
      return at;
    };
    // With the defaults this is 48 + 8 * 1 = 56 bytes. The 8-byte entries stay zero, and the fixed
    // part must reach at least 46 to hold the base at 44.
    Bytes r(a.a + 8 * a.b);
    r.u16(0, a.a).u16(2, a.b).u16(8, put(a.name)).u16(12, put(a.path)).u16(14, put(a.echoid));
    r.u16(16, put(a.desc)).u16(18, put(a.origin)).u16(24, a.flags).address(26, a.aka).u16(44, a.base);
    // Must come after the statements that call put(), since only then has the heap its final size.
    // The next record starts right behind this heap, so a wrong length would misplace all later
    // ones. The field is 16 bits wide, which bounds the heap.
    r.u16(4, static_cast<unsigned>(heap.size()));
    out += r.str() + heap;
  }
  return out;
}

// ---- PCBoard -----------------------------------------------------------------------

std::string PcbDat(const std::string& conference_file, const std::string& fido_dir) {
  std::string out;
  for (int line = 1; line <= 330; ++line) {
    // The spaces around the name belong to the line, so a reader has to strip them to get the
    // path. Every filler line carries its own number, which shows where a miscounting reader
    // landed.
    if (line == 31) out += "  " + conference_file + "  \r\n";
    else if (line == 324) out += fido_dir + "\r\n";
    else out += "line " + std::to_string(line) + "\r\n";
  }
  return out;
}

std::string PcbConferences(const std::vector<PcbConference>& c, unsigned size) {
  Bytes head(2);
  head.u16(0, size);
  std::string out = head.str();
  for (const PcbConference& k : c) {
    Bytes r(size);
    // The path takes the rest of the record, 64 - 27 = 37 bytes by default. The size must be above
    // 27, or the unsigned subtraction wraps.
    r.text(0, k.name, 14).u8(18, k.priv).u8(19, k.echo).text(27, k.path, size - 27);
    out += r.str();
  }
  return out;
}

// Records carry neither name nor number and match those of PcbConferences() by position, so both
// need the same list in the same order.
std::string PcbCompanion(const std::vector<PcbConference>& c) {
  std::string out;
  for (const PcbConference& k : c) {
    Bytes r(256);
    r.u8(1, k.read_only).u8(127, k.kind).text(208, k.extra, 48);
    out += r.str();
  }
  return out;
}

std::string PcbFido2(const std::string& netmail, const std::vector<PcbFidoArea>& areas,
                     const std::vector<std::string>& addresses) {
  Bytes b(4);
  b.u16(0, 2).u16(2, static_cast<unsigned>(areas.size()));
  for (const PcbFidoArea& a : areas) {
    Bytes r(243);
    // The fields fill the record without a gap: 2 + 60 + 66 + 25 + 90 = 243.
    r.u16(0, a.conference).text(2, a.echoid, 60).text(62, a.path, 66).text(128, a.address, 25).text(153, a.origin, 90);
    b.append(r.str());
  }
  // The filler is letters, not zeros, so reading at a wrong offset gives visible garbage.
  // Everything behind the areas shifts with their number: with two, the netmail path is at 4 + 486
  // + 1168 + 132 = 1790 and the address count at 2284.
  b.append(std::string(1168, 'x'));
  Bytes n(396);
  n.text(132, netmail, 80);
  b.append(n.str()).append(std::string(230, 'y'));
  Bytes m(2);
  m.u16(0, static_cast<unsigned>(addresses.size()));
  b.append(m.str());
  for (const std::string& a : addresses) b.append(Bytes(43).text(0, a, 43).str());
  return b.str();
}

std::string PcbFido3(const std::string& netmail) {
  Bytes b(2 + 594);
  b.u16(0, 3).text(2 + 132, netmail, 80);
  return b.str();
}

std::string PcbAreasDat(const std::vector<PcbFidoArea>& areas, unsigned version) {
  Bytes b(2);
  b.u16(0, version);
  // Only the version-3 fields are used; path, address and origin text are left out. No count is
  // stored, so the file length tells it: two areas make 2 + 2 * 81 = 164 bytes.
  for (const PcbFidoArea& a : areas) b.append(Bytes(81).u16(0, a.conference).text(2, a.echoid, 60).u16(62, a.aka).u16(64, a.origin_index).str());
  return b.str();
}

std::string PcbAkasDat(const std::vector<PcbAka>& akas) {
  Bytes b(2);
  b.u16(0, 3);
  for (const PcbAka& a : akas) b.append(Bytes(92).address(0, a.address).u8(8, a.netmail).str());
  return b.str();
}

std::string PcbOriginsDat(const std::vector<std::string>& origins) {
  Bytes b(2);
  b.u16(0, 3);
  for (const std::string& o : origins) b.append(Bytes(150).text(0, o, 150).str());
  return b.str();
}

// ---- QuickBBS ----------------------------------------------------------------------

std::string QbbsConfigBbs(const std::vector<QbbsBoard>& boards, const std::vector<Address>& addresses,
                          const std::string& origin) {
  Bytes b(9711);
  // The limit protects the neighbouring tables: a k of 6 would put its net at 614, on the first
  // node, and its point at 1090, on the first board's address number.
  for (size_t k = 0; k < addresses.size() && k <= 5; ++k) {
    const Address& a = addresses[k];
    if (k == 0) {
      b.u16(598, a.zone).u16(600, a.net).u16(602, a.node).u16(1078, a.point);
    } else {
      // Net and node tables hold only the other addresses, hence k - 1, while zone and point are
      // indexed by k. For k = 2 the offsets are 606, 616, 1070 and 1082.
      b.u16(604 + 2 * (k - 1), a.net).u16(614 + 2 * (k - 1), a.node).u16(1066 + 2 * k, a.zone).u16(1078 + 2 * k, a.point);
    }
  }
  b.ptext(705, origin);
  // 200 records of 39 bytes from 1911 end at 9711, exactly the file size, so further boards are
  // dropped.
  for (size_t i = 0; i < boards.size() && i < 200; ++i) {
    b.u8(1090 + i, boards[i].address);
    b.ptext(1911 + 39 * i, boards[i].name).u8(1911 + 39 * i + 17, boards[i].type).u8(1911 + 39 * i + 18, boards[i].kind);
  }
  return b.str();
}

std::string QbbsQuickCfg(const std::string& hudson, const std::vector<Address>& addresses) {
  Bytes b(2084);
  b.ptext(822, hudson);
  // Four parallel tables of eleven 16-bit values, each starting where the one before ends (1333 +
  // 22 = 1355). A twelfth zone would overwrite the first net.
  for (size_t k = 0; k < addresses.size() && k <= 10; ++k)
    b.u16(1333 + 2 * k, addresses[k].zone).u16(1355 + 2 * k, addresses[k].net).u16(1377 + 2 * k, addresses[k].node)
        .u16(1399 + 2 * k, addresses[k].point);
  return b.str();
}

std::string QbbsMsgCfg(const std::vector<QbbsBoard>& boards) {
  std::string out;
  for (const QbbsBoard& q : boards)
    out += Bytes(148).ptext(0, q.name).u8(41, q.type).u8(42, q.kind).u8(45, q.address).ptext(46, q.origin).str();
  return out;
}

// ---- SuperBBS ----------------------------------------------------------------------

std::string SbbsConfigBbs(const std::vector<SbbsBoard>& boards, const std::string& origin) {
  Bytes b(9711);
  b.ptext(705, origin);
  // Takes config_address, whereas SbbsBoards() writes address, so the two files can disagree about
  // a board on purpose.
  for (size_t i = 0; i < boards.size() && i < 200; ++i) b.u8(1090 + i, boards[i].config_address);
  return b.str();
}

std::string SbbsSconfig(unsigned version, const std::string& hudson, const std::vector<Address>& addresses) {
  Bytes b(5788);
  b.ptext(67, hudson).u16(1928, version);
  // Fifteen values of 2 bytes fill the 30 bytes between one table and the next, so the limit keeps
  // zones out of the nets.
  for (size_t k = 0; k < addresses.size() && k < 15; ++k)
    b.u16(2958 + 2 * k, addresses[k].zone).u16(2988 + 2 * k, addresses[k].net).u16(3018 + 2 * k, addresses[k].node)
        .u16(3048 + 2 * k, addresses[k].point);
  return b.str();
}

std::string SbbsBoards(const std::vector<SbbsBoard>& boards) {
  std::string out;
  for (const SbbsBoard& s : boards)
    out += Bytes(70).ptext(0, s.name).u8(44, s.type).u8(45, s.kind).u8(65, s.group).u8(69, s.address).str();
  return out;
}

// ---- RemoteAccess --------------------------------------------------------------------

std::string RaConfig(unsigned version, const std::string& hudson, const std::vector<Address>& addresses,
                     const std::string& messages_dir) {
  Bytes b(6331);
  b.u16(0, version).ptext(995, hudson).ptext(1056, messages_dir);
  for (size_t k = 0; k < addresses.size(); ++k) b.address(1178 + 8 * k, addresses[k]);
  return b.str();
}

std::string RaMessages(unsigned version, const std::vector<RaArea>& areas) {
  std::string out;
  for (const RaArea& a : areas) {
    // Below 0x0200 a record has no place for board, group, attribute or jam_path, which are
    // silently dropped; a board is then known only by its position.
    if (version < 0x0200) {
      out += Bytes(128).ptext(0, a.name).u8(41, a.type).u8(42, a.kind).ptext(66, a.origin).u8(127, a.address).str();
    } else {
      out += Bytes(224).u16(0, a.board).ptext(4, a.name).u8(45, a.type).u8(46, a.kind).u8(47, a.attribute)
                 .ptext(82, a.origin).u8(143, a.address).ptext(145, a.jam_path).u16(206, a.group).str();
    }
  }
  return out;
}

// ---- ProBoard ------------------------------------------------------------------------

std::string PbConfig(const std::string& hudson) { return Bytes(2008).text(239, hudson, 80).str(); }

std::string PbAkas(const std::vector<Address>& addresses) {
  // The table is the whole file, with no header or count: entry i begins at byte 8 * i.
  Bytes b;
  for (size_t i = 0; i < addresses.size(); ++i) b.address(8 * i, addresses[i]);
  return b.str();
}

// Board and aka are signed in PbArea and cast for the 16-bit fields, so -1 is stored with all bits
// set. Bytes 205 to 248 stay zero.
std::string PbAreas(const std::vector<PbArea>& areas) {
  std::string out;
  for (const PbArea& a : areas)
    out += Bytes(306).u16(0, static_cast<unsigned>(a.board)).text(2, a.desc, 31).u8(33, a.priv).u8(34, a.type)
               .u8(35, a.base).text(36, a.path, 105).text(141, a.origin, 62).u16(203, static_cast<unsigned>(a.aka))
               .text(249, a.echoid, 57).str();
  return out;
}

}  // namespace foreignfixture
