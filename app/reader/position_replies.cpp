// Following a message's reply links: the " Replies " list of its replies,
// and the single steps to the first reply, the next reply and the message
// replied to.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/reader/position.h"
#include "app/text/message_io.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/helpview.h"
#include "yall/services.h"
#include "yall/strpick.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winout.h"
#include "ymb3/msgrecord.h"

namespace {

// Turns the message numbers kept as links in the current message into positions in the area and
// moves the reading position there. For the list, GotoReply drops links the area does not hold,
// reads the others one by one through a single scratch record into rows, and lets pick_reply
// choose when more than one row is left. The single steps look up one link without reading its
// message. When no move comes about, the reading position stays and a repaint is asked for.
constexpr int kRepliesHelp = 3015;
constexpr int kListRow = 6;
// One reply_first, the reply_more entries and one reply_next. GotoReply takes the last index for
// the next link, so this count and the order in link_at must change together.
constexpr int kLinkCount = 1 + kReplyMoreCount + 1;

void cannot_move() {
  PlayErrorSound();
  reading_state().repaint = true;
}

bool real_numbers() { return !(g_config && g_config->switch_bytes[kSwitchRelativeNumbers]); }
bool use_times_read() { return g_config && g_config->switch_bytes[kSwitchUseTimesRead]; }
bool full_reply_scan() { return g_config && g_config->reply_scan_full; }
// Stays within 1 to 39, because make_row uses it as an index into a 64-byte buffer. A date like
// "05 Mar 24  10:20:30" has 19 characters: the default 20 shows it whole, 9 leaves "05 Mar 24".
int date_width() {
  const int w = g_config ? g_config->hdr_date_len : 20;
  return w > 0 && w < 40 ? w : 39;
}

// The 31 links in the order the list shows them.
uint32_t link_at(const MsgRecord& msg, int i) {
  if (i == 0) return msg.reply_first;
  if (i <= kReplyMoreCount) return msg.reply_more[i - 1];
  return msg.reply_next;
}

// Leaves the message read in scratch, where GotoReply then checks its timesread. The address stays
// empty in mail and news areas.
ReplyRow make_row(Area& area, MsgRecord& scratch, uint32_t number, uint32_t position, bool next_link, int wrap) {
  if (full_reply_scan())
    ReadMessage(area, scratch, number, wrap, 0);
  else
    ReadMessageHeader(area, scratch, number);
  ReplyRow row{};
  row.mark = scratch.timesread == 0 && use_times_read() ? 0x10 : ' ';
  row.link = next_link ? '*' : '+';
  std::snprintf(row.number, sizeof row.number, "%u", real_numbers() ? number : position);
  copy_bounded(row.name, scratch.by, sizeof row.name);
  if (area.driver && !(area.driver->type & (kAreaEmail | kAreaNews))) {
    char address[kFtnAddressTextSize];
    std::snprintf(row.address, sizeof row.address, " (%s) ", scratch.orig.print(address, nullptr, 0));
  }
  char date[64] = "";
  format_time(date, sizeof date, "%d %b %y  %H:%M:%S", seconds_to_tm(static_cast<yseconds>(scratch.written)));
  date[date_width()] = 0;
  copy_bounded(row.date, date, sizeof row.date);
  row.position = position;
  return row;
}

void open_title() { SetWindowTitle(" Replies ", 2, UiColour(kColourLists, kRoleTitle)); }

// The pick list over two or more rows; the chosen row or -1.
int pick_reply(const std::vector<ReplyRow>& rows, int start) {
  int number_width = 0, name_width = 0, address_width = 0, dates = 0;
  for (const ReplyRow& r : rows) {
    number_width = std::max(number_width, static_cast<int>(std::strlen(r.number)));
    name_width = std::max(name_width, static_cast<int>(std::strlen(r.name)));
    address_width = std::max(address_width, static_cast<int>(std::strlen(r.address)));
    dates = std::max(dates, static_cast<int>(std::strlen(r.date)));
  }
  const int columns = Video().columns > 0 ? Video().columns : 80;
  // The fixed characters of the FormatReplyRow format plus the measured columns; only the name
  // gives way. On 80 columns with number 4, address 14 and date 19 this is 49, leaving 80 - 49 -
  // 16 = 15 for the name.
  const int others = 4 + number_width + 3 + 2 + address_width + 2 + dates + 1;
  const int room = columns - others - 16;
  if (name_width > room) name_width = room > 1 ? room : 1;

  std::vector<std::string> texts;
  for (const ReplyRow& r : rows) {
    char line[512];
    FormatReplyRow(line, sizeof line, r, number_width, name_width, address_width, dates);
    texts.emplace_back(line);
  }
  std::vector<char*> strings;
  // Pointers are taken only once texts is full, since a growing vector may move its strings; texts
  // must also outlive the PickString call.
  for (std::string& t : texts) strings.push_back(t.data());
  strings.push_back(nullptr);

  const int screen_rows = Video().rows > 0 ? Video().rows : 25;
  int height = static_cast<int>(rows.size());
  // A 25-row screen shows at most 15 replies at once.
  if (height > screen_rows - 10) height = screen_rows - 10 > 1 ? screen_rows - 10 : 1;
  SetStatusText("Select the reply you want to see");
  PushHelpCategory(kRepliesHelp);
  const int chosen = PickString(kListRow, 0, kListRow + height + 1, -1, UiBox(kColourLists),
                                UiColour(kColourLists, kRoleBorder), UiColour(kColourLists, kRoleWindow),
                                UiColour(kColourLists, kRoleInput), strings.data(), start, open_title);
  PopHelpCategory();
  return chosen;
}

// The direction changes even when the move fails. A link of 0 and a number the area does not hold
// both end in the error sound.
void goto_link(Area& area, uint32_t number, int direction) {
  reading_state().direction = direction;
  const int32_t position = number ? area.msgnos.PositionOf(number) : 0;
  if (position <= 0) return cannot_move();
  SetReadingPosition(area, static_cast<uint32_t>(position));
}

}  // namespace

// The link is not looked up in the area, so a non-zero result does not promise that GotoReply
// finds a message.
uint32_t HasReplyLinks(const MsgRecord& msg) {
  for (int i = 0; i < kLinkCount; ++i)
    if (link_at(msg, i)) return link_at(msg, i);
  return 0;
}

void FormatReplyRow(char* out, size_t size, const ReplyRow& row, int number_width, int name_width,
                    int address_width, int date_width) {
  std::snprintf(out, size, "%c %c %*s : %-*.*s  %-*s  %-*s ", row.mark, row.link, number_width, row.number,
                name_width, name_width, row.name, address_width, row.address, date_width, row.date);
}

void GotoReply(Area& area, const MsgRecord& current, int wrap_width) {
  YTRACK("GotoReply");
  reading_state().direction = 1;
  std::vector<ReplyRow> rows;
  int first_unread = -1;
  MsgRecord* scratch = NewMsgRecord();
  for (int i = 0; i < kLinkCount; ++i) {
    const uint32_t number = link_at(current, i);
    const int32_t position = number ? area.msgnos.PositionOf(number) : 0;
    if (position <= 0) continue;
    rows.push_back(make_row(area, *scratch, number, static_cast<uint32_t>(position), i == kLinkCount - 1, wrap_width));
    // An index into rows, not into the links: when only links 0 and 2 are held and just the second
    // of them is unread, the list starts on row 1.
    if (first_unread < 0 && scratch->timesread == 0) first_unread = static_cast<int>(rows.size()) - 1;
  }
  FreeMsgRecord(scratch);
  if (rows.empty()) return cannot_move();
  if (rows.size() == 1) return SetReadingPosition(area, rows[0].position);
  const int chosen = pick_reply(rows, first_unread >= 0 ? first_unread : 0);
  // A cancelled list gives -1; the repaint then shows the message again.
  if (chosen < 0 || chosen >= static_cast<int>(rows.size())) {
    reading_state().repaint = true;
    return;
  }
  SetReadingPosition(area, rows[static_cast<size_t>(chosen)].position);
}

void GotoFirstReply(Area& area, const MsgRecord& current) { goto_link(area, current.reply_first, 1); }

void GotoNextReply(Area& area, const MsgRecord& current) { goto_link(area, current.reply_next, 1); }

void GotoRepliedTo(Area& area, const MsgRecord& current) { goto_link(area, current.reply_to, -1); }
