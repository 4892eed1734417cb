// Byte-level JAM bases for tests.

#include "support/jambuilder.h"

#include <fstream>
#include <sstream>

namespace jamfixture {

// Grows the string with zeros when the field ends past it and never shortens it, which lets the
// append functions store at the current end.
void put16(std::string& s, size_t at, uint16_t v) {
  if (s.size() < at + 2) s.resize(at + 2, '\0');
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, size_t at, uint32_t v) {
  if (s.size() < at + 4) s.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void append16(std::string& s, uint16_t v) { put16(s, s.size(), v); }
void append32(std::string& s, uint32_t v) { put32(s, s.size(), v); }

// An empty text gives 0xFFFFFFFF, the start value.
uint32_t crc_lower(const std::string& text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

// Appends one message to the header, text and index streams. Set base_msg_num before the first
// call: the message number is worked out here, while the base header takes the field's value only
// in jhr().
void Base::add(const Message& m) {
  std::string sub;
  std::string receiver;
  for (const Subfield& f : m.subfields) {
    append16(sub, f.id);
    append16(sub, 0);
    append32(sub, static_cast<uint32_t>(f.data.size()));
    sub += f.data;
    // With several subfields of id 3 the last one gives the index CRC; with none the CRC is that
    // of an empty text.
    if (f.id == 3) receiver = f.data;
  }
  sub += m.raw_subfields;
  // Taken before headers_ grows; the 1024 bytes are the base header that jhr() puts in front.
  uint32_t header_at = 1024 + static_cast<uint32_t>(headers_.size());
  std::string h = "JAM";
  h += '\0';
  append16(h, 1);
  append16(h, 0);
  // A negative length means the true one, which counts raw_subfields too.
  uint32_t sub_len = m.subfield_len < 0 ? static_cast<uint32_t>(sub.size()) : static_cast<uint32_t>(m.subfield_len);
  uint32_t txt_len = m.txt_len < 0 ? static_cast<uint32_t>(m.text.size()) : static_cast<uint32_t>(m.txt_len);
  // Seventeen 32-bit fields after the 8 bytes above make a 76-byte header. The text offset is the
  // size of jdt_ now, so the text may be appended only afterwards.
  for (uint32_t v : {sub_len, m.times_read, m.msgid_crc, m.reply_crc, m.reply_to,
                     m.reply_1st, m.reply_next, m.date_written, m.date_received, m.date_processed,
                     base_msg_num + messages_, m.attribute, m.attribute2, static_cast<uint32_t>(jdt_.size()),
                     txt_len, 0xFFFFFFFFu, m.cost})
    append32(h, v);
  headers_ += h + sub;
  jdt_ += m.text;
  append32(jdx_, m.user_crc_set ? m.user_crc : crc_lower(receiver));
  append32(jdx_, header_at);
  ++messages_;
  if (active_msgs < 0) active_count_++;
}

// Takes up a number without counting as active: a message, a gap and a message from base 1 give
// the numbers 1 and 3.
void Base::add_gap() {
  append32(jdx_, 0xFFFFFFFFu);
  append32(jdx_, 0xFFFFFFFFu);
  ++messages_;
}

void Base::add_lastread(uint32_t user_crc, uint32_t user_id, uint32_t last_read, uint32_t high_read) {
  for (uint32_t v : {user_crc, user_id, last_read, high_read}) append32(jlr_, v);
}

std::string Base::jhr() const {
  std::string h(1024, '\0');
  h[0] = 'J';
  h[1] = 'A';
  h[2] = 'M';
  put32(h, 4, date_created);
  put32(h, 8, mod_counter);
  // A set active_msgs is stored as it is, even if it differs from the messages added.
  put32(h, 12, active_msgs < 0 ? active_count_ : static_cast<uint32_t>(active_msgs));
  put32(h, 16, password_crc);
  put32(h, 20, base_msg_num);
  put32(h, 24, high_water_mark);
  return h + headers_;
}

void Base::write(const std::string& base) const {
  write_file(base + ".jhr", jhr());
  write_file(base + ".jdt", jdt_);
  write_file(base + ".jdx", jdx_);
  write_file(base + ".jlr", jlr_);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace jamfixture
