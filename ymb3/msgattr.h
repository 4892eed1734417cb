#pragma once
// msg_attribute_set: the attributes every message carries, in two 32-bit
// words, with the three-letter keywords under which they are configured and
// parsed (area definitions, configuration values, the JAM FLAGS subfield)
// and the display names under which the reader shows them.
//
// Word 0 holds the FTS attributes and their extensions; word 1 the
// application's own flags and a few base-specific bits. Each keyword has an
// identifier (msg_attr) that is also its position in the keyword order:
// identifier n is bit n of word 0 for n < 32 and bit n - 32 of word 1 above.

#include <cstdint>

class yfile;
class ystring;

enum msg_attr : int {
  kAttrPvt, kAttrCra, kAttrRcv, kAttrSnt, kAttrAtt, kAttrTrs, kAttrOrp, kAttrKs,
  kAttrLoc, kAttrHld, kAttrRsv, kAttrFrq, kAttrRrq, kAttrRrc, kAttrArq, kAttrUrq,
  kAttrGrp, kAttrImm, kAttrDir, kAttrTfs, kAttrKfs, kAttrLok, kAttrAs, kAttrZon,
  kAttrHub, kAttrXma, kAttrCfm, kAttrHir, kAttrCov, kAttrSig, kAttrLet, kAttrUns,
  // word 1
  kAttrDel, kAttrNwm, kAttrRot, kAttrHex, kAttrUpd, kAttrTou, kAttrFmu, kAttrScn,
  kAttrPos, kAttrRo, kAttrNok, kAttrFax, kAttrPrn,
  kAttrCount  // 45 keywords
};

// Word 1 bits 0x400000-0x8000000 have no keyword; the WildCat! driver keeps
// its own header flags there.
constexpr uint32_t kAttrWord1Keywords = 0x00001FFFu;
constexpr uint32_t kAttrWord1WildCat = 0x0FC00000u;

struct msg_attribute_set {
  uint32_t word[2];

  bool has(msg_attr a) const { return (word[a >> 5] >> (a & 31)) & 1u; }
  void set(msg_attr a) { word[a >> 5] |= 1u << (a & 31); }
  void clear(msg_attr a) { word[a >> 5] &= ~(1u << (a & 31)); }
  void assign(msg_attr a, bool on) { on ? set(a) : clear(a); }
};

// The keyword ("PVT", "K/S", "R/O", ...) and the display name ("Pvt", "K/s",
// "DEL"; null for the keywords that are never shown) of an attribute.
const char* AttrKeyword(msg_attr a);
const char* AttrDisplayName(msg_attr a);

// Sets the bit of every keyword found anywhere in text, ignoring case, as a
// plain substring search ("XPVTX" sets PVT). Never clears a bit. A null text
// sets nothing.
void AttrFromText(msg_attribute_set& set, const char* text);
// The display names of the set bits, in the fixed display order, separated
// by single blanks (no trailing blank); the empty text for a set with no
// shown bit.
void AttrToText(const msg_attribute_set& set, ystring& out);
// ORs in the 45 keyword bits of other; other bits of other are not copied.
void AttrUnion(msg_attribute_set& set, const msg_attribute_set& other);
bool AttrEqual(const msg_attribute_set& a, const msg_attribute_set& b);
// Stream form: word 0, then word 1, each 32-bit little-endian. True when the
// file reported no failure; a failed read leaves set unchanged.
bool AttrWrite(yfile& stream, const msg_attribute_set& set);
bool AttrRead(yfile& stream, msg_attribute_set& set);
