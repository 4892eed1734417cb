#pragma once
// Builds the files of a Hudson or Yelvbase base from named messages, with
// the record layouts written out here offset by offset (independently of
// the driver's own table), so that tests state messages rather than bytes
// and the driver's reading and writing are checked against the layouts.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace boardfixture {

enum class Format { hudson, yelvbase };

struct Message {
  uint32_t msgno = 0;
  uint32_t board = 1;
  uint32_t reply = 0, see = 0;
  uint16_t timesread = 0;
  uint16_t dest_net = 0, dest_node = 0, orig_net = 0, orig_node = 0;
  uint8_t dest_zone = 0, orig_zone = 0;
  uint16_t cost = 0;
  uint8_t msgattr = 0, netattr = 0;
  std::string time = "10:20";
  std::string date = "12-28-26";
  std::string to = "All";
  std::string by = "Someone";
  std::string subject = "Subject";
  std::string text;          // stored as blocks of 255 characters, no terminator
  bool deleted = false;      // the index record says deleted
  std::string toidx;         // the to-index name; empty: the receiver
  // Text placement as stored; -1: the builder's own (appended).
  int64_t startrec = -1, numrecs = -1;
};

// Offsets and sizes of a format's records, as the format defines them.
struct Sizes {
  uint32_t header, index, info, lastread, width, boards;
};
Sizes sizes(Format f);
std::string ext(Format f);

// One 36-byte length-prefixed record (the field is 1 + 35 bytes).
std::string pascal(const std::string& text, size_t chars);

class Base {
 public:
  explicit Base(Format f) : f_(f) {}

  Base& add(const Message& m);
  // The user's last-read number of a board in the last-read record of user.
  Base& lastread(uint32_t user, uint32_t board, uint32_t number);
  // Overrides of the info record (otherwise counted from the messages).
  Base& active(uint32_t board, uint32_t count);
  Base& low_high(uint32_t low, uint32_t high);

  std::string hdr() const;
  std::string txt() const;
  std::string idx() const;
  std::string toidx() const;
  std::string info() const;
  std::string lastreads() const;
  // The six files in dir (users file untouched).
  void write(const std::string& dir) const;

  static std::string header(Format f, const Message& m, uint32_t startrec, uint32_t numrecs);

 private:
  Format f_;
  std::vector<Message> msgs_;
  std::map<uint32_t, std::map<uint32_t, uint32_t>> lastread_;
  std::map<uint32_t, uint32_t> active_;
  bool low_high_set_ = false;
  uint32_t low_ = 0, high_ = 0;
};

void write_file(const std::string& path, const std::string& bytes);
uint32_t get(const std::string& bytes, size_t at, int width);

}  // namespace boardfixture
