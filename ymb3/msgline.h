#pragma once
// MsgLine: one line of a parsed message, in a doubly linked list that the
// message record owns. This file holds the record, its type bits and the
// list operations that the message-base drivers use to build their
// diagnostic dumps: a list is begun with AppendTextLine(nullptr, title) and
// grown through a cursor with AppendFormattedLine and AppendHexDump; the
// first line is the list's head.
//
// Line records come from the plain zero-filling allocator (checked_calloc,
// freed with checked_free); a line's text from the tracked allocator, with
// room for its length plus 10 bytes. Allocation failures end the program
// through the out-of-memory report; no operation returns a failure.

#include <cstddef>
#include <cstdint>

enum MsgLineType : uint32_t {
  LineTearline = 0x0001,
  LineOrigin = 0x0002,
  LineHidden = 0x0004,
  LineKludge = 0x0008,
  LineQuote = 0x0010,
  LineHardEnd = 0x0020,  // the text had a line end here
  LineWrapped = 0x0040,
  LineBlockAnchor = 0x0080,
  LinePosition = 0x0100,
  LineSearchHit = 0x0200,
  LineTagline = 0x0400,
  LineSignature = 0x0800,
};

struct MsgLine {
  uint32_t colour;  // screen attribute (low byte)
  uint32_t type;    // MsgLineType bits
  uint32_t kind;    // control-line kind bits; 0 for other lines
  char* text;       // owned, without a line end
  MsgLine* prev;
  MsgLine* next;
};

// The colour new text lines get: the reader's text colour, which the
// configuration sets (light grey on black until then).
extern uint32_t msgline_text_colour;

// A new line with a copy of text (null counts as empty), type LineHardEnd
// and the text colour, linked directly after `after`; a null `after` gives
// an unlinked line, the first of a new list. A line that had a successor
// keeps it behind the new line.
MsgLine* AppendTextLine(MsgLine* after, const char* text);
// printf into 256 bytes (longer output keeps its first 255 characters),
// appended after *cursor as AppendTextLine does; the new line becomes
// *cursor and is returned.
MsgLine* AppendFormattedLine(MsgLine** cursor, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One line per 16 bytes ("%04X   " offset, then hex_dump_line style 2), the
// last holding the remaining 1 to 16 bytes, each appended after *cursor,
// which follows them. A count of 0 (or less) appends nothing. Returns the
// final *cursor.
MsgLine* AppendHexDump(MsgLine** cursor, const void* data, long count);
// Frees every line of the list that line belongs to, with its text.
void FreeMsgLines(MsgLine* line);
