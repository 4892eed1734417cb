#pragma once
// MsgRecord: the one in-memory form of a message. The message-base drivers
// fill its stored part from a base and write it back; the message text
// engine derives the rest from the raw text.
//
// A plain fixed-layout record: always obtained zero-filled as one block
// (NewMsgRecord) and freed as one block (FreeMsgRecord); no field needs a
// non-zero start. Texts are NUL-terminated arrays whose capacity includes
// the terminator; the bytes behind a terminator are no part of the text,
// and a loader may leave any there (the JAM driver copies a short value
// with the bytes behind it). Times are seconds since 1970 in local time.
//
// The raw text (txt) belongs to the record: a driver's loader allocates it
// from the tracked allocator with 256 spare bytes and always terminates it.
// CR (0x0D) ends each line; control lines are Ctrl-A (0x01) lines ended by
// CR, SEEN-BY lines have no Ctrl-A. A driver that keeps control information
// outside the text rebuilds it as lines: control lines first, then the body,
// then the SEEN-BY and PATH lines. A loader reads at most the configured
// maximum text size (MsgBaseSettings::maxtext, ymb3/msgbase.h).

#include <cstddef>
#include <cstdint>

#include "yall/ftnaddr.h"
#include "ymb3/msgattr.h"

struct MsgLine;

constexpr int kReplyMoreCount = 29;
constexpr uint32_t kTextSpare = 256;  // spare bytes behind every loaded text

// The bits of MsgRecord::plain_texts. A plain text is shorter than
// kPlainTextMax bytes and holds only printable ASCII (0x20-0x7E) other
// than "=": no encoded word and no escape in it.
constexpr uint8_t kPlainBy = 1;
constexpr uint8_t kPlainTo = 2;
constexpr uint8_t kPlainSubject = 4;
constexpr size_t kPlainTextMax = 128;

// The fields a message list row shows, as a driver reads them straight from
// its base when its texts are plain (ymo_area::load_plain_list_row): the
// attributes, times read and times as a header load gives them, and the
// three texts, each shorter than kPlainTextMax and so held whole.
struct MsgListHeader {
  msg_attribute_set attr;
  uint32_t timesread;
  uint32_t written, arrived, received;
  char by[kPlainTextMax];
  char to[kPlainTextMax];
  char subject[kPlainTextMax];
};

// Room for an address text as a message gave it (see orig_given).
constexpr size_t kGivenAddressSize = 48;

// Keeps text (its first word) in given when a number in it overflows its
// address field, else empties given: called wherever an effective address
// is read from the message's own text.
void NoteGivenAddress(char (&given)[kGivenAddressSize], const char* text);

struct MsgRecord {
  // ---- stored part -----------------------------------------------------------
  uint32_t board;        // board within a base of several boards
  uint32_t msgno;        // set by the caller before a load; new_msgno for a new message
  uint32_t reply_to;     // the message this one answers
  uint32_t reply_first;  // first reply to this one
  uint32_t reply_more[kReplyMoreCount];  // further replies (JAM follows the chain)
  uint32_t reply_next;   // next message in the same reply chain
  ftn_node_address oorig;  // origin as stored
  ftn_node_address orig;   // effective origin; the control-line parser changes only this one
  char orig_domain[41];
  ftn_node_address odest;  // destination as stored
  ftn_node_address dest;   // effective destination
  char dest_domain[41];
  char by[128];
  char to[128];
  char subject[1301];  // the file list of a file request or attach
  uint32_t written;
  uint32_t arrived;   // arrived in this base; 0 unknown
  uint32_t received;  // read by the receiver; 0 unknown
  msg_attribute_set attr;
  uint32_t cost;
  uint32_t timesread;
  ftn_node_address msgid_addr;  // from the MSGID value when it starts with an address
  char msgid[201];
  char reply[201];
  char pid[80];
  uint32_t txtstart;   // stored start of the text (byte offset or first block)
  uint32_t txtlength;  // stored length (Hudson and Yelvbase: 256-byte blocks)
  uint32_t txtblocks;  // PCBoard: 128-byte text blocks
  char* txt;           // raw text, owned; null while not loaded
  uint32_t jam_sublen;  // length of the stored JAM subfield area
  char pcb_status;
  char pcb_exthdr;
  char pcb_password[13];
  uint32_t reply_written;  // written time of the reply last saved to this message
  char wcat_orig_title[11];
  uint32_t wcat_orig_userid;
  char wcat_dest_title[11];
  uint32_t wcat_dest_userid;
  char wcat_network[9];
  char wcat_int_attach[13];
  char wcat_ext_attach[13];
  uint32_t wcat_next_unread;
  uint32_t wcat_prev_unread;
  uint8_t wcat_reserved[20];
  char ezycom_extattr;

  // ---- derived part ----------------------------------------------------------
  // The effective origin's and destination's text as the message wrote it,
  // kept only when a number in it does not fit its 16-bit field (the field
  // then holds kFtnUnknown): what the reader shows in place of the fields.
  char orig_given[kGivenAddressSize];
  char dest_given[kGivenAddressSize];
  char from_addr[128];
  char to_addr[128];
  char replyto_addr[128];
  char replyaddr[128];
  char replyto[128];
  char raw_from[128];
  char raw_to[512];
  char cc[512];
  char bcc[512];
  char organization[128];
  char realby[128];
  char realto[128];
  char pseudonym[256];
  char fwdfrom[128];
  ftn_node_address fwdorig;
  char fwdto[128];
  ftn_node_address fwddest;
  char fwdsubj[128];
  char fwdarea[81];
  char fwdmsgid[201];
  char i51;
  char charset[100];
  // The CHRS or CHARSET value the message itself declares, as written
  // ("CP866 2"), when no table translated its text: the set its bytes are
  // still in, under which a change writes the message back.
  char declared_charset[24];
  uint32_t charset_level;     // translation level of the text's character set (0: none)
  uint32_t text_flags;        // 4 character escapes, 8 quoted-printable
  // Set by a driver's header load for ReadMessageHeader, which consumes
  // it: the texts among by, to and subject that are plain (kPlainBy, ...),
  // so that decoding them would leave them as they are.
  uint8_t plain_texts;
  char tagline[80];
  char tearline[80];
  char origin[160];
  MsgLine* lines;       // head of the line list, owned
  MsgLine** visible;    // null-terminated array of the shown lines (plain allocation), owned
  int32_t visible_count;
  int32_t quote_pct;
  uint32_t search_hits[2];
  char gif[9];
  uint32_t timesread_before;
  char* message_id;   // owned (tracked)
  char* in_reply_to;  // owned (tracked)
  char* references;   // owned (tracked)
  int32_t wrap_width;   // the width of the last parse; negative for a re-flow parse
  const char* area_echoid;  // points into the area list; not owned
};

// A zero-filled record from the tracked allocator.
MsgRecord* NewMsgRecord();
// ClearMessage, then the block itself. Null does nothing.
void FreeMsgRecord(MsgRecord* msg);

// Frees the text, the Internet Message-ID, In-Reply-To and References, the
// shown-line array and every line of the line list with its text, then
// zero-fills the whole record.
void ClearMessage(MsgRecord& msg);

// Texts longer than this are emptied, not zero-filled, by EmptyMessage.
constexpr size_t kEmptiedTextSize = 40;

// What a header read starts from: the same frees as ClearMessage, and the
// record zero-filled but for the texts of more than kEmptiedTextSize bytes,
// of which only the first and the last byte are zeroed (the bytes between
// are left as they were). Every field then reads as after ClearMessage,
// since every reader and writer of a record's texts stops at the
// terminator; a header read of a long list would otherwise zero-fill the
// whole record (6.7 KB) per message. A record whose bytes are compared or
// copied as bytes is cleared with ClearMessage.
void EmptyMessage(MsgRecord& msg);
