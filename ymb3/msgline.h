#pragma once
// MsgLine: one line of a parsed message, in a doubly linked list that the
// message record owns. The text parser builds the list, the viewer draws
// it, the editor edits it, the control-information writer inserts and
// removes control lines in it, and the message-base drivers build their
// diagnostic dumps as such a list: a dump is begun with
// AppendTextLine(nullptr, title) and grown through a cursor with
// AppendFormattedLine and AppendHexDump; the first line is the list's head.
//
// Line records come from the plain zero-filling allocator (checked_calloc,
// freed with checked_free); a line's text from the tracked allocator, with
// room for its length plus 10 bytes. The text parser instead makes the
// lines of a message, record and text together, in a few tracked blocks
// (MsgLineBlocks below): such a line is freed by RemoveLine and
// FreeMsgLines like any other, and its block goes back when the last line
// made in it has gone, in whichever list it then stands. Its text has the
// same room but is no block of its own: code that replaces a line's text
// frees the old one with FreeLineText, and code that resizes it makes it
// the line's own first (OwnLineText). Allocation failures end the program
// through the out-of-memory report; no operation returns a failure. A null
// line or anchor is accepted everywhere and touches nothing. Every
// operation is constant time except FirstLineOf, LastLineOf and
// FreeMsgLines, which walk the list.

#include <cstddef>
#include <cstdint>

// The bits of a line's type word: its roles.
enum MsgLineType : uint32_t {
  LineTearline = 0x0001,
  LineOrigin = 0x0002,       // the origin line and its wrapped remainder
  LineHidden = 0x0004,       // an unrecognised control line or RFC header line
  LineKludge = 0x0008,       // a recognised control line, RFC header, "AREA:" or "SEEN-BY:" line
  LineQuote = 0x0010,
  LineHardEnd = 0x0020,      // the text had a line end here (not a wrap); every signature line below "-- "
  LineWrapped = 0x0040,      // broken at the wrap width: the text goes on in the next line
  LineBlockAnchor = 0x0080,  // the editor's marked block starts here
  LinePosition = 0x0100,     // held the "@position" token
  LineSearchHit = 0x0200,
  LineTagline = 0x0400,
  LineSignature = 0x0800,    // an e-mail or news signature line
};

// The bits of a line's kind word: which control line it is (one bit per
// line, 0 for other lines). The control-information writer removes lines
// by a mask of these.
enum KludgeKind : uint32_t {
  KindIntl = 0x0001,
  KindFmpt = 0x0002,
  KindTopt = 0x0004,
  KindFlags = 0x0008,
  KindArea = 0x0010,       // the AREA control line or an "AREA:" line
  KindMsgId = 0x0020,
  KindReply = 0x0040,
  KindPid = 0x0080,
  KindForward = 0x0100,    // FWDFROM, FWDORIG, FWDTO, FWDDEST, FWDSUBJ, FWDAREA, FWDMSGID
  KindPath = 0x0200,
  KindSeenBy = 0x0400,     // as a control line or a plain "SEEN-BY:" line
  KindCharset = 0x0800,    // CHARSET, CHRS or I51
  KindReplyTo = 0x1000,
  KindReplyAddr = 0x2000,
  KindGif = 0x4000,
  KindRfcHeader = 0x8000,  // an RFC header line that feeds the message record
};

struct MsgLineBlock;

struct MsgLine {
  uint32_t colour;  // screen attribute (low byte)
  uint32_t type;    // MsgLineType bits
  uint32_t kind;    // KludgeKind bits; 0 for other lines
  char* text;       // owned, without a line end
  MsgLine* prev;
  MsgLine* next;
  MsgLineBlock* block;  // the block the line was made in; null for a line of its own
};

// The colours new lines get: the reader's text colour and its control-line
// colour, which start-up takes from the configuration (light grey on black
// until then).
extern uint32_t msgline_text_colour;
extern uint32_t msgline_kludge_colour;

// Links an unlinked line before (direction <= 0) or after (direction > 0)
// anchor, between the anchor and its neighbour on that side. A null anchor
// leaves the line as it is (the first line of a new list). Returns line.
MsgLine* LinkLine(MsgLine* line, MsgLine* anchor, int direction);
// Unlinks the line, frees it with its text and returns its former next
// line, or when it had none its former previous line (null for a line that
// stood alone, and for null).
MsgLine* RemoveLine(MsgLine* line);
// The first and the last line of the list that line belongs to.
MsgLine* FirstLineOf(MsgLine* line);
MsgLine* LastLineOf(MsgLine* line);

// A new line with a copy of text (null counts as empty), type LineHardEnd,
// kind 0 and the text colour, linked by LinkLine. Returns it.
MsgLine* InsertTextLine(MsgLine* anchor, const char* text, int direction);
// InsertTextLine after `after`; a null `after` gives an unlinked line, the
// first of a new list.
MsgLine* AppendTextLine(MsgLine* after, const char* text);
// As InsertTextLine, with the control-line colour and type LineKludge |
// LineHardEnd. The text is stored as given: the caller includes the leading
// 0x01 where it wants one.
MsgLine* InsertKludge(MsgLine* anchor, const char* text, int direction);
// printf into 256 bytes (longer output keeps its first 255 characters),
// appended after *cursor as AppendTextLine does; the new line becomes
// *cursor and is returned.
MsgLine* AppendFormattedLine(MsgLine** cursor, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One line per 16 bytes ("%04X   " offset from 0, then hex_dump_line style
// 2: missing bytes of a short last line as "00" and ".", bytes below 32 as
// "." in the character column), the last holding the remaining 1 to 16
// bytes, each appended after *cursor, which follows them. A count of 0 (or
// less) appends nothing. Returns the final *cursor.
MsgLine* AppendHexDump(MsgLine** cursor, const void* data, long count);
// Frees every line of the list that line belongs to, with its text.
void FreeMsgLines(MsgLine* line);

// Frees the line's text when it is a block of its own (a text in the
// line's block stays there); the caller then sets a new one.
void FreeLineText(MsgLine& line);
// Makes a text that lies in the line's block a tracked block of the line's
// own (same room), so that it can be resized or freed. Returns the text.
char* OwnLineText(MsgLine& line);

// Makes lines in blocks: each line's record and text (with the room of 10
// bytes) one after the other in the current block, a new block when it is
// full. The first block has first_bytes (a guess from the text's length),
// later ones at least 4 KiB. The lines are unlinked and zero but for
// their text and block; the maker's hold on its current block ends with it.
class MsgLineBlocks {
 public:
  explicit MsgLineBlocks(size_t first_bytes) : next_bytes_(first_bytes) {}
  ~MsgLineBlocks();
  MsgLineBlocks(const MsgLineBlocks&) = delete;
  MsgLineBlocks& operator=(const MsgLineBlocks&) = delete;

  // A line holding a copy of the length bytes of text (and a terminator).
  MsgLine* make(const char* text, size_t length);

 private:
  void start_block(size_t bytes);

  MsgLineBlock* block_ = nullptr;
  char* free_ = nullptr;
  size_t left_ = 0;
  size_t next_bytes_;
};
