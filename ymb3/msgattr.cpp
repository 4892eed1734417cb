// The attribute keyword table and the operations on attribute sets. The
// table is in keyword order (identifier order); the display order is its
// own list, because the reader shows the state of a message (deleted,
// received, sent, unsent) before its routing and the rest.

#include "ymb3/msgattr.h"

#include "yall/strutil.h"
#include "yall/yfile.h"
#include "yall/ystring.h"

namespace {

// Translates message attributes between their bits, their keywords and the names shown to the
// user, and combines, compares and stores whole sets. An attribute's identifier serves as both its
// row in the keyword table and its bit number, so lookup and parsing work by index alone. Output
// as text walks a separate order list instead, and a compile-time check ties the size of that list
// to the table.
struct AttrRow {
  const char* keyword;
  const char* display;  // null: never shown
};

// Rows must stay in the order of msg_attr: "K/S" is row 7 and so bit 7 of word 0, "DEL" is row 32
// and so bit 0 of word 1. A row out of place would attach its names to another bit.
constexpr AttrRow kAttrRows[kAttrCount] = {
    {"PVT", "Pvt"}, {"CRA", "Cra"}, {"RCV", "Rcv"}, {"SNT", "Snt"}, {"ATT", "Att"}, {"TRS", "Trs"},
    {"ORP", "Orp"}, {"K/S", "K/s"}, {"LOC", "Loc"}, {"HLD", "Hld"}, {"RSV", "Rsv"}, {"FRQ", "Frq"},
    {"RRQ", "RRq"}, {"RRC", "RRc"}, {"ARQ", "ARq"}, {"URQ", "URq"}, {"GRP", "Grp"}, {"IMM", "Imm"},
    {"DIR", "Dir"}, {"TFS", "Tfs"}, {"KFS", "Kfs"}, {"LOK", "Lok"}, {"A/S", "A/s"}, {"ZON", "Zon"},
    {"HUB", "Hub"}, {"XMA", "Xma"}, {"CFM", "Cfm"}, {"HIR", "Hir"}, {"COV", "Cov"}, {"SIG", "Sig"},
    {"LET", "Let"}, {"UNS", "Uns"},
    // word 1
    {"DEL", "DEL"}, {"NWM", nullptr}, {"ROT", nullptr}, {"HEX", nullptr}, {"UPD", nullptr},
    {"TOU", nullptr}, {"FMU", nullptr}, {"SCN", "Scn"}, {"POS", nullptr}, {"R/O", nullptr},
    {"NOK", nullptr}, {"FAX", "Fax"}, {"PRN", "Prn"},
};

// Only attributes with a display name may stand here, since AttrToText appends the name without a
// null test.
constexpr msg_attr kDisplayOrder[] = {
    kAttrDel, kAttrRcv, kAttrSnt, kAttrUns, kAttrImm, kAttrDir, kAttrLok, kAttrTfs, kAttrKfs,
    kAttrPvt, kAttrCra, kAttrLoc, kAttrHld, kAttrKs,  kAttrFrq, kAttrUrq, kAttrAtt, kAttrArq,
    kAttrRrq, kAttrRrc, kAttrTrs, kAttrOrp, kAttrAs,  kAttrZon, kAttrHub, kAttrXma, kAttrCfm,
    kAttrHir, kAttrCov, kAttrSig, kAttrLet, kAttrFax, kAttrRsv, kAttrGrp, kAttrScn, kAttrPrn,
};

constexpr int count_shown() {
  int n = 0;
  for (const AttrRow& row : kAttrRows) n += row.display != nullptr;
  return n;
}
// Both sides are 36 now: the 32 names of word 0 and four of word 1. Giving a row a display name
// without listing it above stops the build.
static_assert(count_shown() == sizeof kDisplayOrder / sizeof kDisplayOrder[0],
              "every attribute with a display name has its place in the display order");

}  // namespace

const char* AttrKeyword(msg_attr a) { return a >= 0 && a < kAttrCount ? kAttrRows[a].keyword : ""; }
const char* AttrDisplayName(msg_attr a) { return a >= 0 && a < kAttrCount ? kAttrRows[a].display : nullptr; }

void AttrFromText(msg_attribute_set& set, const char* text) {
  if (!text) return;
  // Bits already in the set stay, so a caller wanting only what the text names must start from an
  // empty set.
  for (int a = 0; a < kAttrCount; ++a)
    if (find_nocase(kAttrRows[a].keyword, text)) set.set(static_cast<msg_attr>(a));
}

void AttrToText(const msg_attribute_set& set, ystring& out) {
  out = "";
  for (msg_attr a : kDisplayOrder) {
    if (!set.has(a)) continue;
    // The blank goes before every name but the first: a set with PVT and SNT gives "Snt Pvt".
    if (!out.empty()) out.append_char(' ');
    out.append(kAttrRows[a].display);
  }
}

void AttrUnion(msg_attribute_set& set, const msg_attribute_set& other) {
  set.word[0] |= other.word[0];
  // The mask covers bits 0 to 12, the 13 keywords of word 1, so the WildCat! header flags of one
  // message do not leak into another set.
  set.word[1] |= other.word[1] & kAttrWord1Keywords;
}

bool AttrEqual(const msg_attribute_set& a, const msg_attribute_set& b) {
  // Whole words are compared, so bits without a keyword count as a difference too.
  return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}

bool AttrWrite(yfile& stream, const msg_attribute_set& set) {
  bool ok = stream.write_dword(set.word[0]);
  // The second word is written even when the first failed, because the call stands left of the &&.
  return stream.write_dword(set.word[1]) && ok;
}

bool AttrRead(yfile& stream, msg_attribute_set& set) {
  // Both words are read into locals first, so a file that ends after word 0 cannot leave a
  // half-changed set.
  uint32_t w0 = stream.read_dword();
  if (!stream.ok()) return false;
  uint32_t w1 = stream.read_dword();
  if (!stream.ok()) return false;
  set.word[0] = w0;
  set.word[1] = w1;
  return true;
}
