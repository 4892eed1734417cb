/*
 * Lays out QWK and SOUP files as byte strings in memory and returns them. The QWK message file is
 * made of 128-byte blocks: each header starts as blanks, gets its fields at fixed offsets and is
 * followed by the padded text. The SOUP forms have no padding and instead state each message's
 * length in front of it.
 */
#include "support/qwkbuilder.h"

#include <cstdio>
#include <cstring>

namespace qwkfixture {

namespace {

// Cuts or pads to exactly width, so the block keeps its size and the later offsets stay valid.
void put(std::string& block, size_t at, const std::string& text, size_t width) {
  block.replace(at, width, (text + std::string(width, ' ')).substr(0, width));
}

}  // namespace

std::string ControlDat(const std::string& id, const std::vector<Conference>& conferences, long announced) {
  std::string out = "Test BBS\r\nSomewhere\r\n555-1234\r\nThe Sysop\r\n12345," + id +
                    "\r\n01-15-2024,12:00:00\r\nTEST USER\r\n\r\n0\r\n0\r\n";
  // The cast comes before the subtraction to keep it signed. Two conferences give 1, while an
  // announced value is written as given, even if it disagrees with the pairs.
  out += std::to_string(announced >= 0 ? announced : static_cast<long>(conferences.size()) - 1) + "\r\n";
  for (const Conference& c : conferences) out += std::to_string(c.number) + "\r\n" + c.name + "\r\n";
  out += "HELLO\r\nNEWS\r\nGOODBYE\r\n";
  return out;
}

std::string MessagesDat(const std::vector<Message>& messages) {
  // 28 characters and 100 blanks make the first block of 128 bytes.
  std::string out = std::string("Produced by the test builder") + std::string(100, ' ');
  int number = 1;
  for (const Message& m : messages) {
    std::string text;
    for (char c : m.text) text += c == '\n' ? '\xE3' : c;
    // Rounds up: 129 characters take 2 blocks, and an empty text takes none.
    const size_t blocks = (text.size() + 127) / 128;
    text.resize(blocks * 128, ' ');
    std::string header(128, ' ');
    header[0] = m.status;
    put(header, 1, std::to_string(number++), 7);
    put(header, 8, m.date, 8);
    put(header, 16, m.time, 5);
    put(header, 21, m.to, 25);
    put(header, 46, m.from, 25);
    put(header, 71, m.subject, 25);
    // The count includes the header block, so a text of 2 blocks is written as 3.
    put(header, 116, std::to_string(m.blocks >= 0 ? m.blocks : static_cast<long>(blocks) + 1), 6);
    header[122] = m.deleted ? '\xE2' : '\xE1';
    header[123] = static_cast<char>(m.conference & 0xFF);
    header[124] = static_cast<char>(m.conference >> 8);
    out += header + text;
  }
  return out;
}

}  // namespace qwkfixture

namespace soupfixture {

std::string Binary(const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& m : messages) {
    const uint32_t n = static_cast<uint32_t>(m.size());
    out += static_cast<char>(n >> 24);
    out += static_cast<char>(n >> 16);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n);
    out += m;
  }
  return out;
}

// Nothing separates the messages, so the length must be the exact byte count for the next header
// line to be found.
std::string Rnews(const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& m : messages) out += "#! rnews " + std::to_string(m.size()) + "\n" + m;
  return out;
}

}  // namespace soupfixture
