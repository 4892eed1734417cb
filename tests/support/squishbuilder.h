#pragma once
// A Squish base laid out byte by byte from named fields, independently of
// the driver's own record code, for tests that need a base with given
// contents (free frames, numbering, last-read numbers of several users,
// damage) and for the fuzz target's seeds. No test framework is needed here.
//
// Frames go into .sqd in the order they are added, right behind the base
// header; message frames form the message chain and free frames the free
// chain, each in that order. Every offset and length can be overridden to
// lay out damage.

#include <cstdint>
#include <string>
#include <vector>

namespace squishfixture {

// Little-endian appends and stores.
void put16(std::string& s, size_t at, uint16_t v);
void put32(std::string& s, size_t at, uint32_t v);
uint32_t get32(const std::string& s, size_t at);
void append16(std::string& s, uint16_t v);
void append32(std::string& s, uint32_t v);

// The index's name hash of a receiver name, with A-Z lowered, computed here
// from the format's published rule so that it checks the driver's.
uint32_t hash_lower(const std::string& name);

struct Address {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

struct Message {
  uint32_t attr = 0x00020000u;
  std::string from, to, subject;
  Address orig, dest;
  uint32_t date_written = 0, date_arrived = 0;
  uint32_t reply = 0;
  uint32_t see[9] = {};
  std::string date_time;
  // The control information without its terminator ("\001MSGID: ...") and
  // the text without its terminator.
  std::string ctrl, text;
  // The message number (index and Umsgid); by default one above the last.
  uint32_t number = 0;
  // Room behind the used length (FrameLength = used + slack).
  uint32_t slack = 0;
  // Stored lengths and hash; by default the true ones.
  int64_t total_length = -1, ctrl_length = -1, frame_length = -1;
  int64_t hash = -1;
};

// The 238-byte message header of a message.
std::string MessageHeader(const Message& m);
// A 28-byte frame header.
std::string FrameHeader(uint32_t next, uint32_t prev, uint32_t frame_length, uint32_t total_length,
                        uint32_t ctrl_length, uint16_t type);

class Base {
 public:
  uint32_t skip_msgs = 0, high_water = 0, max_msgs = 0;
  uint16_t keep_days = 0;
  std::string base_name = "area";
  // NextMsgno: one above the highest number added unless set.
  int64_t next_msgno = -1;

  // Appends a message frame; returns its offset.
  uint32_t add(const Message& m);
  // Appends a free frame with room for length bytes; returns its offset.
  uint32_t add_free(uint32_t length);
  // The last-read number of a user.
  void set_lastread(uint32_t user, uint32_t number);

  std::string sqd() const;
  std::string sqi() const;
  std::string sql() const { return sql_; }
  // Writes <base>.sqd, .sqi and .sql (the last only when a number was set).
  void write(const std::string& base) const;

  // Offsets of the frames added, in order.
  std::vector<uint32_t> messages, frees;

 private:
  std::string frames_;
  std::string sqi_, sql_;
  uint32_t highest_ = 0;
  uint32_t count_ = 0;
};

}  // namespace squishfixture
