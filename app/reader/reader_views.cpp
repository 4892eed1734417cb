// The reader's two views with their geometry and colours, the status text
// of the message shown, and the reading settings the commands share.
//
// Colours: the header takes its group's window (1), title (3), highlight
// (2), subject (4), recipient (9) and sender (10) slots and the frame slot
// (6) for its rules; the body its group's text (1), highlight (2), frame
// (6) and scroll-bar (8) slots. These are the slots the configuration's
// element words of the two groups set.

#include <cstdio>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/ui/ui_colours.h"
#include "yall/video.h"
#include "ymb3/msgrecord.h"

namespace {

int slot(colour_group group, int n) { return UiColourSlot(ColourSlot(group, n)); }

const char* twit_code(int mode) {
  switch (mode) {
    case 2: return "Tb";
    case 3: return "Ts";
    case 4: return "Ti";
    case 5: return "Tk";
    default: return "";
  }
}

}  // namespace

YMsgHeaderView& ReaderHeaderView() {
  static YMsgHeaderView view;
  return view;
}

YMsgBodyView& ReaderBodyView() {
  static YMsgBodyView view;
  return view;
}

void SetupReaderViews() {
  const int columns = Video().columns;
  const int rows = Video().rows;
  YMsgHeaderView& h = ReaderHeaderView();
  h.top = 0;
  h.left = 0;
  h.width = columns;
  h.height = 6;
  h.rule_attr = slot(kColourHeader, 6);
  h.window_attr = slot(kColourHeader, 1);
  h.title_attr = slot(kColourHeader, 3);
  h.highlight_attr = slot(kColourHeader, 2);
  h.from_attr = slot(kColourHeader, 10);
  h.to_attr = slot(kColourHeader, 9);
  h.subject_attr = slot(kColourHeader, 4);

  YMsgBodyView& b = ReaderBodyView();
  b.top = 6;
  b.left = 0;
  b.width = columns;
  b.rows = rows - 7 > 1 ? rows - 7 : 1;
  b.border_attr = slot(kColourReader, 6);
  b.window_attr = slot(kColourReader, 1);
  b.scroll_attr = slot(kColourReader, 8);
  b.highlight_attr = slot(kColourReader, 2);
}

bool ReaderRealNumbers() { return !UiSwitch(kSwitchRelativeNumbers); }

int ReaderWrapWidth() {
  const int margin = g_config && g_config->disp_margin > 0 ? g_config->disp_margin : Video().columns;
  return UiSwitch(kSwitchScrollBarMsg) ? margin - 1 : margin;
}

void FormatReaderStatus(char* out, unsigned size, const Area& area, const MsgRecord& msg) {
  if (size == 0) return;
  const bool personal = area.state & kAreaSelection;
  const bool marked = area.state & kAreaMarkedStepping;
  const AreaContext* c = area.context;
  char format[200];
  std::snprintf(format, sizeof format, "%s [%s%s%s]",
                LangText(personal || marked ? LangId::READMARKEDMSGOFLEFT : LangId::READALLMSGOFLEFT),
                c && c->view_hidden ? "H" : "", c && c->view_kludges ? "K" : "", twit_code(c ? c->twit_mode : 0));
  uint32_t position, total;
  if (personal || marked) {
    const YTag& list = personal ? area.pmlist : area.marked;
    position = static_cast<uint32_t>(list.PositionOf(msg.msgno));
    total = list.count > 0 ? static_cast<uint32_t>(list.count) : 0;
  } else {
    position = area.driver ? area.driver->lastread_index : 0;
    total = area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(out, size, format, position, total, position < total ? total - position : 0);
#pragma GCC diagnostic pop
  // The number of marked messages follows while there are any.
  if (area.marked.count > 0 && n >= 0 && static_cast<unsigned>(n) < size)
    std::snprintf(out + n, size - static_cast<unsigned>(n), " %d marked", area.marked.count);
}
