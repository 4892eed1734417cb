#pragma once
// The records of the two board-numbered bases of fixed-record files, the
// Hudson base (200 boards, 16-bit message numbers, files "*.bbs") and the
// Yelvbase base (500 boards, 32-bit numbers, files "*.dat"), as the driver
// reads and writes them. Both formats have the same records with wider
// fields in the second, so one table row per format (BoardLayout) gives
// every file name, record size, field width and offset, and the codecs
// below serve both. Every integer is little-endian; records travel through
// byte buffers field by field, never as structs laid over memory.
//
//   header file   one header per message ever stored (the record number is
//                 the header index): numbers, text blocks, addresses,
//                 attributes, board, time and date texts, names, subject
//   text file     256-byte blocks: a length byte and up to 255 characters
//   index file    per header: message number (all ones = deleted), board
//   to-index      per header: 36 bytes, the receiver name length-prefixed,
//                 or "* Received *" / "* Deleted *"
//   info file     low, high and active-total numbers, then a 16-bit active
//                 count per board; the lock byte lies just past the record
//   last-read     per user: the last-read number of every board
//   export lists  header indexes of messages a tosser must send, ascending

#include <cstddef>
#include <cstdint>
#include <string>

#include "ymb3/msgattr.h"

constexpr uint32_t kBoardTextBlock = 256;     // bytes of a text block
constexpr uint32_t kBoardBlockChars = 255;    // characters a block holds
constexpr uint32_t kBoardToIdxSize = 36;      // bytes of a to-index record
constexpr uint32_t kBoardNameChars = 35;      // receiver and sender names
constexpr uint32_t kBoardSubjectChars = 72;
constexpr uint32_t kBoardTimeChars = 5;       // "hh:mm"
constexpr uint32_t kBoardDateChars = 8;       // "mm-dd-yy"

// The "MsgAttr" bits with a meaning of their own beyond the attribute map.
constexpr uint32_t kBoardAttrDeleted = 0x01;
constexpr uint32_t kBoardAttrNetPending = 0x02;   // unmoved outgoing netmail
constexpr uint32_t kBoardAttrNetMail = 0x04;
constexpr uint32_t kBoardAttrEchoPending = 0x20;  // unmoved outgoing echomail
// The "NetAttr" sent bit.
constexpr uint32_t kBoardNetSent = 0x02;

struct BoardLayout {
  const char* word;       // the format's name in reports: "Hudson", "Yelvbase"
  const char* ext;        // file name extension: "bbs", "dat"
  uint32_t boards;        // 200, 500
  uint32_t width;         // bytes of message numbers, last-read numbers, export entries: 2, 4
  uint32_t board_width;   // bytes of the board in the index and header: 1, 2
  uint32_t attr_width;    // bytes of each attribute field of the header: 1, 2
  uint32_t header_size;   // 187, 198
  uint32_t info_size;     // 406, 1012
  bool user_forms;        // the user file may be of the Hudson or the RA2 form
  bool size_warning;      // warn when the text file passes the size limit

  uint32_t index_size() const { return width + board_width; }
  uint32_t info_head() const { return 3 * width; }  // where the active counts begin
  uint32_t lock_offset() const { return info_size + 1; }
  uint32_t lastread_size() const { return width * boards; }
  // All ones at the number's width: a deleted index record.
  uint32_t deleted() const { return width == 2 ? 0xFFFFu : 0xFFFFFFFFu; }
  // The largest value a number field holds.
  uint32_t largest() const { return deleted(); }
  std::string file(const char* stem) const { return std::string(stem) + "." + ext; }

  // Header field offsets; the numbers are width bytes, the rest as named.
  uint32_t o_msgno() const { return 0; }
  uint32_t o_reply() const { return width; }
  uint32_t o_see() const { return 2 * width; }
  uint32_t o_timesread() const { return 3 * width; }             // u16
  uint32_t o_startrec() const { return 3 * width + 2; }          // width
  uint32_t o_numrecs() const { return 4 * width + 2; }           // u16
  uint32_t o_dest_net() const { return 4 * width + 4; }          // u16 net, u16 node
  uint32_t o_orig_net() const { return 4 * width + 8; }          // u16 net, u16 node
  uint32_t o_dest_zone() const { return 4 * width + 12; }        // u8
  uint32_t o_orig_zone() const { return 4 * width + 13; }        // u8
  uint32_t o_cost() const { return 4 * width + 14; }             // u16
  uint32_t o_msgattr() const { return 4 * width + 16; }          // attr_width
  uint32_t o_netattr() const { return o_msgattr() + attr_width; }
  uint32_t o_board() const { return o_netattr() + attr_width; }  // board_width
  uint32_t o_time() const { return o_board() + board_width; }    // 6: length-prefixed
  uint32_t o_date() const { return o_time() + 1 + kBoardTimeChars; }
  uint32_t o_to() const { return o_date() + 1 + kBoardDateChars; }
  uint32_t o_by() const { return o_to() + 1 + kBoardNameChars; }
  uint32_t o_subject() const { return o_by() + 1 + kBoardNameChars; }
};

extern const BoardLayout kHudsonLayout;
extern const BoardLayout kYelvbaseLayout;

// A message header, every field widened to 32 bits; texts as terminated
// copies of the length-prefixed fields (a length byte beyond the field is
// cut to the field).
struct BoardHeader {
  uint32_t msgno = 0, reply = 0, see = 0;
  uint32_t timesread = 0;
  uint32_t startrec = 0, numrecs = 0;
  uint32_t dest_zone = 0, dest_net = 0, dest_node = 0;
  uint32_t orig_zone = 0, orig_net = 0, orig_node = 0;
  uint32_t cost = 0;
  uint32_t msgattr = 0, netattr = 0;
  uint32_t board = 0;
  char time[kBoardTimeChars + 1] = {};
  char date[kBoardDateChars + 1] = {};
  char to[kBoardNameChars + 1] = {};
  char by[kBoardNameChars + 1] = {};
  char subject[kBoardSubjectChars + 1] = {};
};

// header_size bytes from / to a header. Encoding cuts every value to its
// field (numbers to width bytes, texts to their characters) and zero-fills
// unused room.
void board_decode_header(const BoardLayout& l, const uint8_t* buf, BoardHeader& h);
void board_encode_header(const BoardLayout& l, const BoardHeader& h, uint8_t* buf);

// An index record.
struct BoardIndexEntry {
  uint32_t msgno = 0;
  uint32_t board = 0;
};
void board_decode_index(const BoardLayout& l, const uint8_t* buf, BoardIndexEntry& e);
void board_encode_index(const BoardLayout& l, const BoardIndexEntry& e, uint8_t* buf);

// A width-byte value at p.
uint32_t board_get(uint32_t width, const uint8_t* p);
void board_put(uint32_t width, uint8_t* p, uint32_t v);

// A 36-byte to-index record for a receiver (cut to 35 characters).
void board_encode_toidx(const char* name, uint8_t* buf);
// The receiver of a to-index record, terminated (35 characters at most).
void board_decode_toidx(const uint8_t* buf, char* name);
constexpr const char* kBoardReceivedMark = "* Received *";
constexpr const char* kBoardDeletedMark = "* Deleted *";

// The attribute map. area_type tells where an unsent message is to go:
// netmail in a net area, echomail in an echo area. A local area has no
// export list, so UNS is not stored there, and the "local, not unsent, not
// received means sent" rule is not applied on reading it: a message keeps
// the state that was stored.
void board_attr_to_set(uint32_t msgattr, uint32_t netattr, uint32_t area_type, msg_attribute_set& set);
void board_attr_from_set(const msg_attribute_set& set, uint32_t area_type, uint32_t& msgattr, uint32_t& netattr);
