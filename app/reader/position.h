#pragma once
// The reading position: the reader always shows the message at its
// current area's last-read position (the driver's lastread_index, a
// 1-based position in the area's message-number list, 0 when nothing was
// read). The navigation commands only move that position; the reader loop
// then loads the message there (position_load.h). A command that cannot
// move plays the error sound and sets the repaint flag, so that the message
// on screen stays without being loaded again.
//
// Two reading modes step through a list instead of the whole area: the
// marked messages (kAreaMarkedStepping) and the personal mail of the last
// scan (kAreaSelection); at most one of them is on. While personal mail is
// read the driver's lastread_msgno keeps the true last-read message, which
// closing the area puts back (app/area/area.h); every other move keeps
// lastread_msgno with the position.
//
// Every operation works on the area it is given: the reader's current one.

#include <cstddef>
#include <cstdint>

class Area;
struct MsgRecord;

// What the reader loop and the navigation share.
struct ReadingState {
  int direction = 1;         // +1 forward, -1 backward: set by every navigation
  bool repaint = false;      // show the same message again without loading it
  int to_you = 0;            // 0; 1 addressed to the user; 2 and read for the first time now
  bool receipt_due = false;  // a confirmation receipt is asked for
};
ReadingState& reading_state();

// The end of a step through the area.
enum StepOutcome : int {
  kStepMoved,            // the position moved
  kStepStays,            // the same message stays (repaint)
  kStepNextUnreadArea,   // leave for the next area with unread mail
  kStepAreaSelection,    // leave for the area selection screen
};

// Makes position (0 .. count) the reading position.
void SetReadingPosition(Area& area, uint32_t position);
// The message number at the reading position, 0 when there is none.
uint32_t ReadingNumber(const Area& area);

// +1: the position + 1 when below the count; -1: the position - 1 when
// above 1. The new position, or 0 when it did not move.
uint32_t StepPosition(Area& area, int direction);

// Next and previous (reader commands 0xFF5B and 0xFF6F / 0xFF5E): in a
// reading mode the next or previous message of its list (GotoMarked),
// otherwise of the area (StepPosition). At the end the next-area question
// is asked: no stays, the other answers leave the area; leaving backwards
// from the first message of the area outside a reading mode sets the
// position to 0 first.
StepOutcome NextMessage(Area& area, const MsgRecord& current);
StepOutcome PrevMessage(Area& area, const MsgRecord& current);

// First and last (0xFF57 / 0xFF58): of the personal mail or the marked
// messages in a reading mode, else of the area (position 1, or 0 in an
// empty area; the count).
void FirstMessage(Area& area);
void LastMessage(Area& area);

// The nearest message after (before) the position whose times-read counter
// is 0, found by reading the headers one by one under the wait window
// " Wait " (0xFF5C / 0xFF5F). None: the error sound.
void NextUnread(Area& area);
void PrevUnread(Area& area);

// To the bookmarked message, which becomes the message that was current
// (so that a second use comes back) (0xFF56). Without a bookmark, or with
// one no longer in the area: the error sound.
void GotoBookmark(Area& area);

// The reading mode of the area (0xFF86): personal mail when the area has
// some, else the marked messages when there are any; with neither a marked
// mode is switched off, or only a repaint. A mode switched on moves to the
// next message of its list when the current one is not in it.
void ToggleReadingMode(Area& area, const MsgRecord& current);

// The next (direction 1) or previous (any other) number of the reading list
// (the personal mail while kAreaSelection is on, else the marked list)
// becomes the position: forward, the first number above the current one, or
// the list's last when there is none; backward, the last number below it,
// or the first. True when that is another message than the current; false
// at the list's end (the position is then the current message's) and for
// an empty list (nothing changes).
bool GotoMarked(Area& area, int direction, const MsgRecord& current);

// The first non-zero of the first reply, the further replies and the next
// reply; 0 when the message has none.
uint32_t HasReplyLinks(const MsgRecord& msg);

// The replies of the message (0xFF60): its reply links that are messages of
// the area, read into a scratch record (whole at wrap_width with the Full
// reply-list mode, else the header). One reply becomes the position at
// once; several are offered in the " Replies " pick list, the first unread
// one under the bar; Esc stays. None: the error sound.
void GotoReply(Area& area, const MsgRecord& current, int wrap_width);
// The first reply, the next reply and the message replied to (0xFF61 /
// 0xFF62 / 0xFF63), when that is a message of the area; else the error
// sound.
void GotoFirstReply(Area& area, const MsgRecord& current);
void GotoNextReply(Area& area, const MsgRecord& current);
void GotoRepliedTo(Area& area, const MsgRecord& current);

// One row of the " Replies " list, before its columns are aligned.
struct ReplyRow {
  char mark;      // 0x10 unread (with the times-read switch), else a blank
  char link;      // '+' a reply, '*' the next-reply link
  char number[12];
  char name[128];
  char address[48];  // " (zone:net/node) " outside e-mail and news areas
  char date[40];
  uint32_t position;
};
// The aligned text of a row ("%c %c %*s : %-*.*s  %-*s  %-*s ") with the
// column widths given; the name column at most name_width wide.
void FormatReplyRow(char* out, size_t size, const ReplyRow& row, int number_width, int name_width,
                    int address_width, int date_width);
