#pragma once
// Bringing a message into memory through its Area, and writing its header
// back. They fix the order in which a record is cleared, filled by the
// area's driver and then processed by the message text engine (the header
// decoder, DecodeHeaderField in kludges_header.h, and the parser,
// ParseMessageText in parser.h), so that every caller gets a record in the
// same state.

#include <cstddef>
#include <cstdint>

class Area;
struct MsgListHeader;
struct MsgRecord;

// Mode bits of ReadMessage.
enum read_message_mode : uint32_t {
  kReadCopy = 0x080,     // the raw record only, for a copy
  kReadMove = 0x100,     // the raw record only, for a move
  kReadForward = 0x200,  // with kReadMove: an unsent, unreceived message is parsed
};

// Empties the record (EmptyMessage: a list reads many headers into one
// record), sets msgno and loads the header; on success the sender and
// receiver names (full and real) and, unless the message is a file
// request, file attach or update request, the subject are decoded at the
// record's translation level.
// The driver's result: 1 found, 0 not.
int ReadMessageHeader(Area& area, MsgRecord& msg, uint32_t number);
// ReadMessageHeader for a row of the message list (the driver's
// load_list_hdr): the names, subject, attributes, times read and times as
// ReadMessageHeader reads them; the fields the list does not show may be
// left empty.
int ReadListHeader(Area& area, MsgRecord& msg, uint32_t number);
// The same fields straight into a small row, without the record, when the
// driver reads them so (load_plain_list_row; in_pass: right after the row
// before it, in one pass over a page): then they are what ReadListHeader
// gives, the names being by and to. False: read the row with
// ReadListHeader.
bool ReadPlainListRow(Area& area, MsgListHeader& row, uint32_t number, bool in_pass);
// Clears the record and sets msgno; 0 for number 0 or when the driver
// cannot load the message. kReadCopy or kReadMove return the loaded record
// as it is (1), except that kReadMove with kReadForward parses an unsent
// message that was not received. Otherwise a message outside a net area
// loses its destination addresses; then the TOU bit is cleared (the text is
// raw) and the lines are built by the parser at the width, values stored
// (an area shown as a hex dump gets the driver's dump). 1.
int ReadMessage(Area& area, MsgRecord& msg, uint32_t number, int width, uint32_t mode);
// Writes the header through the driver with the save mode, then refreshes
// the area's unread count. False (and the failure logged) when not stored.
bool SaveMessageHeader(Area& area, uint32_t mode, MsgRecord& msg);
