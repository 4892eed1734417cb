#pragma once
// A JAM base laid out byte by byte from named fields, independently of the
// driver's own record code, for tests that need a base with given contents
// (numbering gaps, last-read records of several users, damage) and for the
// fuzz target's seeds. No test framework is needed here.

#include <cstdint>
#include <string>
#include <vector>

namespace jamfixture {

// Little-endian appends and stores.
void put16(std::string& s, size_t at, uint16_t v);
void put32(std::string& s, size_t at, uint32_t v);
void append16(std::string& s, uint16_t v);
void append32(std::string& s, uint32_t v);

// CRC-32 with start 0xFFFFFFFF and no final inversion of the text with A-Z
// lowered: the format's key of names and identifiers, computed here bit by
// bit so that it checks the driver's table-driven one.
uint32_t crc_lower(const std::string& text);

struct Subfield {
  uint16_t id;
  std::string data;
};

struct Message {
  uint32_t attribute = 0;
  uint32_t attribute2 = 0;
  uint32_t times_read = 0;
  uint32_t msgid_crc = 0xFFFFFFFFu;
  uint32_t reply_crc = 0xFFFFFFFFu;
  uint32_t reply_to = 0, reply_1st = 0, reply_next = 0;
  uint32_t date_written = 0, date_received = 0, date_processed = 0;
  uint32_t cost = 0;
  std::vector<Subfield> subfields;
  // Bytes appended to the subfield area as they are (damage).
  std::string raw_subfields;
  // SubfieldLen and TxtLen as stored; by default the true lengths.
  int64_t subfield_len = -1;
  int64_t txt_len = -1;
  std::string text;
  // Index UserCRC; by default the CRC of the RECEIVERNAME subfield.
  bool user_crc_set = false;
  uint32_t user_crc = 0;
};

class Base {
 public:
  uint32_t base_msg_num = 1;
  uint32_t date_created = 0x5F000000u;
  uint32_t mod_counter = 0;
  uint32_t password_crc = 0xFFFFFFFFu;
  uint32_t high_water_mark = 0;
  // ActiveMsgs: the number of messages added unless set.
  int64_t active_msgs = -1;

  // The next message number gets this message.
  void add(const Message& m);
  // The next message number has no message (header offset 0xFFFFFFFF).
  void add_gap();
  void add_lastread(uint32_t user_crc, uint32_t user_id, uint32_t last_read, uint32_t high_read);

  std::string jhr() const;
  std::string jdt() const { return jdt_; }
  std::string jdx() const { return jdx_; }
  std::string jlr() const { return jlr_; }
  // Writes <base>.jhr, .jdt, .jdx and .jlr.
  void write(const std::string& base) const;

 private:
  std::string headers_;  // message headers with subfields, after the base header
  std::string jdt_, jdx_, jlr_;
  uint32_t messages_ = 0;
  uint32_t active_count_ = 0;
};

// A whole file's bytes (empty when it cannot be read) and writing one.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace jamfixture
