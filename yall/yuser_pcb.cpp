// The PCBoard user files: USERS, searched by name, and the mail-waiting
// bits of USERS.INF, which the message writer keeps up to date.

#include "yall/yuser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "yall/le_bytes.h"

namespace {

constexpr int32_t kPcbRecord = 400;
constexpr size_t kPcbNameChars = 25;
constexpr size_t kMailFlags = 100;      // bit 0x04: mail waiting in the conference updated
constexpr uint8_t kMailWaiting = 0x04;
constexpr size_t kDeleteFlag = 224;     // 'N' while the user is in use
constexpr uint8_t kInUse = 'N';
constexpr size_t kUsersInfNumber = 385;  // u32, 1-based

}  // namespace

PcbUser::PcbUser() : YUser(kPcbRecord, name_form::blank_padded, kPcbNameChars) {}

void PcbUser::set_usersinf(const uint8_t* head, int32_t first) {
  if (head)
    memcpy(usersinf_header, head, sizeof usersinf_header);
  else
    memset(usersinf_header, 0, sizeof usersinf_header);
  usersinf_first = first;
}

bool PcbUser::is_valid() const { return record[kDeleteFlag] == kInUse; }

void PcbUser::recinit(const char* new_name) {
  recinit_base(new_name);
  record[kDeleteFlag] = kInUse;
}

bool PcbUser::update_conference_flag(const char* user, int conference, bool on) {
  if (conference < 0 || !find(user, nullptr, false)) return false;
  if (on)
    record[kMailFlags] |= kMailWaiting;
  else
    record[kMailFlags] &= static_cast<uint8_t>(~kMailWaiting);
  if (!write()) return false;

  const uint32_t number = get_le32(record + kUsersInfNumber);
  const uint32_t fixed_size = get_le16(usersinf_header + 4);
  const uint32_t record_size = get_le32(usersinf_header + 12);
  // Without a record size (no USERS.INF head was read) every user would
  // land on the same bytes; such a file is left alone.
  if (usersinf_handle == -1 || number == 0 || record_size == 0) return true;
  // Unsigned: a damaged head or record number cannot overflow the sum
  // (each term is below 2^32, the product below 2^64 - 2^33).
  const uint64_t place = static_cast<uint64_t>(number - 1) * record_size +
                         static_cast<uint32_t>(std::max(usersinf_first, 0)) + fixed_size +
                         static_cast<uint32_t>(conference / 8);
  if (place > static_cast<uint64_t>(INT64_MAX)) return false;
  const auto at = static_cast<int64_t>(place);
  uint8_t bits = 0;
  if (!read_at(usersinf_handle, at, &bits, 1)) return false;
  const auto bit = static_cast<uint8_t>(1u << (conference % 8));
  bits = on ? (bits | bit) : (bits & static_cast<uint8_t>(~bit));
  return write_at(usersinf_handle, at, &bits, 1);
}
