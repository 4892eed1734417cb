// Deleting one message and repairing the reply links of its neighbours;
// the delete command on the marked messages or the current one; the twit
// filter's kill.

#include "app/reader/delete_msg.h"

#include "app/area/area.h"
#include "app/area/semaphore_touch.h"
#include "app/reader/batch.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/menus.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// A reply link that points at a message of the area, else 0.
uint32_t link_in_area(const Area& area, uint32_t number) {
  // PositionOf gives 0 for a number not in the list, so a link to a message already gone counts as
  // none.
  return number && area.msgnos.PositionOf(number) ? number : 0;
}

// Where the reading position goes when it stands on the message deleted.
uint32_t moved_position(uint32_t p, uint32_t n, int direction) {
  // Positions count from 1 and are those before the removal. Of 5 messages, backwards from 3 gives
  // 2, and from 1 also 2, which then becomes the first; forwards from 5 gives 4. A lone message
  // gives 0.
  if (direction == -1) {
    if (p > 1) return p - 1;
    return n >= 2 ? 2 : 0;
  }
  if (p + 1 <= n) return p + 1;
  return p > 1 ? p - 1 : 0;
}

}  // namespace

// The next reading number is chosen while msg is still in the list, then the neighbours' links are
// joined, the driver deletes, and the list and position follow only if that worked. In a chain 10,
// 11, 12, deleting 11 leaves 10 with first reply 12, and 12 answering 10.
void DeleteMsg(Area& area, MsgRecord& msg, int direction) {
  YTRACK("DeleteMsg");
  if (!msg.msgno || !area.driver) return;
  ymo_area& d = *area.driver;
  MsgRecord* parent_rec = NewMsgRecord();
  MsgRecord* child_rec = NewMsgRecord();

  // Kept as a message number, since positions behind the deleted message shift by one.
  uint32_t s = ReadingNumber(area);
  if (s == msg.msgno) {
    const uint32_t n = area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0;
    const uint32_t p = moved_position(d.lastread_index, n, direction);
    s = area.msgnos.NumberAt(static_cast<int32_t>(p));
  }

  uint32_t parent = link_in_area(area, msg.reply_to);
  const uint32_t child = link_in_area(area, msg.reply_first);
  // After a failed read the zeroed link cannot match msg.msgno, which is not 0 here, so a header
  // that was not read is not written back.
  if (parent && !ReadMessageHeader(area, *parent_rec, parent)) parent_rec->reply_first = 0;
  if (child && !ReadMessageHeader(area, *child_rec, child)) child_rec->reply_to = 0;

  if (parent && parent_rec->reply_first == msg.msgno) {
    parent_rec->reply_first = child;
    SaveMessageHeader(area, kSaveChanged, *parent_rec);
  } else {
    parent = 0;
  }
  if (child && child_rec->reply_to == msg.msgno) {
    child_rec->reply_to = parent;
    SaveMessageHeader(area, kSaveChanged, *child_rec);
  }

  msg.attr.set(kAttrDel);
  // On failure the number list, the reading position and msg.msgno stay as they were.
  if (MsgSaveStatus deleted = d.del_msg(msg); !deleted) {
    ReportSaveFailure(area, deleted, SaveAction::kDelete);
    FreeMsgRecord(parent_rec);
    FreeMsgRecord(child_rec);
    return;
  }
  const MsgBaseDriverRow* row = DriverRowOf(&d);
  if ((d.type & kAreaNet) && row && row->netmail_semaphore) TouchNetmailSemaphore(false);  // the tosser rescans the netmail directory

  // The removal needs the old number, so msg.msgno changes after it. With 10, 20, 30 and 20
  // deleted, s at 30 is now position 2.
  area.msgnos.RemoveNumber(msg.msgno);
  SetReadingPosition(area, static_cast<uint32_t>(area.msgnos.PositionOf(s)));
  msg.msgno = s;
  UpdateAreaUnread(area);

  FreeMsgRecord(parent_rec);
  FreeMsgRecord(child_rec);
}

// ---- the delete command --------------------------------------------------------

namespace {

constexpr int kAnswerDontAsk = 2;

bool unsent_unreceived(const MsgRecord& msg) {
  return msg.attr.has(kAttrUns) && !msg.attr.has(kAttrRcv) && !msg.attr.has(kAttrDel);
}

void show_message(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
  if (menu_hooks.redraw_body) menu_hooks.redraw_body(msg);
}

// The loop leaves area.marked alone, so count and the positions in it hold until the marks are
// cleared at the end.
void delete_marked(Area& area, MsgRecord& message) {
  const char* title = LangText(LangId::DELETING);
  const uint32_t count = static_cast<uint32_t>(area.marked.count);
  PlayEventSound(kEventDelete);
  ProgressMeter(kProgressOpen, BatchMeterColour(), 0, count, title);
  area.driver->lock();
  bool ask = true;
  bool aborted = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (EscWaiting()) {
      PlayEventSound(kEventJobFailed);
      aborted = true;
      break;
    }
    StatusPrintf(LangText(LangId::DELETINGMSGOF), i + 1, count);
    ProgressMeter(kProgressUpdate, BatchMeterColour(), i + 1, count, title);
    const uint32_t number = area.marked.NumberAt(static_cast<int32_t>(i + 1));
    // Passes over marks whose message is gone, such as those left by an earlier run that Esc
    // stopped.
    if (!area.msgnos.PositionOf(number) || !ReadMessageHeader(area, message, number)) continue;
    if (ask && unsent_unreceived(message)) {
      // Only the header was read so far; showing the message needs its text too.
      ReadMessage(area, message, number, ReaderWrapWidth(), 0);
      ProgressMeter(kProgressClose, BatchMeterColour(), 0, 0, nullptr);
      show_message(message);
      MenuBuilder menu;
      const int answer = AskDeleteMsg(menu, true, message);
      if (answer == 0) continue;
      if (answer == kAnswerDontAsk) ask = false;
    }
    DeleteMsg(area, message, -1);
    // DeleteMsg has put another number into message.msgno, so the saved one is used.
    area.pmlist.RemoveNumber(number);
  }
  area.driver->unlock();
  if (!aborted) {
    area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
    area.marked.Clear();
    area.marked.count_mirror = 0;
  }
  ProgressMeter(kProgressClose, BatchMeterColour(), 0, 0, nullptr);
}

}  // namespace

void DelMsgs(Area& area, MsgRecord& message) {
  YTRACK("DelMsgs");
  int answer = 0;
  if (area.marked.count > 0) {
    MenuBuilder menu;
    answer = AskMarkedOrCurrent(menu, LangText(LangId::DELETE));
    if (answer < 0) return;
  }
  if (answer == 1) {
    delete_marked(area, message);
  } else {
    // Both lists drop the number before DeleteMsg replaces message.msgno.
    area.marked.RemoveNumber(message.msgno);
    area.pmlist.RemoveNumber(message.msgno);
    MenuBuilder menu;
    // With other marks left, choosing the current message in the first menu was the confirmation.
    // If it held the only mark, the count is now 0 and the question comes.
    if (area.marked.count > 0 || AskDeleteMsg(menu, false, message) == 1) {
      PlayEventSound(kEventDelete);
      DeleteMsg(area, message, reading_state().direction);
    }
  }
  PlayEventSound(kSoundWait);
}

void DelMsgsCmd() {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (area && msg && area->msgnos.count > 0) DelMsgs(*area, *msg);
}

void TwitDeleteMsg(MsgRecord& message) {
  Area* area = CurrentArea();
  if (!area) return;
  PlayEventSound(kEventDelete);
  area->marked.RemoveNumber(message.msgno);
  area->pmlist.RemoveNumber(message.msgno);
  DeleteMsg(*area, message, reading_state().direction);
  PlayEventSound(kSoundWait);
}

void DeleteInReadingDirection(Area& area, MsgRecord& msg) { DeleteMsg(area, msg, reading_state().direction); }
