#pragma once
// Builds user files of the six user-file formats from named fields, and
// reads records back into the same fields, so that tests state users
// rather than byte offsets. Only the fields the user-file readers use are
// known here; everything else in a record stays zero.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

enum class UserFormat { ezycom, yelvbase, hudson, ra2, maximus, pcb };

const char* user_format_label(UserFormat format);
// For test output: the format's label.
void PrintTo(UserFormat format, std::ostream* os);

struct UserFields {
  std::string name;
  bool deleted = false;
  uint16_t posted = 0;          // Yelvbase, Hudson, RA 2
  uint32_t highest_read = 0;    // Yelvbase and RA 2 (32 bits), Hudson (16 bits)
  std::string handle;           // RA 2
  uint16_t user_number = 0;     // Maximus
  uint32_t usersinf_number = 0; // PCBoard (1-based)
  bool mail_waiting = false;    // PCBoard, byte 100 bit 0x04
  // Length-prefixed names: the length byte as stored (-1: the name's own);
  // the characters are the name's, cut to the field.
  int length_byte = -1;
  // Zero-terminated names (Maximus): the name fills its 36-byte field with
  // no terminator (the name is repeated to fill it).
  bool unterminated = false;
  // Maximus: the stored record-length byte (-1: the file's length / 20).
  int length_units = -1;
  // Maximus fields of a new record.
  uint16_t word140 = 0;
  uint16_t word164 = 0;
};

class UserFileBuilder {
 public:
  // maximus_record: the record length of a Maximus file (180, 240, ...).
  explicit UserFileBuilder(UserFormat format, size_t maximus_record = 180);

  UserFileBuilder& add(const UserFields& user);
  size_t record_size() const { return record_size_; }
  // The records so far; `cut` bytes removed from the end.
  std::string bytes(size_t cut = 0) const;

 private:
  UserFormat format_;
  size_t record_size_;
  std::string data_;
};

// One record of the format.
std::string user_record(UserFormat format, const UserFields& user, size_t record_size);
// The record at index of a file's bytes, read into the named fields (the
// name as stored: the length-prefixed forms give their characters whatever
// the length byte, cut to the field). An index beyond the file gives the
// default fields.
UserFields parse_user_record(UserFormat format, const std::string& file, size_t index, size_t record_size);
// The raw record at index (empty when the file does not hold it whole).
std::string raw_user_record(const std::string& file, size_t index, size_t record_size);

// Ezycom USERSEXT.BBS: records of `length` bytes with the posted count at 34.
std::string ezycom_ext_file(size_t length, const std::vector<uint16_t>& posted);
uint16_t ezycom_ext_posted(const std::string& file, size_t index, size_t length);

// PCBoard USERS.INF: the 16-byte head (fixed part size at 4, application
// entry count at 10, record size at 12), the 34-byte application entries,
// then `users` zeroed records.
struct UsersInfLayout {
  uint16_t fixed_size = 0;
  uint16_t applications = 0;
  uint32_t record_size = 0;
  size_t first() const { return 16 + 34 * static_cast<size_t>(applications); }
};
std::string usersinf_file(const UsersInfLayout& layout, size_t users);
// The conference's mail-waiting bit of user (1-based) in a USERS.INF image.
bool usersinf_bit(const std::string& file, const UsersInfLayout& layout, uint32_t user, int conference);

uint16_t le16_at(const std::string& bytes, size_t offset);
uint32_t le32_at(const std::string& bytes, size_t offset);
