#pragma once
// WildCat! areas written and read by test code, field by field at the
// offsets of the format, independently of the driver's encoder: the index
// file (a 6-byte head, 6-byte entries) and the data file of 348-byte
// headers, each followed by its text.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wcatfixture {

constexpr uint32_t kMagic = 0x001A1A1B;
constexpr uint32_t kMoved = 0x011A1A1B;
constexpr size_t kHeader = 348;

struct Header {
  uint32_t magic = kMagic;
  uint16_t msgno = 0;
  std::string from, from_title, to, to_title, subject, network;
  uint32_t from_id = 0, to_id = 0;
  uint16_t written_date = 0, read_date = 0;
  uint32_t written_time = 0, read_time = 0;
  uint16_t flags = 0, reference = 0;
  uint16_t orig[4] = {}, dest[4] = {};
  int32_t text_length = -1;  // -1: the text's own length
  std::string int_attach, ext_attach;
  uint16_t prev_unread = 0, next_unread = 0, fido_attr = 0;
  uint32_t cost = 0;
  std::string reserved = std::string(20, '\0');
};

// The 348 bytes of a header; text_length -1 is stored as text_size.
std::string HeaderBytes(const Header& h, size_t text_size = 0);

// An area: every message added goes to the end of the data file and gets
// the next index entry; the head counts them and names the next number.
struct Area {
  std::string ix = std::string("\x06\0\0\0\x01\0", 6), dat;
  Area& add(Header h, const std::string& text);
  // The head's fields as stored.
  uint16_t count() const;
  void set_head(uint16_t count, uint16_t next);
};

std::string Le16(uint16_t v);
std::string Le32(uint32_t v);
uint16_t Get16(const std::string& s, size_t at);
uint32_t Get32(const std::string& s, size_t at);
// A length-prefixed string field of n characters at at.
std::string GetStr(const std::string& s, size_t at, size_t n);

// The messages an area's files hold, read as WildCat! would: the head's
// count of entries, each pointing at a live header of its number with its
// whole text inside the data file. "" when sound, else the first fault;
// texts come back with their stored bytes (0x00 kept).
struct ReadMessage {
  std::string subject, text;
  uint16_t flags = 0;
};
std::string ReadArea(const std::string& ix, const std::string& dat, std::map<uint32_t, ReadMessage>& out);

}  // namespace wcatfixture
