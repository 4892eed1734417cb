#pragma once
// Ezycom board files written by test code, field by field at the offsets
// the base's own tools use, independently of the driver's encoder: one
// 186-byte header record per message and the text file the records point
// into.

#include <cstdint>
#include <string>
#include <vector>

namespace ezycomfixture {

struct Header {
  uint16_t reply_to = 0, reply_first = 0;
  uint32_t txtstart = 0, txtlength = 0;
  uint16_t dest[4] = {}, orig[4] = {};
  uint16_t cost = 0;
  uint8_t msgattr = 0, netattr = 0, extattr = 0;
  uint32_t posted = 0, received = 0;  // as stored: time word low
  std::string to, by, subject;
};

// The 186 bytes of a record.
std::string HeaderBytes(const Header& h);
Header ParseHeader(const std::string& bytes, size_t record);

// Builds a board: each message's text (its NUL added) goes to the end of
// the text file and its header's start and length are set.
struct Board {
  std::string hdr, txt;
  Board& add(Header h, const std::string& text);
};

// A stored stamp: time word low, date word high.
uint32_t Stamp(int year, int month, int day, int hour, int minute, int second);

}  // namespace ezycomfixture
