// The save of a composed message: export character set, carbon copies,
// trailer lines, point-net addressing, control information, raw text,
// zone-gate routing, the area's save (export list and exit-code bits), the
// address book, the copy for the configured copy area, and one message per
// carbon-copy recipient. See edit_loop.h.

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/config/aka_match.h"
#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/carbon.h"
#include "app/compose/ctlinfo.h"
#include "app/compose/edit_loop.h"
#include "app/compose/trailer.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/text/charset.h"
#include "app/text/tokens_text.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/questions.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/platform/oem_text.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/drivers.h"
#include "ymb3/msgrecord.h"

namespace {

void redraw_header(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
}

bool is_net(const Area& area) { return area.driver->type & kAreaNet; }
bool is_echo(const Area& area) { return area.driver->type & kAreaEcho; }

bool has_file_flags(const MsgRecord& msg) {
  return msg.attr.has(kAttrFrq) || msg.attr.has(kAttrAtt) || msg.attr.has(kAttrUrq);
}

// Text and settings of the status line's carbon-copy notice.
void show_copy_status(const MsgRecord& msg) {
  StatusPrintf(LangText(LangId::CCOF), msg.to, msg.dest.zone, msg.dest.net, msg.dest.node, msg.dest.point);
}

// The stored origin is the effective one, except that a point of an own
// address with a point net is stored as zone:pointnet/point in netmail.
void set_stored_origin(const Area& area, MsgRecord& msg) {
  msg.oorig = msg.orig;
  if (!is_net(area) || msg.orig.point == 0) return;
  for (const AkaEntry& aka : g_config->aka_list) {
    if (aka.address.compare(msg.orig) != 0) continue;
    if (aka.aka_number != 0) {
      msg.oorig.net = aka.aka_number;
      msg.oorig.node = msg.orig.point;
      msg.oorig.point = 0;
    }
    break;
  }
}

// Netmail to another zone goes through the zone gate: always, or when the
// user agrees. blocked: the attributes that route the message directly.
void route_zone_gate(const Area& area, MsgRecord& msg, bool blocked) {
  if (!is_net(area) || g_config->zonegate == 0 || msg.dest.zone == msg.orig.zone || blocked) return;
  bool gate = g_config->zonegate == 1;
  if (!gate) {
    MenuBuilder menu;
    gate = AskZoneGate(menu) == 1;
  }
  if (gate) MakeZoneGateAddress(msg.odest, msg.orig.zone, msg.dest.zone);
}

void offer_to_address_book(MsgRecord& msg) {
  if (edit_loop_hooks().add_to_address_book) edit_loop_hooks().add_to_address_book(msg);
}

// A netmail message with file flags: split per file when the hook takes it.
bool split_file_message(int32_t mode, MsgRecord& msg) {
  return edit_loop_hooks().split_file_messages && edit_loop_hooks().split_file_messages(mode, msg);
}

// The copy for the configured copy area, with an AREA line naming the area
// it was written in. The current area is closed meanwhile; its settings
// are kept across, so the carbon copies that follow see them unchanged.
void save_area_copy(Area& area, MsgRecord& msg) {
  if (!g_config->copy_area[0]) return;
  const int index = g_area_catalog->AreaIndexByEcho(g_config->copy_area);
  if (index < 0) return;
  Area& copy = *g_area_catalog->AreaByIndex(index);
  if (&copy == &area || copy.is_separator()) return;

  ClearReplyLinks(msg);
  const char* text = msg.txt ? msg.txt : "";
  if (strncasecmp(text[0] == '\001' ? text + 1 : text, "AREA:", 5) != 0) {
    std::string with_area = std::string("\001AREA:") + area.echoid() + "\r" + text;
    ReplaceRawText(msg, with_area.c_str(), with_area.size(), kTextSpare);
  }
  const AreaContext settings = *area.context;
  const uint32_t own_number = msg.msgno;
  CloseArea(area);
  OpenArea(copy);
  copy.driver->new_msgno(msg);
  SaveMessage(copy, kSaveNew | kSaveApplication, msg);
  CloseArea(copy);
  OpenArea(area);
  *area.context = settings;
  msg.msgno = own_number;
}

// What a carbon copy shares with the message.
void share_text(MsgRecord& to, const MsgRecord& from) {
  to.txt = from.txt;
  to.lines = from.lines;
  to.visible = from.visible;
  to.visible_count = from.visible_count;
  to.message_id = from.message_id;
  to.in_reply_to = from.in_reply_to;
  to.references = from.references;
}

void save_carbon_copy(Area& area, int32_t mode, MsgRecord& msg, MsgRecord& copy) {
  share_text(copy, msg);
  area.driver->new_msgno(copy);
  show_copy_status(copy);
  if (area.context->aka_matching) MatchBestAka(copy.orig, copy.dest);
  set_stored_origin(area, copy);
  InsertControlLines(area, mode, copy, false);
  LinesToRawText(copy, area);
  if (!(is_net(area) && has_file_flags(copy) && split_file_message(kComposeNew, copy))) {
    redraw_header(copy);
    route_zone_gate(area, copy, copy.attr.has(kAttrDir));
    if (copy.odest.net == 0) copy.odest = copy.dest;
    redraw_header(copy);
    SaveMessage(area, kSaveNew, copy);
    offer_to_address_book(copy);
  }
  share_text(msg, copy);  // the copy's processing may have replaced them
  share_text(copy, MsgRecord{});
}

}  // namespace

void SaveComposedMsg(int32_t mode, MsgRecord& msg) {
  YTRACK("SaveComposedMsg");
  Area* current = CurrentArea();
  if (!current || !current->context) return;
  Area& area = *current;

  msg.charset_level = 0;
  LoadCharsetPair("N/A", "N/A");
  const char* export_charset = area.context->export_charset;
  const bool utf8_export = !(mode == kComposeChange && msg.declared_charset[0]) && NamesUtf8(export_charset);
  if (mode == kComposeChange && msg.declared_charset[0]) {
    // The text of a change holds the stored bytes, which no table
    // translated: they stay labelled as the message declared them, never
    // as the local or export set (a CP866 text under "IBMPC 2" would read
    // as CP437). A translated text goes the export way below.
    copy_bounded(msg.charset, msg.declared_charset, sizeof msg.charset);
  } else if (utf8_export) {
    copy_bounded(msg.charset, "UTF-8 4", sizeof msg.charset);
  } else if (export_charset[0]) {
    msg.charset_level = LoadCharsetPair(g_config->local_charset, export_charset);
    if (translation_state().table)
      std::snprintf(msg.charset, sizeof msg.charset, "%s %u", export_charset, msg.charset_level);
    else
      std::snprintf(msg.charset, sizeof msg.charset, "%s 2", g_config->local_charset);
  }

  if (msg.attr.has(kAttrFmu)) {
    const uint32_t now = static_cast<uint32_t>(current_seconds(nullptr));
    const MsgBaseDriverRow* row = DriverRowOf(area.driver);
    if (row && row->change_stamp == ChangeStamp::kReceived)
      msg.received = now;
    else
      msg.arrived = now;
  }

  MsgRecord* copies = nullptr;
  const int copy_count = ProcessCarbonCopies(area, msg, &copies);
  if (is_echo(area)) AppendTrailerLines(area, mode, msg);
  set_stored_origin(area, msg);
  InsertControlLines(area, mode, msg, false);
  if (copy_count > 0) show_copy_status(msg);
  LinesToRawText(msg, area);
  if (utf8_export && msg.txt) {
    // The text leaves the local code page for UTF-8; control lines are ASCII
    // and stay as they are.
    const std::string utf8 = platform::oem_to_utf8(msg.txt);
    ReplaceRawText(msg, utf8.c_str(), utf8.size(), kTextSpare);
  }

  if (!(is_net(area) && has_file_flags(msg) && edit_loop_hooks().attach_list_has_entries &&
        edit_loop_hooks().attach_list_has_entries() && split_file_message(mode, msg))) {
    redraw_header(msg);
    route_zone_gate(area, msg, msg.attr.has(kAttrDir) || msg.attr.has(kAttrCra) || msg.attr.has(kAttrHld));
    if (msg.odest.net == 0) msg.odest = msg.dest;
    redraw_header(msg);
    ShowWaitWindow(LangText(LangId::WAIT));
    SaveMessage(area, mode == kComposeChange ? kSaveChanged : kSaveNew, msg);
    if (!(mode == kComposeComment && is_echo(area))) offer_to_address_book(msg);
    ShowWaitWindow(nullptr);
  }

  if (mode != kComposeChange) save_area_copy(area, msg);

  for (int i = 0; i < copy_count; ++i) save_carbon_copy(area, mode, msg, copies[i]);
  if (copies) YFREE(copies);
}
