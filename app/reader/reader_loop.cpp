// The reader's main loop: the start (scan, semaphores, start area, views),
// the loop over areas and within an area over messages, and the showing of
// one message (header, status text, twit filter, body, sounds).

#include "app/reader/reader_loop.h"
#include "app/reader/reader_picks.h"

#include <algorithm>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_options.h"
#include "app/keys/command_ids.h"
#include "app/lang/language_strings.h"
#include "app/reader/delete_msg.h"
#include "app/reader/position.h"
#include "app/reader/position_load.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_dispatch.h"
#include "app/reader/start_commands.h"
#include "app/reader/viewer.h"
#include "app/scan/area_scan.h"
#include "app/scan/current_area.h"
#include "app/scan/semaphores.h"
#include "app/ui/screen_layout.h"
#include "yall/relayout.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/helpview.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/winout.h"
#include "ymb3/msgrecord.h"

ReaderHooks reader_hooks;

ReaderState& reader_state() {
  static ReaderState state;
  return state;
}

namespace {

bool ending() { return reader_state().quit || keyboard_state.quit; }

bool hex_view(const Area& area) { return area.driver && area.driver->attributes.has(kAttrHex); }

bool is_open(const Area& area) { return area.driver && area.driver->open_count > 0; }

uint32_t message_count(const Area& area) { return area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0; }

// The messages that automatic twit skipping has passed since the user last
// typed a key: following reply links among twit messages could otherwise
// bounce between two of them for ever.
std::vector<uint32_t> g_skipped;
bool g_skip_pushed = false;

// keyboard_state.screen_resizes when the views were made for the screen.
uint32_t g_laid_out = 0;

// The menus' redraws of the message shown (nothing while the views are closed).
void redraw_header(MsgRecord& msg) {
  YMsgHeaderView& header = ReaderHeaderView();
  header.attach(CurrentArea(), &msg);
  header.paint();
}

void redraw_body(MsgRecord& msg) {
  YMsgBodyView& body = ReaderBodyView();
  body.attach(CurrentArea(), &msg, body.first);
  body.paint();
}

// ---- the start -----------------------------------------------------------------

void start() {
  ReaderState& rs = reader_state();
  rs = ReaderState{};
  rs.msg = NewMsgRecord();
  SortAreas(nullptr);
  StartupAreaScan();
  PollSemaphores();
  const RunOptions& options = run_options();
  if (options.soup_import && semaphore_jobs.import_soup) semaphore_jobs.import_soup();
  if (options.soup_export && semaphore_jobs.export_soup) semaphore_jobs.export_soup();
  SortAreas(nullptr);
  const int start_index = options.startup_area[0] ? AreaIndexByEcho(options.startup_area) : -1;

  SetStartupWaitRow(false);
  ClearWindow(UiColour(kColourBackground, kRoleWindow));
  KbdStampKeyTime();
  KbdStampIdleTime();

  if (start_index < 0) {
    int first = -1;
    for (uint32_t i = 0; i < g_area_catalog->count && first < 0; ++i)
      if (!g_area_catalog->areas[i]->is_separator()) first = static_cast<int>(i);
    // Nothing to read: the reader has no area to stand on.
    if (first < 0) {
      rs.quit = true;
      return;
    }
    SelectAreaByIndex(*g_area_catalog, first);
    SwitchAreaCmd(false);
  } else {
    SelectAreaByIndex(*g_area_catalog, start_index);
    Area& area = *CurrentArea();
    LoadAreaContext(area, kComposeReading);
    if (area.context && area.context->msglist_first) StuffKey(cmd::READERLISTMESSAGES);
  }
  if (ending()) return;
  g_laid_out = keyboard_state.screen_resizes;
  SetupReaderViews();
  ReaderHeaderView().open_view();
  ReaderBodyView().open_view();
}

// ---- entering an area --------------------------------------------------------------

void enter_area() {
  ReaderState& rs = reader_state();
  Area& area = *CurrentArea();
  area.state &= static_cast<uint8_t>(~(kAreaMarkedStepping | kAreaSelection));
  reading_state().direction = 1;
  rs.msg->msgno = 0;
  if (g_config) g_config->template_current = 0;
  SetCurrentAreaById(CurrentAreaNumber());
  rs.reading_area = CurrentAreaNumber();
  OpenArea(area);
  LoadAreaContext(area, kComposeReading);
  if (area.context && area.context->sound.type) PlaySoundSpec(area.context->sound);

  if (area.pmlist.count > 0) {
    area.bookmark = ReadingNumber(area);
    // At or after the last-read message: the mode moves on unless it is personal.
    rs.msg->msgno = ReadingNumber(area);
    ToggleReadingMode(area, *rs.msg);
  } else {
    if (UiSwitch(kSwitchReader) || area.driver->lastread_index == 0) StepPosition(area, 1);
    area.bookmark = ReadingNumber(area);
  }
  reading_state().repaint = false;
  rs.leave_area = false;
}

// ---- showing the message -----------------------------------------------------------

// Pushes the next command of automatic twit skipping, when it applies.
void skip_twit(Area& area, MsgRecord& msg) {
  if (keyboard_state.queue) return;
  if (std::find(g_skipped.begin(), g_skipped.end(), msg.msgno) != g_skipped.end()) return;
  const KeyCode last = reader_state().last_command;
  const uint32_t position = area.driver->lastread_index;
  KeyCode next = 0;
  if (reading_state().direction > 0 && position < message_count(area)) {
    if (last >= cmd::READGOREPLIES && last <= cmd::READGOREPLYNEXT) {
      next = HasReplyLinks(msg) ? cmd::READGOREPLIES : cmd::READGOREPLYORIG;
      if (next == cmd::READGOREPLYORIG) PlayErrorSound();
    } else {
      next = cmd::READGONEXTMSG;
    }
  } else if (reading_state().direction < 0 && position > 1) {
    if (last == cmd::READGOREPLYORIG) {
      next = area.msgnos.PositionOf(msg.reply_to) ? cmd::READGOREPLYORIG : cmd::READGOREPLIES;
      if (next == cmd::READGOREPLIES) PlayErrorSound();
    } else {
      next = cmd::READGOPREVMSG;
    }
  }
  if (!next) return;
  g_skipped.push_back(msg.msgno);
  g_skip_pushed = true;
  StuffKey(next);
}

void show_twit_notice(int twit) {
  YMsgBodyView& body = ReaderBodyView();
  const LangId text = twit == kTwitBlank  ? LangId::THISISATWITMESSAGEPRES
                      : twit == kTwitSkip ? LangId::SKIPPINGTWITMESSAGE
                                          : LangId::KILLINGTWITMESSAGE;
  body.window.clear();
  body.window.print_at(1, 0, body.highlight_attr == -1 ? body.window_attr : body.highlight_attr, LangText(text));
}

void play_reading_sounds(const Area& area, const MsgRecord& msg) {
  const int to_you = reading_state().to_you;
  if (to_you) {
    const int mode = g_config ? g_config->beep_personal : 1;
    if (mode == 2 || (mode == 1 && to_you == 2)) PlaySoundForEvent(kEventMsgToYou);
  } else if (msg.attr.has(kAttrFmu)) {
    PlaySoundForEvent(kEventMsgFromYou);
  }
  if (msg.attr.has(kAttrLoc) && UiSwitch(kSwitchSoundLocalMsg)) PlaySoundForEvent(kEventMsgIsLocal);
  (void)area;
}

// Paints the message and runs the filter and sounds: the twit level.
int show_message(Area& area, MsgRecord& msg) {
  ReaderState& rs = reader_state();
  YMsgHeaderView& header = ReaderHeaderView();
  header.attach(area, msg);
  header.paint();

  char status[300];
  FormatReaderStatus(status, sizeof status, area, msg);
  SetStatusText(status);

  rs.leave_area = false;
  reading_state().repaint = false;
  SetReadingPosition(area, static_cast<uint32_t>(area.msgnos.PositionOf(msg.msgno)));
  UpdateAreaUnread(area);

  bool to_flag = false, subject_flag = false;
  const int twit = TwitCheck(area, msg, to_flag, subject_flag);
  if (twit) PlaySoundForEvent(kEventMsgIsTwit);
  if (twit == kTwitSkip) skip_twit(area, msg);

  YMsgBodyView& body = ReaderBodyView();
  body.attach(area, msg, rs.body_top);
  if (twit <= kTwitShow)
    body.paint();
  else
    show_twit_notice(twit);

  play_reading_sounds(area, msg);
  if (message_count(area) && UiSwitch(kSwitchUseTimesRead) && msg.timesread_before == 0)
    area.driver->update_timesread(msg);
  return twit;
}

// ---- the message loop --------------------------------------------------------------

// The terminal changed size: the base windows and both views are made again
// for it; the message is then loaded again for the new wrap width.
void relayout_views() {
  g_laid_out = keyboard_state.screen_resizes;
  ReaderHeaderView().close_view();
  ReaderBodyView().close_view();
  RebuildBaseWindows();
  SetupReaderViews();
  ReaderHeaderView().open_view();
  ReaderBodyView().open_view();
}

// A menu, question, form or list over the reader took a resize: the views
// are made again and paint what they show (a message being written, in the
// header, stays there), the body as it was loaded; the loop loads the
// message again for the new wrap width once the command is done.
void relayout_under_window(void*) {
  const uint32_t loaded_for = g_laid_out;
  relayout_views();
  g_laid_out = loaded_for;
  ReaderHeaderView().paint();
  ReaderBodyView().paint();
}

void rebuild_under_editor(MsgRecord& msg) {
  relayout_views();
  redraw_header(msg);
}


void read_area() {
  ReaderState& rs = reader_state();
  for (;;) {
    Area& area = *CurrentArea();
    MsgRecord& msg = *rs.msg;
    SetHelpCategory(kReaderHelp);
    if (!hex_view(area)) rs.body_top = 0;
    if (message_count(area) && area.driver->lastread_index == 0) SetReadingPosition(area, 1);
    LoadMessage(area, msg, ReaderWrapWidth());

    bool reload = false;
    while (!reload) {
      int twit = show_message(area, msg);
      KeyCode command;
      // A twit message of the kill level is deleted without asking. One
      // still at the reading position afterwards was not deleted (a locked
      // or damaged base): the kill notice stays and a key is read, since
      // loading it again would kill it without end.
      if (twit == kTwitKill) {
        // The deletion moves msgno on to the message now at the reading
        // position, so the one killed is remembered first.
        const uint32_t killed = msg.msgno;
        TwitDeleteMsg(msg);
        if (ReadingNumber(area) != killed) {
          reload = true;
          break;
        }
      }
      if (twit == kTwitSkip || twit == kTwitKill)
        command = ReaderGetKey();
      else
        command = ReaderGetCommand(twit);
      if (command == kKeyResize) {
        relayout_views();
        reload = true;
        break;
      }
      if (!g_skip_pushed) g_skipped.clear();
      g_skip_pushed = false;

      rs.body_top = ReaderBodyView().first;
      if (reading_state().receipt_due) {
        ConfirmReceipt();
        reading_state().receipt_due = false;
      }
      rs.last_command = command;
      DispatchReaderCommand(command);
      // A quit ends the loop even when the command also asked for a repaint.
      if (ending()) return;
      if (!reading_state().repaint) reload = true;
      // A screen opened by the command (the editor, a list) followed a
      // resize: these views are of the old size.
      if (keyboard_state.screen_resizes != g_laid_out) {
        relayout_views();
        reload = true;
      }
    }
    if (ending() || rs.leave_area) return;
  }
}

}  // namespace

void ReaderLoop() {
  YTRACK("ReaderLoop");
  ReaderState& rs = reader_state();
  start();
  const ScreenLayout layout(relayout_under_window, nullptr);
  while (!ending() && CurrentArea()) {
    enter_area();
    read_area();
    Area* area = CurrentArea();
    if (area && is_open(*area)) CloseArea(*area);
  }
  ReaderHeaderView().close_view();
  ReaderBodyView().close_view();
  g_skipped.clear();
  FreeMsgRecord(rs.msg);
  rs.msg = nullptr;
  PlaySoundForEvent(kEventExit);
}

void InstallReaderHooks() {
  menu_hooks.redraw_header = redraw_header;
  menu_hooks.redraw_body = redraw_body;
  // The save menu's utilities are the reader's.
  menu_hooks.run_external_utility = [](int number, MsgRecord& msg) {
    if (number >= 0) RunExternalUtility(msg, static_cast<uint32_t>(number));
  };
  screen_layout_hooks.rebuild_under_editor = rebuild_under_editor;
  InstallSettingPicks();
}
