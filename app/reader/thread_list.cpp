// The thread list screen on the toolkit's pick list: geometry, rows,
// status and keys.

#include "app/reader/thread_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/idle_work.h"
#include "app/ui/key_lookup.h"
#include "app/ui/menus.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/spawn.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kThreadListHelp = 3016;
constexpr int kNoThreadShownMs = 5000;
constexpr KeyCode kCtrlPgDn = 0x7600;
constexpr KeyCode kCtrlPgUp = 0x8400;
constexpr KeyCode kReaderAreaChange = 0xFF76;
constexpr char kBookmarkMarker = 17;
constexpr char kMarkedMarker = 16;

// Colour slots of the list group beyond the common roles.
constexpr int kScrollBarSlot = 6;

// The thread list's own commands, which a reader binding of the same key
// does not take over.
bool own_command(KeyCode c) {
  return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF17) || c == 0xFF19 || (c >= 0xFF1B && c <= 0xFF1D) ||
         c == 0xFF1F;
}

// A received or deleted message does not count as unsent, even with the unsent attribute still on
// it.
bool unsent(const MsgRecord& m) {
  return m.attr.has(kAttrUns) && !m.attr.has(kAttrRcv) && !m.attr.has(kAttrDel);
}

bool is_user_name(const char* name) {
  if (!g_config) return false;
  for (const UserName& u : g_config->user_names)
    if (strcasecmp(u.name, name) == 0) return true;
  return false;
}

const char* sender_of(const MsgRecord& m) { return m.realby[0] ? m.realby : m.by; }

bool real_numbers() { return ReaderRealNumbers(); }

}  // namespace

// The area and the current message are held by reference and must outlive the list. The record is
// the list's own, freed in the destructor, so reading rows does not overwrite the reader's
// message.
YThreadlist::YThreadlist(Area& area, MsgRecord& current) : area_(area), current_(current) {
  record = NewMsgRecord();
  window.close_on_destroy = 1;
}

YThreadlist::~YThreadlist() {
  if (window.is_open()) window.close();
  FreeMsgRecord(record);
}

int YThreadlist::date_column() const {
  // The mask keeps a stored value within 0 to 3, the range draw_headings uses as an index; 5 would
  // read as 1. An area without a context shows no date.
  return area_.context ? area_.context->msglist_date & 3 : 0;
}

int YThreadlist::name_width() const {
  // The 18 columns are 8 for number and markers and 10 for the date, which go to the name when no
  // date is shown. A width of 78 leaves 60 with a date and 70 without.
  return static_cast<int>(width) - 18 + (date_column() ? 0 : 10);
}

// Fills the index and row fields the pick list works from, so it must run before the list is
// shown. An empty tree gives kPickNoItems as last index. Otherwise the last row is the smaller of
// last index and height - 1: 5 messages in 21 rows give 4, 30 messages give 20.
void YThreadlist::build(uint32_t number) {
  ShowWaitWindow(LangText(LangId::WAIT));
  const uint32_t at = tree.build(area_, *record, number);
  ShowWaitWindow(nullptr);
  first_index = 0;
  last_index = tree.size() ? static_cast<uint32_t>(tree.size() - 1) : kPickNoItems;
  last_row = tree.size() ? std::min(last_index, height ? height - 1 : 0) : 0;
  current_index = at;
  current_row = std::min(at, last_row);
}

bool YThreadlist::next_thread(bool forward) {
  const int32_t from = area_.msgnos.PositionOf(current_.msgno);
  // PositionOf gives a place in the area's list, not a message number. A message not found there
  // becomes 0, for which NextThreadTarget finds no target.
  const uint32_t target = NextThreadTarget(area_, tree, from > 0 ? static_cast<uint32_t>(from) : 0, forward);
  if (!target) return false;
  // The reader's message number and reading position move along with the list, so they hold even
  // if the list is left with an abort afterwards.
  current_.msgno = target;
  SetReadingPosition(area_, static_cast<uint32_t>(area_.msgnos.PositionOf(target)));
  build(target);
  return true;
}

// Leaves the header of entry i in record, which draw_row goes on to use for colours and sender.
// The index must be below tree.size().
void YThreadlist::row_text(uint32_t i, char* out, size_t size) {
  const ThreadEntry& e = tree.entries()[i];
  ReadMessageHeader(area_, *record, e.number);
  const uint32_t shown = real_numbers() ? e.number : static_cast<uint32_t>(area_.msgnos.PositionOf(e.number));
  // Blanks fill the space for the name, so the date lands in its column; draw_row then prints
  // markers, tree lines and sender over them.
  std::snprintf(out, size, "%6lu  %*c", static_cast<unsigned long>(shown), name_width(), ' ');
  if (const int dc = date_column()) {
    const uint32_t t = dc == 1 ? record->written : dc == 2 ? record->arrived : record->received;
    char date[16];
    if (t) {
      const ytm tm = seconds_to_tm(t);
      format_time(date, sizeof date, "%d %b %y ", tm);
    } else {
      // Padded to ten characters, the length of a formatted date such as "05 Mar 98 ", so that a
      // missing date still covers its column.
      std::snprintf(date, sizeof date, "%-10s", "n/a");
    }
    const size_t len = std::strlen(out);
    std::snprintf(out + len, size - len, "%s", date);
  }
}

void YThreadlist::draw_row(uint32_t index, uint32_t r, int selected) {
  if (index >= tree.size()) return;
  char text[512];
  // Must come first: it loads the header that m refers to below.
  row_text(index, text, sizeof text);
  const MsgRecord& m = *record;
  int row_colour = static_cast<int>(window_attr), name_colour = static_cast<int>(user_attr1);
  // The list group has no colours of its own for unsent and unread rows:
  // an unsent row is drawn whole in the highlight colour, an unread one
  // keeps the window colour with its sender highlighted.
  if (unsent(m)) {
    row_colour = name_colour = static_cast<int>(user_attr1);
  } else if (UiSwitch(kSwitchUseTimesRead) && m.timesread == 0) {
    name_colour = static_cast<int>(user_attr1);
  }
  const int highlight = selected ? static_cast<int>(bar_attr) : static_cast<int>(user_attr1);
  const int tree_colour = selected ? static_cast<int>(bar_attr) : static_cast<int>(window_attr);
  // Applied after the unsent and unread colours, so the bar wins over both.
  if (selected) row_colour = name_colour = static_cast<int>(bar_attr);
  const int row_i = static_cast<int>(r);
  // The whole row is printed first, and the parts with their own colours go over it.
  window.print_at(row_i, 0, row_colour, text);

  const uint32_t number = tree.entries()[index].number;
  char markers[3] = {' ', ' ', 0};
  if (area_.bookmark == number) markers[0] = kBookmarkMarker;
  if (area_.marked.PositionOf(number) > 0) markers[1] = kMarkedMarker;
  window.print_at(row_i, 6, highlight, markers);

  const int room = name_width();
  std::string prefix = tree.prefix(index);
  // In a deep thread the tree lines can use up the name's room. They are cut there, and when
  // nothing is left the sender is omitted, so the date is not overwritten.
  if (static_cast<int>(prefix.size()) > room) prefix.resize(static_cast<size_t>(room > 0 ? room : 0));
  window.print_at(row_i, 8, tree_colour, prefix.c_str());
  const int left = room - static_cast<int>(prefix.size());
  if (left <= 0) return;
  std::string name = sender_of(m);
  if (static_cast<int>(name.size()) > left) name.resize(static_cast<size_t>(left));
  window.print_at(row_i, 8 + static_cast<int>(prefix.size()), is_user_name(sender_of(m)) ? name_colour : row_colour,
                  name.c_str());
}

void YThreadlist::draw_headings() {
  window.border_text_attr = static_cast<int32_t>(title_attr);
  window.title(" Thread list ");
  window.border_text(real_numbers() ? "Msg#" : "Msg", 0, 3);
  static const char* const kDates[] = {"", "Written", "Arrived", "Received"};
  // Border columns count the left border, so the heading over a date at inner column width - 10
  // goes to width - 9.
  if (const int dc = date_column()) window.border_text(kDates[dc], 0, static_cast<int>(width) - 9);
}

void YThreadlist::open_view() {
  window.r1 = row;
  window.c1 = column;
  // Height and width count the inside alone; the extra one on each makes room for the far border.
  window.r2 = row + static_cast<int>(height) + 1;
  window.c2 = column + static_cast<int>(width) + 1;
  window.box = box;
  window.border_attr = static_cast<int32_t>(border_attr);
  window.window_attr = 7;
  window.title_attr = static_cast<int32_t>(title_attr);
  window.title_pos = 2;
  window.shadow_attr = UiShadowColour();
  if (window.open() != 0) return;
  // The window is opened with attribute 7 and cleared again in the list's own colour, before
  // headings and rows are drawn.
  window.window_attr = static_cast<int32_t>(window_attr);
  window.clear();
  draw_headings();
  place_cursor(g_config ? g_config->list_cursor_pos : 0);
}

void YThreadlist::close_view() {
  if (window.is_open()) window.close();
  // Releases the contents of the last message read; the record itself stays until the destructor.
  ClearMessage(*record);
}

void YThreadlist::update_status() {
  // An empty tree has no entry for current_index to refer to.
  if (tree.size() == 0) return;
  const uint32_t number = tree.entries()[current_index].number;
  if (area_.context && area_.context->msglist_preview) {
    // The preview needs the full message for the header view. Painting that view leaves the list's
    // window, hence the select afterwards.
    ReadMessage(area_, *record, number, ReaderWrapWidth(), 0);
    YMsgHeaderView& header = ReaderHeaderView();
    header.attach(area_, *record);
    header.paint();
    window.select();
  } else {
    // Drawing rows may have left another message in record, so the one under the bar is read again
    // for its subject.
    ReadMessageHeader(area_, *record, number);
  }
  {
    std::string subject = std::string(" ") + record->subject + " ";
    if (subject.size() > width) subject.resize(width);
    // Centred over the width with both borders: at width 78, " Test " is 6 long and starts at (80
    // - 6) / 2 = 37.
    const int at = (static_cast<int>(width) + 2 - static_cast<int>(subject.size())) / 2;
    window.border_text(subject.c_str(), 1, at > 0 ? at : 0);
  }
  if (UiSwitch(kSwitchScrollBarMsgList))
    window.scroll_bar(0, static_cast<int>(last_index + 1), static_cast<int>(last_index), static_cast<int>(current_index), 0);
  // Indexes count from 0: with the bar on index 3 of 10 messages the figures are 4, 10 and 6 left.
  StatusPrintf(LangText(LangId::LISTERMSGOFLEFT), current_index + 1, last_index + 1, last_index - current_index);
}

void YThreadlist::after_next_thread(bool moved) {
  if (!moved) return;
  // A single message makes no thread to show, so the list ends. on_key tests the same condition
  // and returns 0, and RunThreadList then keeps that message as the reading position.
  if (tree.size() < 2) {
    keep_running = 0;
    return;
  }
  // The new thread may be shorter than the old one, so the old rows are wiped before the list is
  // drawn again.
  window.clear();
  draw_headings();
  place_cursor(g_config ? g_config->list_cursor_pos : 0);
}

// Returns 1 to stay in the list and 0 to leave it. With aborted set, RunThreadList leaves the
// reading position alone; without it, the message under the bar becomes the reading position.
int YThreadlist::on_key() {
  if (key == kKeyIdleTick) {
    IdleTick(cmd::MSGLISTQUIT);
    return 1;
  }
  // Codes from kFirstBoundCommand up are commands already and skip the lookup; lower ones are
  // keys, made lower case and looked up in the list's key set.
  const KeyCode typed = key < kFirstBoundCommand ? KeyToLower(key) : key;
  KeyCode command = key < kFirstBoundCommand ? KeyToCommand(typed, kKeySetMsgList) : key;
  // A key that is neither one of the list's own commands nor a macro of the list is tried as a
  // reader key. The result counts only if it differs from the key typed.
  if (!own_command(command) && !HasKeyMacro(typed, kKeySetMsgList)) {
    const KeyCode reader = key < kFirstBoundCommand ? KeyToCommand(typed, kKeySetReader) : key;
    if (reader != typed) command = reader;
  }
  switch (command) {
    case cmd::MSGLISTLEAVE:
      aborted = 1;
      return 0;
    case cmd::MSGLISTASKQUIT: {
      MenuBuilder menu;
      if (AskQuit(menu) == kQuitAnswer) {
        keyboard_state.quit = 1;
        aborted = 1;
        return 0;
      }
      return 1;
    }
    case cmd::MSGLISTSHELL:
      SpawnShell();
      return 1;
    case cmd::LISTGOFIRST:
      cursor_home();
      return 1;
    case cmd::LISTGOLAST:
      cursor_end();
      return 1;
    case cmd::LISTGONEXT:
    case kCtrlPgDn: {
      const bool moved = next_thread(true);
      after_next_thread(moved);
      return moved && tree.size() < 2 ? 0 : 1;
    }
    case cmd::LISTGOPREV:
    case kCtrlPgUp: {
      const bool moved = next_thread(false);
      after_next_thread(moved);
      return moved && tree.size() < 2 ? 0 : 1;
    }
    case cmd::MSGLISTQUIT:
      keyboard_state.quit = 1;
      aborted = 1;
      return 0;
    case cmd::MSGLISTOPENMESSAGE:
      return 0;
    case cmd::MSGLISTLAYOUTCYCLE:
      // Steps through 0, 1, 2, 3 and back to 0. The name width changes with it, so the whole
      // window is redrawn.
      if (area_.context) area_.context->msglist_date = (date_column() + 1) % 4;
      window.clear();
      draw_headings();
      display_page();
      return 1;
    case cmd::MSGLISTMARKFLIP: {
      const uint32_t number = tree.entries()[current_index].number;
      if (area_.marked.PositionOf(number) > 0)
        area_.marked.RemoveNumber(number);
      else
        area_.marked.InsertSorted(number);
      // Moving down redraws the marked row on the way, which makes marking a run of messages
      // quick. On the last row the bar stays, so the row is redrawn here.
      if (current_index < last_index)
        cursor_down();
      else
        display_line(1);
      return 1;
    }
    case cmd::MSGLISTNOTHING:
      return 1;
    default:
      break;
  }
  if (RunKeyMacro(typed, kKeySetMsgList)) return 1;
  // A key the list does not handle closes it and is handed to the reader, unless keys are already
  // queued. As aborted stays 0, the reader runs the command on the message under the bar.
  if (!keyboard_state.queue) StuffKey(command);
  // Changing area does not concern the message under the bar, so the reading position is kept.
  if (command == cmd::MSGLISTLEAVE || command == kReaderAreaChange) aborted = 1;
  return 0;
}

void RunThreadList(YThreadlist& list) {
  Area& area = list.area();
  const int rows = Video().rows > 0 ? Video().rows : 25;
  const int columns = Video().columns > 0 ? Video().columns : 80;
  // With the preview on, the list starts at row 6 to leave the rows above for the message header.
  list.row = area.context && area.context->msglist_preview ? 6 : 1;
  list.column = 0;
  // Three rows go to the two borders and the line below the window. On 25 rows a list at row 1
  // gets 21 inner rows and its border ends at row 23. Tiny screens still get one row.
  list.height = static_cast<uint32_t>(std::max(rows - list.row - 3, 1));
  list.width = static_cast<uint32_t>(std::max(columns - 2, 1));
  list.box = UiBox(kColourLists);
  list.border_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleBorder));
  list.window_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleWindow));
  list.title_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleTitle));
  list.bar_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleInput));
  list.user_attr1 = static_cast<uint32_t>(UiColour(kColourLists, kRoleHighlight));
  list.user_attr2 = static_cast<uint32_t>(UiColourSlot(ColourSlot(kColourLists, kScrollBarSlot)));
  list.help_category = kThreadListHelp;
  list.wrap = UiSwitch(kSwitchList) ? 1 : 0;
  // The thread is built before the list runs, as its size decides whether it is shown. A current
  // message without a number falls back to the area's reading number.
  list.build(list.current().msgno ? list.current().msgno : ReadingNumber(area));
  if (list.tree.size() >= 2) {
    list.run();
  } else {
    ShowWaitWindow(LangText(LangId::SORRYNOTHREADAVAILABLE));
    ReadKeyTimeout(kNoThreadShownMs);
    ShowWaitWindow(nullptr);
    list.aborted = 1;
  }
  if (!list.aborted && list.tree.size()) {
    // Read after the run, since next_thread may have replaced the tree. The number is turned into
    // a position, which is what SetReadingPosition takes.
    const uint32_t number = list.tree.entries()[list.current_index].number;
    SetReadingPosition(area, static_cast<uint32_t>(area.msgnos.PositionOf(number)));
  }
}

void ShowThreadList() {
  YTRACK("ShowThreadList");
  YThreadlist list(*CurrentArea(), *reader_state().msg);
  RunThreadList(list);
  ClearMessage(*list.record);
  if (list.window.is_open()) list.window.close();
}
