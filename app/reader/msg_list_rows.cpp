// The message list's columns and rows: the widths, the date column, the
// bar's row by the cursor setting, one row's data read from the base and
// its text.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/reader/msg_list.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "app/ui/ui_colours.h"
#include "yall/datetime.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr char kBookmarkMarker = 17;
constexpr char kMarkedMarker = 16;
constexpr int kDateWidth = 10;

// An ASCII character in lower case, anything else as it is.
unsigned char ascii_lower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

// Names equal ignoring case: two first characters of ASCII that differ in
// lower case tell most names apart before the whole comparison (a row
// compares its names with every user name); no locale folds two ASCII
// letters of different lower case together.
bool same_name(const char* a, const char* b) {
  const unsigned char x = ascii_lower(a[0]), y = ascii_lower(b[0]);
  if (x != y && x < 0x80 && y < 0x80) return false;
  return strcasecmp(a, b) == 0;
}

// Whether a user name's lowered first character x rules it out as equal to
// a name whose lowered first character is y (same_name's first test).
bool first_differs(unsigned char x, unsigned char y) { return x != y && x < 0x80 && y < 0x80; }

// The from and to marks of a row's names: both compared with every user
// name in one walk over the names, their first characters lowered once.
uint8_t user_name_marks(const char* from, const char* to) {
  if (!g_config) return 0;
  const unsigned char f = ascii_lower(from[0]), t = ascii_lower(to[0]);
  uint8_t marks = 0;
  for (const UserName& u : g_config->user_names) {
    const unsigned char x = ascii_lower(u.name[0]);
    if (f && !first_differs(x, f) && strcasecmp(u.name, from) == 0) marks |= kListFromMe;
    if (t && !first_differs(x, t) && strcasecmp(u.name, to) == 0) marks |= kListToMe;
  }
  return marks;
}

// A record's text into a row's field, cut to its room: the whole room
// copied, one copy of a known length for each of the three per row (the
// bytes behind the text's end land behind the field's).
template <size_t N, size_t M>
void cut_into(char (&field)[N], const char (&text)[M]) {
  static_assert(M >= N);
  std::memcpy(field, text, N - 1);
  field[N - 1] = '\0';
}

// The row's marks, times and texts from a header read (a record, or the
// small row a driver reads straight from its base) whose names are from
// and to.
template <class Header, size_t F, size_t T>
void fill_from_header(const Area& area, const Header& h, const char (&from)[F], const char (&to)[T],
                      MsgListEntry& e) {
  e.state |= user_name_marks(from, to);
  if (h.attr.has(kAttrLoc) && UiSwitch(kSwitchHighlightLocal)) e.state |= kListFromMe;
  const char* area_user = area.context ? area.context->username : "";
  if (*area_user && same_name(to, area_user)) e.state |= kListToMe;
  if (h.timesread == 0 && UiSwitch(kSwitchUseTimesRead)) e.state |= kListUnread;
  if (h.attr.has(kAttrUns) && !h.attr.has(kAttrRcv) && !h.attr.has(kAttrDel)) e.state |= kListUnsent;

  e.written = h.written;
  e.arrived = h.arrived;
  e.received = h.received;
  cut_into(e.from, from);
  cut_into(e.to, to);
  cut_into(e.subject, h.subject);
}

}  // namespace

MsgListColumns MsgListWidths(int screen_width, bool date_column, bool hide_to) {
  MsgListColumns w;
  if (date_column) w = {19, 19, 20};
  const int d = screen_width - 80;
  w.from += d / 3;
  w.to += d / 3;
  w.subject += d - 2 * (d / 3);
  if (hide_to) {
    w.subject += w.to + 1;
    w.to = 0;
  }
  // A screen too narrow for the columns still shows each at 0 or more.
  w.from = std::max(w.from, 0);
  w.to = std::max(w.to, 0);
  w.subject = std::max(w.subject, 0);
  return w;
}

int MsgListDateColumn(int setting, uint32_t format) {
  if (setting < kListNoDate || setting > kListReceived) return kListWritten;
  const bool no_arrival = format & (kFormatHudson | kFormatYelvbase | kFormatPcb);
  const bool no_received = format & (kFormatEzycom | kFormatOpus | kFormatFts);
  if ((setting == kListArrived || setting == kListReceived) && no_arrival) return kListWritten;
  if (setting == kListReceived && no_received) return kListWritten;
  return setting;
}

uint32_t MsgListBarRow(int mode, uint32_t last_row, uint32_t current, uint32_t after, uint32_t row_now) {
  uint32_t aim;
  switch (mode) {
    case 0: aim = last_row / 2; break;
    case 1: aim = last_row / 4; break;
    case -1: aim = last_row / 4 * 3; break;
    case 2: return after <= last_row ? last_row - after : 0;
    case -2: return std::min(current, last_row);
    default: return std::min({row_now, current, last_row});
  }
  if (current <= aim) return current;
  return after <= aim ? last_row - after : aim;
}

void FormatMsgListDate(char* out, size_t size, int date_column, const MsgListEntry& e) {
  if (size == 0) return;
  out[0] = '\0';
  if (date_column == kListNoDate) return;
  const uint32_t t = date_column == kListArrived ? e.arrived : date_column == kListReceived ? e.received : e.written;
  char text[32] = "n/a";
  if (t) format_time(text, sizeof text, "%d %b %y", seconds_to_tm(t));
  std::snprintf(out, size, "%-*.*s", kDateWidth, kDateWidth, text);
}

void FormatMsgListRow(char* out, size_t size, const MsgListEntry& e, uint32_t shown_number,
                      const MsgListColumns& w, int date_column) {
  char number[16];
  std::snprintf(number, sizeof number, "%5lu", static_cast<unsigned long>(shown_number));
  char date[16];
  FormatMsgListDate(date, sizeof date, date_column, e);
  std::snprintf(out, size, "%-5.5s%s%-*.*s %-*.*s%s%-*.*s %s", number, e.markers, w.from, w.from, e.from, w.to, w.to,
                e.to, w.to ? " " : "", w.subject, w.subject, e.subject, date);
}

void FillMsgListEntry(Area& area, MsgRecord& scratch, uint32_t index, bool header_only, int wrap_width,
                      MsgListEntry& e, bool in_pass) {
  // Every other field is set below.
  e.state = 0;
  e.markers[0] = e.markers[1] = ' ';
  e.markers[2] = '\0';
  e.number = area.msgnos.NumberAt(static_cast<int32_t>(index) + 1);
  if (area.bookmark && e.number == area.bookmark) {
    e.state |= kListBookmark;
    e.markers[0] = kBookmarkMarker;
  }
  if (area.marked.PositionOf(e.number) > 0) {
    e.state |= kListMarked;
    e.markers[1] = kMarkedMarker;
  }

  own_message_marker = ' ';
  MsgListHeader row;
  if (header_only && ReadPlainListRow(area, row, e.number, in_pass)) {
    e.own_marker = own_message_marker;
    fill_from_header(area, row, row.by, row.to, e);
    return;
  }
  if (header_only)
    ReadListHeader(area, scratch, e.number);
  else
    ReadMessage(area, scratch, e.number, wrap_width, 0);
  e.own_marker = own_message_marker;
  fill_from_header(area, scratch, scratch.realby[0] ? scratch.realby : scratch.by,
                   scratch.realto[0] ? scratch.realto : scratch.to, e);
}

void FormatMsgListStatus(char* out, size_t size, uint32_t current_index, uint32_t last_index, uint32_t marked) {
  int n = std::snprintf(out, size, "Lister - Msg %u of %u (%u left)", current_index + 1, last_index + 1,
                        last_index - current_index);
  if (marked && n >= 0 && static_cast<size_t>(n) < size)
    std::snprintf(out + n, size - static_cast<size_t>(n), " %u marked", marked);
}
