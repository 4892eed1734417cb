#pragma once
// The control information of a message about to be saved. Before a save
// the lines that this program writes itself (routing, points, flags,
// identifiers, program identification, character set, picture, forwarding
// data and, in e-mail and news areas, the RFC header block) are taken out
// of the message's line list and written afresh at its top from the
// message's fields, in the order mail processors expect. Lines of no known
// kind (text and foreign control lines) are never touched, so a message can
// be saved any number of times.
//
// Every FTN control line written here starts with 0x01 in its line text;
// the RFC header lines start with 0x01 too unless the area writes its
// header block plain (AreaContext::rfc_headers_plain). The lines are
// LineKludge | LineHardEnd lines with their KludgeKind bit set.
//
// The area passed is the area the message is saved in; it must be open
// (its AreaContext present).

#include <cstddef>
#include <cstdint>
#include <string>

class Area;
struct MsgLine;
struct MsgRecord;

// Whether the FWD... lines of a forwarded message are written: on at
// start-up; the forward command sets it from the area's setting or the
// user's answer.
extern bool write_forward_kludges;

// The serial of a new message identifier (msgid_serial.cpp): the local
// time in seconds, or one above the highest serial this system has used
// when that is higher. The highest is kept in kMsgIdSerialFile in the home
// directory, so that runs within one second (or runs that used serials
// ahead of the clock) never repeat one; a tosser's duplicate check would
// drop the second message.
constexpr const char* kMsgIdSerialFile = "yelvar.sn";
uint32_t NextMsgIdSerial();

// Rewrites the control information of msg (mode: the ComposeMode of the
// save). flags_only rewrites only the FLAGS line (the attribute change of
// the reader): it is removed and, in an area of netmail kind, written
// again; every other line stays.
//
// Otherwise every line of the kinds the writer owns is removed (a removed
// line that was wrapped takes its continuation lines with it) - in forward
// mode the old PATH and SEEN-BY lines too, so a forwarded message starts a
// new route; REPLYTO and REPLYADDR lines always stay - and then, at the top:
//   AREA:<echo>       outside netmail, for the known area of an "AREA:" line
//   INTL, TOPT, FMPT  netmail: INTL by the WRITEINTLLINE setting (1 always,
//                     0 never, else when the zones differ; a zone of 0 is
//                     the area's), TOPT for a destination point, FMPT for
//                     an origin point that is no point-net substitution
//   FLAGS             netmail (WriteFlagsLine)
//   MSGID, REPLY      when WRITEMSGIDLINES is on; no MSGID in PCBoard areas.
//                     A new identifier is made every time: from the
//                     Internet from address ("<YLV...@domain>", also made
//                     the Message-ID) in internet areas with RFC Message-IDs
//                     on, else "<origin with domain> <serial>"
//   PID               the short program identification, unless the tearline
//                     text carries the long one (USEPID forces the PID line)
//   CHRS / CHARSET    by USECHRS, for the message's character set ("I51"
//                     gives the line I51, "COMPOSED" none)
//   GIF               for a picture that exists in the picture directory
//   FWD...            forwarding data, while write_forward_kludges is on
//   RFC header lines  e-mail and news areas (InsertRfcHeaderLines)
//   ENC: PGP          netmail whose text starts with a PGP message
//   "To: <REPLYADDR>" netmail outside the internet areas: the gateway's
//                     address line (without 0x01, ending in a CR so that an
//                     empty line follows it in the saved text)
// Every value is written within its own line (OneControlLine), and the
// msgid and reply fields are made one line too: a CR, LF or 0x01 that a
// name, subject, address or identifier from outside carries is a blank.
// The message's msgid, pid and Message-ID fields take the values written.
// Afterwards the visible-line array shows every line (hidden, control and
// quote lines included).
void InsertControlLines(Area& area, int32_t mode, MsgRecord& msg, bool flags_only);

// With the FLAGS switch (CONTROLLINESWITCH) on: the FLAGS line of msg's
// attributes that have no bit of their own in the stored header (IMM DIR
// TFS KFS LOK A/S ZON HUB XMA CFM HIR COV SIG LET FAX, and in Hudson areas
// HLD and FRQ before them), inserted after cursor, which then moves to it.
// Nothing when no such attribute is set.
void WriteFlagsLine(const Area& area, const MsgRecord& msg, MsgLine*& cursor);

// printf into a new line after cursor (a control line of the given kind,
// LineKludge | LineHardEnd); cursor moves to it. The text is stored as
// formatted, made one line by OneControlLine: the caller puts the 0x01 in
// front where it wants one.
MsgLine* InsertControlLine(MsgLine*& cursor, uint32_t kind, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Makes a control or header line text one line of the saved text: every
// CR, LF and 0x01 behind its first character becomes a blank, so a value
// from outside (a name, subject, address or identifier) can neither end
// the line early nor start a control line of its own.
void OneControlLine(std::string& text);

// ---- RFC header lines (ctlinfo_rfc.cpp) ------------------------------------

// The room Rfc2047Encode needs for a text of length characters (a
// character may take three UTF-8 bytes of three characters each).
constexpr size_t Rfc2047EncodedSize(size_t length) { return 9 * length + 18; }

// Encodes a header text (in the local code page 437) for the RFC header
// lines: the part up to and including the last byte below 0x20 or above
// 0x7F is written as one quoted-printable encoded word, opened at the first
// such byte, in the character set its label names: ISO-8859-1
// ("=?iso-8859-1?Q?...?=") when every character of the word has a Latin-1
// form, else UTF-8 ("=?utf-8?Q?...?="), so that a receiver reads the
// characters that were written ("J\x94rg" gives "J=?iso-8859-1?Q?=F6?=rg").
// Inside the word those bytes, blanks, "=", "?" and "_" are "=XX". The rest
// is copied; a text without such a byte is copied unchanged. out must hold
// Rfc2047EncodedSize(strlen(text)) bytes. Returns out.
char* Rfc2047Encode(char* out, const char* text);

// Inserts the RFC header block of an e-mail or news message after cursor
// (which follows the lines): To (X-To in news areas, after the MIME lines),
// From, Newsgroups, Subject, Date, Message-ID, References, In-Reply-To,
// Organization, the MIME lines of a LATIN-1, LATIN1QP or ASCII character
// set, Sender, Reply-To, the MNEMONIC escape lines and X-Mailreader or
// X-Newsreader, each when the message has its value. A plain header block
// is closed by an empty line when text follows it.
void InsertRfcHeaderLines(const Area& area, MsgRecord& msg, MsgLine*& cursor);
