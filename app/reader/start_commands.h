#pragma once
// The reader commands that start a message: change the current message,
// write a new one, answer a confirmation-receipt request, reply,
// quote-reply and comment, and quote-reply or comment in another area.
// They decide whether and where a message is composed and hand over to the
// message maker (app/compose/maker.h) with the reader's current message
// (reader_state().msg) as the message answered.
//
// Answers go to the current area, except that with the area's
// answer-in-AREA switch on (REPLYFOLLOWSAREALINE) a message whose AREA line
// names a known area is answered there, as a quote-reply or comment, without
// the picker. The other-area commands offer the area picker with a computed
// area under the bar: the message's forwarded area, else its AREA line's
// area, else the area's reply area, else the current one. A redirected
// answer never leads into a second redirection.
//
// A handler that composes leaves the repaint flag clear, so the reader
// reads the message at the reading position again and shows the reply links
// just stored; one refused by a question sets it. Every handler switches
// the hex-dump view off before it composes.

#include <cstdint>

class Area;
struct MsgRecord;

// Reader commands 0xFF46, 0xFF77, 0xFF7B, 0xFF7A, 0xFF4C, 0xFF6E, 0xFF6D.
void ChangeMsg();
void NewMsg();
void ReplyMsg();
void QuoteMsg();
void CommentMsg();
void QuoteMsgInArea();
void CommentMsgInArea();

// Run by the reader before the next command while a receipt is due: asks
// (by the receipt mode) and writes the confirmation receipt in net areas.
void ConfirmReceipt();

// Whether msg is the user's own by the configured user names (name and
// address, a wildcard net checked against the AKAs in net areas).
bool IsOwnMessage(const Area& area, const MsgRecord& msg);
