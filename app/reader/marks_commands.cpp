// The reader's marking commands on its current area and message.

#include "app/area/area.h"
#include "app/reader/marks.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "ymb3/msgrecord.h"

namespace {

bool has_messages(const Area& area) { return area.msgnos.count > 0; }

}  // namespace

// The reader loads the message at the reading position again afterwards:
// the header then shows the marks as they are now.
void MarkMsgsCmd() {
  Area& area = *CurrentArea();
  if (has_messages(area)) MarkMsgs(area, *reader_state().msg);
}

void ToggleMarkCmd() {
  const MsgRecord& msg = *reader_state().msg;
  FlipMark(*CurrentArea(), msg.msgno);
  reading_state().repaint = true;
}
