// User-file records from named fields and back.

#include "support/userfile_builder.h"

#include <algorithm>
#include <ostream>

namespace {

// For the length-prefixed names this counts the length byte too, so at most 35 characters fit; an
// unterminated Maximus name uses all 36 bytes.
constexpr size_t kNameField = 36;

void put16(std::string& r, size_t at, uint16_t v) {
  r[at] = static_cast<char>(v);
  r[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>(v >> (8 * i));
}

// The text is cut to 35 characters whatever length_byte says; the override changes just the stored
// count. With "Bob" and 200, the byte holds 200 and three characters follow.
void put_pascal(std::string& r, size_t at, const std::string& text, int length_byte) {
  size_t n = std::min(text.size(), kNameField - 1);
  r[at] = static_cast<char>(length_byte >= 0 ? length_byte : static_cast<int>(n));
  r.replace(at + 1, n, text, 0, n);
}

std::string get_pascal(const std::string& r, size_t at) {
  // The stored count is clamped to the field, so a byte of 200 yields 35 characters, including any
  // zero bytes behind a shorter name.
  size_t n = std::min<size_t>(static_cast<unsigned char>(r[at]), kNameField - 1);
  return r.substr(at + 1, n);
}

std::string get_terminated(const std::string& r, size_t at, size_t field) {
  std::string s = r.substr(at, field);
  // Without a zero in the field, find gives npos and the whole field is returned.
  return s.substr(0, s.find('\0'));
}

}  // namespace

const char* user_format_label(UserFormat format) {
  switch (format) {
    case UserFormat::ezycom: return "Ezycom";
    case UserFormat::yelvbase: return "Yelvbase";
    case UserFormat::hudson: return "Hudson";
    case UserFormat::ra2: return "RA2";
    case UserFormat::maximus: return "Maximus";
    case UserFormat::pcb: return "Pcb";
  }
  return "?";
}

void PrintTo(UserFormat format, std::ostream* os) { *os << user_format_label(format); }

uint16_t le16_at(const std::string& b, size_t at) {
  // The detour through unsigned char keeps bytes of 0x80 and above from being sign-extended into
  // the high byte. Bytes 34 12 give 0x1234.
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t le32_at(const std::string& b, size_t at) {
  return static_cast<uint32_t>(le16_at(b, at)) | static_cast<uint32_t>(le16_at(b, at + 2)) << 16;
}

// The size must cover the highest offset the format writes: for pcb that is byte 388, the last of
// the 32-bit number at 385. Field writes replace equal lengths, so the record keeps its size.
std::string user_record(UserFormat format, const UserFields& u, size_t size) {
  std::string r(size, '\0');
  switch (format) {
    case UserFormat::ezycom:
      put_pascal(r, 0, u.name, u.length_byte);
      r[90] = u.deleted ? 1 : 0;
      break;
    case UserFormat::yelvbase:
    case UserFormat::hudson:
      put_pascal(r, 0, u.name, u.length_byte);
      r[119] = u.deleted ? 1 : 0;
      put16(r, 128, u.posted);
      // The two formats differ in where and how wide this number is. Hudson keeps the low 16 bits,
      // so 70000 is stored as 4464.
      if (format == UserFormat::hudson)
        put16(r, 130, static_cast<uint16_t>(u.highest_read));
      else
        put32(r, 72, u.highest_read);
      break;
    case UserFormat::ra2:
      put_pascal(r, 0, u.name, u.length_byte);
      put_pascal(r, 266, u.handle, -1);
      r[434] = u.deleted ? 1 : 0;
      put16(r, 448, u.posted);
      put32(r, 452, u.highest_read);
      break;
    case UserFormat::maximus: {
      if (u.unterminated) {
        // "Al" is repeated 18 times to make 36 characters. An empty name needs the "X", since
        // appending nothing would loop forever.
        std::string fill;
        while (fill.size() < kNameField) fill += u.name.empty() ? "X" : u.name;
        r.replace(0, kNameField, fill, 0, kNameField);
      } else {
        // At most 35 characters are replaced, which leaves byte 35 zero as the terminator.
        r.replace(0, std::min(u.name.size(), kNameField - 1), u.name, 0, kNameField - 1);
      }
      put16(r, 108, u.user_number);
      put16(r, 140, u.word140);
      // A record of 180 bytes stores 9, one of 240 stores 12.
      r[161] = static_cast<char>(u.length_units >= 0 ? u.length_units : static_cast<int>(size / 20));
      // The deleted mark is bit 0 of this word, so an odd word164 marks the user deleted even when
      // the flag is false.
      put16(r, 164, static_cast<uint16_t>(u.word164 | (u.deleted ? 1 : 0)));
      break;
    }
    case UserFormat::pcb: {
      std::string field = u.name.substr(0, 25);
      // Shorter names are padded with spaces and there is no terminator.
      field.resize(25, ' ');
      r.replace(0, 25, field);
      r.replace(25, 8, "SPRINGFI");  // the next field (the city) follows without a gap
      r[100] = u.mail_waiting ? 0x04 : 0;
      r[224] = u.deleted ? 'Y' : 'N';
      put32(r, 385, u.usersinf_number);
      break;
    }
  }
  return r;
}

UserFields parse_user_record(UserFormat format, const std::string& file, size_t index, size_t size) {
  UserFields u;
  std::string r = raw_user_record(file, index, size);
  if (r.empty()) return u;
  switch (format) {
    case UserFormat::ezycom:
      u.name = get_pascal(r, 0);
      // Keeps the stored count, even one beyond the field, so a record built again from these
      // fields carries the same byte.
      u.length_byte = static_cast<unsigned char>(r[0]);
      u.deleted = r[90] & 1;
      break;
    case UserFormat::yelvbase:
    case UserFormat::hudson:
      u.name = get_pascal(r, 0);
      u.length_byte = static_cast<unsigned char>(r[0]);
      u.deleted = r[119] & 1;
      u.posted = le16_at(r, 128);
      u.highest_read = format == UserFormat::hudson ? le16_at(r, 130) : le32_at(r, 72);
      break;
    case UserFormat::ra2:
      u.name = get_pascal(r, 0);
      u.length_byte = static_cast<unsigned char>(r[0]);
      u.handle = get_pascal(r, 266);
      u.deleted = r[434] & 1;
      u.posted = le16_at(r, 448);
      u.highest_read = le32_at(r, 452);
      break;
    case UserFormat::maximus:
      u.name = get_terminated(r, 0, kNameField);
      u.user_number = le16_at(r, 108);
      u.word140 = le16_at(r, 140);
      u.length_units = static_cast<unsigned char>(r[161]);
      u.word164 = le16_at(r, 164);
      u.deleted = r[164] & 1;
      break;
    case UserFormat::pcb: {
      std::string field = get_terminated(r, 0, 25);
      // For a field of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which makes
      // the name empty.
      u.name = field.substr(0, field.find_last_not_of(' ') + 1);
      u.mail_waiting = r[100] & 0x04;
      // Anything but 'N' counts as deleted, a zero byte included.
      u.deleted = r[224] != 'N';
      u.usersinf_number = le32_at(r, 385);
      break;
    }
  }
  return u;
}

std::string raw_user_record(const std::string& file, size_t index, size_t size) {
  // The end of the record is tested, not its start: 300 bytes of 128-byte records hold indexes 0
  // and 1, while index 2 would need 384.
  if ((index + 1) * size > file.size()) return {};
  return file.substr(index * size, size);
}

UserFileBuilder::UserFileBuilder(UserFormat format, size_t maximus_record) : format_(format) {
  switch (format) {
    case UserFormat::ezycom: record_size_ = 128; break;
    case UserFormat::yelvbase:
    case UserFormat::hudson: record_size_ = 158; break;
    case UserFormat::ra2: record_size_ = 1016; break;
    case UserFormat::maximus: record_size_ = maximus_record; break;
    case UserFormat::pcb: record_size_ = 400; break;
  }
}

UserFileBuilder& UserFileBuilder::add(const UserFields& user) {
  data_ += user_record(format_, user, record_size_);
  return *this;
}

// Capping cut at the data size keeps the unsigned subtraction from wrapping; a larger cut gives an
// empty string.
std::string UserFileBuilder::bytes(size_t cut) const { return data_.substr(0, data_.size() - std::min(cut, data_.size())); }

std::string ezycom_ext_file(size_t length, const std::vector<uint16_t>& posted) {
  std::string f(length * posted.size(), '\0');
  // The 16-bit count takes bytes 34 and 35, so length must be at least 36.
  for (size_t i = 0; i < posted.size(); ++i) put16(f, i * length + 34, posted[i]);
  return f;
}

uint16_t ezycom_ext_posted(const std::string& file, size_t index, size_t length) {
  return le16_at(file, index * length + 34);
}

std::string usersinf_file(const UsersInfLayout& layout, size_t users) {
  std::string f(layout.first() + layout.record_size * users, '\0');
  put16(f, 4, layout.fixed_size);
  put16(f, 10, layout.applications);
  put32(f, 12, layout.record_size);
  return f;
}

bool usersinf_bit(const std::string& file, const UsersInfLayout& layout, uint32_t user, int conference) {
  // With 2 applications the records start at 84. For a record size of 50, a fixed part of 10, user
  // 3 and conference 13, the byte is 100 + 84 + 10 + 1 = 195 and the bit is 5. User numbers start
  // at 1, as 0 would wrap.
  size_t at = (user - 1) * layout.record_size + layout.first() + layout.fixed_size + conference / 8;
  return (static_cast<unsigned char>(file.at(at)) >> (conference % 8)) & 1;
}
