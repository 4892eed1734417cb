// Opening, closing, suspending an area, and keeping its unread count and
// new-mail mark current.

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/tracked_alloc.h"

// Moves an area between closed, open and suspended, and refreshes its unread state after opening,
// closing and scanning. OpenArea makes the context on first use and hands the driver the area's
// number and personal-mail lists before open runs; CloseArea frees the context again. Suspend and
// resume reach the driver only while its open count is above zero.
void OpenArea(Area& area) {
  YTRACK("OpenArea");
  if (!area.driver) return;
  if (!area.context) {
    area.context = YCALLOC(AreaContext, 1);
    InitAreaContext(area);
  }
  area.driver->msgnos = &area.msgnos;
  area.driver->pmlist = &area.pmlist;
  area.driver->open();
  area.state |= kAreaScanned;
  UpdateAreaUnread(area);
}

void CloseArea(Area& area) {
  YTRACK("CloseArea");
  if (!area.driver) return;
  ymo_area& d = *area.driver;
  if (area.state & kAreaSelection) {
    d.lastread_index = static_cast<uint32_t>(area.msgnos.PositionOf(d.lastread_msgno));
    area.state &= static_cast<uint8_t>(~kAreaSelection);
  }
  area.pmlist.Clear();
  area.pmlist.count_mirror = 0;
  area.state &= static_cast<uint8_t>(~kAreaMarkedStepping);
  d.close();
  UpdateAreaUnread(area);
  if (area.context) YFREE(area.context);
  area.context = nullptr;
}

void SuspendArea(Area& area) {
  if (area.driver && area.driver->open_count > 0) area.driver->suspend();
}

void ResumeArea(Area& area) {
  if (area.driver && area.driver->open_count > 0) area.driver->resume();
}

void UpdateAreaUnread(Area& area) {
  if (!(area.state & kAreaScanned)) return;
  int32_t unread = area.unread();
  // The first count becomes its own baseline, so it never shows as a change. After that 3 followed
  // by 5 sets the changed flag, and another 5 clears it. Bit 0 of marks is mark set 0, kept in
  // step with unread being nonzero.
  if (!(area.state & kAreaUnreadKnown)) {
    area.last_unread = unread;
    area.state |= kAreaUnreadKnown;
  }
  if (unread != area.last_unread)
    area.state |= kAreaUnreadChanged;
  else
    area.state &= static_cast<uint8_t>(~kAreaUnreadChanged);
  area.last_unread = unread;
  if (unread != 0)
    area.marks |= 1;
  else
    area.marks &= static_cast<uint16_t>(~1u);
}

void MarkAreaScanned(Area& area) {
  if (msgbase_settings.verbose) YLOG("- Scan: %s", area.echoid());
  area.state |= kAreaScanned;
  UpdateAreaUnread(area);
}
