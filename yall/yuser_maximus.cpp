// The Maximus user file USER.BBS, whose records declare their own length
// and carry the user number that indexes the last-read files.

#include "yall/yuser.h"

#include <algorithm>

#include "yall/le_bytes.h"
#include "yall/platform/files.h"

namespace {

constexpr int32_t kAssumedRecord = 240;
constexpr int32_t kShortestRecord = 180;
constexpr int32_t kLengthUnit = 20;
constexpr size_t kLargestRecord = 255 * kLengthUnit;
constexpr size_t kUserNumber = 108;  // u16
constexpr size_t kField140 = 140;    // u16, 0xFFFE in a new record
constexpr size_t kLengthByte = 161;  // record length / 20; 0 for 180
constexpr size_t kFlags = 164;       // bit 0 set: deleted

}  // namespace

MaximusUser::MaximusUser() : YUser(kAssumedRecord, name_form::terminated, kUserNameChars, kLargestRecord) {}

bool MaximusUser::is_valid() const { return (record[kFlags] & 1) == 0; }

// Learnt once, from the first record of the first file that holds one. The
// file position is kept, since read_next reads where the caller stands.
void MaximusUser::settle_recsize() {
  if (settled_ || handle == -1) return;
  if (platform::file_length(handle) < kShortestRecord) return;
  int64_t pos = platform::seek_file(handle, 0, SEEK_CUR);
  if (pos < 0) return;
  uint8_t units = 0;
  bool got = read_at(handle, static_cast<int64_t>(kLengthByte), &units, 1);
  platform::seek_file(handle, pos, SEEK_SET);
  if (!got) return;
  recsize = std::max(units ? units * kLengthUnit : kShortestRecord, kShortestRecord);
  settled_ = true;
}

bool MaximusUser::read_next() {
  if (handle == -1) return false;
  settle_recsize();
  if (!load_record()) {
    clear_name();
    return false;
  }
  take_name();
  uint16_t number = get_le16(record + kUserNumber);
  found_index = number;
  highest_user = std::max(highest_user, number);
  return is_valid();
}

void MaximusUser::set_found() {
  found_index = get_le16(record + kUserNumber);
  found = true;
}

void MaximusUser::recinit(const char* new_name) {
  recinit_base(new_name);
  ++highest_user;
  put_le16(record + kUserNumber, highest_user);
  record[kLengthByte] = static_cast<uint8_t>(recsize / kLengthUnit);
  put_le16(record + kFlags, 2);
  put_le16(record + kField140, 0xFFFE);
}
