#pragma once
// Deleting one message of an area with the reply links around it repaired:
// the message it answers takes the deleted message's first reply as its
// own, and that reply answers the message the deleted one answered. The
// reading position moves off the message first when it stands on it.
// Used by the delete commands, the message maker (the answered message
// after a reply) and the imports.

#include <cstdint>

class Area;
struct MsgRecord;

// Deletes the message whose number msg holds from the open area. direction
// -1 moves a reading position that stands on it backwards, any other value
// forwards (or back at the end). Afterwards msg.msgno is the number of the
// message now at the reading position, 0 when there is none; msg carries
// the DEL attribute. A message number of 0 does nothing.
void DeleteMsg(Area& area, MsgRecord& msg, int direction);
