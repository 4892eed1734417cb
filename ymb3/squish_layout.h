#pragma once
// The records of the Squish message-base format as the driver reads and
// writes them: the 256-byte base header at the start of .sqd, the 28-byte
// frame header of every frame, the 238-byte message header behind a message
// frame's header, and the 12-byte index entry of .sqi. Every integer is
// little-endian; records travel through byte buffers field by field, never
// as structs laid over memory.
//
// Also here: the receiver-name hash of the index and the attribute mapping.

#include <cstddef>
#include <cstdint>

#include "ymb3/msgattr.h"

constexpr uint32_t kSqBaseHeaderSize = 256;
constexpr uint32_t kSqFrameHeaderSize = 28;
constexpr uint32_t kSqMsgHeaderSize = 238;
constexpr uint32_t kSqIndexSize = 12;
constexpr uint32_t kSqLastReadSize = 4;
constexpr uint32_t kSqFrameId = 0xAFAE4453u;
constexpr uint32_t kSqBaseNameSize = 80;
constexpr uint32_t kSqNameSize = 36;
constexpr uint32_t kSqSubjectSize = 72;
constexpr uint32_t kSqDateTimeSize = 20;
constexpr int kSqSeeCount = 9;
// The number a new base gives its first message.
constexpr uint32_t kSqFirstMsgno = 2;

enum SqFrameType : uint16_t { kSqFrameMessage = 0, kSqFrameFree = 1 };

// Attr bits the driver treats by themselves.
constexpr uint32_t kSqAttrScanned = 0x00010000u;
constexpr uint32_t kSqAttrUmsgid = 0x00020000u;  // Umsgid holds the message number
constexpr uint32_t kSqAttrPrinted = 0x00040000u;
constexpr uint32_t kSqAttrSeen = 0x00080000u;
constexpr uint32_t kSqAttrLocked = 0x40000000u;
// Bit 31 of an index entry's hash: the message is received.
constexpr uint32_t kSqHashReceived = 0x80000000u;

struct SqBaseHeader {
  uint16_t header_length;
  uint16_t reserved1;
  uint32_t total_msgs;
  uint32_t highest_msg;
  uint32_t skip_msgs;
  uint32_t high_water;
  uint32_t next_msgno;
  char base_name[kSqBaseNameSize];
  uint32_t first_frame;
  uint32_t last_frame;
  uint32_t first_free;
  uint32_t last_free;
  uint32_t end_frame;
  uint32_t max_msgs;
  uint16_t keep_days;
  uint16_t frame_header_size;
  uint8_t reserved2[124];  // kept as read
};

struct SqFrameHeader {
  uint32_t id;
  uint32_t next;
  uint32_t prev;
  uint32_t frame_length;  // bytes available behind the header
  uint32_t total_length;  // bytes used: message header, control information and text
  uint32_t ctrl_length;   // control information with its terminator
  uint16_t type;
  uint16_t reserved;
};

struct SqAddress {
  uint16_t zone, net, node, point;
};

struct SqMsgHeader {
  uint32_t attr;
  char from[kSqNameSize];  // zero-padded, a terminator only when shorter
  char to[kSqNameSize];
  char subject[kSqSubjectSize];
  SqAddress orig;
  SqAddress dest;
  uint32_t date_written;  // DOS stamp, date word first
  uint32_t date_arrived;
  uint16_t utc_offset;
  uint32_t reply;
  uint32_t see[kSqSeeCount];
  uint32_t umsgid;
  char date_time[kSqDateTimeSize];
};

struct SqIndexEntry {
  uint32_t frame_offset;
  uint32_t msgno;
  uint32_t hash;
};

void sq_encode_base_header(const SqBaseHeader& h, uint8_t out[kSqBaseHeaderSize]);
void sq_decode_base_header(const uint8_t in[kSqBaseHeaderSize], SqBaseHeader& h);
void sq_encode_frame(const SqFrameHeader& f, uint8_t out[kSqFrameHeaderSize]);
void sq_decode_frame(const uint8_t in[kSqFrameHeaderSize], SqFrameHeader& f);
void sq_encode_msg_header(const SqMsgHeader& h, uint8_t out[kSqMsgHeaderSize]);
void sq_decode_msg_header(const uint8_t in[kSqMsgHeaderSize], SqMsgHeader& h);
void sq_encode_index(const SqIndexEntry& e, uint8_t out[kSqIndexSize]);
void sq_decode_index(const uint8_t in[kSqIndexSize], SqIndexEntry& e);

// The hash of a receiver name as the index keeps it: the format's name hash
// of at most the first 36 characters with A-Z lowered and nothing else
// (other Squish programs lower with the C library in its plain locale, so
// an accented capital stays as it is), bit 31 clear. Null hashes as empty.
uint32_t sq_name_hash(const char* name);

// The Attr of a set (the direct switch adds CRA and HLD to a message with
// DIR), and the set of an Attr: the mapped bits and the times-read flag,
// then UNS from the area type and, with the direct switch in a net area,
// DIR in place of CRA and HLD. Bits of the set the format does not keep are
// left alone when reading.
uint32_t sq_attr_to_base(const msg_attribute_set& set, uint32_t timesread, bool direct);
void sq_attr_from_base(uint32_t attr, uint32_t area_type, bool direct, msg_attribute_set& set, uint32_t& timesread);
