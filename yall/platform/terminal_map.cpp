// The code-page-437 glyph tables and the attribute-to-colour arithmetic of
// the terminal presenter.

#include "yall/platform/terminal_map.h"

namespace platform {

namespace {

// Bytes of a PC screen cell are turned into what a terminal can show. The character byte goes
// through one of three independent table lookups, for Unicode, line-drawing letters or plain
// ASCII. The attribute byte depends on the setup that choose_colors picks from the terminal's
// limits. attribute_style numbers colour pairs under that setup and pair_colors reverses the
// numbering, so both must be given the same setup or the colours no longer match. Nothing here
// keeps state between calls.
const char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

const char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Line letters for 0xB0-0xDF: a shade (a), the VT100 corners l k m j, the
// edges q x, the tees t u w v, the cross n and the block 0; the half blocks
// have no such shape.
const char kLines[49] =
    "aaaxuuukkuxkjjjk"   // B0-BF
    "mvwtqnttmlvwtqnv"   // C0-CF
    "vwwmmllnnjl0\0\0\0\0";  // D0-DF

const char kAsciiLow[33] = " oov****o*omfdd*><|!PS_|^v><L-^v";
const char kAsciiHigh[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";

static_assert(sizeof kLines == 49 && sizeof kAsciiLow == 33 && sizeof kAsciiHigh == 129);

}  // namespace

// The tables cover 0-31 and 128-255, so 127 needs a case of its own, and 32-126 pass through
// unchanged.
char32_t cp437_to_unicode(uint8_t ch) {
  if (ch < 32) return kLow[ch];
  if (ch == 127) return 0x2302;
  if (ch >= 128) return kHigh[ch - 128];
  return ch;
}

char cp437_line_letter(uint8_t ch) {
  if (ch < 0xB0 || ch > 0xDF) return 0;
  // 0xC4 gives index 20, the letter q. The half blocks 0xDC-0xDF read a zero here, the same answer
  // as bytes outside the range.
  return kLines[ch - 0xB0];
}

char cp437_to_ascii(uint8_t ch) {
  if (ch < 32) return kAsciiLow[ch];
  if (ch == 127) return '^';
  if (ch >= 128) return kAsciiHigh[ch - 128];
  return static_cast<char>(ch);
}

ColorSetup choose_colors(bool has_colors, int colors, int color_pairs) {
  if (!has_colors) return {ColorMode::kMono, false};
  // Curses keeps pair 0 for the default colours, so numbering all 16 x 16 combinations from 1
  // takes 257 pairs. With exactly 256, one combination has to share pair 0.
  if (colors >= 16 && color_pairs >= 256) return {ColorMode::kSixteen, color_pairs <= 256};
  if (colors >= 8 && color_pairs >= 64) return {ColorMode::kEight, color_pairs <= 64};
  return {ColorMode::kMono, false};
}

namespace {

int side(const ColorSetup& setup) { return setup.mode == ColorMode::kSixteen ? 16 : 8; }

// Combination index (background x side + foreground) to pair and back; with
// grey_is_default the index of light grey on black (7) is pair 0.
int index_to_pair(int index, const ColorSetup& setup) {
  // Without the shortcut every index moves up by one, which leaves pair 0 unused.
  if (!setup.grey_is_default) return index + 1;
  if (index == 7) return 0;
  // Taking index 7 out closes the gap: 6 becomes pair 7 and 8 stays pair 8.
  return index < 7 ? index + 1 : index;
}

}  // namespace

CellStyle attribute_style(uint8_t a, const ColorSetup& setup) {
  CellStyle style;
  switch (setup.mode) {
    case ColorMode::kMono: {
      int background = a & 0x70;
      // The blink bit is masked off above, and a reversed cell drops its intensity: 0x7F looks
      // like 0x70.
      if (background == 0x20 || background == 0x30 || background == 0x60 || background == 0x70) {
        style.reverse = true;
      } else {
        // Foreground 8, dark grey, is left plain although its intensity bit is set; 9-15 become
        // bold.
        style.bold = (a & 0x0F) != 8 && (a & 8);
      }
      return style;
    }
    case ColorMode::kEight: {
      // For 0x1E, background 1 becomes 4 and foreground 6 becomes 3, so the index is 4 * 8 + 3 =
      // 35.
      int index = pc_to_curses_color((a >> 4) & 7) * 8 + pc_to_curses_color(a & 7);
      style.pair = static_cast<short>(index_to_pair(index, setup));
      style.bold = (a & 8) != 0;
      return style;
    }
    case ColorMode::kSixteen: {
      // The blink bit serves as the background's intensity, giving backgrounds 8-15.
      int background = pc_to_curses_color((a >> 4) & 7) | ((a & 0x80) ? 8 : 0);
      int index = background * 16 + pc_to_curses_color(a & 15);
      style.pair = static_cast<short>(index_to_pair(index, setup));
      return style;
    }
  }
  return style;
}

int pair_count(const ColorSetup& setup) {
  if (setup.mode == ColorMode::kMono) return 0;
  int n = side(setup) * side(setup);
  return setup.grey_is_default ? n - 1 : n;
}

bool pair_colors(int pair, const ColorSetup& setup, short& foreground, short& background) {
  // Pair 0 is refused, as is every pair in mono mode, where the count is 0; the outputs are then
  // left untouched.
  if (pair < 1 || pair > pair_count(setup)) return false;
  // Undoes index_to_pair: with grey as default, pair 7 goes back to index 6 and pair 8 to index 8.
  int index = !setup.grey_is_default || pair <= 7 ? pair - 1 : pair;
  foreground = static_cast<short>(index % side(setup));
  background = static_cast<short>(index / side(setup));
  return true;
}

}  // namespace platform
