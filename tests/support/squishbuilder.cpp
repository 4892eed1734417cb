// The Squish base builder of the tests: every field written at its
// published offset, little-endian.

#include "support/squishbuilder.h"

#include <fstream>

namespace squishfixture {

// Grows the string with zeros when the field lies past its end, which is what lets the append
// functions write at s.size().
void put16(std::string& s, size_t at, uint16_t v) {
  if (s.size() < at + 2) s.resize(at + 2, '\0');
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, at + 2, static_cast<uint16_t>(v >> 16));
}

// Goes from the highest byte down; bytes past the end of the string count as zero.
uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(at + i < s.size() ? s[at + i] : 0);
  return v;
}

void append16(std::string& s, uint16_t v) { put16(s, s.size(), v); }
void append32(std::string& s, uint32_t v) { put32(s, s.size(), v); }

// Reads at most 36 characters, the width of the name field. "AB" and "ab" both give 97 * 16 + 98 =
// 1650.
uint32_t hash_lower(const std::string& name) {
  uint32_t h = 0;
  for (size_t i = 0; i < name.size() && i < 36 && name[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    h = (h << 4) + c;
    uint32_t g = h & 0xF0000000u;
    // The top four bits are folded into bits 4 to 7 and also left set; the next shift by four
    // drops them.
    if (g) h |= g >> 24 | g;
  }
  // Clears bit 31, which add() uses for a flag of its own in the index.
  return h & 0x7FFFFFFFu;
}

namespace {

// A text that fills the width is stored without a closing zero.
void fixed(std::string& s, const std::string& text, size_t width) {
  std::string t = text.substr(0, width);
  t.resize(width, '\0');
  s += t;
}

void address(std::string& s, const Address& a) {
  append16(s, a.zone);
  append16(s, a.net);
  append16(s, a.node);
  append16(s, a.point);
}

}  // namespace

// The fields have no padding between them and add up to 238 bytes, the figure add() counts with; a
// field changed here must be changed there too.
std::string MessageHeader(const Message& m) {
  std::string h;
  append32(h, m.attr);
  fixed(h, m.from, 36);
  fixed(h, m.to, 36);
  fixed(h, m.subject, 72);
  address(h, m.orig);
  address(h, m.dest);
  append32(h, m.date_written);
  append32(h, m.date_arrived);
  append16(h, 0);  // UTC-Offset
  append32(h, m.reply);
  for (uint32_t v : m.see) append32(h, v);
  append32(h, m.number);
  fixed(h, m.date_time, 20);
  return h;
}

// The order matters to sqd(), which later patches next at offset 4 and prev at offset 8.
std::string FrameHeader(uint32_t next, uint32_t prev, uint32_t frame_length, uint32_t total_length,
                        uint32_t ctrl_length, uint16_t type) {
  std::string f;
  append32(f, 0xAFAE4453u);
  append32(f, next);
  append32(f, prev);
  append32(f, frame_length);
  append32(f, total_length);
  append32(f, ctrl_length);
  append16(f, type);
  append16(f, 0);
  return f;
}

uint32_t Base::add(const Message& given) {
  Message m = given;
  if (m.number == 0) m.number = highest_ + 1;
  highest_ = m.number;
  ++count_;
  const uint32_t ctrl_length = static_cast<uint32_t>(m.ctrl.size() + 1);
  // Both lengths include the closing zeros: 10 control characters and 20 of text give 11 for the
  // control part and 238 + 11 + 21 = 270 used.
  const uint32_t used = static_cast<uint32_t>(238 + ctrl_length + m.text.size() + 1);
  const uint32_t frame_length = m.frame_length >= 0 ? static_cast<uint32_t>(m.frame_length) : used + m.slack;
  std::string body = MessageHeader(m) + m.ctrl + std::string(1, '\0') + m.text + std::string(1, '\0');
  // The real size ignores the overrides, which change only the stored numbers, so the frames
  // behind a damaged one still start where the index says.
  body.resize(used + m.slack, '\0');
  std::string frame = FrameHeader(0, 0, frame_length, m.total_length >= 0 ? static_cast<uint32_t>(m.total_length) : used,
                                  m.ctrl_length >= 0 ? static_cast<uint32_t>(m.ctrl_length) : ctrl_length, 0) +
                      body;
  // File offsets count the 256-byte base header that sqd() puts in front. After a first frame with
  // 270 bytes used and no slack, the second starts at 256 + 28 + 270 = 554.
  const uint32_t at = static_cast<uint32_t>(256 + frames_.size());
  frames_ += frame;
  messages.push_back(at);
  // An index entry is 12 bytes: offset, number, hash. Entries follow the order of adding and are
  // not sorted by number.
  append32(sqi_, at);
  append32(sqi_, m.number);
  // Attribute bit 4 is mirrored in the top bit of a computed hash; a given hash is stored
  // unchanged.
  append32(sqi_, m.hash >= 0 ? static_cast<uint32_t>(m.hash) : hash_lower(m.to) | ((m.attr & 4) ? 0x80000000u : 0));
  return at;
}

// A free frame has type 1 and zero used lengths. It enters neither the index nor the message
// count.
uint32_t Base::add_free(uint32_t length) {
  const uint32_t at = static_cast<uint32_t>(256 + frames_.size());
  std::string frame = FrameHeader(0, 0, length, 0, 0, 1) + std::string(length, '\0');
  frames_ += frame;
  frees.push_back(at);
  return at;
}

// Each user has four bytes at user * 4; setting user 2 first gives a 12-byte file with zeros for
// users 0 and 1.
void Base::set_lastread(uint32_t user, uint32_t number) { put32(sql_, user * 4, number); }

// Builds the whole file anew on each call and links the frames only in that copy, so more frames
// can be added afterwards.
std::string Base::sqd() const {
  std::string h;
  append16(h, 256);
  append16(h, 0);
  append32(h, count_);
  append32(h, count_);
  append32(h, skip_msgs);
  append32(h, high_water);
  append32(h, next_msgno >= 0 ? static_cast<uint32_t>(next_msgno) : highest_ + 1);
  fixed(h, base_name, 80);
  // An empty chain is stored as offset 0 for both its first and last frame.
  append32(h, messages.empty() ? 0 : messages.front());
  append32(h, messages.empty() ? 0 : messages.back());
  append32(h, frees.empty() ? 0 : frees.front());
  append32(h, frees.empty() ? 0 : frees.back());
  append32(h, static_cast<uint32_t>(256 + frames_.size()));
  append32(h, max_msgs);
  append16(h, keep_days);
  append16(h, 28);
  // Fills the header up to 256 bytes; any other size would shift the frames away from their
  // recorded offsets.
  h.resize(256, '\0');
  std::string all = h + frames_;
  // The chains' links, each chain in the order its frames were added.
  for (const std::vector<uint32_t>* chain : {&messages, &frees})
    for (size_t i = 0; i < chain->size(); ++i) {
      // Messages at 256 and 554 get next 554, prev 0 and next 0, prev 256. Zero ends a chain in
      // both directions.
      put32(all, (*chain)[i] + 4, i + 1 < chain->size() ? (*chain)[i + 1] : 0);
      put32(all, (*chain)[i] + 8, i > 0 ? (*chain)[i - 1] : 0);
    }
  return all;
}

std::string Base::sqi() const { return sqi_; }

void Base::write(const std::string& base) const {
  auto out = [](const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Writes by length, since the data is full of zero bytes.
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  out(base + ".sqd", sqd());
  out(base + ".sqi", sqi());
  if (!sql_.empty()) out(base + ".sql", sql_);
}

}  // namespace squishfixture
