// Handlers of the screen settings: the blanker, the console palette, the
// video mode asked for at start-up, the status line and the characters
// around style codes.

#include <strings.h>

#include <cstdlib>

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_r_z.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"
#include "yall/video.h"

namespace {

// The number at p after blanks; p moves behind it.
int32_t next_number(const char*& p) {
  p = skip_blanks(p);
  int32_t n = text_to_long(p);
  if (*p == '-' || *p == '+') ++p;
  p = skip_digits(p);
  return n;
}

// A palette entry from the three colour levels 0-3: level bit 2 is the
// primary (full) bit of the colour, level bit 1 its secondary bit, as the
// six-bit EGA palette holds them (rgbRGB).
int32_t palette_entry(int32_t red, int32_t green, int32_t blue) {
  int32_t entry = 0;
  if (red & 2) entry |= 0x04;
  if (red & 1) entry |= 0x20;
  if (green & 2) entry |= 0x02;
  if (green & 1) entry |= 0x10;
  if (blue & 2) entry |= 0x01;
  if (blue & 1) entry |= 0x08;
  return entry;
}

// The display reports that it can show 43 lines (bit 0x02 of the second
// byte of the video state's device code).
bool can_show_43_lines() { return (Video().device_code & 0x0200) != 0; }

void store_style_chars(char (&field)[41]) {
  char* cursor = CfgValue();
  char* word;
  get_keyword(word, cursor);
  decode_c_escapes(word);
  copy_bounded(field, word, sizeof field);
}

}  // namespace

void CfgBlankAfter() {
  text_tokenizer words;
  for (char* w = words.first(CfgValue()); w; w = words.next()) {
    const bool number = (*w >= '0' && *w <= '9') || *w == '-';
    if (number && CfgNumberFits("BLANKAFTER", text_to_long(w))) g_config->blanker_seconds = text_to_long(w);
    if (find_nocase("BLACK", w)) g_config->blanker_show = 0;
  }
}

void CfgConsolePalette() {
  char* cursor = CfgValue();
  char* word;
  get_keyword(word, cursor);
  int32_t index = text_to_long(word);
  if (index < 0 || index > 15) return;
  const char* rest = skip_blanks(cursor);
  int32_t entry;
  if (*rest == '(') {
    const char* p = rest + 1;
    int32_t red = next_number(p);
    int32_t green = next_number(p);
    int32_t blue = next_number(p);
    entry = palette_entry(red, green, blue);
  } else {
    entry = text_to_long(rest);
  }
  g_config->palette[index] = entry;
  g_config->palette_set = 1;
}

void CfgVideoMode() {
  const char* v = skip_blanks(CfgValue());
  int32_t mode = text_to_long(v);
  if (mode == 4350) mode = can_show_43_lines() ? 43 : 50;
  if (mode == 0 && strncasecmp(v, "Mode", 4) == 0) {
    uint32_t hex = static_cast<uint32_t>(std::strtoul(skip_blanks(v + 4), nullptr, 16));
    mode = static_cast<int32_t>(hex << 8);
  }
  g_config->screen_mode = mode;
}

void CfgStatusLineMode() { g_config->statusline_help = CfgValueIs("NOLOGO") ? -1 : CfgSwitchValue(); }

void CfgStyleEdgeChars() { store_style_chars(g_config->stylecode_punct); }

void CfgStyleBreakChars() { store_style_chars(g_config->stylecode_stops); }
