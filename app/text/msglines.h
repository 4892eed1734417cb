#pragma once
// The colours of a message's lines in the reader: the reader group of the
// configuration's colour table (app/config/colour_lines.h names its
// slots) as the text parser and the line operations of ymb3/msgline.h use
// them. Start-up applies them once the configuration is read; until then
// every role is light grey on black.

#include <cstdint>

struct ReaderLineColours {
  uint32_t text = 0x07;       // WINDOW
  uint32_t kludge = 0x07;     // CONTROL: control lines and RFC header lines
  uint32_t quote = 0x07;      // QUOTE: odd quote depths
  uint32_t quote2 = 0x07;     // QUOTE2: even quote depths
  uint32_t tearline = 0x07;   // TEARLINE
  uint32_t origin = 0x07;     // ORIGIN
  uint32_t tagline = 0x07;    // TAGLINE
  uint32_t hidden = 0x07;     // HIDDEN: unrecognised control and header lines
  uint32_t signature = 0x07;  // SIGNATURE
};

const ReaderLineColours& reader_line_colours();
// Takes the colours from a colour table of kColourSlots attributes (the
// configuration's) and hands the text and control-line colours to the line
// operations (msgline_text_colour, msgline_kludge_colour).
void ApplyReaderLineColours(const uint32_t* colours);
