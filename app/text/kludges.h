#pragma once
// Recognition of the machine-readable lines of a message text: FTN control
// lines (a 0x01, a name such as "MSGID" and its value) and, in e-mail and
// news areas, RFC 822 header lines ("Subject: ..."). A line is recognised
// by its name through the tables of kludge_tables.h; the text parser learns
// what kind of line it is, and, when values are asked for, the line's value
// goes into the message record (addresses, identifiers, names, subject,
// date). The header-text helpers that other parts use on their own are in
// kludges_header.h.
//
// Every copy into a record field is cut to the field's room; a missing
// value (the name ends the line) is the empty text; numbers that do not
// parse give 0 (points). Nothing here fails: names found in no table end
// as the small results of ClassifyControlLine, which the caller acts upon.

#include <cstddef>
#include <cstdint>

#include "app/text/kludge_tables.h"

struct MsgLine;
struct MsgRecord;

// The own-message marker: a blank normally, kOwnMessageMark after a
// message that this program wrote has been recognised (its PID,
// X-Mailreader or X-Newsreader names the program). The text parser resets
// it to a blank when it marks the lines of a message read from the base;
// other screens show it beside the message.
constexpr char kOwnMessageMark = static_cast<char>(253);
extern char own_message_marker;

// Classifies one line. text is the line's text behind its leading 0x01, or
// the whole line for a line of an RFC header block; mask selects the tables
// (kKludgeTableCore, ...; the text parser passes kKludgeTableMask for 0x01
// lines and kKludgeTableRfc for the lines of an RFC header block); getvalue
// non-zero asks for values to be stored. line may be null (no bits set).
//  1. A text beginning with "RFC" (any case) whose fourth character exists
//     and is not ':' has its name start behind "RFC", and behind the fourth
//     character too when that is not a letter ("RFC-Date" is Date).
//  2. The name ends at the first blank, ':' or end of the text (the stop
//     character), scanning from the first character of the text; when that
//     lies before the name's start ("RFC Date: x") the whole rest of the
//     text is the name, which matches no row. An empty name gives 0.
//  3. The selected tables are searched in order; on a hit the value starts
//     behind the stop character with all further characters below '!'
//     skipped, the line gets LineKludge, the value goes to StoreFtnKludge or
//     StoreRfcHeader, and the row's identifier is returned.
//  4. Otherwise: a name beginning with a configured kludge prefix
//     (EXTRACONTROLNAME, case ignored) gives LineKludge and kKludgePrefix;
//     then, on a line still without LineKludge and with kKludgeTableRfc in
//     the mask, a name beginning with "X-" or "Resent-" (case ignored) and
//     stopped by ':' gives LineKludge and kKludgeRfcExtension.
//  5. A line that has LineKludge now (also from before the call) returns
//     the result of these steps (0 when none gave one); any other line
//     kKludgeUnknown when the stop was ':', else kKludgeNone.
// The text is not changed, except where a Reply-To header says so
// (StoreRfcHeader).
uint32_t ClassifyControlLine(MsgRecord& msg, MsgLine* line, char* text, int getvalue, uint32_t mask);

// Set the line's kind bit for the identifier (also without getvalue) and,
// with getvalue, store the value; I51 and Reply-To act without getvalue as
// well. 1 for an identifier of their tables (core, further FTN and other
// control lines for the first; the RFC headers for the second), 0 for any
// other (nothing done). line may be null.
//
// Control lines (joined: with the continuation lines of a wrapped line,
// blanks between them, see JoinWrappedValue):
//   AREA      KindArea; the message's area_echoid refers to the echo id of
//             the known area it names (case ignored), if any
//   INTL      KindIntl; "dest orig" (zone:net/node, each word up to 203
//             characters) parsed over the destination and origin
//             addresses, points kept; a missing word changes nothing
//   FMPT TOPT KindFmpt/KindTopt; origin/destination point
//   MSGID     KindMsgId; joined into msgid, msgid_addr set from it and its
//             domain into orig_domain
//   REPLY     KindReply; joined into reply
//   SEEN-BY PATH CHARSET CHRS   their kind bits only
//   I51       KindCharset; the I51 flag set
//   DOMAIN    "dest-domain dest orig-domain orig": domains into the domain
//             fields (a missing word keeps it), addresses set (a missing
//             word gives a zero address)
//   ENCLFILE  into the subject
//   FLAGS     KindFlags; every attribute named in it added (none cleared)
//   FWDFROM FWDTO FWDSUBJ FWDAREA FWDMSGID  KindForward; into the field
//   FWDORIG FWDDEST  KindForward; the forwarding address set from it
//   MSGTO DESTADDR   the destination set from it, its domain into dest_domain
//   PID       KindPid; into pid; naming "Yelvar" or "YLV" (case ignored) sets
//             own_message_marker to kOwnMessageMark
//   REPLYADDR REPLYTO GIF  KindReplyAddr/KindReplyTo/KindGif; into the field
//   every other row: nothing
int StoreFtnKludge(MsgRecord& msg, MsgLine* line, uint32_t id, char* value, int getvalue);
// RFC headers (kind bit KindRfcHeader unless said otherwise):
//   From:      joined, decoded (DecodeHeaderField at the message's
//              charset_level) into raw_from; its address part into from_addr
//              and its name part into realby, each only when not empty
//   To X-To    joined into raw_to; address into to_addr, name into realto,
//              each only when not empty
//   Cc Bcc     joined, appended to cc/bcc after ", " when not empty
//   Reply-To   (also without getvalue) joined and split; a non-empty address
//              into replyto_addr. An unjoined value is the line's own text,
//              which thereby loses what stands after its last '>'
//   Subject    joined into the subject, unless the message has ATT
//   Date       ParseRfcDate
//   Message-ID joined without blanks, replaces message_id; its FTN form
//              (MessageIdToKludge, msgid.h, for the echo id of the area
//              being parsed, "" outside a parse, and "MSGID") becomes the
//              MSGID text
//   In-Reply-To References  joined, replace in_reply_to/references
//   Organization  into organization;  X-FTN-To  into realto
//   X-Mailreader X-Newsreader  as PID
//   Content-Transfer-Encoding Content-Type MIME-Version Newsgroups Sender
//   X-Charset X-Char-Esc  the kind bit only
//   every other row, "From " envelope lines included: nothing, no kind bit
int StoreRfcHeader(MsgRecord& msg, MsgLine* line, uint32_t id, char* value, int getvalue);

// For a line with LineWrapped: a new tracked text of value followed by the
// full texts of the continuation lines (each following line while the line
// before it has LineWrapped); with blank non-zero a blank goes between two
// pieces unless the text so far ends in one. Null for a line without
// LineWrapped (and for null). The caller frees the result (YFREE).
char* JoinWrappedValue(const MsgLine* line, const char* value, int blank);

