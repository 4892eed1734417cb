// The reader commands that start a message, and the choice of the area an
// answer is written in.

#include "app/reader/start_commands.h"

#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/edit_loop.h"
#include "app/compose/maker.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/position_load.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/screens/arealist.h"
#include "app/text/message_io.h"
#include "app/ui/questions.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// Cleared while an answer is handed over to an other-area command (the
// redirection), so that the picker is skipped and no second redirection
// follows.
bool g_redirect = true;

constexpr int kPickerRow = 6;

bool has_messages(const Area& area) { return area.msgnos.count > 0; }
bool read_only(const Area& area) { return area.driver->attributes.has(kAttrRo); }

// Both the reader's and the composer's view of the body go back to the first line, so that neither
// keeps an old scroll position.
void start_at_top() {
  reader_state().body_top = 0;
  compose_state().body_view_start = 0;
}

// Marks that nothing was composed: the reader repaints instead of reading the message again.
void refuse() { reading_state().repaint = true; }

// A reading area of 0 means none is set, and the current area stands in. The two differ while
// answer_in_area has switched to a target area.
uint32_t reading_area() { return reader_state().reading_area ? reader_state().reading_area : CurrentAreaNumber(); }

// The area number of a known area named by echo id, or 0.
uint32_t area_named(const char* echoid) {
  if (!echoid || !*echoid) return 0;
  const int index = AreaIndexByEcho(echoid);
  return index >= 0 ? AreaIdByIndex(index) : 0;
}

// Steps 2 on of the reply, quote and comment commands: in the current area.
void answer_here(int32_t mode) {
  Area& area = *CurrentArea();
  MsgRecord& msg = *reader_state().msg;
  // An empty area stops the command only when it is the one being read, as there is then no
  // message to answer. An empty target area is fine, since the message comes from the reading
  // area.
  if (!has_messages(area) && CurrentAreaNumber() == reading_area()) return;
  start_at_top();
  HexViewOff();
  if (read_only(area)) {
    MenuBuilder menu;
    if (!AskWriteReadOnly(menu)) return refuse();
  }
  MakeMsg(mode, msg, reading_area());
}

void answer_in_area(int32_t mode, uint32_t current_number);

// The reply, quote and comment commands in full: first the redirection to
// the area of the message's AREA line.
void answer(int32_t mode) {
  Area& area = *CurrentArea();
  const MsgRecord& msg = *reader_state().msg;
  // Redirects only while the reading area is current, so an answer already moved to another area
  // stays there.
  if (CurrentAreaNumber() == reading_area() && area.context && area.context->reply_direct) {
    const uint32_t named = area_named(msg.area_echoid);
    if (named) {
      // While this is false, answer_in_area skips the picker and ends in answer_here. Left true,
      // an AREA line naming the reading area itself would send the two functions round in a
      // circle. It must be set back before returning.
      g_redirect = false;
      answer_in_area(mode == kComposeComment ? kComposeComment : kComposeQuoteReply, named);
      g_redirect = true;
      return;
    }
  }
  answer_here(mode);
}

// The other-area commands; current_number is the area chosen so far (a
// redirection's target, or the current area).
void answer_in_area(int32_t mode, uint32_t current_number) {
  Area& area = *CurrentArea();
  const MsgRecord& msg = *reader_state().msg;
  if (!has_messages(area)) return;
  const uint32_t reading = reading_area();
  // Wider than an area number, so that a negative result from the picker can be told from a valid
  // area.
  int64_t target = current_number;
  if (current_number == reading) {
    // Later assignments win: the current area, then the known reply area, then the area named by
    // the message. AREA's name is looked at only when fwdarea is empty.
    if (area.context && area.context->reply_area[0] && area_named(area.context->reply_area))
      target = area_named(area.context->reply_area);
    start_at_top();
    HexViewOff();
    const char* named = msg.fwdarea[0] ? msg.fwdarea : msg.area_echoid;
    if (area_named(named)) target = area_named(named);
    if (g_redirect || !area.context || !area.context->reply_direct) {
      uint32_t bar = static_cast<uint32_t>(target);
      target = PickArea(LangText(LangId::ANSWERINAREA), kPickerRow, &bar);
    }
  }
  // A cancelled picker ends here, before the current area has been changed.
  if (target < 0) return;

  const AreaContext* x = area.context;
  // Taken before the switch, so that the target area can be given the same view settings as the
  // area being read.
  const int32_t hidden = x ? x->view_hidden : 0, kludges = x ? x->view_kludges : 0, quotes = x ? x->view_quotes : 0;
  const uint32_t number = static_cast<uint32_t>(target);
  SetCurrentAreaById(number);
  // Fetched again because area still refers to the area that was current before the switch.
  Area* chosen = CurrentArea();
  if (number != reading) {
    OpenArea(*chosen);
    if (chosen->context) {
      chosen->context->view_hidden = hidden;
      chosen->context->view_kludges = kludges;
      chosen->context->view_quotes = quotes;
    }
    answer_here(mode);
  } else if (g_redirect) {
    // Choosing the reading area itself runs the ordinary command, which may still follow the AREA
    // line.
    answer(mode);
  } else {
    answer_here(mode);
  }
  // Tests the current area, not number: a nested redirection has already closed its area and come
  // back, and then there is nothing to close here. Otherwise this balances the OpenArea above.
  if (CurrentAreaNumber() != reading) {
    CloseArea(*CurrentArea());
    SetCurrentAreaById(reading);
  }
}

}  // namespace

bool IsOwnMessage(const Area& area, const MsgRecord& msg) {
  const char* sender = msg.realby[0] ? msg.realby : msg.by;
  for (const UserName& user : g_config->user_names) {
    if (!msg.orig.match(user.address) || strcasecmp(user.name, sender) != 0) continue;
    // With a wildcard net the name alone would claim a namesake's netmail, so the origin must also
    // match an AKA. If none matches, the search goes on, as a later user name may carry a full
    // address.
    if (user.address.net == kFtnAny && msg.orig.net != 0 && (area.driver->type & kAreaNet)) {
      for (const AkaEntry& aka : g_config->aka_list)
        if (msg.orig.match(aka.address)) return true;
      continue;
    }
    return true;
  }
  return false;
}

void ChangeMsg() {
  YTRACK("ChangeMsg");
  Area& area = *CurrentArea();
  MsgRecord& msg = *reader_state().msg;
  if (!has_messages(area)) return;
  // Set in advance so that both questions below can simply return; it is cleared again once
  // composing is certain.
  refuse();
  if (area.driver->attributes.has(kAttrHex)) {
    HexViewOff();
    // The message was loaded for the hex view, so it is read again to give the editor its normal
    // text.
    ReadMessage(area, msg, msg.msgno, ReaderWrapWidth(), 0);
  }
  MenuBuilder menu;
  if (!IsOwnMessage(area, msg) && !AskChangeMsg(menu, LangText(LangId::THISMSGISNOTFROMYOU))) return;
  // Counts as sent when marked so or when not marked unsent. The second question is asked just for
  // locally written, sent messages outside local areas.
  const bool sent = msg.attr.has(kAttrSnt) || !msg.attr.has(kAttrUns);
  if (msg.attr.has(kAttrLoc) && !(area.driver->type & kAreaLocal) && sent &&
      !AskChangeMsg(menu, LangText(LangId::WARNINGTHISMESSAGEISAL)))
    return;
  reading_state().repaint = false;
  MakeMsg(kComposeChange, msg, reading_area());
}

void NewMsg() {
  YTRACK("NewMsg");
  // There is no check for messages here, so a first message can be written in an empty area.
  Area& area = *CurrentArea();
  start_at_top();
  HexViewOff();
  if (read_only(area)) {
    MenuBuilder menu;
    if (!AskWriteReadOnly(menu)) return refuse();
  }
  MakeMsg(kComposeNew, *reader_state().msg, reading_area());
}

void ConfirmReceipt() {
  YTRACK("ConfirmReceipt");
  Area& area = *CurrentArea();
  MsgRecord& msg = *reader_state().msg;
  int answer = g_config->confirm_receipt_mode;
  // Mode 2 asks the user; other values are the answer themselves, 0 meaning no receipt.
  if (answer == 2) {
    MenuBuilder menu;
    answer = AskHonorReceipt(menu);
  }
  // Cleared before the tests, so a declined or unsuitable request is not raised again for this
  // message.
  reading_state().receipt_due = false;
  if (!answer || !(area.driver->type & kAreaNet) || !(msg.attr.has(kAttrCfm) || msg.attr.has(kAttrRrq))) return;
  start_at_top();
  HexViewOff();
  SetStatusText(LangText(LangId::GENERATINGCONFIRMATION));
  MakeMsg(kComposeReceipt, msg, reading_area());
  // The reader's next command still has to run on this message, so it is loaded again from the top
  // after the receipt is made.
  start_at_top();
  LoadMessage(*CurrentArea(), msg, ReaderWrapWidth());
}

void ReplyMsg() { answer(kComposeReply); }
void QuoteMsg() { answer(kComposeQuoteReply); }
void CommentMsg() { answer(kComposeComment); }
void QuoteMsgInArea() { answer_in_area(kComposeQuoteReply, CurrentAreaNumber()); }
void CommentMsgInArea() { answer_in_area(kComposeComment, CurrentAreaNumber()); }
