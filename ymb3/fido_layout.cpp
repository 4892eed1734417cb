// The *.MSG header record, its date text and the message file names.

#include "ymb3/fido_layout.h"

#include <cstdio>
#include <cstring>

// An Opus header keeps this stamp in the two zone words, low half first: 0x12345678 gives
// dest_zone 0x5678 and orig_zone 0x1234. Any zones held there are lost.
void FidoHeader::set_opus_written(uint32_t stamp) {
  dest_zone = static_cast<uint16_t>(stamp);
  orig_zone = static_cast<uint16_t>(stamp >> 16);
}

void FidoHeader::set_opus_arrived(uint32_t stamp) {
  dest_point = static_cast<uint16_t>(stamp);
  orig_point = static_cast<uint16_t>(stamp >> 16);
}

namespace {

// The words from offset 164 on, in their stored order.
constexpr uint16_t FidoHeader::*kWords[] = {
    &FidoHeader::times_read, &FidoHeader::dest_node,  &FidoHeader::orig_node,  &FidoHeader::cost,
    &FidoHeader::orig_net,   &FidoHeader::dest_net,   &FidoHeader::dest_zone,  &FidoHeader::orig_zone,
    &FidoHeader::dest_point, &FidoHeader::orig_point, &FidoHeader::reply_to,   &FidoHeader::attribute,
    &FidoHeader::next_reply};
// Thirteen words of two bytes follow, ending at 164 + 26 = 190, the header size. Decoding and
// encoding walk the same table, so its order is the file format.
constexpr size_t kFirstWord = 164;

}  // namespace

// Text fields are copied raw and may lack a terminator; fido_field_text makes a terminated copy.
void fido_decode_header(const uint8_t* buf, FidoHeader& h) {
  std::memcpy(h.from, buf, kFidoNameField);
  std::memcpy(h.to, buf + 36, kFidoNameField);
  std::memcpy(h.subject, buf + 72, kFidoSubjectField);
  std::memcpy(h.date, buf + 144, kFidoDateField);
  size_t at = kFirstWord;
  for (auto word : kWords) {
    h.*word = get_le16(buf + at);
    at += 2;
  }
}

void fido_encode_header(const FidoHeader& h, uint8_t* buf) {
  std::memcpy(buf, h.from, kFidoNameField);
  std::memcpy(buf + 36, h.to, kFidoNameField);
  std::memcpy(buf + 72, h.subject, kFidoSubjectField);
  std::memcpy(buf + 144, h.date, kFidoDateField);
  size_t at = kFirstWord;
  for (auto word : kWords) {
    put_le16(buf + at, h.*word);
    at += 2;
  }
}

// dest needs n bytes and n must be at least 1: a field without a zero byte yields its first n - 1
// characters.
void fido_field_text(char* dest, const char* field, size_t n) {
  size_t len = strnlen(field, n - 1);
  std::memcpy(dest, field, len);
  dest[len] = 0;
}

void fido_put_field(char* field, size_t n, const char* text) {
  // Clearing the whole field first terminates the text and keeps old bytes out of the file; a null
  // text leaves it empty.
  std::memset(field, 0, n);
  if (text) std::memcpy(field, text, strnlen(text, n - 1));
}

void fido_date_text(char* field, yseconds written) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  ytm t = seconds_to_tm(written);
  char text[32];
  // A month outside 0 to 11 is shown as Jan rather than indexing past the table.
  int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  // For example "05 Mar 24  07:08:09", 19 characters and a terminator.
  std::snprintf(text, sizeof text, "%02d %3s %02d  %02d:%02d:%02d", t.tm_mday, kMonths[month], t.tm_year % 100,
                t.tm_hour, t.tm_min, t.tm_sec);
  fido_put_field(field, kFidoDateField, text);
}

uint32_t fido_number_of_name(const char* name) {
  if (!name || name[0] < '1' || name[0] > '9') return 0;
  uint64_t n = 0;
  const char* p = name;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + static_cast<uint64_t>(*p - '0');
    // Tested after each digit, so n cannot overflow its 64 bits however long the name is;
    // 4294967296.msg gives 0.
    if (n > 0xFFFFFFFFull) return 0;
  }
  // Exactly four characters must follow the digits: 12.msg gives 12, 12.msg.bak gives 0.
  if (std::strlen(p) != 4 || p[0] != '.') return 0;
  for (int i = 1; i < 4; ++i) {
    char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] + 32) : p[i];
    if (c != "msg"[i - 1]) return 0;
  }
  return static_cast<uint32_t>(n);
}
