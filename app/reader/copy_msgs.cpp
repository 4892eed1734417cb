// The copy, move and forward command; see copy_msgs.h.

#include "app/reader/copy_msgs.h"

#include <string>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/ctlinfo.h"
#include "app/compose/maker.h"
#include "app/lang/language_strings.h"
#include "app/reader/batch.h"
#include "app/reader/delete_msg.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/screens/arealist.h"
#include "app/text/message_io.h"
#include "app/text/tokens_text.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/menus.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kPickerRow = 6;
constexpr uint32_t kCopySave = kSaveApplication | kSaveNew;
constexpr KeyCode kIdleTick = 0x0200;
constexpr int kAnswerDontAsk = 2;

// What each action shows and how it reads its messages.
struct ActionRow {
  int action;
  LangId picker, question, wait, status;
  uint32_t read_flags;
};
const ActionRow kActions[] = {
    {kActionCopy, LangId::COPYTOAREA, LangId::COPY, LangId::COPYING, LangId::COPYINGMSGOFTO, kReadCopy | kReadForward},
    {kActionMove, LangId::MOVETOAREA, LangId::MOVE, LangId::MOVING, LangId::MOVINGMSGOFTO, kReadMove | kReadForward},
    {kActionForward, LangId::FORWARDTOAREA, LangId::FORWARDTOAREA, LangId::FORWARDTOAREA, LangId::FORWARDTOAREA, 0},
};

const ActionRow* action_row(int action) {
  for (const ActionRow& row : kActions)
    if (row.action == action) return &row;
  return nullptr;
}

uint32_t reading_area() { return reader_state().reading_area ? reader_state().reading_area : CurrentAreaNumber(); }

// The area number of a known area named by echo id, or 0.
uint32_t area_named(const char* echoid) {
  if (!echoid || !*echoid) return 0;
  const int index = AreaIndexByEcho(echoid);
  return index >= 0 ? AreaIdByIndex(index) : 0;
}

// The reading area works on a copy of its context for the command, so that
// opening and closing it as the target leaves its own context untouched.
class ContextSwap {
 public:
  explicit ContextSwap(Area& area) : area_(area), own_(area.context) {
    if (!own_) return;
    area_.context = YCALLOC(AreaContext, 1);
    *area_.context = *own_;
  }
  ~ContextSwap() {
    if (area_.context && area_.context != own_) YFREE(area_.context);
    area_.context = own_;
  }
  ContextSwap(const ContextSwap&) = delete;
  ContextSwap& operator=(const ContextSwap&) = delete;

 private:
  Area& area_;
  AreaContext* own_;
};

bool starts_with_area_line(const char* text) {
  if (!text) return false;
  if (*text == 0x01) ++text;
  return strncasecmp(text, "AREA:", 5) == 0;
}

void add_area_line(MsgRecord& msg, const char* source_echo) {
  if (starts_with_area_line(msg.txt)) return;
  std::string text = "\x01" "AREA:";
  text += source_echo;
  text += '\r';
  if (msg.txt) text += msg.txt;
  ReplaceRawText(msg, text.c_str(), text.size() + 1, 0);
}

void show_message(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
  if (menu_hooks.redraw_body) menu_hooks.redraw_body(msg);
}

bool unsent_unreceived(const MsgRecord& msg) { return msg.attr.has(kAttrUns) && !msg.attr.has(kAttrRcv); }

void forward(Area& source, uint32_t target, MsgRecord& message) {
  const AreaContext* x = source.context;
  const int32_t setting = x ? x->fwd_lines : 1;
  if (setting == 2) {
    MenuBuilder menu;
    write_forward_kludges = AskUseFwdKludges(menu) == 1;
  } else {
    write_forward_kludges = setting != 0;
  }
  const uint32_t reading = reading_area();
  SetCurrentAreaById(target);
  if (target != reading) OpenArea(*CurrentArea());
  MakeMsg(kComposeForward, message, reading);
  SetCurrentAreaById(reading);
}

struct Batch {
  Area* source;
  Area* target;
  const ActionRow* row;
  bool marked;
  uint32_t reading, target_number;
};

// Copies (and on a move deletes) one message; false when the target did not
// store it, which ends the batch.
bool copy_one(Batch& b, MsgRecord& message, uint32_t number, uint32_t& read_flags, bool& moved) {
  Area& source = *b.source;
  Area& target = *b.target;
  moved = false;
  if (!ReadMessage(source, message, number, ReaderWrapWidth(), read_flags)) return true;
  bool move = b.row->action == kActionMove;
  if (move && (read_flags & kReadForward) && unsent_unreceived(message)) {
    ShowWaitWindow(nullptr);
    show_message(message);
    MenuBuilder menu;
    const int answer = AskDeleteMsg(menu, true, message);
    if (answer == 0) move = false;
    if (answer == kAnswerDontAsk) read_flags &= ~static_cast<uint32_t>(kReadForward);
    ShowWaitWindow(LangText(b.row->wait));
  }

  SetCurrentAreaById(b.target_number);
  message.attr.clear(kAttrDel);
  message.board = target.driver->board;
  ClearReplyLinks(message);
  if ((target.driver->format & kFormatSquish) && !(source.driver->format & kFormatSquish) &&
      message.attr.has(kAttrLoc) && message.attr.has(kAttrSnt))
    message.attr.set(kAttrScn);
  if (target.context && target.context->copy_add_area_line && !(target.driver->type & kAreaNet))
    add_area_line(message, source.echoid());
  const bool stored = SaveMessage(target, kCopySave, message);
  SetCurrentAreaById(b.reading);
  if (!stored) return false;

  // The source goes only once its copy is stored. The record now holds
  // what the target's save made of it (its number, links, base offsets):
  // the source's own header is read again for the delete, which needs the
  // links to repair and the driver's place of the message.
  if (move && ReadMessageHeader(source, message, number)) {
    DeleteMsg(source, message, -1);
    source.pmlist.RemoveNumber(number);
    moved = true;
  }
  return true;
}

void copy_or_move(Batch& b, MsgRecord& message) {
  Area& source = *b.source;
  Area& target = *b.target;
  ShowWaitWindow(LangText(b.row->wait));
  const bool same = b.target_number == b.reading;
  // The reading area is open already: opening and closing it again would
  // drop its personal-mail list and marked-reading state.
  if (!same) OpenArea(target);
  target.driver->lock();
  LoadAreaContext(target, kComposeReading);
  SetCurrentAreaById(b.reading);
  source.driver->lock();

  const uint32_t current = message.msgno;
  const uint32_t count = b.marked ? static_cast<uint32_t>(source.marked.count) : 1;
  uint32_t read_flags = b.row->read_flags;
  bool moved = false;
  // A move deletes marked numbers as it goes: the marks are taken first.
  YTag numbers;
  for (uint32_t i = 1; b.marked && i <= count; ++i) numbers.InsertSorted(source.marked.NumberAt(static_cast<int32_t>(i)));
  for (uint32_t i = 0; i < count; ++i) {
    if (EscWaiting()) {
      PlayEventSound(kEventJobFailed);
      break;
    }
    if (b.marked) StatusPrintf(LangText(b.row->status), i + 1, count, target.echoid());
    const uint32_t number = b.marked ? numbers.NumberAt(static_cast<int32_t>(i + 1)) : current;
    if (!copy_one(b, message, number, read_flags, moved)) {
      PlayEventSound(kEventJobFailed);
      break;
    }
  }

  StuffKey(kIdleTick);
  SetCurrentAreaById(b.target_number);
  UpdateAreaUnread(target);
  target.driver->unlock();
  if (!same) CloseArea(target);
  SetCurrentAreaById(b.reading);
  source.driver->unlock();

  if (b.row->action == kActionMove) {
    if (b.marked) {
      source.marked.Clear();
      source.marked.count_mirror = 0;
    } else if (moved) {
      source.marked.RemoveNumber(current);
      source.pmlist.RemoveNumber(current);
    }
  }
  ShowWaitWindow(nullptr);
}

// The position of number in the list, or the one it would take there: the
// message behind it then stands on it (0 for an empty list, the last
// position when it would come after all).
uint32_t place_of(const YTag& numbers, uint32_t number) {
  const int32_t count = numbers.count;
  int32_t place = 1;
  while (place <= count && numbers.NumberAt(place) < number) ++place;
  return static_cast<uint32_t>(place > count ? count : place);
}

}  // namespace

void CopyMsgs(MsgRecord& message) {
  YTRACK("CopyMsgs");
  Area* current = CurrentArea();
  if (!current || !current->driver) return;
  MenuBuilder menu;
  const ActionRow* row = action_row(CopyMoveMenu(menu));
  if (!row) return;
  const bool forwarding = row->action == kActionForward;

  bool marked = false;
  if (!forwarding && current->marked.count > 0) {
    const int answer = AskMarkedOrCurrent(menu, LangText(row->question));
    if (answer < 0) return;
    marked = answer == 1;
  }

  int64_t target = CurrentAreaNumber();
  const AreaContext* x = current->context;
  if (const uint32_t named = x ? area_named(forwarding ? x->reply_area : x->copy_area_target) : 0) target = named;
  if (!x || !x->copy_direct) {
    uint32_t bar = static_cast<uint32_t>(target);
    target = PickArea(LangText(row->picker), kPickerRow, &bar);
    if (target < 0) return;
  }

  const uint32_t reading = reading_area();
  SetCurrentAreaById(reading);
  Area& source = *CurrentArea();
  ContextSwap swap(source);
  const uint32_t target_number = static_cast<uint32_t>(target);
  SetCurrentAreaById(target_number);
  Area* target_area = CurrentArea();
  if (target_area->driver->attributes.has(kAttrRo) && !AskWriteReadOnly(menu)) {
    SetCurrentAreaById(reading);
    return;
  }
  if (forwarding) return forward(source, target_number, message);
  Batch batch{&source, target_area, row, marked, reading, target_number};
  copy_or_move(batch, message);
}

void CopyMsgsCmd() {
  YTRACK("CopyMsgsCmd");
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (!area || !msg) return;
  const uint32_t number = msg->msgno;
  auto hold_position = [number] { SetReadingPosition(*CurrentArea(), place_of(CurrentArea()->msgnos, number)); };
  hold_position();
  HexViewOff();
  if (area->msgnos.count > 0) CopyMsgs(*msg);
  hold_position();
}
