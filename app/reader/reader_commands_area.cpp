// The reader's area commands: stepping to the next or previous area, the
// area picker (also behind the end-of-area question) and leaving the
// reader with or without the quit question.

#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/keys/command_ids.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/core/run_options.h"
#include "app/scan/current_area.h"
#include "app/screens/arealist.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "yall/menubuild.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

bool is_open(const Area& area) { return area.driver && area.driver->open_count > 0; }

void close_current() {
  Area* area = CurrentArea();
  if (area && is_open(*area)) CloseArea(*area);
}

// Steps through the list from the current area to the nearest area that
// is not a separator; -1 when there is none before the end.
int neighbour_index(int direction) {
  const int count = static_cast<int>(g_area_catalog->count);
  for (int i = AreaIndexById(CurrentAreaNumber()) + direction; i >= 0 && i < count; i += direction)
    if (!g_area_catalog->areas[i]->is_separator()) return i;
  return -1;
}

// The first area after the current one, wrapping, with unread mail as of
// its last refresh; -1 when the walk comes back to the current area.
int next_unread_index() {
  const int count = static_cast<int>(g_area_catalog->count);
  const int here = AreaIndexById(CurrentAreaNumber());
  for (int step = 1; step <= count; ++step) {
    const int i = (here + step) % count;
    if (i == here) break;
    const Area& a = *g_area_catalog->areas[i];
    if (!a.is_separator() && a.last_unread != 0) return i;
  }
  return -1;
}

void step_area(int direction) {
  HexViewOff();
  close_current();
  const int index = neighbour_index(direction);
  if (index >= 0) {
    SelectAreaByIndex(*g_area_catalog, index);
    reader_state().reading_area = CurrentAreaNumber();
  } else {
    PlaySoundForEvent(kEventEndOfMsgs);
  }
  Area* area = CurrentArea();
  if (!area) return;
  OpenArea(*area);
  LoadAreaContext(*area, kComposeReading);
  area->bookmark = ReadingNumber(*area);
  if (area->pmlist.count > 0) {
    area->state &= static_cast<uint8_t>(~kAreaSelection);
    // The record still holds the old area's message: the reading mode
    // looks at the message at the new area's position.
    MsgRecord* msg = reader_state().msg;
    if (msg) {
      msg->msgno = ReadingNumber(*area);
      ToggleReadingMode(*area, *msg);
    }
  }
}

}  // namespace

void HexViewOff() {
  Area* area = CurrentArea();
  if (area && area->driver) area->driver->attributes.clear(kAttrHex);
}

void NextAreaCmd() { step_area(1); }

void PrevAreaCmd() { step_area(-1); }

void SwitchAreaCmd(bool next_unread) {
  HexViewOff();
  close_current();
  int32_t chosen = -1;
  if (next_unread) {
    const int index = next_unread_index();
    if (index >= 0) chosen = static_cast<int32_t>(AreaIdByIndex(index));
  }
  if (!next_unread || chosen < 0) {
    uint32_t number = CurrentAreaNumber();
    const int32_t picked = PickArea(LangText(LangId::PICKNEWAREA), 0, &number);
    if (picked != -1) chosen = picked;
  }
  // The copy: sorting writes the sort order it was given back.
  const std::string spec = g_area_catalog->sortspec;
  SortAreas(spec.c_str());
  reader_state().leave_area = true;
  if (keyboard_state.quit) return LeaveReader();

  const uint32_t number = chosen >= 0 ? static_cast<uint32_t>(chosen) : CurrentAreaNumber();
  if (SetCurrentAreaById(number) < 0) return;
  reader_state().reading_area = number;
  Area& area = *CurrentArea();
  copy_bounded(run_options().startup_area, area.echoid(), sizeof run_options().startup_area);
  LoadAreaContext(area, kComposeReading);
  if (area.context && area.context->msglist_first) StuffKey(cmd::READERLISTMESSAGES);
}

void LeaveReader() {
  HexViewOff();
  reader_state().leave_area = true;
  reader_state().quit = true;
}

void QuitCmd() {
  HexViewOff();
  MenuBuilder menu;
  const bool yes = AskQuit(menu) != 0;
  reader_state().leave_area = yes;
  reader_state().quit = yes;
}
