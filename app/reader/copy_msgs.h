#pragma once
// The reader's copy, move and forward command. Copy and move put the marked
// messages, or the current one, into another area (or the same one) as new
// messages: the raw record as stored, without its reply links, with an
// AREA line naming the source area when the target's setting asks for one
// in an echo area, and marked scanned (SCN) when a local sent message
// reaches a Squish area from another format, so that the Squish tosser does
// not send it again. A move deletes each source message, its reply links
// repaired, only after its copy was stored; an unsent message that was not
// received is shown and asked about first (no: copied, not moved). Esc
// between messages stops the batch; what was done stays. Forward composes
// a new message in the target around the current one (the message maker's
// forward mode), with or without the FWD control lines.
//
// The target is the source area's copy target (for a forward its reply
// area) when it names an area of the list, else the current area, shown
// under the bar of the area picker unless the copy-without-picker switch is
// on. A read-only target is written to only after the question.

struct MsgRecord;

// The command's body; message is the reader's record.
void CopyMsgs(MsgRecord& message);
// Reader command 0xFF4D: CopyMsgs with the reading position held on the
// current message's number (after a move: on the message that took its
// place), the hex-dump view switched off.
void CopyMsgsCmd();
