// The reader's display switches: hidden lines, control lines and quotes
// (the area's context, while the area stays open), shown again at once from
// the first line, and the area's hex-dump view, which needs the message
// loaded again.

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/parser.h"
#include "ymb3/msgrecord.h"

namespace {

void flip(int32_t& setting) { setting = setting ? 0 : 1; }

// Flips the chosen switches of the current area and shows the message's
// lines again from the top.
void toggle(bool hidden, bool kludges, bool quotes) {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (!area || !area->context || !msg) return;
  AreaContext& c = *area->context;
  if (hidden) flip(c.view_hidden);
  if (kludges) flip(c.view_kludges);
  if (quotes) flip(c.view_quotes);
  BuildVisibleLines(area, *msg, -1, -1, -1);
  reader_state().body_top = 0;
  reading_state().repaint = true;
}

}  // namespace

void ToggleHiddenCmd() { toggle(true, false, false); }
void ToggleKludgesCmd() { toggle(false, true, false); }
void ToggleHiddenAndKludgesCmd() { toggle(true, true, false); }
void ToggleQuotesCmd() { toggle(false, false, true); }

void ToggleHexViewCmd() {
  Area* area = CurrentArea();
  if (!area || !area->driver) return;
  msg_attribute_set& attributes = area->driver->attributes;
  attributes.assign(kAttrHex, !attributes.has(kAttrHex));
  // Style codes are stripped from the text but not from a dump of it.
  if (g_config) g_config->stylecode_hide = attributes.has(kAttrHex) ? 0 : 1;
}
