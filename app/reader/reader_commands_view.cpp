// The reader's display switches: hidden lines, control lines and quotes
// (the area's context, while the area stays open), shown again at once from
// the first line; the area's hex-dump view, which needs the message loaded
// again; the program-wide margin, scroll bar and real numbers; the
// bookmark; ROT13 of the text shown; and the attribute editor, which saves
// only a message it changed.

#include <cstring>
#include <memory>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/attr_line.h"
#include "app/compose/ctlinfo.h"
#include "app/config/config_globals.h"
#include "app/config/switch_keywords.h"
#include "app/text/charset.h"
#include "app/text/message_io.h"
#include "app/text/parser_internal.h"
#include "app/text/tokens_text.h"
#include "app/ui/sounds.h"
#include "yall/video.h"
#include "ymb3/msgbase.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/parser.h"
#include "ymb3/msgrecord.h"

namespace {

void flip(int32_t& setting) { setting = setting ? 0 : 1; }

void repaint() { reading_state().repaint = true; }

// A program-wide switch keyword flipped for the rest of the run.
void flip_switch(switch_byte which) {
  if (g_config) g_config->switch_bytes[which] = g_config->switch_bytes[which] ? 0 : 1;
}

// The margin in force: the configured one, or the screen width.
int margin() { return g_config && g_config->disp_margin > 0 ? g_config->disp_margin : Video().columns; }

// The margin one narrower or wider within a third of the screen width and
// the whole of it; at a limit the error sound plays and the message stays.
void step_margin(int step) {
  const int columns = Video().columns;
  const int now = margin();
  if (!g_config || (step < 0 && now <= columns / 3) || (step > 0 && now >= columns)) {
    PlayErrorSound();
    return repaint();
  }
  g_config->disp_margin = now + step;
}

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

void DecreaseMarginCmd() { step_margin(-1); }
void IncreaseMarginCmd() { step_margin(1); }

void ToggleBookmarkCmd() {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (!area || !msg) return;
  area->bookmark = area->bookmark == msg->msgno ? 0 : msg->msgno;
  repaint();
}

void Rot13Cmd() {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (!area || !msg || area->msgnos.count <= 0) return;
  msg->attr.assign(kAttrRot, !msg->attr.has(kAttrRot));
  Rot13Lines(*msg);
  repaint();
}

void ToggleScrollBarCmd() { flip_switch(kSwitchScrollBarMsg); }

void ToggleRealNumbersCmd() {
  flip_switch(kSwitchRelativeNumbers);
  repaint();
}

void ChangeAttributesCmd() {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (!area || !area->driver || !msg || msg->msgno == 0) return;
  if (area->driver->attributes.has(kAttrHex)) {
    area->driver->attributes.clear(kAttrHex);
    ReadMessage(*area, *msg, msg->msgno, ReaderWrapWidth(), 0);
  }
  // A byte copy of the whole record: a message nothing was toggled in is
  // not written back (its text would otherwise be rebuilt for nothing).
  auto before = std::make_unique<unsigned char[]>(sizeof(MsgRecord));
  std::memcpy(before.get(), static_cast<const void*>(msg), sizeof(MsgRecord));
  EditAttributesCommand(*msg);
  if (std::memcmp(before.get(), static_cast<const void*>(msg), sizeof(MsgRecord)) == 0) return;
  LoadCharsetPair(LocalCharset(), msg->charset);
  InsertControlLines(*area, kComposeChange, *msg, true);
  LinesToRawText(*msg, *area);
  SaveMessage(*area, kSaveChanged, *msg);
}
