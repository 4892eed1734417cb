/*
 * Converts between the raw bytes of PCBoard's conference files and plain C++ values, working on
 * buffers the caller has read or will write; no file is touched here. Multi-byte numbers are
 * little-endian, and the three in the base header are MBF singles besides. Text fields are padded
 * with blanks and carry no terminator, so their length is passed along with them. The status
 * functions translate one character between a message's read and unread forms.
 */
#include "ymb3/pcb_layout.h"

#include <cstring>

#include "yall/datetime.h"
#include "yall/le_bytes.h"
#include "yall/ossvc.h"

PcbBaseNumbers pcb_base_numbers(const uint8_t* h) {
  return {mbf_to_long(get_le32(h)), mbf_to_long(get_le32(h + 4)), mbf_to_long(get_le32(h + 8))};
}

void pcb_put_base_numbers(uint8_t* h, const PcbBaseNumbers& n) {
  put_le32(h, long_to_mbf(n.high));
  put_le32(h + 4, long_to_mbf(n.low));
  put_le32(h + 8, long_to_mbf(n.active));
}

void pcb_put_field(uint8_t* field, size_t n, const char* text) {
  std::memset(field, ' ', n);
  const size_t len = text ? std::strlen(text) : 0;
  std::memcpy(field, text, len < n ? len : n);
}

std::string pcb_field_text(const uint8_t* field, size_t n) {
  std::string s(reinterpret_cast<const char*>(field), n);
  const size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && (s.back() == ' ' || static_cast<unsigned char>(s.back()) < 32)) s.pop_back();
  return s;
}

void pcb_decode_index(const uint8_t* raw, PcbIndexEntry& e) {
  e.offset = static_cast<int32_t>(get_le32(raw));
  e.msgno = get_le32(raw + 4);
  e.to.assign(reinterpret_cast<const char*>(raw + 8), kPcbNameField);
  e.from.assign(reinterpret_cast<const char*>(raw + 33), kPcbNameField);
  e.status = raw[58];
  e.date = get_le16(raw + 59);
}

void pcb_encode_index(const PcbIndexEntry& e, uint8_t* raw) {
  // Bytes 61 to 63 belong to no field, so they go out as zeros.
  std::memset(raw, 0, kPcbIndexSize);
  put_le32(raw, static_cast<uint32_t>(e.offset));
  put_le32(raw + 4, e.msgno);
  pcb_put_field(raw + 8, kPcbNameField, e.to.c_str());
  pcb_put_field(raw + 33, kPcbNameField, e.from.c_str());
  raw[58] = e.status;
  put_le16(raw + 59, e.date);
}

bool pcb_status_private(uint8_t s) { return s == '*' || s == '+'; }

bool pcb_status_received(uint8_t s) { return s == '+' || s == '-' || s == 0x60 || s == '^' || s == '#'; }

// Going to read, '*' becomes '+' and both '!' and '$' become '#'. Going back, '#' becomes '!', so
// '$' does not survive the round trip. With pvt set, an unread message becomes '*' whatever was
// stored.
uint8_t pcb_status_for(uint8_t stored, bool received, bool pvt) {
  if (!received) {
    if (stored && stored != ' ' && !pvt && !pcb_status_received(stored)) return stored;
    if (stored && !pvt && stored != ' ' && !pcb_status_private(stored)) {
      // A read kind marked unread again: its unread form.
      switch (stored) {
        case '#': return '!';
        case '^': return '%';
        case 0x60: return '~';
        default: break;
      }
    }
    return pvt ? '*' : ' ';
  }
  switch (stored) {
    case ' ': return '-';
    case '!':
    case '$': return '#';
    case '%': return '^';
    case '*': return '+';
    case '~': return 0x60;
    // Already read group, password and comment messages keep their kind.
    case '#':
    case '^':
    case 0x60: return stored;
    default: return pvt ? '+' : '-';
  }
}

uint16_t pcb_index_day(int year, int month, int day) {
  // The year 2024 is counted as 1924; a result of zero or less is stored as 0.
  const int32_t n = day_number(1900 + year % 100, month, day);
  return static_cast<uint16_t>(n > 0 ? n : 0);
}
