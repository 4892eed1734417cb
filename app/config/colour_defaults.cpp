// The built-in colour and monochrome sets.

#include "app/config/colour_defaults.h"

#include <array>

namespace {

using ColourTable = std::array<uint32_t, kColourSlots>;

// One group's look: its window colour, the colour of its highlighted and
// selected elements, and its box type (slot 0).
struct GroupLook {
  uint32_t window;
  uint32_t highlight;
  uint32_t selected;
  uint32_t box;
};

// Slots 1-16 of a group: window colour first, then alternating emphasis.
constexpr ColourTable build(const GroupLook (&looks)[kColourGroupCount], uint32_t shadow, uint32_t signature,
                            uint32_t quote2) {
  ColourTable t{};
  for (int g = 0; g < kColourGroupCount; ++g) {
    const GroupLook& l = looks[g];
    t[g * kColourGroupSlots] = l.box;
    for (int s = 1; s < kColourGroupSlots; ++s) t[g * kColourGroupSlots + s] = l.window;
    for (int s : {2, 4, 9, 10}) t[g * kColourGroupSlots + s] = l.highlight;
    for (int s : {3, 8}) t[g * kColourGroupSlots + s] = l.selected;
  }
  t[kColourShadow] = shadow;
  t[kColourSignature] = signature;
  t[kColourQuote2] = quote2;
  return t;
}

constexpr GroupLook kColourLooks[kColourGroupCount] = {
    {0x17, 0x1F, 0x1E, 0},  // background: light grey on blue
    {0x30, 0x3F, 0x34, 0},  // status line: black on cyan
    {0x1F, 0x1E, 0x1B, 1},  // logo
    {0x07, 0x0F, 0x70, 0},  // area list
    {0x07, 0x0E, 0x0B, 0},  // reader: text, quotes, control lines
    {0x1F, 0x1E, 0x71, 0},  // header
    {0x70, 0x7F, 0x1F, 1},  // questions
    {0x1B, 0x1F, 0x71, 0},  // lists and menus
    {0x3F, 0x3E, 0x1F, 1},  // help
    {0x5F, 0x5E, 0x1F, 1},  // wait windows
    {0x07, 0x0F, 0x0E, 0},  // style codes
    {0x70, 0x74, 0x07, 0},  // second menu set
    {0x1E, 0x1F, 0x71, 1},  // mark-set picker
};

constexpr GroupLook kMonoLooks[kColourGroupCount] = {
    {0x07, 0x0F, 0x70, 0}, {0x70, 0x70, 0x07, 0}, {0x07, 0x0F, 0x0F, 1}, {0x07, 0x0F, 0x70, 0},
    {0x07, 0x0F, 0x0F, 0}, {0x07, 0x0F, 0x70, 0}, {0x70, 0x70, 0x07, 1}, {0x07, 0x0F, 0x70, 0},
    {0x07, 0x0F, 0x70, 1}, {0x07, 0x0F, 0x70, 1}, {0x07, 0x0F, 0x0F, 0}, {0x70, 0x70, 0x07, 0},
    {0x07, 0x0F, 0x70, 1},
};

constexpr ColourTable kColourTable = build(kColourLooks, 0x08, 0x03, 0x0A);
constexpr ColourTable kMonoTable = build(kMonoLooks, 0x07, 0x07, 0x0F);

// Every coloured background made bright; black backgrounds and the box
// types (slot 0 of each group) stay.
constexpr ColourTable brighten(const ColourTable& table) {
  ColourTable t = table;
  for (int i = 0; i < kColourSlots; ++i)
    if ((i >= kColourShadow || i % kColourGroupSlots != 0) && (t[i] & 0x70) != 0) t[i] |= 0x80;
  return t;
}
constexpr ColourTable kIntenseTable = brighten(kColourTable);

bool g_monochrome = false;

}  // namespace

const uint32_t* BuiltinColourTable(bool monochrome) {
  return monochrome ? kMonoTable.data() : kColourTable.data();
}

const uint32_t* BuiltinIntenseColourTable() { return kIntenseTable.data(); }

void SetMonochromeDisplay(bool monochrome) { g_monochrome = monochrome; }
bool MonochromeDisplay() { return g_monochrome; }
