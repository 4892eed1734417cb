#pragma once
// The message list: one line per message of the current area (number,
// bookmark and mark markers, sender, recipient, subject and optionally a
// date) with the bar on the message being read. It runs on the toolkit's
// BrowseList (yall/winpick.h) and holds only the rows on screen: a row is
// read from the base when it comes into view, so opening the list and going
// to its end cost the same in an area of ten messages and of a million.
//
// Keys are looked up in the message list's key set first and, for a command
// that is not the list's own, in the reader's. A reader command ends the
// list and is pushed back into the keyboard queue, so that the reader runs
// it on the message under the bar.
//
// Files: msg_list_rows.cpp (the columns, one row's data and text),
// msg_list_run.cpp (the list on BrowseList, its keys, the reader command).

#include <cstddef>
#include <cstdint>

class Area;
struct MsgRecord;

// Bits of MsgListEntry::state.
enum msg_list_state : uint8_t {
  kListFromMe = 0x01,
  kListToMe = 0x02,
  kListBookmark = 0x04,
  kListMarked = 0x08,
  kListUnread = 0x10,
  kListUnsent = 0x20,
};

// One row of the page buffer.
struct MsgListEntry {
  uint32_t number = 0;
  uint8_t state = 0;
  char markers[3] = {' ', ' ', '\0'};  // 17 the bookmark, 16 marked
  char from[56] = {};
  char to[56] = {};
  char subject[128] = {};
  uint32_t written = 0, arrived = 0, received = 0;
  char own_marker = ' ';  // the status line's own-program marker
};

// The date column: none, or which of the message's times it shows.
enum msg_list_date : int { kListNoDate = 0, kListWritten = 1, kListArrived = 2, kListReceived = 3 };

struct MsgListColumns {
  int from = 22, to = 22, subject = 24;
};
// The widths for a screen width: 22/22/24 without a date column, 19/19/20
// with one; from and to share a third each of what the screen has beyond
// 80 columns (less on a narrower one), the subject the rest. With hide_to
// the subject also takes the to column and its blank.
MsgListColumns MsgListWidths(int screen_width, bool date_column, bool hide_to);

// The date column in force for a base format: formats that keep no arrival
// time show written dates, and those without a received time too.
int MsgListDateColumn(int setting, uint32_t format);

// The bar's row after placing the current index by the list cursor setting
// (0 middle, 1 near the top, -1 near the bottom, 2 top, -2 bottom; any
// other value keeps row_now): last_row is the view's last row, after the
// number of messages after the current one.
uint32_t MsgListBarRow(int mode, uint32_t last_row, uint32_t current, uint32_t after, uint32_t row_now);

// The date text of the column: "dd Mon yy", "n/a" for a time of 0, padded
// or cut to 10 characters; empty without a date column.
void FormatMsgListDate(char* out, size_t size, int date_column, const MsgListEntry& e);
// The row's text: number ("%5lu" of shown_number), markers, from, to (when
// its width is not 0), subject and date.
void FormatMsgListRow(char* out, size_t size, const MsgListEntry& e, uint32_t shown_number,
                      const MsgListColumns& widths, int date_column);

// Fills the entry of the message at index (0-based) of the area's message
// list: its markers and state, and the fields of the message: with
// header_only its header, straight from the driver when it reads the row so
// (ReadPlainListRow), else through the scratch record (ReadListHeader);
// without, the whole message at wrap_width through the scratch record. A
// message that cannot be read keeps what the scratch record holds.
// in_pass: the row is filled right after the one before it, in one pass
// over a page (ReadPlainListRow).
void FillMsgListEntry(Area& area, MsgRecord& scratch, uint32_t index, bool header_only, int wrap_width,
                      MsgListEntry& e, bool in_pass = false);

// Runs the list on the area's messages with the bar on msg: 0 when it was
// left aborted (Esc, a quit, the area change), else the 1-based position of
// the message under the bar. With the preview switch, msg holds the message
// previewed last afterwards.
int MsgBrowser(Area& area, MsgRecord& msg);
// True while the list runs (the reader's go-to command asks).
bool MsgListRunning();
bool MsgListPreviewing();

// The reader's command (0xFF6B): the list on the current area, whose
// message under the bar becomes the reading position; Esc keeps the old
// one. Nothing in an area without messages.
void MsgBrowserCmd();

// The status text of the list: "Lister - Msg %u of %u (%u left)" and,
// when messages are marked, their count.
void FormatMsgListStatus(char* out, size_t size, uint32_t current_index, uint32_t last_index, uint32_t marked);
