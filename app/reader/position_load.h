#pragma once
// Loading the message at the reading position (position.h) for the reader,
// classified as addressed to or written by the user, with the first-reading
// stamp and the receipt request; and the twit filter that the reader asks
// about every message it shows.

#include <cstdint>

class Area;
struct MsgRecord;

// Reads the message at the reading position (ReadMessage at wrap_width,
// message_io.h); a message that cannot be read shows as an empty text.
// Unless the area is shown as a hex dump it is classified against the
// configured user names:
//  - TOU (addressed to the user): the destination matches an entry's
//    address pattern and the entry's name equals (case ignored) the real to
//    name of an Internet header, or the recipient name when there is none;
//    an entry whose pattern leaves the net open ("*") counts in a netmail
//    area only for a message to one of the own addresses. The user's
//    Internet address equal to the recipient name or the Internet To
//    address counts as well.
//  - FMU (written by the user): the origin and the sender name field.
// A message to the user sets reading_state().to_you to 1, or to 2 when it
// was not received yet: it is then stamped received now and its header
// saved (UPD set during the save), and in a netmail area a receipt request
// (CFM or RRQ) sets reading_state().receipt_due. The times-read counter
// goes up by one, its former value kept as timesread_before. Always true.
bool LoadMessage(Area& area, MsgRecord& msg, int wrap_width);

// The classification of LoadMessage alone: sets TOU and FMU as described.
void ClassifyPersonal(const Area& area, MsgRecord& msg);

// The twit actions.
enum TwitAction : int {
  kTwitNone = 0,  // no twit name or subject matches
  kTwitShow = 1,
  kTwitBlank = 2,
  kTwitSkip = 3,
  kTwitKill = 5,
};

// Whether the message comes from a twit: the first twit name whose address
// pattern matches the origin and whose name (empty: any) matches the
// sender (the real from name when there is one, else the sender field) as
// a "*"/"?" pattern, case ignored; with the recipient-twit switch
// (TWITADDRESSES) also the destination and recipient, which sets to_flag;
// failing those the first non-empty twit subject found in the subject (case
// ignored), which sets subject_flag. A match gives the area's twit mode as
// an action: 1 show, 2 blank, 3 skip (shown when addressed to the user),
// 4 ignore and skip (skip), 5 kill; other modes show.
int TwitCheck(const Area& area, const MsgRecord& msg, bool& to_flag, bool& subject_flag);
