// Deleting one message and repairing the reply links of its neighbours.

#include "app/compose/delete_msg.h"

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/reader/position.h"
#include "app/text/message_io.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// The tosser rescans a one-file-per-message netmail directory when its
// netmail semaphore is touched (the semaphore names resolve against
// AREAPATH).
void touch_netmail_semaphore() {
  if (!g_config || !g_config->sem_netmail[0]) return;
  char sem[kPathBufSize];
  if (join_path(sem, g_config->area_dir, g_config->sem_netmail, sizeof sem)) touch_file(sem);
}

// A reply link that points at a message of the area, else 0.
uint32_t link_in_area(const Area& area, uint32_t number) {
  return number && area.msgnos.PositionOf(number) ? number : 0;
}

// Where the reading position goes when it stands on the message deleted.
uint32_t moved_position(uint32_t p, uint32_t n, int direction) {
  if (direction == -1) {
    if (p > 1) return p - 1;
    return n >= 2 ? 2 : 0;
  }
  if (p + 1 <= n) return p + 1;
  return p > 1 ? p - 1 : 0;
}

}  // namespace

void DeleteMsg(Area& area, MsgRecord& msg, int direction) {
  YTRACK("DeleteMsg");
  if (!msg.msgno || !area.driver) return;
  ymo_area& d = *area.driver;
  MsgRecord* parent_rec = NewMsgRecord();
  MsgRecord* child_rec = NewMsgRecord();

  uint32_t s = ReadingNumber(area);
  if (s == msg.msgno) {
    const uint32_t n = area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0;
    const uint32_t p = moved_position(d.lastread_index, n, direction);
    s = area.msgnos.NumberAt(static_cast<int32_t>(p));
  }

  uint32_t parent = link_in_area(area, msg.reply_to);
  const uint32_t child = link_in_area(area, msg.reply_first);
  if (parent && !ReadMessageHeader(area, *parent_rec, parent)) parent_rec->reply_first = 0;
  if (child && !ReadMessageHeader(area, *child_rec, child)) child_rec->reply_to = 0;

  if (parent && parent_rec->reply_first == msg.msgno) {
    parent_rec->reply_first = child;
    SaveMessageHeader(area, kSaveChanged, *parent_rec);
  } else {
    parent = 0;
  }
  if (child && child_rec->reply_to == msg.msgno) {
    child_rec->reply_to = parent;
    SaveMessageHeader(area, kSaveChanged, *child_rec);
  }

  msg.attr.set(kAttrDel);
  d.del_msg(msg);
  if ((d.type & kAreaNet) && (d.format & (kFormatOpus | kFormatFts))) touch_netmail_semaphore();

  area.msgnos.RemoveNumber(msg.msgno);
  SetReadingPosition(area, static_cast<uint32_t>(area.msgnos.PositionOf(s)));
  msg.msgno = s;
  UpdateAreaUnread(area);

  FreeMsgRecord(parent_rec);
  FreeMsgRecord(child_rec);
}
