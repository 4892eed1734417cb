// MakeMsg: the passes of one composition. The first pass makes the message
// (header by mode, pre-edit menu, body, edit loop, save, reply link, the
// question whether to delete the answered message); every further pass
// writes one crosspost copy of the saved message into an area named on a
// crosspost line, working the list from its last entry back. Every pass
// ends in the home area.

#include "app/compose/maker.h"

#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/ctlinfo.h"
#include "app/compose/edit_loop.h"
#include "app/compose/maker_internal.h"
#include "app/compose/trailer.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/config/language_reader.h"
#include "app/core/run_values.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/text/charset.h"
#include "app/text/message_io.h"
#include "app/text/parser.h"
#include "app/text/tokens.h"
#include "app/text/tokens_text.h"
#include "app/ui/compose_menus.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/questions.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// Drives a composition from the caller's source message to the saved result and its crosspost
// copies. MakeMsg sets up a MakerRun holding the mode, the home area and the working records, and
// run_pass is repeated on it until no copy remains. Within a pass, e.result carries the decision
// from the pre-edit menu through the edit loop to the save, and only kComposeSave leads to
// save_message. The same message record is reused by the crosspost passes, so it must stay intact
// until the last one is done.
constexpr const char* kDefaultReceiptText = "\r\rConfirmation Receipt\r\r";
// Room the @-tokens of a receipt text may grow into.
constexpr size_t kReceiptTokenRoom = 2048;

// A receipt counts as an answer too, because MakeMsg turns its mode into kComposeReply.
bool is_answer(int32_t mode) {
  return mode == kComposeQuoteReply || mode == kComposeReply || mode == kComposeComment;
}

int run_pre_edit_menu(int32_t mode, MsgRecord& msg) {
  if (maker_hooks().pre_edit_menu) return maker_hooks().pre_edit_menu(mode, msg);
  MenuBuilder menu;
  return EditingMenu(menu, mode, msg);
}

// The header and body views (through the menus' hooks to the viewer).
void show_message(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
  if (menu_hooks.redraw_body) menu_hooks.redraw_body(msg);
}

// A crosspost pass: the saved message, made ready for the next target area,
// which becomes current (and is opened unless it is the home area).
Area* prepare_crosspost(MakerRun& run) {
  ComposeEditArgs& e = *run.edit;
  run.mode = kComposeCrosspost;
  // Needs a count of at least 1, which run_pass checks. With three entries index 2 is taken first,
  // and the decrement at the end leaves index 1 for the next pass.
  SelectAreaByIndex(*g_area_catalog, e.crosspost[e.crosspost_count - 1]);
  Area* area = CurrentArea();
  // The home area is already open; run_pass likewise closes an area only when it is not the home
  // area.
  if (area != run.home) {
    OpenArea(*area);
    LoadAreaContext(*area, kComposeCrosspost);
  }
  MsgRecord& msg = *run.message;
  msg.attr.clear(kAttrTou);
  // The text is split into lines here because the trailer and control lines are added to the
  // lines; LinesToRawText below must come after both to get them into the raw text.
  ParseMessageText(area, msg, ComposeWidth(), 1);
  msg.charset_level = LoadCharsetPair(g_config->local_charset, area->context->export_charset);
  const CharsetTable* table = translation_state().table;
  // Without a table, or with one that names no target, msg.charset keeps its earlier value.
  if (table && !is_blank_text(table->to)) copy_bounded(msg.charset, table->to, sizeof msg.charset);
  ChooseOriginAka(*area, msg);
  if (area->driver->type & kAreaEcho) AppendTrailerLines(*area, kComposeCrosspost, msg);
  InsertControlLines(*area, kComposeCrosspost, msg, false);
  LinesToRawText(msg, *area);
  --e.crosspost_count;
  return area;
}

// The confirmation-receipt text, its @-tokens expanded.
void supply_receipt_body(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  // Freeing the old body and setting it to null lets the test below recognise a text file that
  // gave nothing.
  if (msg.txt) YFREE(msg.txt);
  msg.txt = nullptr;
  char file[kPathBufSize];
  if (join_path(file, g_config->home_dir, g_config->confirm_file, sizeof file)) LoadTextBody(msg, file);
  // Covers a path that could not be joined, a file that gave no text and an empty one.
  if (!msg.txt || !msg.txt[0]) ReplaceRawText(msg, kDefaultReceiptText, std::strlen(kDefaultReceiptText), kTextSpare);
  // A text of 500 characters gets 500 + 1 + 2048 = 2549 bytes, and that size is passed on as the
  // limit for the expansion.
  const size_t size = std::strlen(msg.txt) + 1 + kReceiptTokenRoom;
  char* text = YCALLOC(char, size);
  std::strcpy(text, msg.txt);
  ExpandTokens(kComposeReply, text, size, msg, *run.source, area.driver->number, area);
  ReplaceRawText(msg, text, std::strlen(text), kTextSpare);
  YFREE(text);
}

// Steps 3 to 12 of the first pass: the new message up to the edit loop.
void prepare_message(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  ComposeEditArgs& e = *run.edit;
  ClearMessage(msg);
  // The order of these steps matters: DatesAndAttributes assigns the whole attribute set outside
  // change mode, so the second step, which adds single attributes, has to follow it.
  FirstStepByMode(run, area);
  StoreAddresses(area, msg);
  DatesAndAttributes(run, area);
  SecondStepByMode(run, area);
  ThirdStepByMode(run, area);
  // StoreAddresses ran before the second step found the recipient of an answer, so odest may still
  // be empty and is filled now.
  if (msg.odest.net == 0) msg.odest = msg.dest;
  e.start_at_position = false;
  // Receipts and unattended runs skip the menu, so this preset sends them straight to the body and
  // the save.
  e.result = kComposeSaveUnedited;

  if (!run.receipt) {
    // Keeps the names, subject and attributes as they were before the menu could change them; the
    // edit loop receives this record as e.snapshot.
    MsgRecord& snap = *run.snapshot;
    copy_bounded(snap.by, msg.by, sizeof snap.by);
    copy_bounded(snap.to, msg.to, sizeof snap.to);
    copy_bounded(snap.subject, msg.subject, sizeof snap.subject);
    snap.attr = msg.attr;
    if (compose_state().unattended) {
      if (maker_hooks().build_attach_list) maker_hooks().build_attach_list(msg);
    } else {
      do {
        e.result = run_pre_edit_menu(run.mode, msg);
      } while (e.result == kComposeShowAgain);
    }
  }

  if (e.result != kComposeSaveUnedited) return;
  // The body of these two modes was already copied from the source in the first step, so none is
  // made here.
  if (run.mode == kComposeChange || run.mode == kComposeForward) {
    e.result = kComposeSave;
    if (run.mode == kComposeForward) e.start_at_position = true;
    return;
  }
  if (run.receipt)
    supply_receipt_body(run, area);
  else if (maker_hooks().set_file_msg_body)
    maker_hooks().set_file_msg_body(msg);
  ParseMessageText(&area, msg, ComposeWidth(), 1);
  e.result = kComposeSave;
}

// The link from the answered message (or the end of its chain) to the
// message just saved.
void store_reply_link(MakerRun& run, Area& area) {
  // reply_to is a message number of the home area and means nothing elsewhere; 0 stands for no
  // message to link from.
  if (!is_answer(run.mode) || &area != run.home || !run.reply_to) return;
  if (!area.msgnos.PositionOf(run.reply_to)) return;
  MsgRecord& link = *run.link;
  if (!ReadMessageHeader(area, link, run.reply_to)) return;
  // Needs the number the new message got when it was saved. link may hold another message's header
  // afterwards, and that is the one to be written back.
  if (!StoreReplyLink(area, link, run.message->msgno)) return;
  link.reply_written = run.message->written;
  SaveMessageHeader(area, kSaveChanged, link);
}

// After a reply outside echomail areas: whether the answered message goes.
void offer_delete_source(MakerRun& run, Area& area) {
  if (&area != run.home || !g_config->switch_bytes[kSwitchCompose] || run.receipt || !is_answer(run.mode)) return;
  if (area.driver->type & kAreaEcho) return;
  MsgRecord& src = *run.source;
  if (!src.msgno) return;
  src.attr.clear(kAttrTou);
  // Quoting and commenting parsed the source at the quote width, so it is parsed again at the
  // normal width before it is shown.
  ParseMessageText(&area, src, ComposeWidth(), 1);
  // Has to follow the parsing, which rebuilds the lines from the raw text.
  if (src.attr.has(kAttrRot)) Rot13Lines(src);
  show_message(src);
  MenuBuilder menu;
  if (AskDeleteOriginal(menu) != 1) return;
  area.marked.RemoveNumber(src.msgno);
  area.pmlist.RemoveNumber(src.msgno);
  if (maker_hooks().delete_answered) maker_hooks().delete_answered(area, src);
}

void save_message(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  const size_t inet = std::strlen(msg.from_addr);
  if (inet && inet < 36) {
    copy_bounded(msg.realby, msg.by, sizeof msg.realby);
    copy_bounded(msg.by, msg.from_addr, sizeof msg.by);
  }
  if (run.mode == kComposeCrosspost)
    SaveMessage(area, kSaveNew, msg);
  else
    SaveComposedMsg(run.mode, msg);
  // Runs after the save, which supplies the message number, and before the source may be deleted.
  store_reply_link(run, area);
  offer_delete_source(run, area);
}

// One pass; true while crosspost copies remain to be written.
bool run_pass(MakerRun& run) {
  ComposeEditArgs& e = *run.edit;
  const bool crosspost = e.crosspost_count > 0;
  Area* area = crosspost ? prepare_crosspost(run) : CurrentArea();

  // A crosspost pass has no menu or edit loop to set a result, so this value takes it to the save.
  e.result = kComposeSave;
  // The flag can be cleared while the recipient is entered, so it is remembered here and restored
  // at the end of the pass.
  const uint8_t keep_returns = g_editor_settings->options & kEditKeepReturns;
  if (maker_hooks().reset_attach_list) maker_hooks().reset_attach_list();

  if (crosspost) {
    FirstStepByMode(run, *area);
    StoreAddresses(*area, *run.message);
  } else {
    prepare_message(run, *area);
    e.mode = run.mode;
    e.first_shown_line = 0;
    e.message = run.message;
    e.source = run.source;
    e.snapshot = run.snapshot;
    e.home_area = run.home_number;
    EditComposedMsg(e);
  }
  // Anything but a save also drops the waiting crosspost copies, which ends the loop in MakeMsg.
  if (e.result != kComposeSave) {
    e.crosspost_pending = false;
    e.crosspost_count = 0;
  } else {
    save_message(run, *area);
  }

  // Also applies to a first pass when the answer is written in another area than the home area.
  if (area != run.home) {
    UpdateAreaUnread(*area);
    CloseArea(*area);
    SetCurrentAreaById(run.home_number);
    LoadAreaContext(*run.home, kComposeReading);
  }
  UpdateAreaUnread(*CurrentArea());
  g_editor_settings->options = static_cast<uint8_t>((g_editor_settings->options & ~kEditKeepReturns) | keep_returns);
  if (maker_hooks().free_attach_list) maker_hooks().free_attach_list();

  // With three targets there are four passes: the count is 3 after the first, then 2, 1 and 0,
  // where the loop ends.
  if (!e.crosspost_pending || e.crosspost_count <= 0) return false;
  StatusPrintf(LangText(LangId::CROSSPOSTINGIN), AreaByIndex(e.crosspost[e.crosspost_count - 1])->echoid());
  return true;
}

}  // namespace

void MakeMsg(int32_t mode, MsgRecord& source, uint32_t home_area) {
  YTRACK("MakeMsg");
  Area* area = CurrentArea();
  // Leaves before anything is allocated; the source is not cleared in this case.
  if (!area || !area->context) return;
  MakerRun run;
  run.home_number = home_area ? home_area : CurrentAreaNumber();
  run.home = AreaById(run.home_number);
  // Falls back to the current area, whose context was just checked, so that run.home can be used
  // without further tests.
  if (!run.home || !run.home->context) {
    run.home = area;
    run.home_number = CurrentAreaNumber();
  }
  editing_message = true;
  run.message = NewMsgRecord();
  run.link = NewMsgRecord();
  run.snapshot = NewMsgRecord();
  run.source = &source;
  run.edit = new ComposeEditArgs;
  // Matching an answer to the best address may change the one in the area's context, so the
  // driver's address is kept and put back after the last pass.
  const ftn_node_address saved_address = run.home->driver->aka;

  if (area->context->force_template && mode != kComposeChange && maker_hooks().pick_template)
    maker_hooks().pick_template();
  LoadAreaContext(*area, kComposeReading);
  run.mode = mode;
  if (mode == kComposeReceipt) {
    run.receipt = true;
    run.mode = kComposeReply;
  }

  while (run_pass(run)) {
  }

  editing_message = false;
  g_config->template_current = 0;
  AreaContext* x = CurrentArea()->context;
  if (x) x->aka.address = saved_address;
  ClearMessage(source);
  // The three records and the edit arguments belong to this call; the source belongs to the caller
  // and is only cleared.
  FreeMsgRecord(run.snapshot);
  FreeMsgRecord(run.link);
  FreeMsgRecord(run.message);
  delete run.edit;
  if (x && x->extra_language_file[0]) ReadExtraLanguage(x->extra_language_file);
}
