#pragma once
// How the terminal presenter shows a PC screen cell: the Unicode character of
// each code-page-437 byte (control codes as the PC draws them), stand-ins
// for terminals whose character set lacks it, and PC attributes as curses
// colour pairs. Pure tables and arithmetic, so they are tested without a
// terminal.

#include <cstdint>

namespace platform {

// The glyph the PC shows for the byte: 0 is a blank, 1-31 and 127 the
// control-code pictures, 128-255 letters, lines and blocks.
char32_t cp437_to_unicode(uint8_t ch);
// The VT100 line-drawing letter (curses' alternate character set) that
// draws the byte's shape, for the box and block characters; 0 for others.
// Double and mixed lines take the single-line shape.
char cp437_line_letter(uint8_t ch);
// A plain ASCII stand-in for any byte.
char cp437_to_ascii(uint8_t ch);

// PC colour order is blue-green-red from bit 0, curses red-green-blue:
// bits 0 and 2 swap, the intensity bit 3 stays.
constexpr int pc_to_curses_color(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

enum class ColorMode {
  kMono,     // no colours: light backgrounds shown reversed, intensity bold
  kEight,    // 8 colours: intensity as bold, blink (bright background) lost
  kSixteen,  // 16 foreground and 16 background colours, no bold
};

struct ColorSetup {
  ColorMode mode = ColorMode::kMono;
  // Too few pairs for every combination: light grey on black, the commonest
  // attribute, is shown as pair 0, the terminal's own default colours.
  bool grey_is_default = false;
};

ColorSetup choose_colors(bool has_colors, int colors, int color_pairs);

struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle attribute_style(uint8_t attribute, const ColorSetup& setup);

// The pairs the setup uses are 1..pair_count(setup); pair_colors gives the
// curses foreground and background of one of them.
int pair_count(const ColorSetup& setup);
bool pair_colors(int pair, const ColorSetup& setup, short& foreground, short& background);

}  // namespace platform
