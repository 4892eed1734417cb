// Going to a message by its number: the prompt with the message's reply
// links on the header's number line (or in a small window over it while
// the message list runs without its preview), and the number typed turned
// into a reading position.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/area/area.h"
#include "app/config/colour_defaults.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/scan/current_area.h"
#include "app/ui/ui_colours.h"
#include "yall/keyboard.h"
#include "yall/winmgr.h"
#include "yall/winput.h"
#include "yall/ystring.h"
#include "yall/ywindow.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kGotoHelp = 3007;
constexpr int kFieldColumn = 8;
constexpr int kFieldWidth = 5;
constexpr int kFieldLength = 20;

// A link as shown: the message number, or its position in the area (0,
// not shown, for a message the area does not hold).
unsigned long link_value(const Area& area, uint32_t number) {
  if (ReaderRealNumbers()) return number;
  return static_cast<unsigned long>(area.msgnos.PositionOf(number));
}

void append(char* out, unsigned size, const char* format, const char* prefix, unsigned long value) {
  const size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  if (prefix)
    std::snprintf(out + used, size - used, format, prefix, value);
  else
    std::snprintf(out + used, size - used, format, value);
}

bool inline_prompt() {
  if (!reader_hooks.message_list_running || !reader_hooks.message_list_running()) return true;
  return reader_hooks.message_list_preview && reader_hooks.message_list_preview();
}

// Reads the number into typed on the window's row; Esc leaves it empty.
void read_number(ywindow& window, int row, int colour, ystring& typed) {
  ywinput2 form(&window);
  form.setup(colour, colour, colour, ' ', 0);
  form.add_field(1, row, kFieldColumn, kFieldWidth, &typed, kFieldLength + 1, kCaseNone, kEntryNormal);
  if (!form.run(kGotoHelp)) typed = "";
}

}  // namespace

void FormatGotoPrompt(char* out, unsigned size, const Area& area, const MsgRecord& msg) {
  if (size == 0) return;
  const char* label = LangText(ReaderRealNumbers() ? LangId::MSGNOCOLUMN : LangId::MSGCOLUMN);
  std::snprintf(out, size, " %-5.5s:       %s %u", label, LangText(LangId::OF),
                static_cast<unsigned>(area.msgnos.count > 0 ? area.msgnos.count : 0));
  if (msg.reply_to) {
    const unsigned long v = link_value(area, msg.reply_to);
    if (v) append(out, size, " -%lu", nullptr, v);
  }
  bool first = true;
  auto reply = [&](uint32_t number) {
    if (!number) return;
    const unsigned long v = link_value(area, number);
    if (!v) return;
    append(out, size, " %s%lu", first ? "+" : "", v);
    first = false;
  };
  reply(msg.reply_first);
  for (uint32_t number : msg.reply_more) reply(number);
  if (msg.reply_next) {
    const unsigned long v = link_value(area, msg.reply_next);
    if (v) append(out, size, " *%lu", nullptr, v);
  }
}

uint32_t GotoTarget(const Area& area, const char* typed) {
  const long count = area.msgnos.count;
  long n = std::strtol(typed ? typed : "", nullptr, 10);
  if (ReaderRealNumbers() && n > 0) n = area.msgnos.PositionOf(static_cast<uint32_t>(n));
  if (n < 0 && count + n > 0) n = count + n;
  return n >= 1 && n <= count ? static_cast<uint32_t>(n) : 0;
}

void GotoMsgCmd() {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (!area || !msg || area->msgnos.count <= 0) return;
  const int active = ActiveWindowHandle();
  const bool in_header = inline_prompt();

  // The digit that started the command is the number's first character.
  const KeyCode command = reader_state().last_command;
  if (command < 0xFE00 && !keyboard_state.quit) StuffKeyFirst(command);

  char line[400];
  FormatGotoPrompt(line, sizeof line, *area, *msg);
  YMsgHeaderView& header = ReaderHeaderView();
  ystring typed;
  if (in_header) {
    header.window.print_at(1, 0, header.window_attr, line);
    read_number(header.window, 1, header.window_attr, typed);
    SelectWindow(active);
  } else {
    ywindow small;
    small.r1 = 0;
    small.r2 = 2;
    small.c1 = 0;
    small.c2 = static_cast<int>(std::strlen(line)) + 2;
    small.box = UiBox(kColourHeader);
    small.border_attr = header.rule_attr;
    small.window_attr = header.window_attr;
    small.title_attr = header.title_attr;
    small.title_pos = 2;
    if (small.open() != 0) return;
    small.title(LangText(LangId::ENTERMSGNO));
    small.print_at(0, 0, header.window_attr, line);
    read_number(small, 0, header.window_attr, typed);
    small.close();
  }
  const uint32_t position = GotoTarget(*area, typed.text());
  if (position) SetReadingPosition(*area, position);
}
