// Moving the reading position: next and previous with the end-of-area
// question, first and last, the unread search, the bookmark, the reading
// modes and the step through their lists. The reply links are followed in
// position_replies.cpp.

#include "app/reader/position.h"

#include "app/area/area.h"
#include "app/text/message_io.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "ymb3/msgrecord.h"

namespace {

bool reading_personal(const Area& area) { return area.state & kAreaSelection; }
bool reading_marked(const Area& area) { return area.state & kAreaMarkedStepping; }
bool in_reading_mode(const Area& area) { return reading_personal(area) || reading_marked(area); }

const YTag& reading_list(const Area& area) { return reading_personal(area) ? area.pmlist : area.marked; }

uint32_t position_count(const Area& area) { return area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0; }

void cannot_move() {
  PlayErrorSound();
  reading_state().repaint = true;
}

// The end of the area (or of the reading list) in the direction of the
// step: " Goto Next Area? " answered no (or Esc), yes (the area selection
// screen) or the next area with unread mail.
StepOutcome at_the_end(Area& area, const MsgRecord& current) {
  MenuBuilder menu;
  const int answer = AskNextArea(menu);
  if (answer != 1 && answer != 2) {
    reading_state().repaint = true;
    return kStepStays;
  }
  if (!in_reading_mode(area) && reading_state().direction < 0 && area.driver &&
      area.msgnos.PositionOf(current.msgno) == 1)
    SetReadingPosition(area, 0);
  return answer == 2 ? kStepNextUnreadArea : kStepAreaSelection;
}

StepOutcome step_message(Area& area, const MsgRecord& current, int direction) {
  reading_state().direction = direction;
  if (in_reading_mode(area)) {
    if (GotoMarked(area, direction, current)) return kStepMoved;
  } else if (StepPosition(area, direction)) {
    return kStepMoved;
  }
  return at_the_end(area, current);
}

// The first (last) number of a list as a position of the area; the list
// being empty, the area's first (last).
uint32_t end_of(const Area& area, const YTag& list, bool first) {
  if (list.count <= 0) return first ? (position_count(area) ? 1 : 0) : position_count(area);
  return static_cast<uint32_t>(area.msgnos.PositionOf(list.NumberAt(first ? 1 : list.count)));
}

void find_unread(Area& area, int direction) {
  YTRACK("FindUnread");
  reading_state().direction = direction;
  if (!area.driver) return cannot_move();
  ShowWaitWindow(" Wait ");
  MsgRecord* scratch = NewMsgRecord();
  const int64_t count = position_count(area);
  uint32_t found = 0;
  for (int64_t p = static_cast<int64_t>(area.driver->lastread_index) + direction; p >= 1 && p <= count;
       p += direction) {
    if (!ReadMessageHeader(area, *scratch, area.msgnos.NumberAt(static_cast<int32_t>(p)))) continue;
    if (scratch->timesread == 0) {
      found = static_cast<uint32_t>(p);
      break;
    }
  }
  FreeMsgRecord(scratch);
  ShowWaitWindow(nullptr);
  if (found)
    SetReadingPosition(area, found);
  else
    cannot_move();
}

}  // namespace

ReadingState& reading_state() {
  static ReadingState state;
  return state;
}

void SetReadingPosition(Area& area, uint32_t position) {
  if (!area.driver) return;
  area.driver->lastread_index = position;
  if (!reading_personal(area)) area.driver->lastread_msgno = area.msgnos.NumberAt(static_cast<int32_t>(position));
}

uint32_t ReadingNumber(const Area& area) {
  return area.driver ? area.msgnos.NumberAt(static_cast<int32_t>(area.driver->lastread_index)) : 0;
}

uint32_t StepPosition(Area& area, int direction) {
  if (!area.driver) return 0;
  const uint32_t position = area.driver->lastread_index;
  uint32_t next = 0;
  if (direction > 0 && position < position_count(area)) next = position + 1;
  if (direction < 0 && position > 1) next = position - 1;
  if (next) SetReadingPosition(area, next);
  return next;
}

StepOutcome NextMessage(Area& area, const MsgRecord& current) { return step_message(area, current, 1); }

StepOutcome PrevMessage(Area& area, const MsgRecord& current) { return step_message(area, current, -1); }

void FirstMessage(Area& area) {
  reading_state().direction = 1;
  const YTag empty;
  SetReadingPosition(area, end_of(area, in_reading_mode(area) ? reading_list(area) : empty, true));
}

void LastMessage(Area& area) {
  reading_state().direction = -1;
  const YTag empty;
  SetReadingPosition(area, end_of(area, in_reading_mode(area) ? reading_list(area) : empty, false));
}

void NextUnread(Area& area) { find_unread(area, 1); }

void PrevUnread(Area& area) { find_unread(area, -1); }

void GotoBookmark(Area& area) {
  const uint32_t position = area.bookmark ? static_cast<uint32_t>(area.msgnos.PositionOf(area.bookmark)) : 0;
  if (!position) return cannot_move();
  area.bookmark = ReadingNumber(area);
  SetReadingPosition(area, position);
}

void ToggleReadingMode(Area& area, const MsgRecord& current) {
  bool switched_on = false;
  if (area.pmlist.count > 0) {
    if (reading_personal(area)) {
      area.state &= static_cast<uint8_t>(~kAreaSelection);
    } else {
      // The true last-read message, for when the area is closed.
      if (area.driver) area.driver->lastread_msgno = ReadingNumber(area);
      area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
      area.state |= kAreaSelection;
      switched_on = true;
    }
  } else if (area.marked.count > 0) {
    area.state ^= kAreaMarkedStepping;
    switched_on = reading_marked(area);
  } else if (reading_marked(area)) {
    area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
  } else {
    reading_state().repaint = true;
    return;
  }
  if (switched_on && reading_list(area).PositionOf(current.msgno) == 0)
    GotoMarked(area, reading_state().direction, current);
}

bool GotoMarked(Area& area, int direction, const MsgRecord& current) {
  const YTag& list = reading_list(area);
  if (list.count <= 0) return false;
  const uint32_t number = current.msgno;
  uint32_t chosen = 0;
  bool moved = true;
  if (direction == 1) {
    if (list.NumberAt(list.count) == number) {
      chosen = number;
      moved = false;
    } else {
      chosen = list.NumberAt(list.count);
      for (int32_t i = 1; i <= list.count; ++i)
        if (list.NumberAt(i) > number) {
          chosen = list.NumberAt(i);
          break;
        }
    }
  } else {
    if (list.NumberAt(1) == number) {
      chosen = number;
      moved = false;
    } else {
      chosen = list.NumberAt(1);
      for (int32_t i = list.count; i >= 1; --i)
        if (list.NumberAt(i) < number) {
          chosen = list.NumberAt(i);
          break;
        }
    }
  }
  SetReadingPosition(area, static_cast<uint32_t>(area.msgnos.PositionOf(chosen)));
  return moved;
}
