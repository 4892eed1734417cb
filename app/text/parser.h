#pragma once
// The message text parser: the raw text of a message, as a driver delivers
// it (lines ended by CR, control lines first, SEEN-BY and PATH last, in the
// area's character set), becomes the record's list of MsgLine records
// (ymb3/msgline.h) that the viewer draws and the editor edits, and the
// array of the lines that the display switches let through.
//
// On the way the text is wrapped to a width, control lines and RFC header
// lines are recognised (kludges.h), quotes get their prefix and colour, the
// character set is chosen from the message's own declarations and every
// character is translated (charset.h), wrapped paragraphs and quotes are
// re-flowed, and the tagline, tearline, origin and SEEN-BY lines and an
// e-mail or news signature are marked, with the tagline, tearline and
// origin texts and the origin address stored in the record.
//
// The area passed is the one the message belongs to; it gives the area
// type, the hex-dump view and, through its context while it is open
// (app/area/area_context.h), the import character set and the switches
// (else the configuration's defaults stand in). A null area has none of
// these: no hex view, no import set, the configuration's switches.
//
// Raw mode: the message's TOU attribute is clear. The text then comes
// straight from the base: character-set declarations are acted upon,
// control-line values are stored and the own-message marker (kludges.h) is
// reset and set. A caller that reparses a text already in internal form
// sets TOU around the call.

#include <cstdint>

class Area;
struct MsgRecord;

// Stores the signed width in msg.wrap_width and runs BuildLineList. The
// callers pass the reader's text width (message loading, getvalue 1), the
// composition or editor width, or the negated quote width when a message
// is parsed for quoting: a negative width asks for re-flow (paragraphs
// broken at the width take in the lines that follow them) at its absolute
// value.
void ParseMessageText(Area* area, MsgRecord& msg, int width, int getvalue);

// Rebuilds msg.lines and the visible-line array from msg.txt. In an area
// shown as a hex dump, the driver's header dump and a hex dump of the text
// (offsets from 190 in the one-file-per-message formats, whose header is
// that long) replace the parse. getvalue non-zero also decodes the real and
// stored names and, unless the message is a file request, attach or update
// request, the subject at the translation level in force at the end.
//
// The soft CR 0x8D of a quote line is turned into a CR in msg.txt itself.
// A line that would outgrow the line buffer (width + 512 bytes) is the
// Pointer fatal exit; nothing is written past the buffer.
void BuildLineList(Area* area, MsgRecord& msg, int width, int getvalue);

// Walks the list from its last line up and marks control lines (classified
// with the values stored when raw), "AREA:" lines, the tagline, the
// tearline, the origin with its remainder line, SEEN-BY lines and, in
// e-mail and news areas, the signature; stores the tagline, tearline and
// origin texts (emptied when there is no such line). With raw non-zero it
// also resets the own-message marker, sets it for a tearline that names
// this program, and completes the origin address from the origin line (or
// the MSGID) and the zones from the area's address.
void MarkLineRoles(Area* area, MsgRecord& msg, int raw);

// Rebuilds msg.visible (null-terminated) and msg.visible_count. Each switch
// is 0 or 1, or -1 for the area's setting: control lines (LineKludge) show
// with show_kludges, unrecognised lines (LineHidden) with show_hidden, quote
// lines with show_quotes; without it every run of quote lines of one prefix
// shows only its first line that holds a letter and the letterless lines
// right after it. With the blank-line switch (QUOTESPACE) an empty line is
// inserted into the list between quotes and text; with the message's POS
// attribute "@position" is taken out of the text lines (LinePosition).
void BuildVisibleLines(Area* area, MsgRecord& msg, int show_hidden, int show_kludges, int show_quotes);

// True when current, with blanks, tabs, CR, LF, VT, FF and soft CRs left
// out, is a beginning of next treated the same way; an empty current is a
// beginning of anything.
bool SameQuotePrefix(const char* next, const char* current);

// True when a tearline's text names this program: one of its identifiers
// ("Yelvar", or " YLV ", " YLV2 " and the other platform words as whole
// words) occurs in it, case ignored.
bool NamesOwnProgram(const char* tearline);

// The area whose message is being parsed, null outside a parse.
Area* ParsingArea();
