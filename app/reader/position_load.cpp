// Loading the message at the reading position and telling whether it is
// addressed to or written by the user.

#include "app/reader/position_load.h"

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/reader/position.h"
#include "app/text/message_io.h"
#include "app/text/kludges.h"
#include "app/text/parser.h"
#include "app/ui/status_line.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

namespace {

bool same_nocase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  return *a == *b;
}

bool to_own_address(const ftn_node_address& dest) {
  for (const AkaEntry& aka : g_config->aka_list)
    if (dest.match(aka.address)) return true;
  return false;
}

bool addressed_to(const Area& area, const MsgRecord& msg, const UserName& user) {
  if (!msg.dest.match(user.address)) return false;
  if (!same_nocase(user.name, msg.realto[0] ? msg.realto : msg.to)) return false;
  // An open net would let a message to a namesake anywhere count.
  const bool netmail = area.driver && (area.driver->type & kAreaNet);
  if (user.address.net == kFtnAny && msg.dest.net != 0 && netmail) return to_own_address(msg.dest);
  return true;
}

bool written_by(const MsgRecord& msg, const UserName& user) {
  return msg.orig.match(user.address) && same_nocase(user.name, msg.by);
}

}  // namespace

void ClassifyPersonal(const Area& area, MsgRecord& msg) {
  if (!g_config) return;
  for (const UserName& user : g_config->user_names) {
    if (addressed_to(area, msg, user)) msg.attr.set(kAttrTou);
    if (written_by(msg, user)) msg.attr.set(kAttrFmu);
  }
  const char* internet = area.context ? area.context->internet_address : g_config->internet_address;
  if (internet[0] && (same_nocase(internet, msg.to) || same_nocase(internet, msg.to_addr))) msg.attr.set(kAttrTou);
}

bool LoadMessage(Area& area, MsgRecord& msg, int wrap_width) {
  YTRACK("LoadMessage");
  ReadingState& rs = reading_state();
  rs.to_you = 0;
  rs.receipt_due = false;
  if (!ReadMessage(area, msg, ReadingNumber(area), wrap_width, 0)) {
    // A damaged message shows empty: the reader never stops on it.
    if (msg.txt) YFREE(msg.txt);
    msg.txt = YSTRDUP("");
    BuildVisibleLines(&area, msg, -1, -1, -1);
  }
  // The parser set its marker while it read the message's PID and tearline.
  SetOwnMessageMarker(own_message_marker == kOwnMessageMark);
  const bool hex = area.driver && area.driver->attributes.has(kAttrHex);
  if (msg.msgno != 0 && !hex) ClassifyPersonal(area, msg);
  if (msg.attr.has(kAttrTou)) {
    rs.to_you = 1;
    if (!msg.attr.has(kAttrRcv)) {
      msg.received = static_cast<uint32_t>(current_seconds(nullptr));
      msg.attr.set(kAttrRcv);
      rs.to_you = 2;
    }
  }
  msg.timesread_before = msg.timesread;
  ++msg.timesread;
  if (rs.to_you == 2) {
    msg.attr.set(kAttrUpd);
    SaveMessageHeader(area, kSaveChanged, msg);
    msg.attr.clear(kAttrUpd);
    if (area.driver && (area.driver->type & kAreaNet) && (msg.attr.has(kAttrCfm) || msg.attr.has(kAttrRrq)))
      rs.receipt_due = true;
  }
  return true;
}
