// Type 2+ packets for tests.

#include "support/pktwriter.h"

namespace pktfixture {

namespace {

void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

void put_text(std::string& s, const std::string& text) {
  s += text;
  s += '\0';
}

}  // namespace

std::string MessageText(const PacketMessage& m) {
  std::string t;
  if (!m.area.empty()) t += "AREA:" + m.area + "\r";
  for (const std::string& k : m.kludges) t += "\001" + k + "\r";
  t += m.body;
  for (const std::string& v : m.seen_by) t += "SEEN-BY: " + v + "\r";
  for (const std::string& v : m.path) t += "\001PATH: " + v + "\r";
  return t;
}

std::string BuildPacket(const PacketHeader& h, const std::vector<PacketMessage>& messages) {
  std::string p;
  put16(p, h.orig.node);
  put16(p, h.dest.node);
  put16(p, h.year);
  put16(p, static_cast<uint16_t>(h.month - 1));  // stored 0-11
  put16(p, h.day);
  put16(p, h.hour);
  put16(p, h.minute);
  put16(p, h.second);
  put16(p, 0);  // baud
  put16(p, 2);  // packet type
  // A point packs as its boss node's net -1 with the point in the type 2+
  // fields; the auxiliary net then names the real net.
  put16(p, h.orig.point ? 0xFFFF : h.orig.net);
  put16(p, h.dest.net);
  p += static_cast<char>(h.product_code & 0xFF);
  p += static_cast<char>(h.revision_major);
  std::string password = h.password.substr(0, 8);
  password.resize(8, '\0');
  p += password;
  put16(p, h.orig.zone);
  put16(p, h.dest.zone);
  put16(p, h.orig.point ? h.orig.net : 0);  // auxiliary net
  put16(p, 0x0100);                         // capability word, byte-swapped copy
  p += static_cast<char>(h.product_code >> 8);
  p += static_cast<char>(h.revision_minor);
  put16(p, 0x0001);  // capability word: type 2+
  put16(p, h.orig.zone);
  put16(p, h.dest.zone);
  put16(p, h.orig.point);
  put16(p, h.dest.point);
  p += std::string(4, '\0');  // product data

  for (const PacketMessage& m : messages) {
    put16(p, 2);
    put16(p, m.orig.node);
    put16(p, m.dest.node);
    put16(p, m.orig.net);
    put16(p, m.dest.net);
    put16(p, m.attribute);
    put16(p, m.cost);
    std::string date = m.date.substr(0, 19);
    date.resize(20, '\0');
    p += date;
    put_text(p, m.to.substr(0, 35));
    put_text(p, m.from.substr(0, 35));
    put_text(p, m.subject.substr(0, 71));
    put_text(p, MessageText(m));
  }
  put16(p, 0);
  return p;
}

}  // namespace pktfixture
