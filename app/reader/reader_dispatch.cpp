// The reader's command table: one row per command number (or range) with
// its handler. The navigation rows hand the reading position to
// app/reader/position.h and follow its end-of-area answer; the view and
// area rows are the handlers of reader_commands.h. Rows whose screens are
// not built yet play the invalid-key sound and keep the message on screen.

#include "app/reader/reader_dispatch.h"

#include "app/area/area.h"
#include "app/compose/address_book.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/nodelist/nodelist_lookup.h"
#include "app/reader/copy_msgs.h"
#include "app/reader/delete_msg.h"
#include "app/reader/file_request.h"
#include "app/reader/marks.h"
#include "app/reader/msg_list.h"
#include "app/reader/position.h"
#include "app/reader/quote_buffer.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/reader/reader_picks.h"
#include "app/reader/search_commands.h"
#include "app/reader/thread_list.h"
#include "app/reader/start_commands.h"
#include "app/reader/write_msgs.h"
#include "app/scan/current_area.h"
#include "app/ui/menus.h"
#include "app/ui/sounds.h"
#include "yall/menubuild.h"
#include "yall/services.h"

namespace {

// No null check here or in message(): DispatchReaderCommand tests both pointers before it calls a
// row's handler, so the handlers below may dereference freely. A call from elsewhere has to make
// the same test first.
Area& area() { return *CurrentArea(); }
MsgRecord& message() { return *reader_state().msg; }

// Keeps the message as it is in memory. show_message clears the flag before each command; when it
// is still false after the command, read_area loads the message again, and outside the hex view
// that also puts the text back to its first line.
void repaint() { reading_state().repaint = true; }

// Used in two ways: as the handler Later() puts in its rows, and called directly for a code with
// neither row nor macro. It touches neither area nor message, so it also works when one of them is
// missing.
void invalid_key() {
  PlayErrorSound();
  repaint();
}

// The end of the area answered: the next area with unread mail, or the
// area selection screen.
void follow(StepOutcome outcome) {
  // An outcome other than these two passes both tests and changes no area.
  if (outcome == kStepNextUnreadArea) SwitchAreaCmd(true);
  if (outcome == kStepAreaSelection) SwitchAreaCmd(false);
}

void next_message() { follow(NextMessage(area(), message())); }
void prev_message() { follow(PrevMessage(area(), message())); }
void first_message() { FirstMessage(area()); }
void last_message() { LastMessage(area()); }
void next_unread() { NextUnread(area()); }
void prev_unread() { PrevUnread(area()); }
void goto_bookmark() { GotoBookmark(area()); }
void reading_mode() { ToggleReadingMode(area(), message()); }
void goto_reply() { GotoReply(area(), message(), ReaderWrapWidth()); }
void goto_first_reply() { GotoFirstReply(area(), message()); }
void goto_next_reply() { GotoNextReply(area(), message()); }
void goto_replied_to() { GotoRepliedTo(area(), message()); }

// The nodelist browser for information, at the message's destination or
// its origin.
void browse_destination() {
  // The third argument picks the end of the message: 0 here for the destination, 1 in
  // lookup_sender for the origin.
  NodelistLookupCmd(message(), nullptr, 0, &area());
  repaint();
}
void lookup_sender() {
  NodelistLookupCmd(message(), nullptr, 1, &area());
  repaint();
}

// The address book and the file request (app/compose/address_book.h,
// app/reader/file_request.h).
void sender_to_book() {
  AddToAddressBook(message(), 1, true);
  repaint();
}
void browse_address_book() {
  BrowseAddressBook(message());
  repaint();
}
// The flag is not set here, unlike in the address book handlers, so unless the request sets it
// itself the message is loaded again afterwards.
void request_files() { FileRequest(message()); }

void renumber() { RenumberArea(area()); }

// The commands whose screens cover the reader's show the same message
// again afterwards.
void shell() {
  ShellToOs();
  repaint();
}
void touch_netmail_semaphore() {
  TouchNetmailSemaphoreCmd();
  repaint();
}
void touch_semaphore() {
  TouchSemaphoreCmd();
  repaint();
}
// Utilities 1-24 by the command's place in the range.
void external_utility() {
  // Handlers take no argument, so the number comes from last_command, which read_area stores
  // before it dispatches. The third command of the range gives 2 + 1 = 3.
  const uint32_t number = reader_state().last_command - cmd::READEXTUTIL01 + 1u;
  // RunExternalUtility returns 1 on its error path too, so the flag ends up set. That matters
  // after a read-back: the new text is only in memory, and a reload would replace it with the
  // stored message.
  reading_state().repaint = RunExternalUtility(message(), number) != 0;
}
void switch_area() { SwitchAreaCmd(false); }
// Having a row keeps the command from reaching the macros or the error sound. The repaint flag
// stays false, so the message is simply loaded again.
void nothing() {}

void pull_down_menu() {
  MenuBuilder menu;
  RunPullDownMenu(menu);
}

// The form searches nothing: the message stays as it is.
void search_form() {
  AdvancedSearchDialog();
  repaint();
}

void stop_sound() { PlayEventSound(kSoundStop); }

// constexpr, as is the table built from it, so that the order check below can run while compiling.
constexpr ReaderCommandRow Row(KeyCode first, KeyCode last, void (*handler)()) { return {first, last, handler, true}; }
// A single command is a range whose two ends are equal, so the search needs no special case for
// it.
constexpr ReaderCommandRow Row(KeyCode command, void (*handler)()) { return {command, command, handler, true}; }
// A command whose screen comes later.
constexpr ReaderCommandRow Later(KeyCode first, KeyCode last) { return {first, last, invalid_key, false}; }
constexpr ReaderCommandRow Later(KeyCode command) { return Later(command, command); }

// Ascending and disjoint.
constexpr ReaderCommandRow kRows[] = {
    Row('0', '9', GotoMsgCmd),
    Row(cmd::READEXTUTIL01, cmd::READEXTUTIL24, external_utility),
    Row(cmd::READERSENDERTOBOOK, sender_to_book),
    Row(cmd::READERASKQUIT, QuitCmd),
    Row(cmd::READERPICKADDRESS, PickAkaCmd),
    Row(cmd::READEREDITATTRIBUTES, ChangeAttributesCmd),
    Row(cmd::READEREDITMESSAGE, ChangeMsg),
    Row(cmd::READERPICKORIGIN, PickOriginCmd),
    Row(cmd::READERPICKTAGLINE, PickTaglineCmd),
    Row(cmd::READERPICKTEMPLATE, PickTemplateCmd),
    Row(cmd::READERPICKUSERNAME, PickUsernameCmd),
    Row(cmd::READERPICKIMPORTCHARSET, PickCharsetPairCmd),
    Row(cmd::READERCOMMENT, CommentMsg),
    Row(cmd::READERCOPYMOVESEND, CopyMsgsCmd),
    Row(cmd::READERMARGINNARROWER, DecreaseMarginCmd),
    Row(cmd::READERDELETE, DelMsgsCmd),
    Row(cmd::READERSHELL, shell),
    Row(cmd::READSPARE51, nothing),
    Row(cmd::READRENUMBER, renumber),
    Row(cmd::READERREQUESTFILES, request_files),
    Row(cmd::READERFINDEVERYWHERE, SearchPromptAll),
    Row(cmd::READERFINDINHEADER, SearchPromptHeader),
    Row(cmd::READGOBOOKMARK, goto_bookmark),
    Row(cmd::READGOFIRSTMSG, first_message),
    Row(cmd::READGOLASTMSG, last_message),
    Row(cmd::READGOMSGNO, GotoMsgCmd),
    Row(cmd::READGONEXTAREA, NextAreaCmd),
    Row(cmd::READGONEXTMSG, next_message),
    Row(cmd::READGONEXTUNREAD, next_unread),
    Row(cmd::READGOPREVAREA, PrevAreaCmd),
    Row(cmd::READGOPREVMSG, prev_message),
    Row(cmd::READGOPREVUNREAD, prev_unread),
    Row(cmd::READGOREPLIES, goto_reply),
    Row(cmd::READGOREPLYFIRST, goto_first_reply),
    Row(cmd::READGOREPLYNEXT, goto_next_reply),
    Row(cmd::READGOREPLYORIG, goto_replied_to),
    Row(cmd::READERMARGINWIDER, IncreaseMarginCmd),
    Row(cmd::READERBROWSEDESTINATION, browse_destination),
    Row(cmd::READERLOOKUPSENDER, lookup_sender),
    Row(cmd::READERPULLDOWNMENU, pull_down_menu),
    Row(cmd::READUSERLIST, UserListCmd),
    Row(cmd::READERMARKMENU, MarkMsgsCmd),
    Row(cmd::READERLISTMESSAGES, MsgBrowserCmd),
    Row(cmd::READPATHREPORT, PathReportCmd),
    Row(cmd::READCOMMENTINAREA, CommentMsgInArea),
    Row(cmd::READQUOTEINAREA, QuoteMsgInArea),
    // At the end of the text (or on a twit notice) the page key moves on.
    Row(cmd::READERPAGEORNEXT, next_message),
    Row(cmd::READERCHOOSEAREA, switch_area),
    Row(cmd::READERWRITENEW, NewMsg),
    Row(cmd::READERQUIT, LeaveReader),
    Row(cmd::READERTOQUOTEFILE, WriteQuoteBufferCmd),
    Row(cmd::READERQUOTEREPLY, QuoteMsg),
    Row(cmd::READERREPLY, ReplyMsg),
    Row(cmd::READERSEARCHFORM, search_form),
    Row(cmd::READSOUNDSTOP, stop_sound),
    Row(cmd::READERTHREADLIST, ShowThreadList),
    Row(cmd::READERBOOKMARKFLIP, ToggleBookmarkCmd),
    Row(cmd::READERHEXDUMPFLIP, ToggleHexViewCmd),
    Row(cmd::READERHIDDENFLIP, ToggleHiddenCmd),
    Row(cmd::READERHIDDENANDCONTROLFLIP, ToggleHiddenAndKludgesCmd),
    Row(cmd::READERCONTROLLINESFLIP, ToggleKludgesCmd),
    Row(cmd::READERMARKFLIP, ToggleMarkCmd),
    Row(cmd::READERMARKEDONLYFLIP, reading_mode),
    Row(cmd::READERSCROLLBARFLIP, ToggleScrollBarCmd),
    Row(cmd::READERQUOTESFLIP, ToggleQuotesCmd),
    Row(cmd::READERREALNUMBERSFLIP, ToggleRealNumbersCmd),
    Row(cmd::READERROT13FLIP, Rot13Cmd),
    Row(cmd::READERSTYLECODESFLIP, StyleCodesCmd),
    Row(cmd::READERTWITCYCLE, TwitModeCmd),
    Row(cmd::READERTOUCHFIRSTSEMAPHORE, touch_netmail_semaphore),
    Row(cmd::READERSEMAPHOREMENU, touch_semaphore),
    Row(cmd::READADDRESSBOOK, browse_address_book),
    Row(cmd::READERDECODEUU, UudecodeCmd),
    Row(cmd::READERWRITEOUT, WriteMsgsCmd),
    Row(cmd::READERREDRAWONLY, repaint),
};

// FindReaderCommand's binary search depends on this order. Equal ends count as an overlap: the
// digits' row covers 48 to 57, so the row after it has to start at 58 or higher.
constexpr bool ascending_and_disjoint() {
  for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
    if (kRows[i].first > kRows[i].last) return false;
    // The test of i comes first because row 0 has no row before it to compare with.
    if (i > 0 && kRows[i - 1].last >= kRows[i].first) return false;
  }
  return true;
}
// A row added in the wrong place, or a command id renumbered past its neighbour, stops the build
// here instead of making the search miss commands at run time.
static_assert(ascending_and_disjoint(), "the reader's rows must be ascending and disjoint");

}  // namespace

// The count is overwritten, whatever it held. The rows are static, so the pointer stays valid for
// the whole run and is not the caller's to free.
const ReaderCommandRow* ReaderCommandTable(size_t& count) {
  count = sizeof kRows / sizeof kRows[0];
  return kRows;
}

const ReaderCommandRow* FindReaderCommand(KeyCode command) {
  // The rows still in question are low up to but not including high, which is why high starts one
  // past the last row and later moves to mid, not mid - 1.
  size_t low = 0, high = sizeof kRows / sizeof kRows[0];
  while (low < high) {
    const size_t mid = (low + high) / 2;
    // A range lying wholly below the code sends the search right, one wholly above it sends it
    // left, and otherwise the row covers the code. For '5' (53) against the row 48 to 57 neither
    // test holds, so that row is the answer.
    if (kRows[mid].last < command)
      low = mid + 1;
    else if (kRows[mid].first > command)
      high = mid;
    else
      return &kRows[mid];
  }
  // The code falls into a gap between two rows, or outside them all.
  return nullptr;
}

// The table is asked first, so a macro bound to a code that has a row is not run from here.
void DispatchReaderCommand(KeyCode command) {
  const ReaderCommandRow* row = FindReaderCommand(command);
  if (!row) {
    // This comes before the area check, so a macro can run without a current area or message. Only
    // when no macro took the code does the error sound play.
    if (!RunKeyMacro(command, kKeySetReader)) invalid_key();
    return;
  }
  // Every row works on the current area and message.
  if (!CurrentArea() || !CurrentArea()->driver || !reader_state().msg) return invalid_key();
  // A handler may switch to another area, so code added after this call must fetch the current
  // area and message again.
  row->handler();
}
