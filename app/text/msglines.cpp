// The reader's line colours from the configuration's colour table.

#include "app/text/msglines.h"

#include "app/config/colour_defaults.h"
#include "ymb3/msgline.h"

namespace {

ReaderLineColours g_colours;

}  // namespace

const ReaderLineColours& reader_line_colours() { return g_colours; }

void ApplyReaderLineColours(const uint32_t* colours) {
  // A null table changes nothing, so the roles keep 0x07 or the colours last applied.
  if (!colours) return;
  auto slot = [colours](int n) { return colours[ColourSlot(kColourReader, n)]; };
  g_colours.text = slot(1);
  g_colours.quote = slot(4);
  g_colours.kludge = slot(5);
  g_colours.tearline = slot(7);
  g_colours.origin = slot(9);
  g_colours.tagline = slot(10);
  g_colours.hidden = slot(11);
  // Indexed directly: these constants are positions in the whole table, not slot numbers within
  // the reader group.
  g_colours.signature = colours[kColourSignature];
  g_colours.quote2 = colours[kColourQuote2];
  // Copies: the line operations do not follow later changes to g_colours by themselves.
  msgline_text_colour = g_colours.text;
  msgline_kludge_colour = g_colours.kludge;
}
