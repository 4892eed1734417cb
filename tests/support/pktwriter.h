#pragma once
// FTN packets built from named fields, for tests that feed a tosser or a
// packet reader: a type 2+ packet (58-byte header) of packed messages (type
// 2), each with its addresses, attribute, cost, 20-byte date, to, from,
// subject and text; echomail texts get their AREA line, control lines,
// SEEN-BY and PATH lines from the fields below. Independent of the program's
// own address and message types, so that it checks them.

#include <cstdint>
#include <string>
#include <vector>

namespace pktfixture {

struct Address {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

struct PacketHeader {
  Address orig, dest;
  uint16_t year = 2024, month = 1, day = 2, hour = 3, minute = 4, second = 5;  // month 1-12
  std::string password;  // at most 8 characters
  uint16_t product_code = 0xFE;
  uint8_t revision_major = 1, revision_minor = 0;
};

struct PacketMessage {
  Address orig, dest;  // zone and point travel in the text (INTL, FMPT, TOPT) only
  uint16_t attribute = 0;
  uint16_t cost = 0;
  std::string date = "02 Jan 24  03:04:05";  // the 20-byte field, cut or padded with zeros
  std::string to, from, subject;
  std::string area;                  // echomail: the AREA line's tag; empty for netmail
  std::vector<std::string> kludges;  // control lines without their Ctrl-A ("MSGID: ...")
  std::string body;                  // lines ended by CR, tearline and origin included
  std::vector<std::string> seen_by;  // values of the SEEN-BY lines
  std::vector<std::string> path;     // values of the PATH lines
};

// The message's text as it travels: AREA line, control lines, body,
// SEEN-BY lines, PATH lines, every line ended by CR.
std::string MessageText(const PacketMessage& m);
// The whole packet: header, packed messages, the two zero bytes that end it.
std::string BuildPacket(const PacketHeader& h, const std::vector<PacketMessage>& messages);

}  // namespace pktfixture
