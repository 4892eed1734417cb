// The Ezycom user file: USERS.BBS and the extension records of
// USERSEXT.BBS, which hold the posted counts.

#include "yall/yuser.h"

#include <cstring>

#include "yall/le_bytes.h"
#include "yall/tracked_alloc.h"

namespace {

// Reads and resets 128-byte user records and keeps a second record per user in the extension file,
// placed at the user's index times ext_size(). Both add and add_posted work in the one ext_record
// buffer, so its contents hold only until the next of these calls.
constexpr int32_t kEzycomRecord = 128;
constexpr size_t kEzycomFlags = 90;  // bit 0 set: deleted
constexpr size_t kExtPosted = 34;
constexpr size_t kExtLargest = 320;

}  // namespace

EzycomUser::EzycomUser() : YUser(kEzycomRecord, name_form::length_prefixed) {
  ext_record = YCALLOC(uint8_t, kExtLargest);
}

EzycomUser::~EzycomUser() {
  if (ext_record) YFREE(ext_record);
}

bool EzycomUser::is_valid() const { return (record[kEzycomFlags] & 1) == 0; }
void EzycomUser::recinit(const char* new_name) { recinit_length_prefixed(new_name); }

bool EzycomUser::add_posted(uint32_t n) {
  if (usersext_handle == -1 || current < 0) return false;
  const int64_t at = static_cast<int64_t>(current) * ext_size();
  const auto size = static_cast<size_t>(ext_size());
  if (!read_at(usersext_handle, at, ext_record, size)) return false;
  // The sum is cut to 16 bits: a stored 65535 plus 1 becomes 0.
  put_le16(ext_record + kExtPosted, static_cast<uint16_t>(get_le16(ext_record + kExtPosted) + n));
  return write_at(usersext_handle, at, ext_record, size);
}

bool EzycomUser::add(const char* new_name) {
  if (!YUser::add(new_name)) return false;
  // Without an extension file, the user record alone counts as success.
  if (usersext_handle == -1) return true;
  const auto size = static_cast<size_t>(ext_size());
  memset(ext_record, 0, size);
  return write_at(usersext_handle, static_cast<int64_t>(found_index) * ext_size(), ext_record, size);
}
