#pragma once
// Deleting one message of an area with the reply links around it repaired:
// the message it answers takes the deleted message's first reply as its
// own, and that reply answers the message the deleted one answered. The
// reading position moves off the message first when it stands on it.
// Used by the delete commands, the message maker (the answered message
// after a reply), the twit filter and the imports.
//
// The delete command works on the marked messages or the current one. A
// marked delete runs under a progress meter with the area locked; Esc
// stops it after the current message (what was deleted stays deleted and
// the marks stay); an unsent message that was not received yet is shown
// and asked about first, until the user answers "don't ask" once.

#include <cstdint>

class Area;
struct MsgRecord;

// Deletes the message whose number msg holds from the open area. direction
// -1 moves a reading position that stands on it backwards, any other value
// forwards (or back at the end). Afterwards msg.msgno is the number of the
// message now at the reading position, 0 when there is none; msg carries
// the DEL attribute. A message number of 0 does nothing.
void DeleteMsg(Area& area, MsgRecord& msg, int direction);
// DeleteMsg in the reader's current reading direction (the message maker's
// delete of the answered message).
void DeleteInReadingDirection(Area& area, MsgRecord& msg);

// The delete command's body on the open area: the marked messages (when
// the area has some and the user chooses them) or message, the reader's
// current one. The last navigation direction moves the reading position.
void DelMsgs(Area& area, MsgRecord& message);
// Reader command 0xFF4F: DelMsgs on the current area and the reader's
// message when the area has messages.
void DelMsgsCmd();
// The twit filter's kill: the current message deleted without a question.
void TwitDeleteMsg(MsgRecord& message);
