// The message list on BrowseList: its window, headings and rows, the page
// buffer of the rows on screen, its keys, and the reader's command.
//
// The page buffer holds one entry per row of the view (and one spare); an
// entry is read from the base when its row comes into view, never before,
// so the list holds nothing per message of the area.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/reader/marks.h"
#include "app/reader/msg_list.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_dispatch.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/scan/current_area.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "app/ui/idle_work.h"
#include "app/ui/key_lookup.h"
#include "app/ui/questions.h"
#include "app/ui/screen_layout.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "app/ui/ui_colours.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "yall/winpick.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kMsgListHelp = 3010;
// Colour slots of the lists group beyond the common roles.
constexpr int kScrollBarSlot = 6;
constexpr int kUnsentRowSlot = 12, kUnsentNameSlot = 13;
constexpr int kUnreadRowSlot = 14, kUnreadNameSlot = 15;

// The state of one list run. BrowseList and its callbacks see only the base record, and run_of
// casts it back, so these callbacks must be given no other kind of record. current_index and
// last_index count messages from 0, current_row and last_row count rows from 0, and both last
// values are included. page[r] describes the message at top_of + r, so a change that moves the top
// must be followed by a refill or a rotation of the page.
struct MsgListRun : BrowseListRecord {
  Area* area = nullptr;
  MsgRecord* caller = nullptr;  // the reader's message; the preview is read into it
  MsgRecord* scratch = nullptr;
  std::vector<MsgListEntry> page;  // the entry of each row of the view
  uint32_t bookmark_at_start = 0;
  int window = 0;
  int row = 1, height = 0, width = 0;
  int date_column = kListWritten;
  bool header_only = true, hide_to = false;
  bool preview_wanted = false;  // the area's preview switch
  bool preview = false;         // and the screen leaves room for it
  MsgListColumns widths;
  int box = 0;
  int window_attr = 0, border_attr = 0, title_attr = 0, bar_attr = 0, highlight_attr = 0, scroll_attr = 0;
  int unsent_row = 0, unsent_name = 0, unread_row = 0, unread_name = 0;
  bool aborted = false;
  char subject_title[140] = {};
};

// The run now in progress, or null. It points at a local of MsgBrowser, which puts the previous
// value back before that local goes away.
MsgListRun* g_running = nullptr;

MsgListRun& run_of(BrowseListRecord* list) { return *static_cast<MsgListRun*>(list); }

// The index of the message on the first row: index 25 on row 5 gives 20. The test keeps the
// unsigned subtraction from wrapping when the row is larger than the index.
uint32_t top_of(const MsgListRun& s) { return s.current_index >= s.current_row ? s.current_index - s.current_row : 0; }

// A slot value of -1 means no colour is set there, and the fallback is used.
int colour(int slot, int fallback) {
  const int c = UiColourSlot(ColourSlot(kColourLists, slot));
  return c == -1 ? fallback : c;
}

// The order matters because later colours fall back on earlier ones: the scroll bar on the border,
// the unsent and unread names on the highlight, and the rest on the window colour, which itself
// falls back to 7.
void load_colours(MsgListRun& s) {
  s.box = UiBox(kColourLists);
  s.window_attr = UiColour(kColourLists, kRoleWindow);
  if (s.window_attr == -1) s.window_attr = 7;
  s.border_attr = colour(kRoleBorder, s.window_attr);
  s.title_attr = colour(kRoleTitle, s.window_attr);
  s.bar_attr = colour(kRoleInput, s.window_attr);
  s.highlight_attr = colour(kRoleHighlight, s.window_attr);
  s.scroll_attr = colour(kScrollBarSlot, s.border_attr);
  s.unsent_row = colour(kUnsentRowSlot, s.window_attr);
  s.unsent_name = colour(kUnsentNameSlot, s.highlight_attr);
  s.unread_row = colour(kUnreadRowSlot, s.window_attr);
  s.unread_name = colour(kUnreadNameSlot, s.highlight_attr);
}

// The geometry for the screen's size: the window from row 1 (row 6 under
// the preview) to the row above the status line.
void fit_to_screen(MsgListRun& s) {
  const platform::Screen& screen = platform::screen();
  // The preview while the screen leaves the list three rows under it.
  s.preview = s.preview_wanted && screen.rows() - 6 - 1 >= 3;
  // With 25 screen rows and a preview, the list starts at row 6 and gets 25 - 6 - 1 = 18 rows,
  // frame included. Without one it starts at row 1 and gets 23.
  s.row = s.preview ? 6 : 1;
  s.width = std::max(screen.columns(), 10);
  s.height = std::max(screen.rows() - s.row - 1, 3);
  s.widths = MsgListWidths(s.width, s.date_column != kListNoDate, s.hide_to);
  // Two rows go to the frame and one more comes off because last_row is an index: height 18 gives
  // rows 0 to 15. Fewer messages lower it further. The minimum height of 3 keeps this subtraction
  // from going below 0.
  s.last_row = std::min(static_cast<uint32_t>(s.height - 3), s.last_index);
  s.current_row = std::min({s.current_row, s.last_row, s.current_index});
  // All entries become blank here, so redraw_page has to fill them before any is drawn or asked
  // for its message number.
  s.page.assign(s.last_row + 2, MsgListEntry{});
}

// The number printed in the row: the message's own number, or its 1-based position in the area, as
// the reader's setting says. Only the display depends on it; the list itself works with indexes.
uint32_t shown_number(const MsgListRun& s, uint32_t index) {
  return ReaderRealNumbers() ? s.area->msgnos.NumberAt(static_cast<int32_t>(index) + 1) : index + 1;
}

// ---- drawing ------------------------------------------------------------------------

void draw_entry(MsgListRun& s, uint32_t row, const MsgListEntry& e, bool bar) {
  // Without its window (a screen too small for it) the list draws nothing:
  // the window below is another screen's.
  if (!s.window) return;
  char text[512];
  FormatMsgListRow(text, sizeof text, e, shown_number(s, top_of(s) + row), s.widths, s.date_column);
  int row_attr = s.window_attr, name_attr = s.highlight_attr;
  // The bar's colour wins over both states, and unsent wins over unread when a row has both.
  if (bar) {
    row_attr = name_attr = s.bar_attr;
  } else if (e.state & kListUnsent) {
    row_attr = s.unsent_row, name_attr = s.unsent_name;
  } else if (e.state & kListUnread) {
    row_attr = s.unread_row, name_attr = s.unread_name;
  }
  const int r = static_cast<int>(row);
  WindowPrintField(r, 0, row_attr, text, s.width - 2, ' ', row_attr);
  // These columns must match the layout of FormatMsgListRow: five for the number, two for the
  // markers, so the sender starts at 7. The recipient follows after one blank, at 7 + 22 + 1 = 30
  // for a sender width of 22. The names are padded to their full width so that the colour covers
  // the whole column.
  if (e.state & (kListBookmark | kListMarked)) WindowPrintAt(r, 5, bar ? s.bar_attr : s.highlight_attr, e.markers);
  char name[64];
  if (e.state & kListFromMe) {
    std::snprintf(name, sizeof name, "%-*.*s", s.widths.from, s.widths.from, e.from);
    WindowPrintAt(r, 7, name_attr, name);
  }
  if ((e.state & kListToMe) && s.widths.to) {
    std::snprintf(name, sizeof name, "%-*.*s", s.widths.to, s.widths.to, e.to);
    WindowPrintAt(r, s.widths.from + 8, name_attr, name);
  }
  SetOwnMessageMarker(e.own_marker == kOwnMessageMark);
}

// Reads the row's message into its page entry without drawing it. The message is found through
// top_of, so current_index and current_row must already describe the view wanted. A row beyond the
// page is ignored.
void fill_row(MsgListRun& s, uint32_t row, bool in_pass = false) {
  if (row >= s.page.size()) return;
  FillMsgListEntry(*s.area, *s.scratch, top_of(s) + row, s.header_only, ReaderWrapWidth(), s.page[row], in_pass);
}

// Draws the current row from its page entry without reading the base. Whether it gets the bar's
// colour depends on the record's bar field.
void display_line(BrowseListRecord* list) {
  MsgListRun& s = run_of(list);
  if (s.current_row < s.page.size()) draw_entry(s, s.current_row, s.page[s.current_row], s.bar != 0);
}

// Reads and draws every row of the view again, none of them with the bar. The wait window appears
// only when whole messages are read, not just headers. The first row is not passed as part of a
// pass, since no row was filled before it.
void redraw_page(BrowseListRecord* list) {
  MsgListRun& s = run_of(list);
  const bool wait = !s.header_only;
  if (wait) ShowWaitWindow(" Wait ");
  const uint32_t top = top_of(s);
  uint32_t r = 0;
  for (; r <= s.last_row && top + r <= s.last_index; ++r) {
    fill_row(s, r, r > 0);
    draw_entry(s, r, s.page[r], false);
  }
  if (wait) ShowWaitWindow(nullptr);
  if (!s.window) return;
  const int rows = s.height - 2;
  if (static_cast<int>(r) < rows) {
    // When the messages end before the view does, a line of the box's top character closes the
    // list and the rows below are blanked. With 16 rows and 5 messages, row 5 holds the line and
    // rows 6 to 15 are empty. A box number outside the table uses set 0.
    const int set = s.box >= 0 && s.box < kBoxSetCount ? s.box : 0;
    WindowFillRun(static_cast<int>(r), 0, s.window_attr, BoxCharSets[set][kBoxTop], s.width - 2);
    for (int blank = static_cast<int>(r) + 1; blank < rows; ++blank)
      WindowFillRun(blank, 0, s.window_attr, ' ', s.width - 2);
  }
}

// Moves the page by one entry and reads only the row that came into view. Rotating over last_row +
// 1 entries leaves the spare one alone and puts the entry that dropped out where the new row goes,
// to be overwritten. The index and row must already stand for the scrolled view, because fill_row
// works from them.
void scroll(BrowseListRecord* list, int direction) {
  MsgListRun& s = run_of(list);
  const size_t rows = s.last_row + 1;
  if (direction == 1) {
    std::rotate(s.page.begin(), s.page.begin() + 1, s.page.begin() + static_cast<std::ptrdiff_t>(rows));
    fill_row(s, s.last_row);
  } else {
    std::rotate(s.page.begin(), s.page.begin() + static_cast<std::ptrdiff_t>(rows - 1),
                s.page.begin() + static_cast<std::ptrdiff_t>(rows));
    fill_row(s, 0);
  }
  if (s.window) ScrollWindow(1, direction == 1 ? 1 : 0);
}

// Border columns count the frame, so each heading stands one column further right than its text in
// draw_entry. With widths 22 and 22, the sender's text begins at 7 and its heading at 8, the
// recipient's at 30 and 31, the subject's at 53 and 54.
void headings(MsgListRun& s) {
  if (!s.window) return;
  SetWindowTitle(nullptr, 6, s.title_attr);
  ChangeWindowBox(s.box);
  WindowBorderText(ReaderRealNumbers() ? "Msg#" : "Msg", 0, 3, s.title_attr);
  WindowBorderText("From", 0, 8, s.title_attr);
  if (s.widths.to) WindowBorderText("To", 0, s.widths.from + 9, s.title_attr);
  const int subject_at = 8 + s.widths.from + (s.widths.to ? s.widths.to + 1 : 0);
  WindowBorderText("Subj", 0, subject_at + 1, s.title_attr);
  static const char* const kDateHeadings[] = {"", "Written", "Arrived", "Received"};
  if (s.date_column != kListNoDate)
    WindowBorderText(kDateHeadings[s.date_column], 0, subject_at + s.widths.subject + 2, s.title_attr);
}

// Chooses the bar's row for the current index, which can change the top of the view. The page then
// no longer fits the rows, so each caller redraws it afterwards. current_index must not exceed
// last_index, or the count of messages after it would wrap.
void place_bar(MsgListRun& s) {
  const int mode = g_config ? g_config->list_cursor_pos : 0;
  s.current_row =
      MsgListBarRow(mode, s.last_row, s.current_index, s.last_index - s.current_index, s.current_row);
}

// The bar is placed before the page is read, because its row decides which messages are on screen.
void open_window(MsgListRun& s) {
  s.window = OpenWindow(s.row, 0, s.row + s.height - 1, s.width - 1, s.box, s.border_attr, s.window_attr,
                        s.scroll_attr, -1);
  headings(s);
  place_bar(s);
  redraw_page(&s);
}

void open_list(BrowseListRecord* list) { open_window(run_of(list)); }

// The window may already be gone, so it is looked up before being closed. Setting the handle to 0
// makes the drawing functions do nothing until open_window runs again.
void close_list(BrowseListRecord* list) {
  MsgListRun& s = run_of(list);
  if (s.window && FindWindow(s.window)) {
    ActivateWindow(s.window);
    CloseWindow();
  }
  s.window = 0;
}

void after_display(BrowseListRecord* list) {
  MsgListRun& s = run_of(list);
  const MsgListEntry& e = s.page[std::min<size_t>(s.current_row, s.page.size() - 1)];
  // The preview loads the whole message into the caller's record and paints the reader's header.
  // The list's window is then made active again, as the title, scroll bar and cursor below are
  // meant for it.
  if (s.preview) {
    ReadMessage(*s.area, *s.caller, e.number, ReaderWrapWidth(), 0);
    SetOwnMessageMarker(own_message_marker == kOwnMessageMark);
    YMsgHeaderView& header = ReaderHeaderView();
    header.attach(s.area, s.caller);
    header.paint();
    if (s.window) ActivateWindow(s.window);
  }
  if (s.window && UiSwitch(kSwitchMsgList)) {
    std::snprintf(s.subject_title, sizeof s.subject_title, " %s ", e.subject);
    SetWindowTitle(s.subject_title, 6, s.title_attr);
  }
  if (s.window && UiSwitch(kSwitchScrollBarMsgList))
    DrawScrollBar(2, static_cast<int>(s.last_index + 1), static_cast<int>(s.last_index),
                  static_cast<int>(s.current_index), 0);
  char status[160];
  FormatMsgListStatus(status, sizeof status, s.current_index, s.last_index,
                      static_cast<uint32_t>(std::max(s.area->marked.count, 0)));
  SetStatusText(status);
  if (s.window) SetWindowCursor(static_cast<int>(s.current_row), 0);
}

// The list's window is closed before the windows under it are rebuilt, and opened again only after
// the new size is worked out. The choice of rebuild looks at preview_wanted, since preview still
// describes the old screen size until fit_to_screen runs.
void relayout(BrowseListRecord* list) {
  MsgListRun& s = run_of(list);
  close_list(list);
  if (s.preview_wanted && screen_layout_hooks.rebuild_under_editor)
    screen_layout_hooks.rebuild_under_editor(*s.caller);
  else
    RebuildBaseWindows();
  fit_to_screen(s);
  open_window(s);
}

// ---- keys -----------------------------------------------------------------------

// Every command of the list's key table is its own, the date-column and
// to-column switches too: the reader binds their default keys (Ctrl-B
// sends the sender to the address book), which would otherwise take them.
bool own_code(KeyCode code) {
  // The two range tests rely on the numeric order of the command ids: an id added between their
  // ends becomes one of the list's own commands.
  return (code >= '0' && code <= '9') || code == cmd::MSGLISTKEYMACRO ||
         (code >= cmd::MSGLISTLEAVE && code <= cmd::LISTGOPREV) || code == cmd::MSGLISTMARKMENU ||
         (code >= cmd::MSGLISTQUIT && code <= cmd::MSGLISTSUBJECTWIDTHFLIP);
}

// The list's own binding first; a command that is not the list's own, and
// a key without a list macro, go to the reader's bindings, which decide
// whenever they bind the key.
KeyCode resolve(KeyCode key) {
  // The list's answer stands if it is an own command, if the key is already a command code, or if
  // the list has a macro on it. Otherwise the reader's binding is used, and the list's answer
  // remains when the reader has none.
  const KeyCode listed = KeyToCommand(key, kKeySetMsgList);
  if (own_code(listed) || key >= kFirstBoundCommand || HasKeyMacro(KeyToLower(key), kKeySetMsgList)) return listed;
  const CommandId reader = FindKeyCommand(KeyToLower(key), KeySliceOf(kKeySetReader));
  return reader ? reader : listed;
}

// Puts back the bookmark the area had when the list opened and makes MsgBrowser return 0. Marks
// made in the list are kept.
void leave_restoring(MsgListRun& s) {
  s.area->bookmark = s.bookmark_at_start;
  s.aborted = true;
}

// The markers of the rows on the page follow the area's bookmark and marks.
void refresh_markers(MsgListRun& s) {
  for (uint32_t r = 0; r <= s.last_row && r < s.page.size(); ++r) {
    MsgListEntry& e = s.page[r];
    if (top_of(s) + r > s.last_index) break;
    const bool bookmark = s.area->bookmark && e.number == s.area->bookmark;
    const bool marked = s.area->marked.PositionOf(e.number) > 0;
    const uint8_t before = e.state;
    e.state = static_cast<uint8_t>((e.state & ~(kListBookmark | kListMarked)) | (bookmark ? kListBookmark : 0) |
                                   (marked ? kListMarked : 0));
    e.markers[0] = bookmark ? 17 : ' ';
    e.markers[1] = marked ? 16 : ' ';
    // The row under the bar gets its new state but is not drawn, because drawing it here would
    // take the bar's colour off it.
    if (e.state != before && r != s.current_row) draw_entry(s, r, e, false);
  }
}

void exchange_bookmark(MsgListRun& s) {
  if (!s.area->bookmark) {
    PlayErrorSound();
    return;
  }
  const int32_t position = s.area->msgnos.PositionOf(s.area->bookmark);
  // A bookmark that is no longer in the message list sends the bar to the first message.
  const uint32_t b = position > 0 ? static_cast<uint32_t>(position - 1) : 0;
  // The message being left becomes the new bookmark, so using the command twice returns to it.
  // This has to happen before the row and index change below.
  s.area->bookmark = s.page[s.current_row].number;
  const uint32_t top = top_of(s);
  // When the bookmarked message is on screen, row and index move together and the top stays: with
  // top 30 and the bookmark at index 35, the bar goes to row 5 and nothing is read. Otherwise the
  // bar is placed anew and the page is read again.
  if (b >= top && b - top <= s.last_row) {
    draw_entry(s, s.current_row, s.page[s.current_row], false);
    s.current_row = b - top;
    s.current_index = b;
    refresh_markers(s);
    draw_entry(s, s.current_row, s.page[s.current_row], false);
  } else {
    s.current_index = b;
    place_bar(s);
    redraw_page(&s);
  }
}

// For a change of columns only: the bar keeps its row, while widths, headings and rows are made
// again.
void redraw_all(MsgListRun& s) {
  s.widths = MsgListWidths(s.width, s.date_column != kListNoDate, s.hide_to);
  headings(s);
  redraw_page(&s);
}

// The marking menu on the message under the bar: the reading position
// stands there while the actions run.
void mark_menu(MsgListRun& s) {
  // MarkNewer, MarkOlder, MarkRange and MarkBySearch start from lastread_index, which is 1-based,
  // so it is lent the bar's position and put back afterwards.
  const uint32_t kept = s.area->driver->lastread_index;
  s.area->driver->lastread_index = s.current_index + 1;
  // MarkThread takes the message number and its reply-to link from this record, and after filling
  // the page the scratch record may hold another row's message.
  ReadMessageHeader(*s.area, *s.scratch, s.page[s.current_row].number);
  MarkMsgs(*s.area, *s.scratch);
  s.area->driver->lastread_index = kept;
  redraw_page(&s);
}

void goto_number(MsgListRun& s, KeyCode code) {
  const uint32_t kept = s.area->driver->lastread_index;
  reader_state().last_command = code;
  GotoMsgCmd();
  const uint32_t now = s.area->driver->lastread_index;
  // The go-to command reports its result only by moving lastread_index. If that is unchanged or
  // outside the list, the bar stays where it was. The page is redrawn in either case.
  if (now != kept && now >= 1 && now - 1 <= s.last_index) {
    s.current_index = now - 1;
    place_bar(s);
  }
  redraw_page(&s);
}

// Handles the keys BrowseList leaves to the list. Returning 0 ends the list and 1 keeps it
// running; a key stored through the pointer, such as kKeyHome, is a movement for BrowseList to
// carry out.
int other_key(BrowseListRecord* list, KeyCode* key) {
  MsgListRun& s = run_of(list);
  const KeyCode pressed = *key;
  *key = 0;
  if (pressed == kKeyIdleTick) {
    IdleTick(cmd::MSGLISTQUIT);
    return 1;
  }
  const KeyCode code = resolve(pressed);
  MsgListEntry& e = s.page[s.current_row];
  switch (code) {
    case cmd::MSGLISTLEAVE:
      leave_restoring(s);
      return 0;
    case cmd::MSGLISTASKQUIT: {
      MenuBuilder menu;
      if (!AskQuit(menu)) return 1;
      keyboard_state.quit = 1;
      leave_restoring(s);
      return 0;
    }
    case cmd::MSGLISTSHELL:
      // The shell is run through the reader's own handler without leaving the list, and the page
      // is read again afterwards.
      if (const ReaderCommandRow* row = FindReaderCommand(cmd::READERSHELL)) row->handler();
      redraw_page(&s);
      return 1;
    case cmd::LISTGOBOOKMARK:
      exchange_bookmark(s);
      return 1;
    case cmd::LISTGOFIRST: *key = kKeyHome; return 1;
    case cmd::LISTGOLAST: *key = kKeyEnd; return 1;
    case cmd::LISTGONEXT: *key = kKeyDown; return 1;
    case cmd::LISTGOPREV: *key = kKeyUp; return 1;
    case cmd::MSGLISTMARKMENU:
      mark_menu(s);
      return 1;
    case cmd::MSGLISTQUIT:
      keyboard_state.quit = 1;
      leave_restoring(s);
      return 0;
    // Ends the list without setting aborted, so the position under the bar is returned and a
    // changed bookmark stays.
    case cmd::MSGLISTOPENMESSAGE:
      return 0;
    case cmd::MSGLISTBOOKMARKFLIP:
      FlipBookmark(*s.area, e.number);
      refresh_markers(s);
      return 1;
    case cmd::MSGLISTLAYOUTCYCLE:
      // Steps through none, written, arrived and received, then from 3 back to 0. The choice is
      // stored in the area's context, where the next run finds it.
      s.date_column = (s.date_column + 1) % 4;
      if (s.area->context) s.area->context->msglist_date = s.date_column;
      redraw_all(s);
      return 1;
    case cmd::MSGLISTMARKFLIP:
      FlipMark(*s.area, e.number);
      refresh_markers(s);
      // Moves on after each flip, so that repeated presses mark one message after another; on the
      // last message the bar stays.
      if (s.current_index < s.last_index) *key = kKeyDown;
      return 1;
    case cmd::MSGLISTSUBJECTWIDTHFLIP:
      s.hide_to = !s.hide_to;
      if (s.area->context) s.area->context->msglist_wide_subject = s.hide_to;
      redraw_all(s);
      return 1;
    case cmd::READGOMSGNO:
      goto_number(s, code);
      return 1;
    case cmd::READERLISTMESSAGES:
      place_bar(s);
      redraw_page(&s);
      return 1;
    case cmd::MSGLISTNOTHING:
      return 1;
    default:
      break;
  }
  if (code >= '0' && code <= '9') {
    goto_number(s, code);
    return 1;
  }
  if (RunKeyMacro(code, kKeySetMsgList)) return 1;
  // A reader command: the reader runs it on the message under the bar. It
  // goes in front of the queue, so that keys typed ahead or a macro's keys
  // behind it keep their order and none is lost.
  if (code == cmd::READERCHOOSEAREA) s.aborted = true;
  // Leaving this way does not restore the bookmark, unlike leave_restoring. For the area change,
  // aborted makes the result 0, so the old reading position is kept.
  StuffKeyFirst(code);
  return 0;
}

bool running() { return g_running != nullptr; }
bool previewing() { return g_running && g_running->preview; }

}  // namespace

bool MsgListRunning() { return running(); }
bool MsgListPreviewing() { return previewing(); }

int MsgBrowser(Area& area, MsgRecord& msg) {
  YTRACK("MsgBrowser");
  // Without this test, last_index would wrap around to a huge number for an empty area.
  if (area.msgnos.count <= 0) return 0;
  MsgListRun s;
  s.area = &area;
  s.caller = &msg;
  s.scratch = NewMsgRecord();
  const AreaContext* c = area.context;
  s.date_column = MsgListDateColumn(c ? c->msglist_date : kListWritten, area.driver->format);
  s.header_only = c ? c->msglist_fast != 0 : true;
  s.preview_wanted = c && c->msglist_preview;
  s.hide_to = c && c->msglist_wide_subject;
  s.bookmark_at_start = area.bookmark;
  load_colours(s);
  s.help_category = kMsgListHelp;
  s.last_index = static_cast<uint32_t>(area.msgnos.count) - 1;
  const int32_t position = area.msgnos.PositionOf(msg.msgno);
  // A message that is not in the area's list puts the bar on the first one.
  s.current_index = position > 0 ? static_cast<uint32_t>(position - 1) : 0;
  s.wrap = UiSwitch(kSwitchList) ? 1 : 0;
  s.follows_resize = 1;
  // This comes after the date column, recipient and preview switches and both indexes are set,
  // since the sizes depend on them.
  fit_to_screen(s);

  // The table is built once and shared by all runs; it holds functions only, and each run's state
  // travels in its record.
  static const BrowseListCallbacks kCallbacks = [] {
    BrowseListCallbacks cb;
    cb.open = open_list;
    cb.close = close_list;
    cb.after_display = after_display;
    cb.display_line = display_line;
    cb.redraw_page = redraw_page;
    cb.scroll = scroll;
    cb.other_key = other_key;
    cb.relayout = relayout;
    return cb;
  }();
  reader_hooks.message_list_running = running;
  reader_hooks.message_list_preview = previewing;
  // A list opened while another runs takes its place here, and the outer one is put back when it
  // ends.
  MsgListRun* outer = g_running;
  g_running = &s;
  BrowseList(&s, &kCallbacks);
  g_running = outer;
  FreeMsgRecord(s.scratch);
  return s.aborted ? 0 : static_cast<int>(s.current_index + 1);
}

void MsgBrowserCmd() {
  Area& area = *CurrentArea();
  if (area.msgnos.count <= 0) return;
  // Taken before the list runs, because its go-to command can move lastread_index; an aborted list
  // goes back to this value.
  const uint32_t remembered = area.driver->lastread_index;
  const int chosen = MsgBrowser(area, *reader_state().msg);
  SetReadingPosition(area, chosen ? static_cast<uint32_t>(chosen) : remembered);
  // The reader loads the message at the position whatever a command run
  // from the list (the shell, say) asked for the message it had shown.
  reading_state().repaint = false;
  // Stepping through a selection or through the marked messages cannot go on with an empty list,
  // so each state bit is cleared once its list holds nothing.
  if (area.pmlist.count <= 0) area.state &= static_cast<uint8_t>(~kAreaSelection);
  if (area.marked.count <= 0) area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
  if (keyboard_state.quit) LeaveReader();
}
