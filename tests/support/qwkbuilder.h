#pragma once
// Builders of QWK and SOUP packet files for the tests, from the formats'
// layouts: CONTROL.DAT, MESSAGES.DAT (a first block, then per message a
// 128-byte header and its text blocks, lines ended by 0xE3), and the SOUP
// message files in their binary, mailbox and rnews forms.

#include <cstdint>
#include <string>
#include <vector>

namespace qwkfixture {

struct Conference {
  uint32_t number;
  std::string name;
};

struct Message {
  char status = ' ';
  std::string date = "01-15-24";  // MM-DD-YY
  std::string time = "12:00";
  std::string to = "ALL", from = "SOMEONE", subject = "Subject";
  std::string text;            // "\n" ends a line (written as 0xE3)
  uint16_t conference = 0;
  bool deleted = false;
  long blocks = -1;  // the block count written; -1: the true one
};

// CONTROL.DAT: the BBS lines, "12345,<id>" on line 5, the conference
// count less one on line 11 (announced, or the true count when -1) and the
// pairs from line 12 on. Lines end in CR LF.
std::string ControlDat(const std::string& id, const std::vector<Conference>& conferences, long announced = -1);
std::string MessagesDat(const std::vector<Message>& messages);

}  // namespace qwkfixture

namespace soupfixture {

// The binary form: a 4-byte big-endian length before each message.
std::string Binary(const std::vector<std::string>& messages);
// The rnews form: "#! rnews <length>\n" before each message.
std::string Rnews(const std::vector<std::string>& messages);

}  // namespace soupfixture
