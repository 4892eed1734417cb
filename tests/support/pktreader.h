#pragma once
// Reading FTN packets back into named fields, for tests that check what a
// tosser exported: the type 2+ header (58 bytes) and the packed messages
// (type 2) with their addresses, attribute, cost, 20-byte date, to, from,
// subject and text. Independent of the program's own code, so that it
// checks it. A packet that ends early or holds a message of another type is
// refused with a text that says where.

#include <cstdint>
#include <string>
#include <vector>

#include "support/pktwriter.h"

namespace pktfixture {

struct ReadHeader {
  Address orig, dest;  // zone and point from the type 2+ fields
  uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // month 1-12
  std::string password;
};

struct ReadMessage {
  Address orig, dest;  // net and node only: zones and points travel in the text
  uint16_t attribute = 0;
  uint16_t cost = 0;
  std::string date;  // up to its zero byte
  std::string to, from, subject;
  std::string text;  // as it travels, CR line ends, without the terminating zero

  // The text's lines without their CR.
  std::vector<std::string> Lines() const;
};

// The packet's header and messages; false with *error telling why when the
// bytes are not a whole packet.
bool ReadPacket(const std::string& bytes, ReadHeader& header, std::vector<ReadMessage>& messages,
                std::string* error);

}  // namespace pktfixture
