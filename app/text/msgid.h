#pragma once
// Where FTN and Internet mail meet: the FTN form of an RFC 822 Message-ID
// for the MSGID and REPLY control lines, the choice of the target area of
// an Internet message by the configured mailing-list rows, and the test of
// a header line's name that the SOUP reader makes on every line.
//
// Mailing-list rows (ConfigRecord::mailing_lists) come in two kinds. A
// MAILLISTAREA row (kind 0: echo id, list name, address) routes by the
// name a sender, Sender or X-Mailing-List header gives; a MAILINGLISTNAMED
// row (kind 1: echo id, address, then the rest of the line) holds a search
// expression instead. In both the text that routes is the row's second
// field, stored in MailingListEntry::list_address; the third field
// (list_name) is the list's posting address, which routing never reads.

#include <cstddef>
#include <cstdint>

class Area;
struct MsgRecord;

// Writes 0x01, kludge_name, ": " and the FTN form of message_id into out
// (size bytes, always terminated unless size is 0) and returns out.
//  - "<MSGID_..." (any case) is an FTN identifier encoded for the Internet:
//    up to the '@', "=XY" gives the byte of the two hexadecimal digits and
//    '_' a blank; an '=' without two characters behind it ends the value.
//    Bytes below 0x20, decoded or not, are dropped, so that a crafted
//    "=0D" or "=01" cannot split the control line or start another.
//  - Anything else is copied without its bytes below 0x20 (in double
//    quotes, inner quotes doubled, when it holds a blank), then a blank
//    and "%08lx" of the CRC-32 of the whole Message-ID followed by the
//    upper-cased echo id, so that the same Message-ID gives another serial
//    in every area.
// Null texts count as empty.
char* MessageIdToKludge(const char* message_id, char* out, const char* echo_id, const char* kludge_name,
                        size_t size);

// The area numbers that mailing-list rows choose for an Internet message
// arriving in current, or fallback. Only an e-mail area routes (a null
// current is no e-mail area); rows are tried in configured order, and a
// row whose echo id names no area is passed over.
//  - ByName: the first kind-0 row whose list name equals name ignoring case.
//  - BySpec: the first kind-1 row whose expression chooses msg: the
//    message search's decisive pass (MatchSearchSpec, search_spec.h) with
//    the sender, recipient, subject and body as the default fields, the
//    expression's negation as a whole applied.
uint32_t AreaByNewsgroupName(const Area* current, const char* name, uint32_t fallback);
uint32_t AreaByNewsgroupSpec(const Area* current, MsgRecord& msg, uint32_t fallback);

// When cursor's text begins with name (ignoring case, over the name's full
// length), moves cursor to the first character after it that is neither a
// blank nor a control character and returns true; otherwise false, and
// cursor is left.
bool MatchHeaderName(const char*& cursor, const char* name);
bool MatchHeaderName(char*& cursor, const char* name);
